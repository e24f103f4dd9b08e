// Whole games through the headless runner: a level won and the next one begun, a
// game lost to the time meter, the way out from the menu, the tick counter's wrap,
// and the same script twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <regex>

#include "game/flow_state.h"
#include "game/game_state.h"
#include "scenarios/scenario_play.h"

namespace {

const JsonValue& Line(const RunResult& r, uint32_t present)
{
    return r.trace.at(present - 1);
}

std::vector<int64_t> Array(const JsonValue& line, const char* key)
{
    std::vector<int64_t> v;
    const JsonValue* a = line.Find(key);
    for (size_t i = 0; a && i < a->items.size(); i++)
        v.push_back(a->At(i));
    return v;
}

int Count_Sound(const RunResult& r, const char* op, const char* sound, int64_t from_tick, int64_t to_tick)
{
    int n = 0;
    for (const JsonValue& s : r.sounds)
        if (s.Find("op")->text == op && s.Find("sound")->text == sound && s.Int("tick") >= from_tick &&
            s.Int("tick") <= to_tick)
            n++;
    return n;
}

// The won level: Escape held from the winning frame ends the level-won screen as soon
// as it shows, and is let go after the next level's first frame.
void Leave_Won_Screen(KeyScript* script, uint32_t win)
{
    script->At_Present(win, "+ESCAPE");
    script->At_Present(win + 2, "-ESCAPE");
}

}  // namespace

TEST(Scenario, WinsALevelAndStartsTheNext)
{
    PlayedPlan p = Play_Planned(1000, PLAN_ALL_HITS, 0, Leave_Won_Screen, 40);
    ASSERT_TRUE(p.ok) << p.error;
    const RunResult& r = p.run;
    ASSERT_TRUE(r.parse_error.empty()) << r.parse_error;
    const uint32_t win = p.last_frame;
    ASSERT_GE(r.trace.size(), win + 3);

    int first_play = Find_Flow(r.trace, FLOW_PLAY);
    ASSERT_GE(first_play, 0);
    int refills = 0;
    for (uint32_t present = (uint32_t)first_play + 1; present <= win; present++) {
        const JsonValue& now = Line(r, present);
        ASSERT_EQ(now.Int("phase"), PHASE_PLAYING) << "present " << present;
        ASSERT_EQ(now.Int("lives"), 3) << "present " << present;
        if (present == (uint32_t)first_play + 1)
            continue;
        const JsonValue& before = Line(r, present - 1);
        int64_t hit = before.Int("enemies_left") - now.Int("enemies_left");
        ASSERT_TRUE(hit == 0 || hit == 1) << "present " << present;
        if (hit) {
            EXPECT_EQ(now.Int("score") - before.Int("score"), 500) << "an enemy hit at present " << present;
        }
        if (now.Int("shots_left") > before.Int("shots_left")) {
            refills++;
            EXPECT_EQ(now.Int("shots_left"), 5);
            EXPECT_EQ(now.Int("flood_level"), before.Int("flood_level") + 1);
        }
    }
    EXPECT_EQ(Line(r, (uint32_t)first_play + 1).Int("enemies_left"), 10);
    EXPECT_GE(refills, 1) << "ten enemies take more than one load of five shots";

    // The winning frame and the level-won screen after it.
    const JsonValue& won = Line(r, win);
    EXPECT_EQ(won.Int("enemies_left"), 0);
    EXPECT_EQ(won.Int("flow"), FLOW_LEVEL_WON);
    EXPECT_EQ(Line(r, win - 1).Int("flow"), FLOW_PLAY);
    EXPECT_EQ(Array(won, "pal47"), (std::vector<int64_t>{255, 255, 255})) << "the enemy cue turns white";
    EXPECT_EQ(Array(Line(r, win - 1), "pal47"), (std::vector<int64_t>{255, 0, 0}));
    EXPECT_EQ(Line(r, win + 1).Int("flow"), FLOW_LEVEL_WON);
    EXPECT_EQ(Count_Sound(r, "play", "SND_WOO_HOO", won.Int("tick"), Line(r, win + 1).Int("tick")), 1);
    EXPECT_EQ(Count_Sound(r, "stop", "SND_STAR_SONG", won.Int("tick"), Line(r, win + 2).Int("tick")), 0)
        << "the music plays on through the level-won screen";

    // The next level: a fresh field with the score and the lives kept.
    const JsonValue& next = Line(r, win + 2);
    EXPECT_EQ(next.Int("flow"), FLOW_PLAY);
    EXPECT_EQ(next.Int("phase"), PHASE_PLAYING);
    EXPECT_EQ(next.Int("score"), won.Int("score"));
    EXPECT_GE(won.Int("score"), 5000);
    EXPECT_EQ(next.Int("lives"), won.Int("lives"));
    EXPECT_EQ(next.Int("enemies_left"), 10);
    EXPECT_EQ(next.Int("shots_left"), 5);
    EXPECT_EQ(next.Int("flood_level"), 0);
    EXPECT_EQ(next.Int("banner_shown"), 0);
    EXPECT_EQ(next.Int("player_ring"), 0);
    const JsonValue* enemies = next.Find("enemies");
    ASSERT_TRUE(enemies);
    for (const JsonValue& e : enemies->items)
        EXPECT_EQ(e.At(0), 1) << "every enemy is back";
    EXPECT_EQ(Array(next, "pal47"), (std::vector<int64_t>{255, 0, 0}));
    // Escape, let go after one frame, does not leave the new level.
    EXPECT_EQ(r.trace.back().Int("flow"), FLOW_PLAY);
}

namespace {

uint32_t game_over_present;

void Leave_Game_Over(KeyScript* script, uint32_t)
{
    script->Tap_In_Frame(game_over_present + 6, "ESCAPE");   // the menu comes in the next picture
    script->Tap_In_Frame(game_over_present + 8, "P");         // read by the menu's spin and the first frame
}

}  // namespace

TEST(Scenario, LosesToTheTimeMeterThenStartsANewGame)
{
    // One enemy hit for a score to lose, then back to the centre, where only time kills.
    const uint32_t life = 2000 + 91;
    PlayedPlan p = Play_Planned(2000, 1, 1, nullptr, 3 * life + 60);
    ASSERT_TRUE(p.ok) << p.error;
    const RunResult& r = p.run;
    ASSERT_TRUE(r.parse_error.empty()) << r.parse_error;

    const JsonValue& planned = Line(r, p.last_frame);
    EXPECT_EQ(planned.Int("player_ring"), 0);
    const int64_t score = planned.Int("score");
    EXPECT_GE(score, 500);

    std::vector<uint32_t> deaths;
    uint32_t over = 0;
    for (uint32_t present = p.last_frame + 1; present <= r.trace.size() && !over; present++) {
        int64_t was = Line(r, present - 1).Int("phase"), is = Line(r, present).Int("phase");
        if (was == PHASE_PLAYING && is == PHASE_DYING)
            deaths.push_back(present);
        if (is == PHASE_GAME_OVER)
            over = present;
    }
    ASSERT_EQ(deaths.size(), 3u);
    ASSERT_NE(over, 0u) << "no game over";
    for (size_t i = 0; i < deaths.size(); i++) {
        const JsonValue& d = Line(r, deaths[i]);
        EXPECT_EQ(d.Int("time_pips"), 0) << "death " << i << " is the time meter's";
        EXPECT_GT(d.Int("air_pips"), 0);
        EXPECT_EQ(d.Int("lives"), 2 - (int64_t)i);
        EXPECT_EQ(d.Int("score"), score);
        // Dying lasts 91 frames, the frame of death included.
        for (uint32_t k = 1; k <= 90; k++)
            ASSERT_EQ(Line(r, deaths[i] + k).Int("phase"), PHASE_DYING) << "death " << i << " +" << k;
        const JsonValue& then = Line(r, deaths[i] + 91);
        if (i < 2) {
            EXPECT_EQ(then.Int("phase"), PHASE_PLAYING);
            EXPECT_EQ(then.Int("player_ring"), 0);
            EXPECT_GT(then.Int("time_pips"), 90) << "a new life has a full time meter";
        } else {
            EXPECT_EQ(then.Int("phase"), PHASE_GAME_OVER);
            EXPECT_EQ(deaths[i] + 91, over);
        }
    }
    EXPECT_EQ(Count_Sound(r, "play", "SND_DOH", Line(r, p.last_frame).Int("tick"), Line(r, over).Int("tick")), 3);

    // Now Escape to the menu and P: a new game.
    game_over_present = over;
    RunSetup setup;
    setup.start_tick = 2000;
    KeyScript script = p.script;
    Leave_Game_Over(&script, 0);
    setup.script = script.text;
    setup.max_presents = over + 20;
    RunResult g = Run_Game(setup);
    ASSERT_EQ(g.exit_code, 3) << g.err;
    ASSERT_GE(g.trace.size(), over + 9);
    for (uint32_t present = over; present <= over + 6; present++)
        EXPECT_EQ(Line(g, present).Int("phase"), PHASE_GAME_OVER) << present;
    EXPECT_EQ(Line(g, over + 7).Int("flow"), FLOW_MENU);
    const JsonValue& fresh = Line(g, over + 8);
    EXPECT_EQ(fresh.Int("flow"), FLOW_PLAY);
    EXPECT_EQ(fresh.Int("phase"), PHASE_PLAYING);
    EXPECT_EQ(fresh.Int("score"), 0);
    EXPECT_EQ(fresh.Int("lives"), 3);
    EXPECT_EQ(fresh.Int("enemies_left"), 10);
    EXPECT_EQ(fresh.Int("banner_shown"), 0);
    EXPECT_EQ(g.trace.back().Int("flow"), FLOW_PLAY);
}

TEST(Scenario, QuitsFromTheMenuWithACleanLog)
{
    Opening o = Open_Game(0);
    ASSERT_TRUE(o.ok) << o.error;
    KeyScript script;
    script.At_Ms(0, "+ESCAPE");
    script.At_Present(o.menu_present, "-ESCAPE +X");
    script.At_Present(o.menu_present + 1, "-X +Y");
    RunSetup setup;
    setup.script = script.text;
    setup.max_ms = 120000;
    RunResult r = Run_Game(setup);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_TRUE(r.parse_error.empty()) << r.parse_error;

    ASSERT_EQ(r.trace.size(), o.menu_present + 1);
    EXPECT_EQ(r.trace.back().Int("flow"), FLOW_CONFIRM_QUIT);
    EXPECT_EQ(Count_Sound(r, "play", "SND_OUT_A_HERE", r.trace.back().Int("tick"), INT64_MAX), 1);

    // The log: the start line, the intro's fill entry with 0, the end line.
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < r.log_text.size()) {
        size_t end = r.log_text.find('\n', pos);
        ASSERT_NE(end, std::string::npos) << "the log ends inside a line";
        lines.push_back(r.log_text.substr(pos, end - pos));
        pos = end + 1;
    }
    ASSERT_EQ(lines.size(), 6u) << r.log_text;
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("---START---\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d---")))
        << lines[0];
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Result of DDraw_Fill_Surface(lpddsprimary, ...)=0");
    EXPECT_TRUE(std::regex_match(lines[3], std::regex("[a-z_]+/[a-z_]+\\.cpp"))) << lines[3];
    EXPECT_TRUE(std::regex_match(lines[4], std::regex("[1-9][0-9]*"))) << lines[4];
    EXPECT_EQ(lines[5], "---END---");
}

namespace {

// What a run started at another tick must repeat exactly: the timing relative to the
// start, the flow, every rule variable, the player, the shot, the palette, and the
// picture wherever the level's layout is not on it.
void Expect_Same_Run(const RunResult& a, uint32_t start_a, const RunResult& b, uint32_t start_b)
{
    ASSERT_EQ(a.trace.size(), b.trace.size());
    static const char* const same[] = {
        "present", "flow", "phase", "score", "lives", "enemies_left", "shots_left", "time_meter", "time_pips",
        "air_meter", "air_pips", "flood_level", "super_timer", "sprinkle_shift", "player_ring", "player_sector",
        "in_flood", "death_flag", "dying_timer", "ring_turn_timer", "move_repeat", "fire_repeat",
        "pause_repeat", "escape_repeat", "banner_shown", "banner_timer", "facing_frame", "facing_turn",
        "facing_dying", "treat_anim_timer", "enemy_anim_timer", "player_x", "player_y", "player_frame",
    };
    for (size_t i = 0; i < a.trace.size(); i++) {
        const JsonValue& x = a.trace[i];
        const JsonValue& y = b.trace[i];
        ASSERT_EQ(Elapsed(x, start_a), Elapsed(y, start_b)) << "present " << i + 1;
        for (const char* key : same)
            ASSERT_EQ(x.Int(key), y.Int(key)) << key << " at present " << i + 1;
        for (const char* key : {"pal15", "pal31", "pal47"})
            ASSERT_EQ(Array(x, key), Array(y, key)) << key << " at present " << i + 1;
        const JsonValue* sx = x.Find("shot");
        const JsonValue* sy = y.Find("shot");
        for (const char* key : {"state", "x", "y", "counter", "frame"})
            ASSERT_EQ(sx->Int(key), sy->Int(key)) << "shot " << key << " at present " << i + 1;
        if (x.Int("flow") != FLOW_PLAY) {
            ASSERT_EQ(x.Find("screen")->text, y.Find("screen")->text) << "picture at present " << i + 1;
        }
    }
    ASSERT_EQ(a.sounds.size(), b.sounds.size());
    for (size_t i = 0; i < a.sounds.size(); i++) {
        const JsonValue& x = a.sounds[i];
        const JsonValue& y = b.sounds[i];
        EXPECT_EQ((uint32_t)x.Int("tick") - start_a, (uint32_t)y.Int("tick") - start_b) << "sound " << i;
        EXPECT_EQ(x.Find("op")->text, y.Find("op")->text) << "sound " << i;
        EXPECT_EQ(x.Find("sound")->text, y.Find("sound")->text) << "sound " << i;
        EXPECT_EQ(x.Find("looping") != nullptr, y.Find("looping") != nullptr) << "sound " << i;
        if (x.Find("looping") && y.Find("looping")) {
            EXPECT_EQ(x.Int("looping"), y.Int("looping")) << "sound " << i;
        }
    }
}

const uint32_t LATE_TICK = 4294960000u;          // 7296 ms before the counter wraps
const uint32_t WRAP_AFTER = 0u - LATE_TICK;       // elapsed ms at the wrap

}  // namespace

TEST(Scenario, TickWrapDuringTheIntroChangesNothing)
{
    // The whole intro, no key: long enough to cross the wrap before the menu.
    FullIntro intro = Probe_Full_Intro(0);
    ASSERT_TRUE(intro.ok) << intro.error;
    ASSERT_GT(intro.menu_elapsed, WRAP_AFTER) << "the intro ends before the wrap";

    KeyScript script;
    script.Tap_In_Frame(intro.menu_present + 1, "P");
    RunSetup setup;
    setup.script = script.text;
    setup.max_ms = intro.menu_elapsed + 3000;
    RunResult early = Run_Game(setup);
    setup.start_tick = LATE_TICK;
    RunResult late = Run_Game(setup);
    ASSERT_EQ(early.exit_code, 3) << early.err;
    ASSERT_EQ(late.exit_code, 3) << late.err;
    EXPECT_EQ(Find_Flow(late.trace, FLOW_START), 0) << "the intro's own pictures come first";
    ASSERT_GT(Find_Flow(late.trace, FLOW_PLAY), 0);
    Expect_Same_Run(early, 0, late, LATE_TICK);
}

TEST(Scenario, TickWrapDuringPlayChangesNothing)
{
    Opening o = Open_Game(0);
    ASSERT_TRUE(o.ok) << o.error;
    RunSetup setup;
    setup.script = o.script.text;
    setup.max_ms = WRAP_AFTER + 4000;
    RunResult early = Run_Game(setup);
    setup.start_tick = LATE_TICK;
    RunResult late = Run_Game(setup);
    ASSERT_EQ(early.exit_code, 3) << early.err;
    ASSERT_EQ(late.exit_code, 3) << late.err;
    int play = Find_Flow(late.trace, FLOW_PLAY);
    ASSERT_GE(play, 0);
    ASSERT_LT(Elapsed(late.trace[play], LATE_TICK), WRAP_AFTER) << "play starts after the wrap";
    ASSERT_LT(late.trace.back().Int("tick"), (int64_t)LATE_TICK) << "the run never wrapped";
    Expect_Same_Run(early, 0, late, LATE_TICK);
}

TEST(Scenario, SameScriptSameRun)
{
    // A bit of everything: the whole intro, help, play with steps, held throws and a
    // pause, then back to the menu.
    const uint32_t start = 12345;
    FullIntro intro = Probe_Full_Intro(start);
    ASSERT_TRUE(intro.ok) << intro.error;
    const uint32_t m = intro.menu_present;
    KeyScript script;
    script.At_Present(m, "+H");
    script.At_Ms(intro.menu_elapsed + 1500, "-H +RETURN");   // the help screen shows no present
    script.At_Present(m + 1, "-RETURN +P");
    script.At_Present(m + 2, "-P");
    script.Tap_In_Frame(m + 5, "UP");
    script.At_Present(m + 7, "+LEFT +SPACE");
    script.At_Present(m + 27, "-LEFT -SPACE +Z");
    script.At_Present(m + 47, "-Z");
    script.Tap_In_Frame(m + 50, "PAUSE");
    script.At_Ms(intro.menu_elapsed + 9000, "+ESCAPE");
    script.At_Ms(intro.menu_elapsed + 9100, "-ESCAPE");
    RunSetup setup;
    setup.script = script.text;
    setup.start_tick = start;
    setup.max_ms = intro.menu_elapsed + 12000;
    setup.audio = 1;
    setup.shot_at = {m + 1, m + 30};
    RunResult a = Run_Game(setup);
    RunResult b = Run_Game(setup);
    ASSERT_EQ(a.exit_code, 3) << a.err;
    ASSERT_EQ(b.exit_code, 3) << b.err;
    ASSERT_TRUE(a.parse_error.empty()) << a.parse_error;
    ASSERT_GT(a.trace.size(), m + 50);
    ASSERT_GT(a.sounds.size(), 5u);
    EXPECT_EQ(a.trace[m].Int("flow"), FLOW_MENU) << "help left for the menu";
    EXPECT_EQ(a.trace[m + 1].Int("flow"), FLOW_PLAY);
    EXPECT_TRUE(a.trace_text == b.trace_text) << "traces differ";
    EXPECT_TRUE(a.sounds_text == b.sounds_text) << "sound logs differ";
    EXPECT_GT(a.audio.size(), 44u);
    EXPECT_TRUE(a.audio == b.audio) << "mixed sound differs";
    ASSERT_EQ(a.shots.size(), 2u);
    EXPECT_TRUE(a.shots == b.shots) << "pictures differ";
}

// "+KEY -KEY" on one script line, at a present or at a moment inside a frame's wait,
// is read by the next play frame only: the same run as the key held for exactly that
// frame's reading. UP takes the player out of the centre; ESCAPE leaves for the menu.
TEST(Scenario, ATapOnOneScriptLineIsOneFramesPress)
{
    Opening o = Open_Game(0);
    ASSERT_TRUE(o.ok) << o.error;
    const uint32_t up_frame = o.first_play + 40, escape_frame = o.first_play + 60;
    RunSetup setup;
    setup.max_presents = escape_frame + 1;   // the menu's picture; the menu then spins

    KeyScript held = o.script;
    held.Tap_In_Frame(up_frame, "UP");
    held.Tap_In_Frame(escape_frame, "ESCAPE");
    setup.script = held.text;
    RunResult by_hold = Run_Game(setup);
    ASSERT_EQ(by_hold.exit_code, 3) << by_hold.err;
    ASSERT_GE(by_hold.trace.size(), escape_frame + 1);
    EXPECT_EQ(Line(by_hold, up_frame - 1).Int("player_ring"), 0);
    EXPECT_EQ(Line(by_hold, up_frame).Int("player_ring"), 1) << "UP moved the player out";
    EXPECT_EQ(Line(by_hold, escape_frame).Int("flow"), FLOW_PLAY);
    EXPECT_EQ(Line(by_hold, escape_frame + 1).Int("flow"), FLOW_MENU) << "Escape reached the menu";

    KeyScript at_present = o.script;
    at_present.At_Present(up_frame - 1, "+UP -UP");
    at_present.At_Present(escape_frame - 1, "+ESCAPE -ESCAPE");
    setup.script = at_present.text;
    RunResult by_present = Run_Game(setup);
    {
        SCOPED_TRACE("a tap at a present");
        Expect_Same_Run(by_present, 0, by_hold, 0);
    }

    KeyScript in_wait = o.script;
    in_wait.At_Ms(Elapsed(Line(by_hold, up_frame - 1), 0) + 7, "+UP -UP");
    in_wait.At_Ms(Elapsed(Line(by_hold, escape_frame - 1), 0) + 20, "+ESCAPE -ESCAPE");
    setup.script = in_wait.text;
    RunResult by_ms = Run_Game(setup);
    SCOPED_TRACE("a tap inside a frame's wait");
    Expect_Same_Run(by_ms, 0, by_hold, 0);
}

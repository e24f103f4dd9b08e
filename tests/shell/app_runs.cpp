// The whole program through the headless runner, on a data set the test writes
// itself (so every sound's length and every picture is known): the intro's timeline
// and its Escape paths, the screen flow's keys and counters, missing files, and a
// working directory where the log cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sys/stat.h>

#include "game/flow_state.h"
#include "scenarios/scenario_support.h"
#include "shell/app_files.h"

namespace fs = std::filesystem;

namespace {

// Milliseconds a sound of the data set lasts.
constexpr uint32_t Ms(uint32_t samples)
{
    return samples * 1000 / 11025;
}

struct AppRun {
    RunResult result;
    std::string log;   // the program's Zonkar.err, "" when it wrote none
};

struct RunOptions {
    uint32_t max_presents = 0;
    uint32_t max_ms = 120000;   // a run that hangs ends here
    std::vector<uint32_t> shot_ms;
    uint32_t close_ms = 0;      // the desktop asks to close the window then
};

RunOptions Limits(uint32_t max_presents, uint32_t max_ms = 120000, std::vector<uint32_t> shot_ms = {})
{
    RunOptions o;
    o.max_presents = max_presents;
    o.max_ms = max_ms;
    o.shot_ms = shot_ms;
    return o;
}

// The runner on the data in dir with the key script's text.
AppRun Run_App(const std::string& dir, const std::string& script, const RunOptions& o = RunOptions())
{
    std::string script_path = dir + "/../script.txt";
    Test_Write_Text(script_path, script);
    std::vector<std::string> args{"--data", dir, "--script", script_path,
                                  "--trace", "SCRATCH/trace.jsonl", "--sounds", "SCRATCH/sounds.jsonl",
                                  "--max-ms", std::to_string(o.max_ms)};
    if (o.max_presents)
        args.insert(args.end(), {"--max-presents", std::to_string(o.max_presents)});
    if (o.close_ms)
        args.insert(args.end(), {"--close-ms", std::to_string(o.close_ms)});
    if (!o.shot_ms.empty()) {
        std::string list;
        for (uint32_t t : o.shot_ms)
            list += (list.empty() ? "" : ",") + std::to_string(t);
        args.insert(args.end(), {"--shots", "SCRATCH/shots", "--shot-ms", list});
    }
    AppRun run;
    run.result = Run_Raw(args);
    EXPECT_EQ(run.result.parse_error, "");
    if (fs::exists(dir + "/Zonkar.err"))
        run.log = Read_Text_File(dir + "/Zonkar.err");
    return run;
}

std::string Fresh_Data(void)
{
    std::string dir = Test_Temp_Dir("appdata") + "/data";
    Make_App_Data(dir);
    return dir;
}

// The log without its start line, which carries the date and time.
std::string After_Start_Line(const std::string& log)
{
    EXPECT_EQ(log.rfind("---START---", 0), 0u) << log;
    size_t end = log.find('\n');
    return end == std::string::npos ? "" : log.substr(end + 1);
}

std::string Fill_Entry(void)
{
    return "\nResult of DDraw_Fill_Surface(lpddsprimary, ...)=0\napp/intro.cpp\n" +
           std::to_string(Test_Source_Line_With("app/intro.cpp", {"Fill_Primary_Logged(", "__LINE__"})) + "\n";
}

struct SoundEvent {
    uint32_t tick;
    std::string op, sound;
    int looping;
};

std::vector<SoundEvent> Sound_Events(const RunResult& r)
{
    std::vector<SoundEvent> out;
    for (const JsonValue& v : r.sounds)
        out.push_back({(uint32_t)v.Int("tick"), v.Find("op")->text, v.Find("sound")->text,
                       v.Find("looping") ? (int)v.Int("looping") : 0});
    return out;
}

// The first event of that op on that sound at or after tick, or null.
const SoundEvent* Find_Sound(const std::vector<SoundEvent>& events, const std::string& op,
                             const std::string& sound, uint32_t from_tick = 0)
{
    for (const SoundEvent& e : events)
        if (e.op == op && e.sound == sound && e.tick >= from_tick)
            return &e;
    return nullptr;
}

int Count_Sound(const std::vector<SoundEvent>& events, const std::string& op, const std::string& sound)
{
    int n = 0;
    for (const SoundEvent& e : events)
        n += e.op == op && e.sound == sound;
    return n;
}

std::vector<int> Flows(const RunResult& r)
{
    std::vector<int> flows;
    for (const JsonValue& v : r.trace)
        flows.push_back((int)v.Int("flow"));
    return flows;
}

uint32_t Tick_Of(const RunResult& r, size_t present)
{
    return (uint32_t)r.trace.at(present - 1).Int("tick");
}

std::string Screen_Of(const RunResult& r, size_t present)
{
    return r.trace.at(present - 1).Find("screen")->text;
}

// Skips the intro with Escape held from the start; the menu is then present 1.
const char* const SKIP_INTRO = "t0 +ESCAPE\np1 -ESCAPE\n";

// ---------------------------------------------------------------------------
// The intro
// ---------------------------------------------------------------------------

TEST(IntroRuns, NoKeyRunsEveryStepAndTheLogHoldsThreeEntries)
{
    std::string data = Fresh_Data();
    // The intro presents 11 animation steps; the menu is present 12.
    AppRun run = Run_App(data, "p12 +X\np13 -X +Y\n");
    const RunResult& r = run.result;
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(After_Start_Line(run.log), Fill_Entry() + "---END---\n");

    std::vector<int> flows = Flows(r);
    ASSERT_EQ(flows.size(), 13u);
    EXPECT_EQ(std::vector<int>(flows.begin(), flows.begin() + 11), std::vector<int>(11, FLOW_START));
    EXPECT_EQ(flows[11], FLOW_MENU);
    EXPECT_EQ(flows[12], FLOW_CONFIRM_QUIT);

    std::vector<SoundEvent> s = Sound_Events(r);
    const SoundEvent* splash = Find_Sound(s, "play", "SND_SPLASH");
    const SoundEvent* boogie = Find_Sound(s, "play", "SND_BOOGIE");
    const SoundEvent* doh = Find_Sound(s, "play", "SND_DOH");
    const SoundEvent* menu = Find_Sound(s, "play", "SND_MMM_BURGER");
    ASSERT_TRUE(splash && boogie && doh && menu);
    // Two silent seconds, then the jingle to its end and the fade before the first step:
    // 64 palette steps of at least 12 ms each, found at most one 30 ms splash pass after
    // the jingle's end; a step may overrun by the millisecond of the poll that sees it out.
    EXPECT_GE(splash->tick, 2000u);
    EXPECT_LT(splash->tick, 2050u);
    const uint32_t jingle_end = splash->tick + Ms(DATA_SPLASH_SAMPLES);
    EXPECT_GE(Tick_Of(r, 1), jingle_end + 64 * 12) << "the fade to white before the first step is missing or short";
    EXPECT_LE(Tick_Of(r, 1), jingle_end + 30 + 64 * 13 + 10) << "the fade to white before the first step is too long";
    EXPECT_LE(boogie->tick - Tick_Of(r, 1), 2u) << "the music starts with the first step";
    for (size_t p = 2; p <= 11; p++) {
        uint32_t step = Tick_Of(r, p) - Tick_Of(r, p - 1);
        EXPECT_GE(step, 400u) << "present " << p;
        EXPECT_LE(step, 410u) << "present " << p;
    }
    // Frame 0 shows on the first two steps, then every frame once.
    EXPECT_EQ(Screen_Of(r, 1), Screen_Of(r, 2));
    std::set<std::string> frames;
    for (size_t p = 2; p <= 11; p++)
        frames.insert(Screen_Of(r, p));
    EXPECT_EQ(frames.size(), 10u);
    // The music plays out after the last step, then the closing sound to its end.
    EXPECT_GE(doh->tick, boogie->tick + Ms(DATA_BOOGIE_SAMPLES));
    EXPECT_GE(doh->tick, Tick_Of(r, 11) + 400);
    EXPECT_GE(menu->tick, doh->tick + Ms(DATA_DOH_SAMPLES));
    EXPECT_LT(menu->tick, doh->tick + Ms(DATA_DOH_SAMPLES) + 50);
    EXPECT_EQ(Count_Sound(s, "stop", "SND_SPLASH"), 0);
    EXPECT_EQ(Count_Sound(s, "stop", "SND_BOOGIE"), 0);
    const SoundEvent* gone_splash = Find_Sound(s, "delete", "SND_SPLASH");
    const SoundEvent* gone_boogie = Find_Sound(s, "delete", "SND_BOOGIE");
    ASSERT_TRUE(gone_splash && gone_boogie);
    EXPECT_GE(gone_splash->tick, doh->tick);
    EXPECT_LE(gone_boogie->tick, menu->tick);
}

// What Escape at each point of the intro leaves out.
struct IntroEscapeCase {
    const char* name;
    std::string script;
    int intro_presents;      // animation steps shown before the menu
    int splash_cut_short;    // stopped before its end; otherwise the fade waits for its end
    int boogie_played;
    int doh_played;
    uint32_t press_ms;       // when Escape goes down
};

TEST(IntroRuns, EscapePaths)
{
    const IntroEscapeCase cases[] = {
        {"held from the start", "t0 +ESCAPE\n", 0, 1, 0, 0, 0},
        // Seen by the silent wait's read, gone by the key check that follows it.
        {"tapped during the silence", "t500 +ESCAPE\nt502 -ESCAPE\n", 0, 0, 0, 0, 500},
        {"pressed during the jingle", "t2500 +ESCAPE\n", 0, 1, 0, 0, 2500},
        {"pressed during an animation step", "p3 +ESCAPE\n", 3, 0, 1, 0, 0},
    };
    for (const IntroEscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string data = Fresh_Data();
        AppRun run = Run_App(data, c.script, Limits((uint32_t)c.intro_presents + 1));
        const RunResult& r = run.result;
        ASSERT_EQ(r.exit_code, 3) << r.err;
        std::vector<int> flows = Flows(r);
        ASSERT_EQ(flows.size(), (size_t)c.intro_presents + 1);
        EXPECT_EQ(flows.back(), FLOW_MENU);

        std::vector<SoundEvent> s = Sound_Events(r);
        const SoundEvent* splash = Find_Sound(s, "play", "SND_SPLASH");
        ASSERT_NE(splash, nullptr) << "the jingle starts whatever ends the silence";
        // A stop after the jingle's end is harmless; one before it cuts it short.
        const SoundEvent* splash_stop = Find_Sound(s, "stop", "SND_SPLASH");
        bool cut_short = splash_stop && splash_stop->tick < splash->tick + Ms(DATA_SPLASH_SAMPLES);
        EXPECT_EQ(cut_short, c.splash_cut_short != 0);
        // The splash passes look at the keys about every 30 ms.
        if (cut_short) {
            EXPECT_LE(splash_stop->tick - std::max(splash->tick, c.press_ms), 40u) << "a key check missed Escape";
        } else {
            EXPECT_GE(Tick_Of(r, flows.size()), splash->tick + Ms(DATA_SPLASH_SAMPLES));
        }
        const SoundEvent* boogie = Find_Sound(s, "play", "SND_BOOGIE");
        EXPECT_EQ(boogie != nullptr, c.boogie_played != 0);
        EXPECT_EQ(Find_Sound(s, "play", "SND_DOH") != nullptr, c.doh_played != 0);
        if (boogie) {
            const SoundEvent* stop = Find_Sound(s, "stop", "SND_BOOGIE", boogie->tick);
            ASSERT_NE(stop, nullptr) << "the music goes on after Escape";
            EXPECT_LE(stop->tick - Tick_Of(r, c.intro_presents), 5u) << "the step did not end on Escape";
        }
        EXPECT_EQ(Count_Sound(s, "delete", "SND_SPLASH"), 1);
        EXPECT_EQ(Count_Sound(s, "delete", "SND_BOOGIE"), 1);
        EXPECT_EQ(After_Start_Line(run.log), Fill_Entry());
    }
}

TEST(IntroRuns, EscapeDuringTheClosingSoundLeavesItPlaying)
{
    std::string data = Fresh_Data();
    AppRun first = Run_App(data, "", Limits(12));
    std::vector<SoundEvent> first_sounds = Sound_Events(first.result);
    const SoundEvent* doh = Find_Sound(first_sounds, "play", "SND_DOH");
    ASSERT_NE(doh, nullptr);

    uint32_t press = doh->tick + Ms(DATA_DOH_SAMPLES) / 2;
    AppRun run = Run_App(data, "t" + std::to_string(press) + " +ESCAPE\n", Limits(0, press + 1000));
    std::vector<SoundEvent> s = Sound_Events(run.result);
    const SoundEvent* menu = Find_Sound(s, "play", "SND_MMM_BURGER");
    ASSERT_NE(menu, nullptr);
    EXPECT_GE(menu->tick, press);
    EXPECT_LE(menu->tick, press + 5) << "the menu waited for the closing sound";
    EXPECT_EQ(Count_Sound(s, "stop", "SND_DOH"), 0);
    EXPECT_EQ(Flows(run.result).back(), FLOW_MENU);
}

// ---------------------------------------------------------------------------
// The screen flow
// ---------------------------------------------------------------------------

// Keys held together at the menu and the quit question: the first in order wins.
TEST(FlowRuns, KeysHeldTogether)
{
    const struct {
        const char* name;
        std::string keys_at_menu;
        std::vector<int> flows;   // of the presents from the menu on
        int exits;
    } cases[] = {
        {"P and X: play", "p1 +P +X\n", {FLOW_MENU, FLOW_PLAY, FLOW_PLAY}, 0},
        {"all four: play", "p1 +X +H +O +P\n", {FLOW_MENU, FLOW_PLAY, FLOW_PLAY}, 0},
        {"X then Y and N: exit", "p1 +X\np2 -X +Y +N\n", {FLOW_MENU, FLOW_CONFIRM_QUIT}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string data = Fresh_Data();
        AppRun run = Run_App(data, std::string(SKIP_INTRO) + c.keys_at_menu,
                             Limits(c.exits ? 0 : (uint32_t)c.flows.size(), 8000));
        EXPECT_EQ(run.result.exit_code, c.exits ? 0 : 3) << run.result.err;
        EXPECT_EQ(Flows(run.result), c.flows);
    }
}

TEST(FlowRuns, OptionsNotHelpIsShownForOAndH)
{
    std::string data = Fresh_Data();
    AppRun run = Run_App(data, std::string(SKIP_INTRO) + "p1 +H +O\n", Limits(0, 3000, {2500}));
    ASSERT_EQ(run.result.shots.count("ms-0002500.png"), 1u);
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(Png_Decode_Rgb(run.result.shots.at("ms-0002500.png"), &rgb));
    // The options picture's pixels, through the splash picture's palette.
    std::vector<uint8_t> options = Test_Read_File(data + "/ZKART/zkOptionsMenu.BMP");
    const size_t table = 54, pixels = 54 + 1024;
    int bad = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            uint8_t index = options[pixels + (size_t)(479 - y) * 640 + (size_t)x];
            const uint8_t* entry = &options[table + 4 * index];   // the same table as the splash's
            const uint8_t* got = &rgb[((size_t)y * 640 + (size_t)x) * 3];
            bad += got[0] != entry[2] || got[1] != entry[1] || got[2] != entry[0];
        }
    EXPECT_EQ(bad, 0);
}

TEST(FlowRuns, FirstPlayFrameContinuesTheGameSetUpBeforeTheMenu)
{
    std::string data = Fresh_Data();
    AppRun run = Run_App(data, std::string(SKIP_INTRO) + "p1 +P\np2 -P\n", Limits(3));
    const RunResult& r = run.result;
    ASSERT_EQ(Flows(r), (std::vector<int>{FLOW_MENU, FLOW_PLAY, FLOW_PLAY}));
    const JsonValue& menu = r.trace[0];
    const JsonValue& play = r.trace[1];
    EXPECT_EQ(menu.Int("lives"), 3);
    EXPECT_EQ(menu.Int("enemies_left"), 10);
    EXPECT_EQ(play.Int("banner_timer"), 1) << "the start banner began again";
    // A second set-up would have placed the actors afresh.
    for (const char* field : {"enemies", "treats", "refill"}) {
        const JsonValue* a = menu.Find(field);
        const JsonValue* b = play.Find(field);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->items.size(), b->items.size());
        for (size_t i = 0; i < a->items.size(); i++) {
            const JsonValue& x = a->items[i];
            const JsonValue& y = b->items[i];
            if (x.kind == JsonValue::ARRAY) {
                // alive, ring and sector; the animation frame may move on
                size_t fields = std::string(field) == "treats" ? 4 : 3;
                for (size_t k = 0; k < fields; k++) {
                    EXPECT_EQ(x.At(k), y.At(k)) << field << " " << i;
                }
            } else {
                EXPECT_EQ(x.integer, y.integer) << field << " " << i;
            }
        }
    }
}

// The repeat counters: which play frame a held Escape, P or PAUSE acts on.
// Presents: 1 the menu, then one per play frame or screen.
TEST(FlowRuns, EscapeAndPauseCounters)
{
    std::vector<int> play11(11, FLOW_PLAY);
    auto join = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        const char* name;
        std::string script;
        std::vector<int> flows;
    } cases[] = {
        // Released for a frame, so the counters are back at 10000: the first frame acts.
        {"Escape in ordinary play", "p1 +P\np2 -P\np4 +ESCAPE +LEFT\n",
         {FLOW_MENU, FLOW_PLAY, FLOW_PLAY, FLOW_PLAY, FLOW_PLAY, FLOW_MENU}},
        {"PAUSE in ordinary play", "p1 +P\np2 -P\np4 +PAUSE\n",
         {FLOW_MENU, FLOW_PLAY, FLOW_PLAY, FLOW_PLAY, FLOW_PLAY, FLOW_PAUSED}},
        // From the menu the pause count starts at 0: P held on pauses on the 11th frame.
        {"P held on from the menu", "p1 +P\n", join(join({FLOW_MENU}, play11), {FLOW_PAUSED})},
        // Leaving the pause sets the Escape count to 0: held on, the 11th frame acts.
        {"Escape held on after the pause", "p1 +P\np2 -P\np4 +P\np6 -P +ESCAPE\n",
         join(join({FLOW_MENU, FLOW_PLAY, FLOW_PLAY, FLOW_PLAY, FLOW_PLAY, FLOW_PAUSED}, play11), {FLOW_MENU})},
        // Released with no listed key down for a frame, a new press acts at once.
        {"Escape pressed again after the pause", "p1 +P\np2 -P\np4 +P\np6 -P +ESCAPE\np8 -ESCAPE\np10 +ESCAPE\n",
         join({FLOW_MENU, FLOW_PLAY, FLOW_PLAY, FLOW_PLAY, FLOW_PLAY, FLOW_PAUSED},
              {FLOW_PLAY, FLOW_PLAY, FLOW_PLAY, FLOW_PLAY, FLOW_PLAY, FLOW_MENU})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string data = Fresh_Data();
        AppRun run = Run_App(data, std::string(SKIP_INTRO) + c.script,
                             Limits((uint32_t)c.flows.size()));
        EXPECT_EQ(Flows(run.result), c.flows);
    }
}

// The pause screen is the world and its text only, whatever the game shows; the
// music stops for it and starts again from the beginning after it.
TEST(FlowRuns, PauseShowsOnlyTheWorldAndItsText)
{
    std::string data = Fresh_Data();
    // Pause at the 4th play frame and, after the rings have turned, at the 58th.
    AppRun run = Run_App(data, std::string(SKIP_INTRO) +
                                   "p1 +P\np2 -P\np4 +PAUSE\np6 -PAUSE +ESCAPE\np7 -ESCAPE\np60 +PAUSE\n",
                         Limits(62));
    const RunResult& r = run.result;
    std::vector<int> flows = Flows(r);
    ASSERT_EQ(flows.size(), 62u);
    ASSERT_EQ(flows[5], FLOW_PAUSED);
    ASSERT_EQ(flows[61], FLOW_PAUSED);
    EXPECT_NE(Screen_Of(r, 5), Screen_Of(r, 61)) << "the game should look different by then";
    EXPECT_EQ(Screen_Of(r, 6), Screen_Of(r, 62));
    EXPECT_NE(Screen_Of(r, 6), Screen_Of(r, 5));

    std::vector<SoundEvent> s = Sound_Events(r);
    const SoundEvent* stop = Find_Sound(s, "stop", "SND_STAR_SONG");
    ASSERT_NE(stop, nullptr);
    EXPECT_LE(stop->tick, Tick_Of(r, 6));
    const SoundEvent* again = Find_Sound(s, "play", "SND_STAR_SONG", Tick_Of(r, 6));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->looping, 1);
    EXPECT_LE(again->tick, Tick_Of(r, 7));
}

TEST(FlowRuns, HelpAndOptionsReturnToTheMenu)
{
    std::string data = Fresh_Data();
    // H held brings help; RETURN (ignored by the menu) closes it; then the same for O.
    AppRun run = Run_App(data, std::string(SKIP_INTRO) +
                                   "p1 +H\nt3000 -H +RETURN\np2 -RETURN +O\nt6000 -O +RETURN\n"
                                   "p3 -RETURN +X\np4 -X +N\np5 -N +X\np6 -X +Y\n");
    const RunResult& r = run.result;
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(Flows(r), (std::vector<int>{FLOW_MENU, FLOW_MENU, FLOW_MENU, FLOW_CONFIRM_QUIT, FLOW_MENU,
                                          FLOW_CONFIRM_QUIT}));
    EXPECT_GE(Tick_Of(r, 2), 3000u);
    EXPECT_GE(Tick_Of(r, 3), 6000u);
    // Every entry to the menu starts its sound again.
    EXPECT_EQ(Count_Sound(Sound_Events(r), "play", "SND_MMM_BURGER"), 4);
    EXPECT_EQ(After_Start_Line(run.log), Fill_Entry() + "---END---\n");
}

// ---------------------------------------------------------------------------
// Missing files
// ---------------------------------------------------------------------------

struct MissingCase {
    const char* name;
    std::string file;
    const char* source;                 // where its load is
    std::vector<std::string> pieces;    // what that source line holds
    std::string script;
    int fill_entry;                     // the intro got as far as its fill
    size_t presents;                    // presents of the whole run
};

TEST(MissingFiles, EachIsLoggedAndTheRunGoesOnWithoutIt)
{
    // Into play and out again: menu, four play frames, menu, quit question, exit.
    const std::string play_and_quit =
        std::string(SKIP_INTRO) + "p1 +P\np2 -P\np4 +ESCAPE\np6 -ESCAPE +X\np7 -X +Y\n";
    const MissingCase cases[] = {
        {"the first sound", "ZKSOUND/zkSplash.WAV", "app/asset_catalogue.cpp",
         {"Load_Sound(", "zkSplash.WAV"}, "", 0, 0},
        {"the third sound", "ZKSOUND/zkBubbles.WAV", "app/asset_catalogue.cpp",
         {"Load_Sound(", "zkBubbles.WAV"}, "", 0, 0},
        {"the last sound", "ZKSOUND/EMPTY.WAV", "app/asset_catalogue.cpp",
         {"Load_Sound(", "EMPTY.WAV"}, "", 0, 0},
        {"the splash picture", "ZKART/ZONKARSPLASH.BMP", "app/intro.cpp",
         {"Load_Full_Screen_Picture(", "ZONKARSPLASH.BMP"}, play_and_quit, 0, 7},
        {"the menu picture", "ZKART/zkBlinzoMenu.BMP", "app/asset_catalogue.cpp",
         {"Load_Bitmap_Logged(", "zkBlinzoMenu.BMP"}, play_and_quit, 1, 7},
        {"the world picture", "ZKART/zkWorld.BMP", "app/asset_catalogue.cpp",
         {"Load_Bitmap_Logged(", "zkWorld.BMP"}, play_and_quit, 1, 7},
        {"the sprite sheet", "ZKART/zkMisc.BMP", "app/asset_catalogue.cpp",
         {"Load_Bitmap_Logged(", "zkMisc.BMP"}, play_and_quit, 1, 7},
        {"the help picture", "ZKART/zkHelpMenu.BMP", "app/intro.cpp",
         {"Show_Picture_Screen(", "zkHelpMenu.BMP"}, std::string(SKIP_INTRO) + "p1 +H\np2 -H +X\np3 -X +Y\n", 1, 3},
        {"the options picture", "ZKART/zkOptionsMenu.BMP", "app/intro.cpp",
         {"Show_Picture_Screen(", "zkOptionsMenu.BMP"}, std::string(SKIP_INTRO) + "p1 +O\np2 -O +X\np3 -X +Y\n", 1, 3},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string data = Fresh_Data();
        fs::remove(data + "/" + c.file);
        AppRun run = Run_App(data, c.script);
        EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
        int line = Test_Source_Line_With(c.source, c.pieces);
        ASSERT_GT(line, 0);
        std::string entry = Cant_Open_Entry(c.file, c.source, line);
        // The pictures loaded at start-up come before the intro's fill.
        bool before_intro = c.file == "ZKART/zkBlinzoMenu.BMP" || c.file == "ZKART/zkWorld.BMP";
        std::string expected = c.fill_entry ? (before_intro ? entry + Fill_Entry() : Fill_Entry() + entry) : entry;
        EXPECT_EQ(After_Start_Line(run.log), expected + "---END---\n");
        EXPECT_EQ(run.result.trace.size(), c.presents);
        if (c.presents == 0) {
            EXPECT_EQ(Count_Sound(Sound_Events(run.result), "play", "SND_SPLASH"), 0) << "the intro ran";
        }
    }
}

// Frames 4 to 9 come from the missing files and show nothing, so the steps that show
// them all look alike; the intro still runs all eleven steps.
TEST(MissingFiles, AnAnimationFileLeavesItsFramesEmpty)
{
    std::string data = Fresh_Data();
    fs::remove(data + "/ZKART/ZonkarAnimFrames3.BMP");
    AppRun run = Run_App(data, "", Limits(12));
    const RunResult& r = run.result;
    ASSERT_EQ(Flows(r).size(), 12u);
    EXPECT_EQ(Flows(r)[11], FLOW_MENU);
    // Steps 0..10 show frames 0,0,1,...,9: presents 6..11 show frames 4..9.
    std::set<std::string> shown_filled, shown_empty;
    for (size_t p = 2; p <= 5; p++)
        shown_filled.insert(Screen_Of(r, p));
    for (size_t p = 6; p <= 11; p++)
        shown_empty.insert(Screen_Of(r, p));
    EXPECT_EQ(shown_filled.size(), 4u);
    EXPECT_EQ(shown_empty.size(), 1u);
    EXPECT_EQ(shown_filled.count(*shown_empty.begin()), 0u);
    int line = Test_Source_Line_With("app/asset_catalogue.cpp", {"Load_Bitmap_Logged(path"});
    EXPECT_EQ(After_Start_Line(run.log),
              Cant_Open_Entry("ZKART/ZonkarAnimFrames3.BMP", "app/asset_catalogue.cpp", line) + Fill_Entry());
}

// A splash picture of the wrong size is refused like a missing one: no read past it.
TEST(MissingFiles, ASplashOfTheWrongSizeIsRefused)
{
    std::string data = Fresh_Data();
    Test_Write_File(data + "/ZKART/ZONKARSPLASH.BMP", Bmp8(320, 240, [](int x, int y) { return Pattern(x, y); }));
    AppRun run = Run_App(data, "p1 +X\np2 -X +Y\n");
    EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
    int line = Test_Source_Line_With("app/intro.cpp", {"Load_Full_Screen_Picture(", "ZONKARSPLASH.BMP"});
    EXPECT_EQ(After_Start_Line(run.log),
              Cant_Open_Entry("ZKART/ZONKARSPLASH.BMP", "app/intro.cpp", line) + "---END---\n");
    EXPECT_EQ(Find_Sound(Sound_Events(run.result), "play", "SND_SPLASH"), nullptr);
}

// ---------------------------------------------------------------------------
// Closed from the desktop
// ---------------------------------------------------------------------------

// Where in a run a close is asked for: a moment of a first run of the same keys (a
// virtual millisecond, the first present of a screen, or a sound's start) and a delay.
struct CloseCase {
    const char* screen;
    std::string script;
    enum { AT_MS, AT_FLOW, AT_SOUND } anchor;
    uint32_t ms;           // AT_MS: the moment itself
    int flow;              // AT_FLOW: the screen's first present
    const char* sound;     // AT_SOUND: the sound's first play
    uint32_t delay;        // after the anchor
    uint32_t budget_ms;    // from the request to the teardown's last sound event
};

uint32_t Close_Moment(const CloseCase& c, const RunResult& first)
{
    if (c.anchor == CloseCase::AT_MS)
        return c.ms;
    if (c.anchor == CloseCase::AT_SOUND) {
        const std::vector<SoundEvent> events = Sound_Events(first);
        const SoundEvent* e = Find_Sound(events, "play", c.sound);
        return e ? e->tick + c.delay : 0;
    }
    std::vector<int> flows = Flows(first);
    auto at = std::find(flows.begin(), flows.end(), c.flow);
    return at == flows.end() ? 0 : Tick_Of(first, (size_t)(at - flows.begin()) + 1) + c.delay;
}

// Wherever the program is, a close from the desktop ends it with exit code 0 and the
// log's end line. Before the pump has ever turned (the intro), and in a blocking screen
// the pump left more than 50 ms ago, the close handler tears down at once. In a screen
// just entered, WM_CLOSE is posted first and the handler takes over once the pump has
// not turned for 50 ms. In play the pump delivers WM_CLOSE at the next frame, and the
// frame after it runs before WM_QUIT is taken: two frames of 33 ms at most.
TEST(CloseRuns, EveryScreenEndsCleanly)
{
    enum { AT_ONCE = 1, PUMP_LEFT = 50, TWO_FRAMES = 70 };
    const std::string play = std::string(SKIP_INTRO) + "p1 +P\np2 -P\n";
    const std::string quit = std::string(SKIP_INTRO) + "p1 +X\np2 -X\n";
    const std::string quit_yes = std::string(SKIP_INTRO) + "p1 +X\np2 -X +Y\n";
    const CloseCase cases[] = {
        {"the silence before the jingle", "", CloseCase::AT_MS, 500, 0, nullptr, 0, AT_ONCE},
        {"the jingle", "", CloseCase::AT_SOUND, 0, 0, "SND_SPLASH", 300, AT_ONCE},
        {"the fade to white", "", CloseCase::AT_SOUND, 0, 0, "SND_SPLASH", Ms(DATA_SPLASH_SAMPLES) + 400, AT_ONCE},
        {"an intro step", "", CloseCase::AT_SOUND, 0, 0, "SND_BOOGIE", 1000, AT_ONCE},
        {"the closing sound", "", CloseCase::AT_SOUND, 0, 0, "SND_DOH", 100, AT_ONCE},
        {"the menu, just shown", SKIP_INTRO, CloseCase::AT_FLOW, 0, FLOW_MENU, nullptr, 10, PUMP_LEFT},
        {"the menu, long shown", SKIP_INTRO, CloseCase::AT_FLOW, 0, FLOW_MENU, nullptr, 3000, AT_ONCE},
        // Help and options draw into the visible surface and present nothing.
        {"help", std::string(SKIP_INTRO) + "p1 +H\np2 -H\n", CloseCase::AT_FLOW, 0, FLOW_MENU, nullptr, 200, AT_ONCE},
        {"options", std::string(SKIP_INTRO) + "p1 +O\np2 -O\n", CloseCase::AT_FLOW, 0, FLOW_MENU, nullptr, 200,
         AT_ONCE},
        {"the quit question", quit, CloseCase::AT_FLOW, 0, FLOW_CONFIRM_QUIT, nullptr, 200, AT_ONCE},
        {"play", play, CloseCase::AT_FLOW, 0, FLOW_PLAY, nullptr, 1000, TWO_FRAMES},
        {"the pause", play + "p40 +P\np41 -P\n", CloseCase::AT_FLOW, 0, FLOW_PAUSED, nullptr, 200, AT_ONCE},
        {"the goodbye sound", quit_yes, CloseCase::AT_SOUND, 0, 0, "SND_OUT_A_HERE", 20, PUMP_LEFT},
        {"the fade to black", quit_yes, CloseCase::AT_SOUND, 0, 0, "SND_OUT_A_HERE",
         Ms(DATA_SHORT_SAMPLES) + 300, AT_ONCE},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.screen);
        std::string data = Fresh_Data();
        AppRun first = Run_App(data, c.script, Limits(0, 20000));
        uint32_t close_ms = Close_Moment(c, first.result);
        ASSERT_GT(close_ms, 0u) << "the first run never reached the screen";
        fs::remove(data + "/Zonkar.err");

        RunOptions o = Limits(0, close_ms + 5000);
        o.close_ms = close_ms;
        AppRun run = Run_App(data, c.script, o);
        EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
        EXPECT_EQ(After_Start_Line(run.log), Fill_Entry() + "---END---\n");
        std::vector<SoundEvent> s = Sound_Events(run.result);
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.back().op, "delete") << "the teardown let go of the sounds last";
        EXPECT_GE(s.back().tick, close_ms);
        EXPECT_LE(s.back().tick - close_ms, c.budget_ms) << "closed at " << close_ms;
    }
}

// ---------------------------------------------------------------------------
// A working directory where the log cannot be made
// ---------------------------------------------------------------------------

TEST(ReadOnlyDirectory, EndsAtOnceWithNoLogNoPictureAndNoSound)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run the program as another user";
    // Wine runs a program only as the owner of its prefix, and as root writes wherever.
    if (getenv("ZONKAR_TEST_RUNNER"))
        GTEST_SKIP() << "another system's runner (the Windows one under Wine) cannot run as another user";
    std::string data = Fresh_Data();
    std::string outputs = data + "/../out";
    fs::create_directories(outputs);
    chmod(outputs.c_str(), 0777);
    // Readable by everyone, writable by its owner (root) only.
    for (const auto& entry : fs::recursive_directory_iterator(data))
        chmod(entry.path().c_str(), entry.is_directory() ? 0755 : 0644);
    chmod(data.c_str(), 0555);
    for (fs::path p = fs::path(data).parent_path(); p != p.root_path(); p = p.parent_path()) {
        struct stat st;
        if (stat(p.c_str(), &st) == 0 && !(st.st_mode & S_IXOTH))
            GTEST_SKIP() << p << " cannot be entered by another user";
    }

    std::string trace = outputs + "/trace.jsonl", sounds = outputs + "/sounds.jsonl";
    // As root the directory would be writable whatever its mode.
    std::string command = "setpriv --reuid=65534 --regid=65534 --clear-groups " + Runner_Path() +
                          " --data " + data + " --trace " + trace + " --sounds " + sounds +
                          " --max-ms 60000 >" + outputs + "/stdout.txt 2>&1";
    int status = system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 0) << Read_Text_File(outputs + "/stdout.txt");
    EXPECT_FALSE(fs::exists(data + "/Zonkar.err"));
    EXPECT_EQ(Read_Text_File(trace), "") << "a picture was shown";
    EXPECT_EQ(Read_Text_File(sounds), "") << "a sound was played";
}

}  // namespace

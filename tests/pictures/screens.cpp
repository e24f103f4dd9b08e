// Every screen the player meets, photographed by the headless runner on the flat data
// set and compared pixel for pixel with its reference picture. The play pictures find
// their level by the layout the game lays out for a start tick, so a new layout (another
// generator, another order of set-up) changes the pictures, never the scripts; renewing
// them is then a deliberate make references, looked at before it is committed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "pictures/flat_data.h"
#include "pictures/picture_check.h"
#include "scenarios/scenario_play.h"
#include "scenarios/scenario_support.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

enum { FLOW_PLAY = 5, FLOW_LEVEL_WON = 14, PHASE_GAME_OVER = 0, PHASE_DYING = 1, PHASE_PLAYING = 3 };

// Escape through the intro, then P in the menu (present 1): play frames are presents 2, 3, ...
// and present 3 is the first to read no key.
const char* const INTO_PLAY = "t0 +ESCAPE\np1 -ESCAPE +P\np2 -P\n";
const uint32_t START_TICK = 5000;

struct Pictures : ::testing::Test {
    static std::string data;
    static void SetUpTestSuite()
    {
        data = Test_Temp_Dir("pictures") + "/data";
        Flat_Write_Data(data);
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(fs::path(data).parent_path(), ec);
    }

    RunResult Run(const std::string& script, std::vector<uint32_t> shot_at, std::vector<uint32_t> shot_ms,
                  uint32_t max_presents, uint32_t max_ms, uint32_t start_tick = START_TICK)
    {
        RunSetup s;
        s.data_dir = data;
        s.script = script;
        s.start_tick = start_tick;
        s.shot_at = shot_at;
        s.shot_ms = shot_ms;
        s.max_presents = max_presents;
        s.max_ms = max_ms;
        s.sounds = 0;
        return Run_Game(s);
    }

    // The picture in file of the run, checked against the reference name.
    void Expect_Screen(const RunResult& r, const std::string& file, const std::string& name)
    {
        auto it = r.shots.find(file);
        ASSERT_NE(it, r.shots.end()) << name << ": the runner took no picture " << file << "\n" << r.err;
        Picture p;
        ASSERT_TRUE(Picture_Decode_Png(it->second, &p)) << name << ": " << file << " is no PNG";
        std::string problem = Picture_Check(name, p);
        if (!problem.empty())
            ADD_FAILURE() << problem;
    }

    // The first start tick from `from` whose level, in the first play frame, pleases `wanted`.
    uint32_t Find_Level(uint32_t from, const std::function<bool(const JsonValue&)>& wanted, std::string* why)
    {
        for (uint32_t tick = from; tick < from + 400; tick++) {
            RunResult r = Run(INTO_PLAY, {}, {}, 2, 30000, tick);
            if (r.trace.size() < 2 || r.trace[1].Int("flow") != FLOW_PLAY) {
                *why = "no play frame at present 2: " + r.err;
                return 0;
            }
            if (wanted(r.trace[1]))
                return tick;
        }
        *why = "no start tick from " + std::to_string(from) + " lays out such a level";
        return 0;
    }
};

std::string Pictures::data;

std::string Present_File(uint32_t present)
{
    char name[32];
    snprintf(name, sizeof name, "present-%05u.png", present);
    return name;
}

std::string Ms_File(uint32_t ms)
{
    char name[32];
    snprintf(name, sizeof name, "ms-%07u.png", ms);
    return name;
}

// Taps, one frame each with an empty frame after it, from play frame `first`; "LEFT" or
// "SPACE Q" (keys held together). Returns the frame after the last tap's empty frame.
uint32_t Taps(KeyScript* script, uint32_t first, const std::vector<std::string>& taps,
              std::vector<uint32_t>* frames = nullptr)
{
    uint32_t frame = first;
    for (const std::string& keys : taps) {
        std::string down, up;
        size_t at = 0;
        while (at < keys.size()) {
            size_t end = keys.find(' ', at);
            if (end == std::string::npos)
                end = keys.size();
            down += " +" + keys.substr(at, end - at);
            up += " -" + keys.substr(at, end - at);
            at = end + 1;
        }
        script->At_Present(frame - 1, down.substr(1));
        script->At_Present(frame, up.substr(1));
        if (frames)
            frames->push_back(frame);
        frame += 2;
    }
    return frame;
}

// The steps at the centre that turn the player from sector 4 to `sector`, then UP onto ring 1.
std::vector<std::string> Steps_Out_To(int sector)
{
    std::vector<std::string> taps;
    for (int s = 4; s < sector; s++)
        taps.push_back("LEFT");
    for (int s = 4; s > sector; s--)
        taps.push_back("RIGHT");
    taps.push_back("UP");
    return taps;
}

}  // namespace

// The screens outside play: the splash during its silent wait, the animation's first
// steps (frame 0 twice) and its last, the menu, help, options and the quit question.
TEST_F(Pictures, ScreensAroundPlay)
{
    RunResult intro = Run("", {1, 2, 3, 11}, {1000}, 11, 60000);
    Expect_Screen(intro, Ms_File(1000), "splash");
    Expect_Screen(intro, Present_File(1), "intro-step-01");
    Expect_Screen(intro, Present_File(2), "intro-step-02");
    Expect_Screen(intro, Present_File(3), "intro-step-03");
    Expect_Screen(intro, Present_File(11), "intro-step-11");

    RunResult menu = Run("t0 +ESCAPE\np1 -ESCAPE\n", {1}, {}, 1, 30000);
    Expect_Screen(menu, Present_File(1), "menu");
    // Help and options write the visible picture directly, with no present.
    struct Info {
        const char* key;
        const char* name;
    };
    for (Info info : {Info{"H", "help"}, Info{"O", "options"}, Info{"X", "quit-confirmation"}}) {
        RunResult r = Run(std::string("t0 +ESCAPE\np1 -ESCAPE +") + info.key + "\n", {}, {3000}, 0, 3000);
        Expect_Screen(r, Ms_File(3000), info.name);
    }
}

// Play: the first frame with every kind of actor, the banner and the status read-outs;
// a frame after the banner; a shot in flight; the pause screen.
TEST_F(Pictures, PlayScreens)
{
    RunResult first = Run(INTO_PLAY, {2, 70}, {}, 70, 60000);
    Expect_Screen(first, Present_File(2), "play-first-frame");
    Expect_Screen(first, Present_File(70), "play");

    KeyScript shot;
    shot.text = INTO_PLAY;
    Taps(&shot, 4, {"SPACE"});
    RunResult flight = Run(shot.text, {5, 8}, {}, 8, 60000);
    ASSERT_GE(flight.trace.size(), 8u);
    EXPECT_EQ(flight.trace[4].Find("shot")->Int("state"), 1) << "the shot flies in present 5";
    Expect_Screen(flight, Present_File(5), "shot-first-step");
    Expect_Screen(flight, Present_File(8), "shot-fourth-step");

    KeyScript pause;
    pause.text = INTO_PLAY;
    Taps(&pause, 5, {"P"});
    RunResult paused = Run(pause.text, {6}, {}, 6, 60000);
    Expect_Screen(paused, Present_File(6), "pause");
}

// The flood at each of its five levels: the player steps onto the refill item on the
// inner ring where no level of the flood reaches, and throws and refills five times.
TEST_F(Pictures, FloodAtEachLevel)
{
    std::string why;
    uint32_t tick = Find_Level(START_TICK, [](const JsonValue& line) {
        const JsonValue* refill = line.Find("refill");
        return refill->At(0) == 1 && refill->At(1) >= 2 && refill->At(1) <= 5;
    }, &why);
    ASSERT_NE(tick, 0u) << why;
    RunResult probe = Run(INTO_PLAY, {}, {}, 2, 30000, tick);
    int sector = (int)probe.trace[1].Find("refill")->At(1);

    KeyScript script;
    script.text = INTO_PLAY;
    uint32_t next = Taps(&script, 4, Steps_Out_To(sector));
    std::vector<uint32_t> refills;
    Taps(&script, next, {"SPACE Q", "SPACE Q", "SPACE Q", "SPACE Q", "SPACE Q"}, &refills);
    RunResult r = Run(script.text, refills, {}, refills.back(), 60000, tick);
    ASSERT_GE(r.trace.size(), refills.back()) << r.err;
    for (int level = 1; level <= 5; level++) {
        uint32_t present = refills[(size_t)level - 1];
        ASSERT_EQ(r.trace[present - 1].Int("flood_level"), level) << "present " << present;
        Expect_Screen(r, Present_File(present), "flood-level-" + std::to_string(level));
    }
}

// Super mode: the player steps from the centre onto the super treat.
TEST_F(Pictures, SuperMode)
{
    std::string why;
    uint32_t tick = Find_Level(START_TICK, [](const JsonValue& line) {
        const JsonValue* super = &line.Find("treats")->items[0];
        return super->At(2) == 1 && super->At(3) <= 8;
    }, &why);
    ASSERT_NE(tick, 0u) << why;
    RunResult probe = Run(INTO_PLAY, {}, {}, 2, 30000, tick);
    int sector = (int)probe.trace[1].Find("treats")->items[0].At(3);

    KeyScript script;
    script.text = INTO_PLAY;
    uint32_t after = Taps(&script, 4, Steps_Out_To(sector));
    RunResult r = Run(script.text, {after + 4}, {}, after + 4, 60000, tick);
    ASSERT_GE(r.trace.size(), after + 4) << r.err;
    ASSERT_GT(r.trace[after + 3].Int("super_timer"), 0) << "the super treat was not eaten";
    Expect_Screen(r, Present_File(after + 4), "super-mode");
}

// Standing at the centre, the time meter takes each life: the dying pose, then after
// the third life the game-over message.
TEST_F(Pictures, DyingAndGameOver)
{
    // Deaths on play frames 1981, 4053 and 6125 (present = frame + 1); 91 frames of dying each.
    const uint32_t dying = 1982 + 30, game_over = 6217 + 5;
    RunResult r = Run(INTO_PLAY, {dying, game_over}, {}, game_over, 400000);
    ASSERT_GE(r.trace.size(), game_over) << r.err;
    EXPECT_EQ(r.trace[dying - 1].Int("phase"), PHASE_DYING);
    EXPECT_EQ(r.trace[game_over - 1].Int("phase"), PHASE_GAME_OVER);
    Expect_Screen(r, Present_File(dying), "dying");
    Expect_Screen(r, Present_File(game_over), "game-over");
}

// The level won: every enemy hit by a planned game; the screen after the winning frame.
TEST_F(Pictures, LevelWon)
{
    PlayedPlan p = Play_Planned(START_TICK, PLAN_ALL_HITS, 0, nullptr, 1, data);
    ASSERT_TRUE(p.ok) << p.error;
    const uint32_t won = p.last_frame + 1;
    RunResult r = Run(p.script.text, {won}, {}, won, 600000);
    ASSERT_GE(r.trace.size(), won) << r.err;
    ASSERT_EQ(r.trace[won - 1].Int("flow"), FLOW_LEVEL_WON);
    Expect_Screen(r, Present_File(won), "level-won");
}

// The runner's own interface, as scripts outside the tests use it: usage errors,
// script errors with their line, the two limits with every output complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "scenarios/scenario_play.h"
#include "support/test_support.h"

// Each row must end with exit code 2 and an error text that contains its says fragment, so the
// message has to point at the faulty option or file and not merely fail.
TEST(RunnerInterface, UsageErrorsExitWithTwo)
{
    // The start tick 4294967296 is 2^32, one more than 32 bits can hold. The --shot-at row expects
    // the message to name --shots, the option it lacks. Rows with a bad path also carry a 10 ms
    // limit, which bounds the run if the path were accepted.
    struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{}, "--data"},
        {{"--data"}, "needs a value"},
        {{"--data", "DATA", "--max-ms", "0"}, "--max-ms"},
        {{"--data", "DATA", "--max-presents", "ten"}, "--max-presents"},
        {{"--data", "DATA", "--start-tick", "4294967296"}, "--start-tick"},
        {{"--data", "DATA", "--bogus"}, "--bogus"},
        {{"--data", "DATA", "--shot-at", "5"}, "--shots"},
        {{"--data", "DATA", "stray"}, "stray"},
        {{"--data", "SCRATCH/no-such-dir", "--max-ms", "10"}, "data directory"},
        {{"--data", "DATA", "--script", "SCRATCH/no-such-script", "--max-ms", "10"}, "script"},
        {{"--data", "DATA", "--trace", "SCRATCH/no-dir/trace.jsonl", "--max-ms", "10"}, "cannot write"},
    };
    for (auto& c : cases) {
        RunResult r = Run_Raw(c.args);
        std::string shown;
        for (auto& a : c.args)
            shown += a + " ";
        EXPECT_EQ(r.exit_code, 2) << shown << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << shown << r.err;
    }
    RunResult bad = Run_Raw({"--bogus"});
    // Equal positions mean that the first "usage:" in the text opens the full usage line. Two
    // failed searches would be equal as well, so the next check is needed to show that the text is
    // there at all.
    EXPECT_EQ(bad.err.find("usage: zonkar-headless --data DIR"), bad.err.find("usage:")) << bad.err;
    EXPECT_NE(bad.err.find("usage:"), std::string::npos);

    RunResult help = Run_Raw({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    // rfind with position 0 can match only at the start, so this is a prefix test. Requested help
    // goes to standard output and exits with 0, unlike the usage errors above.
    EXPECT_EQ(help.out.rfind("usage: zonkar-headless", 0), 0u) << help.out;
}

TEST(RunnerInterface, ScriptErrorsNameTheirLine)
{
    struct {
        const char* text;
        int line;
    } cases[] = {
        {"t0 +ESCAPE\n# fine\nt5 +NOPE\n", 3},
        {"p0 +A\n", 1},
        {"\n\nt10 +A\n  t20 ESCAPE\n", 4},
        {"t10\n", 1},
    };
    for (auto& c : cases) {
        std::string dir = Test_Temp_Dir("script");
        Test_Write_Text(dir + "/s.txt", c.text);
        RunResult r = Run_Raw({"--data", "DATA", "--script", dir + "/s.txt", "--max-ms", "10",
                               "--trace", dir + "/t.jsonl"});
        EXPECT_EQ(r.exit_code, 2) << c.text;
        std::string script = dir + "/s.txt";
        std::string where = script + ":" + std::to_string(c.line) + ":";
        // The Windows runner under Wine is handed the path in Wine's form, Z:\tmp\...
        std::string wine_script = "Z:" + script;
        std::replace(wine_script.begin(), wine_script.end(), '/', '\\');
        std::string wine_where = wine_script + ":" + std::to_string(c.line) + ":";
        EXPECT_TRUE(r.err.find(where) != std::string::npos || r.err.find(wine_where) != std::string::npos)
            << c.text << " -> " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir + "/t.jsonl")) << "nothing runs after a script error";
        std::filesystem::remove_all(dir);
    }
}

TEST(RunnerInterface, PresentLimitEndsWithEveryOutputComplete)
{
    ASSERT_FALSE(Generated_Data_Dir().empty()) << "the generated data is missing";
    Opening o = Open_Game(0);
    ASSERT_TRUE(o.ok) << o.error;
    RunSetup setup;
    setup.script = o.script.text;
    setup.max_presents = o.first_play + 20;
    setup.audio = 1;
    // The second picture falls exactly on the limit and must still be taken; the third lies 480
    // presents beyond it and must not appear.
    setup.shot_at = {o.menu_present, o.first_play + 20, o.first_play + 500};
    RunResult r = Run_Game(setup);
    ASSERT_EQ(r.exit_code, 3) << r.err;
    ASSERT_TRUE(r.parse_error.empty()) << r.parse_error;

    // Exactly one line a present, up to the limit, each one whole.
    ASSERT_EQ(r.trace.size(), setup.max_presents);
    for (size_t i = 0; i < r.trace.size(); i++)
        EXPECT_EQ(r.trace[i].Int("present"), (int64_t)i + 1);
    ASSERT_FALSE(r.trace_text.empty());
    EXPECT_EQ(r.trace_text.back(), '\n');
    ASSERT_FALSE(r.sounds_text.empty());
    EXPECT_EQ(r.sounds_text.back(), '\n');
    for (const JsonValue& s : r.sounds) {
        EXPECT_EQ(s.Find("sound")->text.rfind("SND_", 0), 0u);
        EXPECT_LE(s.Int("tick"), r.trace.back().Int("tick"));
        // Entries for play carry a looping field and entries for other operations do not.
        EXPECT_EQ(s.Find("looping") != nullptr, s.Find("op")->text == "play");
    }

    // The pictures taken at presents are the pictures the trace hashed.
    ASSERT_EQ(r.shots.size(), 2u) << "the present past the limit is never reached";
    // File names pad the present to five digits, so present 123 is present-00123.png. Hashing the
    // decoded pixels must give the trace's screen value for the same present.
    for (uint32_t present : {o.menu_present, o.first_play + 20}) {
        char name[32];
        snprintf(name, sizeof name, "present-%05u.png", present);
        ASSERT_TRUE(r.shots.count(name)) << name;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(Png_Decode_Rgb(r.shots[name], &rgb)) << name;
        EXPECT_EQ(Hex16(Fnv1a_64_Bytes(rgb)), r.trace[present - 1].Find("screen")->text) << name;
    }
    // The menu and the play picture must differ, otherwise the hash checks could pass on a screen
    // that never changes.
    EXPECT_NE(r.trace[o.menu_present - 1].Find("screen")->text, r.trace.back().Find("screen")->text);

    // The sound file covers the run up to its end.
    ASSERT_GT(r.audio.size(), 44u);
    // Bytes 40 to 43 hold the sample data's size, low byte first, after which the 44-byte header
    // ends. The top byte is widened to unsigned before the shift so that it cannot run into the
    // sign bit of an int.
    uint32_t data = r.audio[40] | (r.audio[41] << 8) | (r.audio[42] << 16) | ((uint32_t)r.audio[43] << 24);
    EXPECT_EQ(data + 44, r.audio.size());
}

TEST(RunnerInterface, TimeLimitEndsWithEveryOutputComplete)
{
    ASSERT_FALSE(Generated_Data_Dir().empty()) << "the generated data is missing";
    // Limits and picture times count from the start tick, not from zero: with a start of 500, the
    // run may reach tick 3500.
    const uint32_t limit = 3000, splash = 1500;   // the splash is up, with no present yet
    RunSetup setup;
    setup.start_tick = 500;
    setup.max_ms = limit;
    setup.audio = 1;
    // The limit itself is included, so a picture at 3000 ms is taken and one at 3001 ms is not.
    setup.shot_ms = {splash, limit, limit + 1};
    RunResult r = Run_Game(setup);
    ASSERT_EQ(r.exit_code, 3) << r.err;
    ASSERT_TRUE(r.parse_error.empty()) << r.parse_error;
    for (const JsonValue& line : r.trace)
        EXPECT_LE(Elapsed(line, 500), limit);
    // This stops the test before sounds[0] and sounds.back() are read from an empty list.
    ASSERT_FALSE(r.sounds.empty()) << "the splash jingle starts after two seconds";
    EXPECT_EQ(r.sounds[0].Find("sound")->text, "SND_SPLASH");
    EXPECT_LE(Elapsed(r.sounds.back(), 500), limit);

    // Both pictures: the splash, written straight to the screen, is not black.
    ASSERT_EQ(r.shots.size(), 2u);
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(Png_Decode_Rgb(r.shots["ms-0001500.png"], &rgb));
    EXPECT_TRUE(std::any_of(rgb.begin(), rgb.end(), [](uint8_t b) { return b != 0; }));
    ASSERT_TRUE(r.shots.count("ms-0003000.png"));

    // The mixed sound: a well-formed WAV at the mixer's rate lasting the whole limit.
    ASSERT_GE(r.audio.size(), 44u);
    auto u32 = [&](size_t at) {
        return r.audio[at] | (r.audio[at + 1] << 8) | (r.audio[at + 2] << 16) | ((uint32_t)r.audio[at + 3] << 24);
    };
    // The size at offset 4 leaves out the 8 bytes up to and including itself, while the one at 40
    // counts the sample data alone.
    EXPECT_EQ(u32(4) + 8, r.audio.size());
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(40) + 44, r.audio.size());
    // Two bytes a sample at 44100 samples a second: 3000 ms is 132300 samples, or 264600 bytes.
    // The tolerance of 2 ms allows about 88 samples either way.
    double seconds = (double)u32(40) / 2 / 44100;
    EXPECT_NEAR(seconds, limit / 1000.0, 0.002);
}

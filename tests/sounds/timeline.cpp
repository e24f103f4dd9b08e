// Which sound starts and stops at which virtual millisecond over the whole intro, a short
// game and the way out, on the flat data set whose sounds all differ in length and
// loudness: the runner's sound log, and what the mixed output holds, as literal tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "pictures/flat_data.h"
#include "scenarios/scenario_support.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

struct Logged {
    uint32_t ms;
    const char* op;
    const char* sound;
    int looping;
    bool operator==(const Logged& o) const
    {
        return ms == o.ms && !strcmp(op, o.op) && !strcmp(sound, o.sound) && looping == o.looping;
    }
};

std::ostream& operator<<(std::ostream& out, const Logged& e)
{
    return out << e.ms << " ms " << e.op << " " << e.sound << (e.looping ? " looping" : "");
}

// A stretch of the mixed output: from..to (ms, ends excluded) with this peak level.
struct Heard {
    uint32_t from, to;
    int peak;
    bool operator==(const Heard& o) const { return from == o.from && to == o.to && peak == o.peak; }
};

std::ostream& operator<<(std::ostream& out, const Heard& h)
{
    return out << h.from << ".." << h.to << " ms at " << h.peak;
}

// The output's peak level in each 10 ms, merged into stretches of one level.
std::vector<Heard> Stretches(const std::vector<uint8_t>& wav)
{
    std::vector<Heard> out;
    const size_t header = 44, window = 441;
    if (wav.size() < header)
        return out;
    size_t frames = (wav.size() - header) / 2;
    for (size_t w = 0; w * window < frames; w++) {
        int peak = 0;
        for (size_t k = w * window; k < (w + 1) * window && k < frames; k++) {
            int16_t v = (int16_t)(wav[header + 2 * k] | wav[header + 2 * k + 1] << 8);
            peak = std::max(peak, std::abs((int)v));
        }
        uint32_t from = (uint32_t)(w * 10);
        if (!out.empty() && out.back().peak == peak)
            out.back().to = from + 10;
        else
            out.push_back({from, from + 10, peak});
    }
    return out;
}

}  // namespace

// The intro with no key; P in the menu; seven throws two frames apart (five shots, then
// the empty sound); Escape to the menu; X when the menu's sound has ended; Y.
const char* const SCRIPT =
    "p12 +P\np13 -P\n"
    "p14 +SPACE\np15 -SPACE\np16 +SPACE\np17 -SPACE\np18 +SPACE\np19 -SPACE\np20 +SPACE\np21 -SPACE\n"
    "p22 +SPACE\np23 -SPACE\np24 +SPACE\np25 -SPACE\np28 +SPACE\np29 -SPACE\n"
    "p30 +ESCAPE\np31 -ESCAPE\nt8700 +X\np33 -X +Y\n";

TEST(SoundTimeline, IntroShortGameAndExit)
{
    std::string root = Test_Temp_Dir("timeline");
    Flat_Write_Data(root + "/data");
    RunSetup s;
    s.data_dir = root + "/data";
    s.audio = 1;
    s.max_ms = 60000;
    s.script = SCRIPT;
    RunResult r = Run_Game(s);
    std::error_code ec;
    fs::remove_all(root, ec);
    ASSERT_EQ(r.exit_code, 0) << r.err;

    // Present 11 (the last animation step) is at 7190; the menu at 7794; play frames are
    // presents 13.. about 34 ms apart; the throws read in frames 15, 17, ..., 29.
    const std::vector<Logged> log = {
        {2004, "play", "SND_SPLASH", 0},      // after the silent 2000 ms
        {3160, "play", "SND_BOOGIE", 0},      // with the first animation step, after the fade
        {7593, "play", "SND_DOH", 0},         // 400 ms after the last step
        {7794, "delete", "SND_SPLASH", 0},
        {7794, "delete", "SND_BOOGIE", 0},
        {7794, "play", "SND_MMM_BURGER", 0},  // the menu, once the 200 ms of SND_DOH are over
        {7795, "stop", "SND_MMM_BURGER", 0},  // P already held
        {7797, "play", "SND_STAR_SONG", 1},   // the first play frame
        {7867, "play", "SND_POP", 0},         // the first throw; the others find the shot in flight
        {8139, "play", "SND_EMPTY", 0},       // the fifth throw spends the last shot
        {8343, "play", "SND_EMPTY", 0},       // frame 29; in frame 25 it was still sounding
        {8441, "stop", "SND_STAR_SONG", 0},   // Escape
        {8441, "play", "SND_MMM_BURGER", 0},
        {8700, "stop", "SND_MMM_BURGER", 0},  // X
        {8701, "play", "SND_OUT_A_HERE", 0},  // Y
        // The 400 ms of SND_OUT_A_HERE, then 80 fade steps of 13 ms: the end.
        {10141, "delete", "SND_BUBBLES", 0},
        {10141, "delete", "SND_CHEST_PAINS", 0},
        {10141, "delete", "SND_DOH", 0},
        {10141, "delete", "SND_MMM_BURGER", 0},
        {10141, "delete", "SND_MMM_SPRINKLES", 0},
        {10141, "delete", "SND_OUT_A_HERE", 0},
        {10141, "delete", "SND_POP", 0},
        {10141, "delete", "SND_WOO_HOO", 0},
        {10141, "delete", "SND_STAR_SONG", 0},
        {10141, "delete", "SND_EMPTY", 0},
    };
    std::vector<Logged> got;
    std::vector<std::string> names;   // keeps the strings the records point at
    names.reserve(2 * r.sounds.size());
    for (const JsonValue& v : r.sounds) {
        names.push_back(v.Find("op")->text);
        names.push_back(v.Find("sound")->text);
        got.push_back({(uint32_t)v.Int("tick"), names[names.size() - 2].c_str(), names.back().c_str(),
                       v.Find("looping") ? (int)v.Int("looping") : 0});
    }
    for (size_t k = 0; k < std::max(got.size(), log.size()); k++) {
        if (k >= got.size()) {
            ADD_FAILURE() << "the sound log stops before: " << log[k];
            break;
        }
        if (k >= log.size()) {
            ADD_FAILURE() << "a sound the run should not have: " << got[k];
            break;
        }
        EXPECT_EQ(got[k], log[k]) << "sound event " << k;
    }

    // What the player hears, 10 ms at a time: each sound a square wave of its own height
    // (amplitude a of the 8-bit data heard as a x 256), two at once their sum. -1: a window
    // where one sound gives way to another, heard as either.
    const std::vector<Heard> heard = {
        {0, 2000, 0},
        {2000, 2310, 2560},     // SND_SPLASH, a = 10, 300 ms
        {2310, 3150, 0},        // the fade to white is silent
        {3150, 3660, 2816},     // SND_BOOGIE, a = 11, 500 ms
        {3660, 7590, 0},
        {7590, 7790, 3584},     // SND_DOH, a = 14, 200 ms
        {7790, 7800, -1},
        {7800, 7860, 5120},     // SND_STAR_SONG, a = 20
        {7860, 7950, 9728},     // with SND_POP, a = 18, 80 ms
        {7950, 8130, 5120},
        {8130, 8230, 10496},    // with SND_EMPTY, a = 21, 90 ms
        {8230, 8340, 5120},
        {8340, 8440, 10496},    // SND_EMPTY again
        {8440, 8450, -1},
        {8450, 8560, 3840},     // SND_MMM_BURGER, a = 15, 120 ms
        {8560, 8700, 0},
        {8700, 9100, 4352},     // SND_OUT_A_HERE, a = 17, 400 ms
        {9100, 10140, 0},       // the fade to black is silent, and the program ends
    };
    std::vector<Heard> stretches = Stretches(r.audio);
    for (const Heard& want : heard) {
        Heard found{want.from, want.from, 0};
        for (const Heard& h : stretches)
            if (h.from <= want.from && want.from < h.to) {
                found = h;
                if (want.peak < 0)
                    found = Heard{want.from, want.to, -1};
                break;
            }
        EXPECT_EQ(found, want) << "what the player hears from " << want.from << " ms";
    }
    ASSERT_FALSE(stretches.empty());
    EXPECT_EQ(stretches.back().to, 10140u) << "the recording ends elsewhere";
}

// The generator's sounds: each of the twelve files loads through the game's own sound bank,
// has the header the loader expects, fits its use in length, and is clean 8-bit audio:
// no clipping, no DC offset, silent at both ends (or seamless, for the looping tune).
// Below them, the synthesizer's own edges: note names, loop wrapping, rounding, odd lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "sound/sound.h"
#include "support/test_support.h"
#include "tools/gen/gen_sounds.h"
#include "tools/gen/sfx_synth.h"

namespace {

const uint32_t GAME_FLAGS = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return (uint32_t)b[at] | ((uint32_t)b[at + 1] << 8) | ((uint32_t)b[at + 2] << 16) |
           ((uint32_t)b[at + 3] << 24);
}

uint32_t U16(const std::vector<uint8_t>& b, size_t at)
{
    return (uint32_t)b[at] | ((uint32_t)b[at + 1] << 8);
}

std::string Id(const std::vector<uint8_t>& b, size_t at)
{
    return std::string(b.begin() + (long)at, b.begin() + (long)at + 4);
}

std::string Generate(const char* tag)
{
    std::string dir = Test_Temp_Dir(tag);
    std::filesystem::create_directories(dir + "/ZKSOUND");
    EXPECT_EQ(Gen_Write_Sounds(dir.c_str()), 1);
    return dir;
}

// What each sound is for decides how long it may be.
struct SoundCase {
    const char* file;
    double min_seconds;
    double max_seconds;   // exclusive
    bool looping;
    bool over_music;      // may play while the play music loops
};

// In the catalogue's loading order, so the bank hands out ids 0 to 11.
const SoundCase sound_cases[] = {
    { "zkSplash.WAV", 2.0, 4.0, false, false },       // the title jingle
    { "zkBoogie.WAV", 4.4, 5.6, false, false },       // outlasts the 11 x 400 ms animation a little
    { "zkBubbles.WAV", 0.1, 1.0, false, true },       // restarts while the air meter sits at 10
    { "zkChestPains.WAV", 0.1, 1.0, false, true },    // restarts while the time meter sits at 10
    { "zkDoh.WAV", 0.1, 1.0, false, true },
    { "zkMmmBurger.WAV", 0.3, 2.0, false, false },
    { "zkMmmSprinkles.WAV", 0.1, 1.0, false, true },
    { "zkOutAHere.WAV", 0.3, 2.0, false, false },     // the exit waits for it
    { "zkPop.WAV", 0.02, 0.3, false, true },
    { "zkWooHoo.WAV", 0.3, 2.0, false, false },
    { "STARSNG.WAV", 20.0, 40.0001, true, false },    // the play music, looped
    { "EMPTY.WAV", 0.02, 0.3, false, true },
};

const char* const MUSIC_FILE = "STARSNG.WAV";

class GeneratedSoundsTest : public ::testing::Test {
protected:
    static std::string dir;
    static void SetUpTestSuite() { dir = Generate("sounds"); }
    void SetUp() override
    {
        Headless_Reset(0);
        ASSERT_EQ(Sound_Open(), 1);
    }
    static std::vector<uint8_t> Bytes(const char* file) { return Test_Read_File(dir + "/ZKSOUND/" + file); }
};
std::string GeneratedSoundsTest::dir;

TEST_F(GeneratedSoundsTest, EveryFileLoadsThroughTheSoundBankInOrder)
{
    SoundId expected = 0;
    for (const SoundCase& c : sound_cases) {
        SCOPED_TRACE(c.file);
        std::string path = dir + "/ZKSOUND/" + c.file;
        SoundId id = Sound_Load_Wav(path.c_str(), GAME_FLAGS);
        ASSERT_EQ(id, expected++);
        const SoundSlot& slot = sound_bank.slots[id];
        EXPECT_NE(slot.buffer, nullptr);
        EXPECT_EQ(slot.rate, 11025);
        double seconds = slot.size / 11025.0;
        EXPECT_GE(seconds, c.min_seconds);
        EXPECT_LT(seconds, c.max_seconds);
        EXPECT_EQ(slot.size, (int32_t)Bytes(c.file).size() - 44 - (slot.size & 1));
    }
}

TEST_F(GeneratedSoundsTest, HeadersAreTheLayoutTheLoaderReads)
{
    for (const SoundCase& c : sound_cases) {
        SCOPED_TRACE(c.file);
        std::vector<uint8_t> b = Bytes(c.file);
        ASSERT_GE(b.size(), 46u);
        EXPECT_EQ(Id(b, 0), "RIFF");
        EXPECT_EQ(U32(b, 4), b.size() - 8);
        EXPECT_EQ(Id(b, 8), "WAVE");
        EXPECT_EQ(Id(b, 12), "fmt ");
        EXPECT_EQ(U32(b, 16), 16u);
        EXPECT_EQ(U16(b, 20), 1u);        // PCM
        EXPECT_EQ(U16(b, 22), 1u);        // mono
        EXPECT_EQ(U32(b, 24), 11025u);
        EXPECT_EQ(U32(b, 28), 11025u);    // bytes a second
        EXPECT_EQ(U16(b, 32), 1u);        // block alignment
        EXPECT_EQ(U16(b, 34), 8u);        // bits a sample
        EXPECT_EQ(Id(b, 36), "data");
        uint32_t length = U32(b, 40);
        EXPECT_EQ(b.size(), 44 + length + (length & 1));
    }
}

TEST_F(GeneratedSoundsTest, SamplesAreCleanAndSilentAtTheEdges)
{
    for (const SoundCase& c : sound_cases) {
        SCOPED_TRACE(c.file);
        std::vector<uint8_t> b = Bytes(c.file);
        ASSERT_GT(b.size(), 44u + 16u);
        std::vector<uint8_t> s(b.begin() + 44, b.begin() + 44 + (long)U32(b, 40));
        double sum = 0.0;
        int loudest = 0, clipped = 0;
        for (uint8_t v : s) {
            sum += v;
            loudest = std::max(loudest, std::abs((int)v - 128));
            clipped += (v == 0 || v == 255);
        }
        EXPECT_EQ(clipped, 0);
        EXPECT_NEAR(sum / (double)s.size(), 128.0, 1.0);   // no DC offset
        EXPECT_GE(loudest, 48);                            // and not silent either
        if (c.looping) {
            // the last sample flows into the first
            EXPECT_LE(std::abs((int)s.back() - (int)s.front()), 6);
        } else {
            EXPECT_EQ(s.front(), 128);
            EXPECT_EQ(s.back(), 128);
            // faded in and out: no full-scale step in the first or last few samples
            for (size_t i = 0; i < 4; i++) {
                EXPECT_LE(std::abs((int)s[i] - 128), 16) << "sample " << i;
                EXPECT_LE(std::abs((int)s[s.size() - 1 - i] - 128), 16) << "from the end " << i;
            }
        }
    }
}

// The mixer adds the sounds and saturates: a sound over the music must leave room for it.
TEST_F(GeneratedSoundsTest, ASoundOverTheMusicStaysInsideTheMixersRange)
{
    auto loudest = [](const std::vector<uint8_t>& b) {
        int m = 0;
        for (size_t i = 44; i < 44 + U32(b, 40); i++)
            m = std::max(m, std::abs((int)b[i] - 128));
        return m;
    };
    int music = loudest(Bytes(MUSIC_FILE));
    for (const SoundCase& c : sound_cases) {
        if (!c.over_music)
            continue;
        SCOPED_TRACE(c.file);
        EXPECT_LE(music + loudest(Bytes(c.file)), 127);
    }
}

TEST(GeneratedSounds, TwoRunsWriteTheSameBytes)
{
    std::string first = Generate("sounds-a");
    std::string second = Generate("sounds-b");
    for (const SoundCase& c : sound_cases) {
        SCOPED_TRACE(c.file);
        std::vector<uint8_t> a = Test_Read_File(first + "/ZKSOUND/" + c.file);
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == Test_Read_File(second + "/ZKSOUND/" + c.file));
    }
}

TEST(GeneratedSounds, AMissingDirectoryFailsTheWrite)
{
    std::string dir = Test_Temp_Dir("sounds-nodir");   // no ZKSOUND inside
    EXPECT_EQ(Gen_Write_Sounds(dir.c_str()), 0);
}

// ---- the synthesizer's edges ---------------------------------------------------------

struct PitchCase {
    const char* name;
    float hz;
};

TEST(SfxSynth, NoteNamesGiveEqualTemperedPitches)
{
    const PitchCase cases[] = {
        { "A4", 440.0f },    { "A3", 220.0f },    { "C4", 261.626f }, { "B3", 246.942f },
        { "C#4", 277.183f }, { "Db4", 277.183f }, { "Cb4", 246.942f }, { "B#3", 261.626f },
        { "C0", 16.352f },   { "G9", 12543.85f }, { "E5", 659.255f },
        { "", 0.0f },        { "H4", 0.0f },      { "C", 0.0f },       { "C#", 0.0f }, { "r", 0.0f },
    };
    for (const PitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Sfx_Pitch(c.name), c.hz, c.hz * 1e-4f + 1e-6f);
    }
}

TEST(SfxSynth, ANoteRunningPastTheEndWrapsOnlyOnALoopingBus)
{
    static const SfxVoice tone = { .wave = SFX_TRIANGLE, .attack = 0.002f, .release = 0.01f,
        .gain = 1.0f };
    const int length = 2000;
    for (int looping = 0; looping < 2; looping++) {
        SCOPED_TRACE(looping);
        SfxBus bus;
        Sfx_Bus_Init(&bus, length, looping, 7);
        Sfx_Note(&bus, &tone, 440.0f, length - 300, 600, 1.0f);   // 300 samples past the end
        auto loudest = [&](int from, int to) {
            float m = 0.0f;
            for (int i = from; i < to; i++)
                m = std::fmax(m, std::fabs(bus.samples[(size_t)i]));
            return m;
        };
        EXPECT_EQ(bus.samples.size(), (size_t)length);
        EXPECT_GT(loudest(length - 300, length), 0.5f);
        if (looping)
            EXPECT_GT(loudest(0, 250), 0.5f);
        else
            EXPECT_EQ(loudest(0, 250), 0.0f);
        EXPECT_EQ(loudest(500, length - 300), 0.0f);   // between the wrapped tail and the start
    }
}

// A held triangle note, after its attack, against the shape it should have.
struct TriangleCase {
    float hz;
    bool pure;          // only the fundamental fits under the Nyquist limit
    float tolerance;
};

TEST(SfxSynth, TrianglesKeepOnlyWhatFitsUnderTheNyquistLimit)
{
    static const SfxVoice held = { .wave = SFX_TRIANGLE, .attack = 0.002f, .release = 0.01f,
        .gain = 1.0f };
    const TriangleCase cases[] = {
        { 110.0f, false, 0.03f },    // fifteen harmonics: close to the sharp-cornered shape
        { 440.0f, false, 0.05f },    // up to the ninth: the corners a little rounder
        { 2500.0f, true, 0.002f },   // the third harmonic would fold back: a sine
        { 4000.0f, true, 0.002f },
    };
    for (const TriangleCase& c : cases) {
        SCOPED_TRACE(c.hz);
        SfxBus bus;
        Sfx_Bus_Init(&bus, 2000, 0, 3);
        Sfx_Note(&bus, &held, c.hz, 0, 1500, 1.0f);
        float worst = 0.0f;
        for (int i = 100; i < 1500; i++) {
            double phase = std::fmod((double)c.hz * i / SFX_RATE, 1.0);
            // a pure tone keeps the triangle's fundamental, 8 / pi^2 of its peak
            double want = c.pure ? 8.0 / (M_PI * M_PI) * std::sin(2.0 * M_PI * phase)
                                 : 1.0 - 4.0 * std::fabs(std::fmod(phase + 0.25, 1.0) - 0.5);
            worst = std::fmax(worst, (float)std::fabs(bus.samples[(size_t)i] - want));
        }
        EXPECT_LT(worst, c.tolerance);
    }
}

struct ByteCase {
    const char* what;
    std::vector<float> in;
    float peak;
    std::vector<uint8_t> out;
};

TEST(SfxSynth, BytesKeepSilenceExactAndScaleToThePeak)
{
    const ByteCase cases[] = {
        { "silence stays 128", { 0.0f, 0.0f, 0.0f }, 100.0f, { 128, 128, 128 } },
        { "loudest reaches the peak both ways", { 0.5f, -0.5f, 0.25f }, 100.0f, { 228, 28, 178 } },
        { "never clips, whatever the peak", { 1.0f, -1.0f }, 200.0f, { 254, 2 } },
        { "a held-off sample carries nothing", { 1.0f, 0.1f }, 200.0f, { 254, 148 } },
        // 0.4, then 0.4 + 0.4: the carried rounding error surfaces on the second sample
        { "rounding error is carried", { 0.004f, 0.004f, 0.004f, 1.0f }, 100.0f, { 128, 129, 128, 228 } },
        { "silence drops the carry", { 0.004f, 0.0f, 0.004f, 1.0f }, 100.0f, { 128, 128, 128, 228 } },
    };
    for (const ByteCase& c : cases) {
        SCOPED_TRACE(c.what);
        SfxBus bus;
        Sfx_Bus_Init(&bus, (int)c.in.size(), 0, 1);
        bus.samples = c.in;
        std::vector<uint8_t> out;
        Sfx_To_Bytes(&bus, c.peak, &out);
        EXPECT_EQ(out, c.out);
    }
}

TEST(SfxSynth, AnOddLengthFileIsPaddedAndLoadsWhole)
{
    Headless_Reset(0);
    ASSERT_EQ(Sound_Open(), 1);
    std::string dir = Test_Temp_Dir("sfx-odd");
    for (size_t length : { (size_t)1, (size_t)2, (size_t)3 }) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> samples(length, 100);
        std::string path = dir + "/odd" + std::to_string(length) + ".wav";
        ASSERT_EQ(Sfx_Write_Wav(path.c_str(), samples), 1);
        std::vector<uint8_t> b = Test_Read_File(path);
        EXPECT_EQ(b.size() % 2, 0u);
        EXPECT_EQ(U32(b, 4), b.size() - 8);
        EXPECT_EQ(U32(b, 40), length);
        SoundId id = Sound_Load_Wav(path.c_str(), GAME_FLAGS);
        ASSERT_GE(id, 0);
        EXPECT_EQ(sound_bank.slots[id].size, (int32_t)length);
    }
    EXPECT_EQ(Sfx_Write_Wav((dir + "/no/such/dir.wav").c_str(), std::vector<uint8_t>(4, 128)), 0);
}

}  // namespace

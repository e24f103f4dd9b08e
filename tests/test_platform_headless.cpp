// The headless device: the virtual clock, the audio it mixes as time passes, keys and presents.
#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "platform/device.h"
#include "platform/dinput.h"
#include "platform/dsound.h"
#include "platform/headless/headless.h"
#include "support/tap_cases.h"

namespace {

// Dev_Ticks looks at the tick without moving it, while Plat_Get_Tick_Count steps first and returns
// the new value, so the first poll gives start + 1.
TEST(HeadlessClock, EveryPollStepsOneMillisecondAndTheTickWraps)
{
    // From 0xFFFFFFFD the third poll reads 0 and the sixth reads 3; from 0xFFFFFFFF the first poll
    // already wraps.
    const uint32_t starts[] = {0u, 1000u, 0xFFFFFFFDu, 0xFFFFFFFFu};
    for (uint32_t start : starts) {
        SCOPED_TRACE(start);
        Headless_Reset(start);
        EXPECT_EQ(Dev_Ticks(), start);
        uint32_t expected = start;
        for (int i = 0; i < 6; i++) {
            expected += 1u;
            EXPECT_EQ(Plat_Get_Tick_Count(), expected);
        }
        // Six and not seven: the Dev_Ticks call above is no poll. The elapsed time counts from the
        // reset, whatever the starting tick.
        EXPECT_EQ(Headless_Elapsed_Ms(), 6u);
        // Unsigned differences stay right across the wrap, as the game's waits compute them.
        EXPECT_EQ(Plat_Get_Tick_Count() - start, 7u);
    }
}

TEST(HeadlessClock, ReadingTheTicksWithoutAPollDoesNotMoveThem)
{
    Headless_Reset(500);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(Dev_Ticks(), 500u);
    // Pumping events is no poll either, so the elapsed time stays at 0.
    Dev_Pump_Events();
    EXPECT_EQ(Headless_Elapsed_Ms(), 0u);
}

// The next sample value to hand out. It runs on across mix calls, so a lost, doubled or reordered
// block shows in the sunk samples.
int16_t mix_counter;
std::vector<int16_t> sunk;
int mixed_frames;

// One sample is one frame here, so frames is also the number of values written.
void Counting_Mix(int16_t* out, int frames)
{
    for (int i = 0; i < frames; i++)
        out[i] = mix_counter++;
    mixed_frames += frames;
}

void Keep_Frames(const int16_t* frames, int count)
{
    sunk.insert(sunk.end(), frames, frames + count);
}

TEST(HeadlessAudio, EachMillisecondMixesItsShareWithoutDrift)
{
    Headless_Reset(0);
    // The counter has to start at 0 with the sink empty, because the test later expects sample i
    // to hold i.
    mix_counter = 0;
    mixed_frames = 0;
    sunk.clear();
    ASSERT_EQ(Dev_Audio_Open(DS_MIX_RATE, Counting_Mix), 1);
    // No poll lies between opening the audio and setting the sink, so the sink misses no mixed
    // frame.
    Headless_Set_Audio_Sink(Keep_Frames);
    for (uint64_t ms = 1; ms <= 3000; ms++) {
        int before = mixed_frames;
        Dev_Poll();
        int step = mixed_frames - before;
        ASSERT_TRUE(step == 44 || step == 45) << "at " << ms << " ms: " << step;
        // The running total is the rounded-down share of the whole time, not a sum of rounded
        // steps. The fraction left by a 44-frame step is carried on until a 45-frame step makes it
        // up.
        ASSERT_EQ((uint64_t)mixed_frames, ms * DS_MIX_RATE / 1000) << "at " << ms << " ms";
    }
    // The sink got every frame in the order the mixer made them.
    ASSERT_EQ(sunk.size(), (size_t)mixed_frames);
    // At least 44 frames in each of 3000 steps is over 132000 samples, more than 16 bits hold, so
    // the index is narrowed to wrap as the counter did.
    for (size_t i = 0; i < sunk.size(); i++)
        ASSERT_EQ(sunk[i], (int16_t)i);
    Headless_Set_Audio_Sink(nullptr);
}

TEST(HeadlessAudio, MixingGoesOnWithoutASink)
{
    // Short spans and the two sides of a full second, each from a fresh reset and open, so the
    // fraction starts at nothing.
    const uint32_t spans[] = {1, 9, 10, 1000, 1001};
    for (uint32_t span : spans) {
        SCOPED_TRACE(span);
        Headless_Reset(0);
        mixed_frames = 0;
        ASSERT_EQ(Dev_Audio_Open(DS_MIX_RATE, Counting_Mix), 1);
        for (uint32_t i = 0; i < span; i++)
            Dev_Poll();
        EXPECT_EQ((uint64_t)mixed_frames, (uint64_t)span * DS_MIX_RATE / 1000);
    }
}

uint8_t poll_hook_key_at;
std::vector<uint32_t> hook_elapsed;

// Runs inside a poll, after the clock has stepped: the first call gets 1, not 0.
void Press_X_At(uint32_t elapsed)
{
    hook_elapsed.push_back(elapsed);
    if (elapsed == poll_hook_key_at)
        Headless_Set_Key(DIK_X, 1);
}

// A device read polls first, which runs the hook, and copies the key table afterwards. A key set
// on the third poll is therefore already down in the third read.
TEST(HeadlessKeys, AKeySetByThePollHookIsSeenByTheReadThatPolled)
{
    Headless_Reset(0);
    hook_elapsed.clear();
    poll_hook_key_at = 3;
    Headless_Set_Poll_Hook(Press_X_At);
    DInputHandle input = nullptr;
    DInputDeviceHandle keyboard = nullptr;
    ASSERT_EQ(DInput_Create(Win_Instance(), DIRECTINPUT_VERSION, &input), DI_OK);
    ASSERT_EQ(DInput_Create_Keyboard(input, &keyboard), DI_OK);
    ASSERT_EQ(DInput_Set_Keyboard_Format(keyboard), DI_OK);
    ASSERT_EQ(DInput_Acquire(keyboard), DI_OK);
    uint8_t keys[256];
    for (int read = 1; read <= 4; read++) {
        ASSERT_EQ(DInput_Get_Device_State(keyboard, 256, keys), DI_OK);
        EXPECT_EQ(keys[DIK_X], read >= 3 ? 0x80 : 0) << "read " << read;
    }
    // Exactly one poll per read; a second would put more entries here and move the press to an
    // earlier read.
    EXPECT_EQ(hook_elapsed, (std::vector<uint32_t>{1, 2, 3, 4}));
    Headless_Set_Poll_Hook(nullptr);
    DInput_Release_Device(keyboard);
}

// The tap rule through the keyboard device's own reads; releasing every key stands in
// for the focus lost.
TEST(HeadlessKeys, EveryPressIsReadOnceAndEveryHoldWhileItLasts)
{
    DInputHandle input = nullptr;
    DInputDeviceHandle keyboard = nullptr;
    ASSERT_EQ(DInput_Create(Win_Instance(), DIRECTINPUT_VERSION, &input), DI_OK);
    ASSERT_EQ(DInput_Create_Keyboard(input, &keyboard), DI_OK);
    ASSERT_EQ(DInput_Set_Keyboard_Format(keyboard), DI_OK);
    ASSERT_EQ(DInput_Acquire(keyboard), DI_OK);
    // One device serves all the cases; the reset at the top of each clears the keys the case
    // before may have left down.
    for (const TapCase& c : TAP_CASES) {
        Headless_Reset(0);
        // The four callbacks press a key, release a key, release them all and read the table. A
        // failed ASSERT_EQ in the last leaves only that lambda, so the case still goes on to the
        // comparison.
        std::string reads = Tap_Case_Reads(
            c.events, [](uint8_t k) { Headless_Set_Key(k, 1); }, [](uint8_t k) { Headless_Set_Key(k, 0); },
            [] { Headless_Release_All_Keys(); },
            [&](uint8_t* out) { ASSERT_EQ(DInput_Get_Device_State(keyboard, 256, out), DI_OK); });
        EXPECT_EQ(reads, c.reads) << c.name << ": " << c.events;
    }
    DInput_Release_Device(keyboard);
}

TEST(HeadlessKeys, ResetAndReleaseAllLetGo)
{
    // 0xFF is the last slot of the 256-entry table, so letting go has to reach its very end.
    const uint8_t codes[] = {DIK_ESCAPE, DIK_LCONTROL, DIK_PAUSE, DIK_DOWN, 0xFF};
    Headless_Reset(0);
    for (int way = 0; way < 2; way++) {
        for (uint8_t code : codes)
            Headless_Set_Key(code, 1);
        uint8_t keys[256];
        Dev_Key_Snapshot(keys);
        int held = 0;
        for (int i = 0; i < 256; i++)
            held += keys[i] == 0x80;
        // Five codes set and five slots at 0x80: no key was missed and no other slot went down
        // with them.
        EXPECT_EQ(held, 5);
        if (way == 0)
            Headless_Release_All_Keys();
        else
            Headless_Reset(0);
        Dev_Key_Snapshot(keys);
        for (int i = 0; i < 256; i++)
            ASSERT_EQ(keys[i], 0) << i;
    }
}

std::vector<uint32_t> flips;

void Note_Flip(uint32_t present)
{
    flips.push_back(present);
}

// The hook is set once, before the loop, and still reports in the second run: a reset restarts the
// numbering but keeps the hook.
TEST(HeadlessPresents, FlipsAreNumberedFromOneAfterEachReset)
{
    Headless_Set_Flip_Hook(Note_Flip);
    for (int run = 0; run < 2; run++) {
        Headless_Reset(0);
        flips.clear();
        for (int i = 0; i < 3; i++)
            Dev_Picture_Flipped();
        EXPECT_EQ(Headless_Present_Count(), 3u);
        EXPECT_EQ(flips, (std::vector<uint32_t>{1, 2, 3}));
    }
    Headless_Set_Flip_Hook(nullptr);
}

}  // namespace

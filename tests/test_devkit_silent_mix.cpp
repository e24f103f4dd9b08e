// Mixing with nowhere to send the sound: the frames pulled follow the clock exactly,
// in blocks no larger than asked, and stop when stopped.
#include <gtest/gtest.h>

#include <vector>

#include "platform/devkit/silent_mix.h"

namespace {

std::vector<int> mixed;    // the size of each block the mixer was asked for
std::vector<int> hooked;

void Mix(int16_t* out, int frames)
{
    for (int i = 0; i < frames; i++)
        out[i] = 7;
    mixed.push_back(frames);
}

void Hook(const int16_t* block, int frames)
{
    EXPECT_EQ(block[frames - 1], 7);
    hooked.push_back(frames);
}

int Total(const std::vector<int>& blocks)
{
    int n = 0;
    for (int b : blocks)
        n += b;
    return n;
}

TEST(SilentMix, PullsWhatTheClockHasMadeDueInBlocksOfTheAskedSize)
{
    // Each row: microseconds after the start, the frames pulled by then at 44100 Hz in
    // 441-frame blocks (10 ms), worked out as floor(us * 44100 / 1e6).
    struct Row {
        uint64_t after_us;
        int total;
    } rows[] = {
        {0, 0}, {22, 0}, {23, 1}, {1000, 44}, {10000, 441}, {10001, 441},
        {25000, 1102}, {1000000, 44100},
    };
    SilentMix s = {};
    const uint64_t start = 5000000;   // the device's clock does not start at zero
    Silent_Mix_Start(&s, start);
    mixed.clear();
    hooked.clear();
    for (const Row& r : rows) {
        Silent_Mix_Pull(&s, start + r.after_us, 44100, 441, Mix, Hook);
        EXPECT_EQ(Total(mixed), r.total) << r.after_us << " us after the start";
    }
    for (int b : mixed)
        EXPECT_LE(b, 441);
    EXPECT_EQ(hooked, mixed);

    // A block larger than the record's own is cut to it.
    SilentMix big = {};
    Silent_Mix_Start(&big, 0);
    mixed.clear();
    Silent_Mix_Pull(&big, 100000, 44100, 100000, Mix, nullptr);
    EXPECT_EQ(Total(mixed), 4410);
    for (int b : mixed)
        EXPECT_LE(b, (int)SILENT_MIX_BLOCK_FRAMES);
}

TEST(SilentMix, NothingBeforeTheStartOrAfterTheStop)
{
    SilentMix s = {};
    mixed.clear();
    Silent_Mix_Pull(&s, 1000000, 44100, 441, Mix, nullptr);
    EXPECT_TRUE(mixed.empty()) << "pulled before it was started";
    Silent_Mix_Start(&s, 2000000);
    Silent_Mix_Pull(&s, 1000000, 44100, 441, Mix, nullptr);
    EXPECT_TRUE(mixed.empty()) << "pulled for a time before the start";
    Silent_Mix_Pull(&s, 2010000, 44100, 441, Mix, nullptr);
    EXPECT_EQ(Total(mixed), 441);
    Silent_Mix_Stop(&s);
    Silent_Mix_Pull(&s, 3000000, 44100, 441, Mix, nullptr);
    EXPECT_EQ(Total(mixed), 441) << "pulled after the stop";
}

}  // namespace

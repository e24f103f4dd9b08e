// The game's generator: its first numbers for a few seeds, worked out from its definition
// (state * 214013 + 2531011 mod 2^32, bits 16..30 of the new state), and its range.
#include <gtest/gtest.h>

#include "platform/random.h"

namespace {

TEST(Random, FirstNumbersOfASeed)
{
    struct Case {
        uint32_t seed;
        int first[10];
    } cases[] = {
        {0, {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285, 10450, 30612}},
        {1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}},
        {12345, {7584, 19164, 25795, 22125, 5828, 23405, 27477, 5413, 29072, 23404}},
        // the product wraps: 0xFFFFFFFF * 214013 + 2531011 = 2531011 - 214013 = 0x00235AC6
        {0xFFFFFFFFu, {35, 29739, 3374, 11141, 31308, 7870, 5253, 2445, 26706, 3992}},
    };
    for (const Case& c : cases) {
        Plat_Srand(c.seed);
        for (int i = 0; i < 10; i++)
            EXPECT_EQ(Plat_Rand(), c.first[i]) << "seed " << c.seed << ", number " << i;
    }
}

TEST(Random, SeedingAgainStartsTheSameSequence)
{
    Plat_Srand(99);
    int first = Plat_Rand();
    Plat_Rand();
    Plat_Srand(99);
    EXPECT_EQ(Plat_Rand(), first);
}

// Bit 31 never shows, so the numbers stay in 0..32767 and reach both ends.
TEST(Random, NumbersSpanZeroTo32767)
{
    Plat_Srand(7);
    int low = PLAT_RAND_MAX, high = 0;
    for (int i = 0; i < 200000; i++) {
        int v = Plat_Rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 32767);
}

}  // namespace

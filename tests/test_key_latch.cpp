// The key latch that every device reads its keys through: a press between two reads is
// seen once, a hold for as long as it lasts, auto-repeat adds nothing, focus loss forgets.
#include <gtest/gtest.h>

#include "platform/devkit/key_latch.h"
#include "support/tap_cases.h"

namespace {

TEST(KeyLatch, EveryPressIsReadOnceAndEveryHoldWhileItLasts)
{
    for (const TapCase& c : TAP_CASES) {
        KeyLatch latch{};
        std::string reads = Tap_Case_Reads(
            c.events, [&](uint8_t k) { Key_Latch_Down(&latch, k); }, [&](uint8_t k) { Key_Latch_Up(&latch, k); },
            [&] { Key_Latch_Clear(&latch); }, [&](uint8_t* out) { Key_Latch_Read(&latch, out); });
        EXPECT_EQ(reads, c.reads) << c.name << ": " << c.events;
    }
}

} // namespace

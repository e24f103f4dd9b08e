// The key latch that every device reads its keys through: a press between two reads is
// seen once, a hold for as long as it lasts, auto-repeat adds nothing, focus loss forgets.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "platform/devkit/key_latch.h"

namespace {

struct LatchCase {
    const char* name;
    const char* events;   // +N key N down, -N key N up, F focus lost, R read
    const char* reads;    // per read, the keys down (ascending, comma-separated) or -
};

const LatchCase LATCH_CASES[] = {
    {"nothing", "R", "-"},
    {"tap between reads", "+1 -1 R R", "1 -"},
    {"press before a read, release after it", "+1 R -1 R", "1 -"},
    {"two taps between reads read once", "+1 -1 +1 -1 R R", "1 -"},
    {"hold reads down until released", "+1 R R R -1 R", "1 1 1 -"},
    {"auto-repeat while held is no new press", "+1 R +1 +1 -1 R", "1 -"},
    {"released and pressed again between reads", "+1 R -1 +1 R -1 R R", "1 1 - -"},
    {"release without a press", "-1 R", "-"},
    {"focus lost while held", "+1 R F R", "1 -"},
    {"focus lost before an unread tap is read", "+1 -1 F R", "-"},
    {"focus lost, the key released elsewhere", "+1 F -1 R", "-"},
    {"focus lost, then a fresh press", "+1 F +1 R R", "1 1"},
    {"tap while another key is held", "+203 R +57 -57 R R -203 R", "203 57,203 203 -"},
    {"taps of two keys between reads", "+200 -200 +208 -208 R R", "200,208 -"},
    {"the lowest and highest codes", "+0 -0 +255 -255 R R", "0,255 -"},
};

std::string Reads_Of(const char* events)
{
    KeyLatch latch{};
    std::istringstream in(events);
    std::string step, reads;
    while (in >> step) {
        if (step == "F") {
            Key_Latch_Clear(&latch);
        } else if (step == "R") {
            uint8_t out[256];
            memset(out, 0x55, sizeof out);
            Key_Latch_Read(&latch, out);
            std::string down;
            for (int i = 0; i < 256; i++) {
                if (out[i] == 0x80)
                    down += (down.empty() ? "" : ",") + std::to_string(i);
                else if (out[i] != 0)
                    down += (down.empty() ? "" : ",") + std::string("bad@") + std::to_string(i);
            }
            reads += (reads.empty() ? "" : " ") + (down.empty() ? std::string("-") : down);
        } else {
            uint8_t scan = (uint8_t)std::stoi(step.substr(1));
            if (step[0] == '+')
                Key_Latch_Down(&latch, scan);
            else
                Key_Latch_Up(&latch, scan);
        }
    }
    return reads;
}

TEST(KeyLatch, EveryPressIsReadOnceAndEveryHoldWhileItLasts)
{
    for (const LatchCase& c : LATCH_CASES)
        EXPECT_EQ(Reads_Of(c.events), c.reads) << c.name << ": " << c.events;
}

} // namespace

// The wipes step by step: which rows or columns turn black at each step, watched at
// every poll, and the pause of at least 12 ms between steps. Each step blacks two lines
// at each edge, the outer pair first, closing on the middle.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "graphics/display.h"
#include "graphics/transition.h"
#include "platform/headless/headless.h"
#include "rules_support.h"

namespace {

const int32_t PITCH = 704;

struct Watch {
    std::vector<uint8_t> memory = std::vector<uint8_t>((size_t)PITCH * 480, 9);
    bool rows = true;
    std::vector<bool> black;
    std::vector<std::set<int>> steps;   // the lines first seen black together
    std::vector<uint32_t> at;           // the elapsed ms they were seen at

    bool Line_Black(int i) const
    {
        int length = rows ? 640 : 480;
        for (int k = 0; k < length; k++)
            if (memory[rows ? (size_t)i * PITCH + (size_t)k : (size_t)k * PITCH + (size_t)i] != 0)
                return false;
        return true;
    }
    void Look(uint32_t elapsed)
    {
        std::set<int> now;
        for (int i = 0; i < (int)black.size(); i++)
            if (!black[(size_t)i] && Line_Black(i)) {
                black[(size_t)i] = true;
                now.insert(i);
            }
        if (!now.empty()) {
            steps.push_back(now);
            at.push_back(elapsed);
        }
    }
};

Watch* watching;

void Look_At_Poll(uint32_t elapsed)
{
    watching->Look(elapsed);
}

}  // namespace

TEST(Wipes, EachStepBlacksTheNextTwoLinesAtBothEdges)
{
    Rules_Open_Devices();
    struct Case {
        const char* what;
        int effect;
        bool rows;
        int lines;
    };
    for (Case c : {Case{"the row wipe", TRANSITION_WIPE_ROWS, true, 480},
                   Case{"the column wipe", TRANSITION_WIPE_COLUMNS, false, 640}}) {
        Watch w;
        w.rows = c.rows;
        w.black.assign((size_t)c.lines, false);
        watching = &w;
        Headless_Set_Poll_Hook(Look_At_Poll);
        Screen_Transition(c.effect, w.memory.data(), PITCH);
        Headless_Set_Poll_Hook(nullptr);
        w.Look(Headless_Elapsed_Ms() + 1);   // the last step is seen after the wipe
        const int n = c.lines;
        ASSERT_EQ(w.steps.size(), (size_t)n / 4) << c.what << ": the player sees this many steps";
        for (int k = 0; k < n / 4; k++) {
            std::set<int> want = {2 * k, 2 * k + 1, n - 2 - 2 * k, n - 1 - 2 * k};
            ASSERT_EQ(w.steps[(size_t)k], want) << c.what << ": step " << k + 1 << " blacks other lines";
            if (k > 0) {
                EXPECT_GE(w.at[(size_t)k] - w.at[(size_t)k - 1], 12u) << c.what << ": step " << k + 1 << " came early";
            }
        }
    }
}

// The browser's controllers, natively: a standard gamepad's buttons and left stick, as the
// page reads them, to the keys they hold. The keys are the controller layout's, written
// out by hand.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/scancodes.h"
#include "platform/web/web_pad.h"

static std::set<int> Keys_Held(PadInputs* pad)
{
    uint8_t keys[256] = {};
    Pad_Map(pad, keys);
    std::set<int> held;
    for (int k = 0; k < 256; k++)
        if (keys[k])
            held.insert(k);
    return held;
}

static std::set<int> Keys_For(uint32_t buttons, float x, float y)
{
    PadInputs pad{};
    Web_Pad_Translate(WebPadReading{1, buttons, x, y}, &pad);
    return Keys_Held(&pad);
}

struct ButtonCase {
    int index;                 // in the standard gamepad's buttons
    std::set<int> keys;
};

TEST(WebPad, EachStandardButtonHoldsItsKeys)
{
    const ButtonCase cases[] = {
        {0, {DIK_SPACE, DIK_RETURN}},              // A
        {1, {DIK_ESCAPE, DIK_N, DIK_RETURN}},      // B
        {2, {DIK_Z, DIK_X}},                       // X
        {3, {DIK_Q, DIK_Y}},                       // Y
        {4, {DIK_LCONTROL}},                       // left shoulder
        {5, {DIK_C, DIK_O}},                       // right shoulder
        {6, {}}, {7, {}},                          // the triggers
        {8, {DIK_H}},                              // Back
        {9, {DIK_P}},                              // Start
        {10, {}}, {11, {}},                        // the sticks pressed in
        {12, {DIK_UP}}, {13, {DIK_DOWN}}, {14, {DIK_LEFT}}, {15, {DIK_RIGHT}},
        {16, {}}, {31, {}},                        // the home button, beyond the standard ones
    };
    for (const ButtonCase& c : cases)
        EXPECT_EQ(Keys_For(1u << c.index, 0.0f, 0.0f), c.keys) << "button " << c.index;
}

TEST(WebPad, ButtonsTogetherHoldEveryKeyOfEach)
{
    EXPECT_EQ(Keys_For((1u << 0) | (1u << 14), 0.0f, 0.0f), (std::set<int>{DIK_SPACE, DIK_RETURN, DIK_LEFT}));
    EXPECT_EQ(Keys_For((1u << 12) | (1u << 15), 0.0f, 0.0f), (std::set<int>{DIK_UP, DIK_RIGHT}));
    EXPECT_EQ(Keys_For(0, 0.0f, 0.0f), std::set<int>{});
}

struct StickCase {
    float x, y;
    int16_t left_x, left_y;
    std::set<int> keys;
};

TEST(WebPad, TheLeftStickFromRestDownPositive)
{
    const StickCase cases[] = {
        {-1.0f, 0.0f, -32768, 0, {DIK_LEFT}},
        {1.0f, 0.0f, 32767, 0, {DIK_RIGHT}},
        {0.0f, -1.0f, 0, -32768, {DIK_UP}},
        {0.0f, 1.0f, 0, 32767, {DIK_DOWN}},
        {0.7f, 0.7f, 22937, 22937, {DIK_RIGHT, DIK_DOWN}},
        {-0.7f, -0.7f, -22937, -22937, {DIK_LEFT, DIK_UP}},
        {0.5f, -0.5f, 16384, -16384, {DIK_RIGHT, DIK_UP}},            // just past the press mark
        {0.48f, -0.48f, 15728, -15728, {}},                           // just short of it
        {1.5f, -1.5f, 32767, -32768, {DIK_RIGHT, DIK_UP}},            // out of range: the ends
    };
    for (const StickCase& c : cases) {
        PadInputs pad{};
        Web_Pad_Translate(WebPadReading{1, 0, c.x, c.y}, &pad);
        EXPECT_EQ(pad.left_x, c.left_x) << c.x;
        EXPECT_EQ(pad.left_y, c.left_y) << c.y;
        EXPECT_EQ(Keys_Held(&pad), c.keys) << c.x << ", " << c.y;
    }
}

TEST(WebPad, TheStickLetsGoOnlyInsideTheReleaseMark)
{
    // One controller's readings in turn: the held directions carry from one to the next.
    struct Step {
        float x;
        std::set<int> keys;
    };
    const Step steps[] = {
        {0.45f, {}},                 // inside the press mark from rest
        {0.50f, {DIK_RIGHT}},        // past it
        {0.40f, {DIK_RIGHT}},        // back inside the press mark, not the release mark: still held
        {0.37f, {DIK_RIGHT}},
        {0.36f, {}},                 // inside the release mark
        {0.40f, {}},                 // and from there it needs the press mark again
        {-0.50f, {DIK_LEFT}},
        {-0.40f, {DIK_LEFT}},
        {0.50f, {DIK_RIGHT}},        // straight across
    };
    PadInputs pad{};
    for (const Step& s : steps) {
        Web_Pad_Translate(WebPadReading{1, 0, s.x, 0.0f}, &pad);
        EXPECT_EQ(Keys_Held(&pad), s.keys) << s.x;
    }
}

TEST(WebPad, AReadingReplacesTheButtonsOfTheLast)
{
    PadInputs pad{};
    Web_Pad_Translate(WebPadReading{1, (1u << 0) | (1u << 9), 0.0f, 0.0f}, &pad);
    EXPECT_EQ(Keys_Held(&pad), (std::set<int>{DIK_SPACE, DIK_RETURN, DIK_P}));
    Web_Pad_Translate(WebPadReading{1, 1u << 9, 0.0f, 0.0f}, &pad);
    EXPECT_EQ(Keys_Held(&pad), std::set<int>{DIK_P});
    Web_Pad_Translate(WebPadReading{1, 0, 0.0f, 0.0f}, &pad);
    EXPECT_EQ(Keys_Held(&pad), std::set<int>{});
}

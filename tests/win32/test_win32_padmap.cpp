// XInput readings to the game's keys: the button bits by hand from XInput's header, the
// thumb's up-positive Y turned down-positive, and the left stick's dead zone through the
// devkit's layout. Built natively and for Windows: the translation needs no <windows.h>.
#include <gtest/gtest.h>

#include <string>

#include "platform/scancodes.h"
#include "platform/win32/win32_padmap.h"

// The scan codes a pad holds after one reading, in order.
static std::string Held(const PadInputs& pad_in)
{
    PadInputs pad = pad_in;
    uint8_t keys[256] = {};
    Pad_Map(&pad, keys);
    std::string out;
    for (int k = 0; k < 256; k++)
        if (keys[k])
            out += (out.empty() ? "" : " ") + std::to_string(k);
    return out;
}

struct ButtonCase {
    const char* name;
    uint16_t bits;
    int pad;  // the one button it sets, or -1 for none
};

static const ButtonCase BUTTON_CASES[] = {
    {"D-pad up", 0x0001, PAD_DPAD_UP},
    {"D-pad down", 0x0002, PAD_DPAD_DOWN},
    {"D-pad left", 0x0004, PAD_DPAD_LEFT},
    {"D-pad right", 0x0008, PAD_DPAD_RIGHT},
    {"Start", 0x0010, PAD_START},
    {"Back", 0x0020, PAD_BACK},
    {"left stick's click", 0x0040, -1},
    {"right stick's click", 0x0080, -1},
    {"left shoulder", 0x0100, PAD_LEFT_SHOULDER},
    {"right shoulder", 0x0200, PAD_RIGHT_SHOULDER},
    {"the guide, unreported", 0x0400, -1},
    {"A", 0x1000, PAD_A},
    {"B", 0x2000, PAD_B},
    {"X", 0x4000, PAD_X},
    {"Y", 0x8000, PAD_Y},
};

TEST(Win32PadMap, EachButtonBitSetsItsButtonAlone)
{
    for (const ButtonCase& c : BUTTON_CASES) {
        PadInputs pad{};
        W32_Pad_From_XInput(&pad, c.bits, 0, 0);
        for (int b = 0; b < PAD_BUTTONS; b++)
            EXPECT_EQ(pad.button[b], b == c.pad ? 1 : 0) << c.name << ", button " << b;
    }
    // And let go when the bit clears.
    PadInputs pad{};
    W32_Pad_From_XInput(&pad, 0xFFFF, 0, 0);
    W32_Pad_From_XInput(&pad, 0, 0, 0);
    for (int b = 0; b < PAD_BUTTONS; b++)
        EXPECT_EQ(pad.button[b], 0) << "button " << b;
}

struct ReadingCase {
    const char* name;
    uint16_t bits;
    int16_t thumb_lx, thumb_ly;
    int16_t left_x, left_y;   // as the layout takes them, down positive
    const char* keys;         // the scan codes held
};

static const ReadingCase READING_CASES[] = {
    {"nothing", 0, 0, 0, 0, 0, ""},
    {"A: throw and OK", 0x1000, 0, 0, 0, 0, "28 57"},
    {"B: Escape, N, Enter", 0x2000, 0, 0, 0, 0, "1 28 49"},
    {"X and Y together", 0xC000, 0, 0, 0, 0, "16 21 44 45"},
    {"Start and Back", 0x0030, 0, 0, 0, 0, "25 35"},
    {"the shoulders", 0x0300, 0, 0, 0, 0, "24 29 46"},
    {"the D-pad's four", 0x000F, 0, 0, 0, 0, "200 203 205 208"},
    {"stick full up", 0, 0, 32767, 0, -32767, "200"},
    {"stick full down, -32768 has no opposite", 0, 0, -32768, 0, 32767, "208"},
    {"stick full left", 0, -32768, 0, -32768, 0, "203"},
    {"stick full right", 0, 32767, 0, 32767, 0, "205"},
    {"stick up at the press mark", 0, 0, 16000, 0, -16000, "200"},
    {"stick down just short of it", 0, 0, -15999, 0, 15999, ""},
    {"stick up and right", 0, 20000, 20000, 20000, -20000, "200 205"},
};

TEST(Win32PadMap, ReadingsHoldTheLayoutsKeys)
{
    for (const ReadingCase& c : READING_CASES) {
        PadInputs pad{};
        W32_Pad_From_XInput(&pad, c.bits, c.thumb_lx, c.thumb_ly);
        EXPECT_EQ(pad.left_x, c.left_x) << c.name;
        EXPECT_EQ(pad.left_y, c.left_y) << c.name;
        EXPECT_EQ(Held(pad), c.keys) << c.name;
    }
}

// One pad read again and again: the stick's direction holds from the press mark until it
// is back inside the release mark, so a stick resting near the edge does not chatter.
struct StickStep {
    int16_t thumb_ly;  // up positive
    int down_held;     // DIK_DOWN
    int up_held;       // DIK_UP
};

static const StickStep STICK_STEPS[] = {
    {-15999, 0, 0},   // short of the press mark
    {-16000, 1, 0},   // pressed
    {-12000, 1, 0},   // kept at the release mark
    {-11999, 0, 0},   // let go inside it
    {-15999, 0, 0},   // and needs the press mark again
    {-32768, 1, 0},   // full down
    {-12000, 1, 0},
    {0, 0, 0},
    {16000, 0, 1},    // up likewise
    {12000, 0, 1},
    {11999, 0, 0},
    {32767, 0, 1},
    {-32768, 1, 0},   // straight across: one lets go as the other holds
};

TEST(Win32PadMap, TheStickLetsGoOnlyInsideTheReleaseMark)
{
    PadInputs pad{};
    int step = 0;
    for (const StickStep& s : STICK_STEPS) {
        W32_Pad_From_XInput(&pad, 0, 0, s.thumb_ly);
        uint8_t keys[256] = {};
        Pad_Map(&pad, keys);
        EXPECT_EQ(keys[DIK_DOWN], s.down_held) << "step " << step << ", thumb Y " << s.thumb_ly;
        EXPECT_EQ(keys[DIK_UP], s.up_held) << "step " << step << ", thumb Y " << s.thumb_ly;
        step++;
    }
}

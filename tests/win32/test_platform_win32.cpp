// The Windows device's key table: key messages as Windows sends them (virtual key,
// scan code, extended bit) to the scan codes the game reads, worked out by hand from
// the PC keyboard's set-1 codes.
#include <gtest/gtest.h>

#include "platform/win32/win32_keymap.h"

struct KeyCase {
    const char* key;
    unsigned vk;
    unsigned scan;
    int extended;
    unsigned vk_scan;  // what the system's table gives for vk
    uint8_t code;
};

static const KeyCase KEY_CASES[] = {
    {"Escape", 0x1B, 0x01, 0, 0x01, 0x01},
    {"X", 0x58, 0x2D, 0, 0x2D, 0x2D},
    {"Enter", 0x0D, 0x1C, 0, 0x1C, 0x1C},
    {"keypad Enter", 0x0D, 0x1C, 1, 0x1C, 0x9C},
    {"left Ctrl", 0x11, 0x1D, 0, 0x1D, 0x1D},
    {"right Ctrl", 0x11, 0x1D, 1, 0xE01D, 0x9D},
    {"right Alt", 0x12, 0x38, 1, 0xE038, 0xB8},
    {"right Shift, not extended", 0x10, 0x36, 0, 0x2A, 0x36},
    {"Up", 0x26, 0x48, 1, 0xE048, 0xC8},
    {"keypad 8, the same scan code", 0x68, 0x48, 0, 0x48, 0x48},
    {"Left", 0x25, 0x4B, 1, 0xE04B, 0xCB},
    {"Delete", 0x2E, 0x53, 1, 0xE053, 0xD3},
    {"Print Screen", 0x2C, 0x37, 1, 0xE037, 0xB7},
    // Pause arrives with Num Lock's scan code and no extended bit; Num Lock with it.
    {"Pause", 0x13, 0x45, 0, 0xE11D45, 0xC5},
    {"Num Lock", 0x90, 0x45, 1, 0xE045, 0x45},
    // Keys a program sends may carry no scan code: the system's table fills it in.
    {"sent X", 0x58, 0, 0, 0x2D, 0x2D},
    {"sent Left", 0x25, 0, 0, 0xE04B, 0xCB},
    {"sent key with no code at all", 0xFF, 0, 0, 0, 0},
    {"a break code is no key", 0x41, 0x9E, 0, 0x1E, 0},
};

TEST(Win32Keys, MessagesGiveTheGamesScanCodes)
{
    for (const KeyCase& c : KEY_CASES)
        EXPECT_EQ(W32_Key_Code(c.vk, c.scan, c.extended, c.vk_scan), c.code) << c.key;
}

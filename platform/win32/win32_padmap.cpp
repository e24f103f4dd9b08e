/*
 * Turns one XInput reading into the pad's buttons and left stick, walking a table that pairs
 * XInput bits with pad buttons.
 */
#include "platform/win32/win32_padmap.h"

struct XInputButton {
    uint16_t bit;
    PadButton pad;
};

static const XInputButton XINPUT_BUTTONS[] = {
    {W32_XI_A, PAD_A},
    {W32_XI_B, PAD_B},
    {W32_XI_X, PAD_X},
    {W32_XI_Y, PAD_Y},
    {W32_XI_BACK, PAD_BACK},
    {W32_XI_START, PAD_START},
    {W32_XI_LEFT_SHOULDER, PAD_LEFT_SHOULDER},
    {W32_XI_RIGHT_SHOULDER, PAD_RIGHT_SHOULDER},
    {W32_XI_DPAD_UP, PAD_DPAD_UP},
    {W32_XI_DPAD_DOWN, PAD_DPAD_DOWN},
    {W32_XI_DPAD_LEFT, PAD_DPAD_LEFT},
    {W32_XI_DPAD_RIGHT, PAD_DPAD_RIGHT},
};

void W32_Pad_From_XInput(PadInputs* pad, uint16_t buttons, int16_t thumb_lx, int16_t thumb_ly)
{
    // Writes 0 as well as 1, so a released button does not stay down from the last reading.
    for (const XInputButton& b : XINPUT_BUTTONS)
        pad->button[b.pad] = (buttons & b.bit) ? 1 : 0;
    pad->left_x = thumb_lx;
    // Full down (-32768) has no opposite in 16 bits: it becomes 32767.
    int down = -(int)thumb_ly;
    // Full up (32767) becomes -32767, so left_y is never -32768.
    pad->left_y = (int16_t)(down > 32767 ? 32767 : down);
}

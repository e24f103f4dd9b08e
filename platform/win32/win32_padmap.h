// XInput's game pad by the devkit's names (platform/devkit/pad_map). No <windows.h>
// here: XInput's button bits are written out as our own, so the translation builds and
// is tested on any system (win32_pad.cpp holds them against the system's header).
#pragma once
#include <cstdint>

#include "platform/devkit/pad_map.h"

// XINPUT_GAMEPAD's wButtons. The sticks' clicks (0x0040, 0x0080) mean nothing to the game.
enum : uint16_t {
    W32_XI_DPAD_UP = 0x0001,
    W32_XI_DPAD_DOWN = 0x0002,
    W32_XI_DPAD_LEFT = 0x0004,
    W32_XI_DPAD_RIGHT = 0x0008,
    W32_XI_START = 0x0010,
    W32_XI_BACK = 0x0020,
    W32_XI_LEFT_SHOULDER = 0x0100,
    W32_XI_RIGHT_SHOULDER = 0x0200,
    W32_XI_A = 0x1000,
    W32_XI_B = 0x2000,
    W32_XI_X = 0x4000,
    W32_XI_Y = 0x8000,
};

// One XInput reading (wButtons, sThumbLX, sThumbLY with up positive) into the pad's
// buttons and left stick, down positive. The stick's held directions are left as they
// were: Pad_Map lets them go at its release mark.
void W32_Pad_From_XInput(PadInputs* pad, uint16_t buttons, int16_t thumb_lx, int16_t thumb_ly);

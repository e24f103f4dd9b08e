// Game controllers in the browser: the page reads every standard-mapping gamepad at the
// poll and hands over its buttons and left stick; they play by the devkit's layout.
#pragma once
#include <cstdint>

#include "platform/devkit/pad_map.h"

// A standard gamepad as the page read it: bit n of buttons is buttons[n].pressed
// (0 A, 1 B, 2 X, 3 Y, 4 LB, 5 RB, 8 Back, 9 Start, 12..15 up, down, left, right), and
// the left stick, axes 0 and 1, in -1..1 with down positive.
struct WebPadReading {
    int32_t connected;
    uint32_t buttons;
    float left_x, left_y;
};

// The reading into the devkit's names. The stick's held directions are kept: Pad_Map
// needs them for its hysteresis.
void Web_Pad_Translate(const WebPadReading& reading, PadInputs* pad);

// Reads the page's gamepads (at most once a millisecond) and maps each; 1 when the keys
// they hold may have changed.
int Web_Pads_Poll(void);
// 1 while any controller holds the scan code.
int Web_Pad_Holds(uint8_t scan);
// Focus lost: the controllers hold nothing, and a button still down when it went counts
// again only once it has been let go.
void Web_Pads_Forget(void);

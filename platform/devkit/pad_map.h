// What a game controller's buttons and left stick mean to the game: the keys they hold.
// Every device with controllers reads each one into a PadInputs, by these names
// whatever its own, and maps it here, so a controller plays the same everywhere.
#pragma once
#include <cstdint>

enum PadButton {
    PAD_A, PAD_B, PAD_X, PAD_Y,                  // the face buttons, by their places on a Xbox pad
    PAD_BACK, PAD_START,
    PAD_LEFT_SHOULDER, PAD_RIGHT_SHOULDER,
    PAD_DPAD_UP, PAD_DPAD_DOWN, PAD_DPAD_LEFT, PAD_DPAD_RIGHT,
    PAD_BUTTONS
};

// A controller as the device last heard of it. Zero-initialised is nothing held.
struct PadInputs {
    uint8_t button[PAD_BUTTONS];   // 1 while pressed
    int16_t left_x, left_y;        // the left stick, -32768..32767, right and down positive
    uint8_t stick[4];              // the stick's directions held: left, right, up, down
};

// The left stick acts past PAD_STICK_PRESS and lets go inside PAD_STICK_RELEASE, so a
// stick resting near the edge of the dead zone does not chatter.
enum { PAD_STICK_PRESS = 16000, PAD_STICK_RELEASE = 12000 };

// Updates the stick's held directions from its axes, then sets keys[code] to 1 for every
// scan code the controller holds (and leaves the others as they were).
void Pad_Map(PadInputs* pad, uint8_t keys[256]);

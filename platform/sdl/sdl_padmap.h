// What a game controller's buttons and sticks mean to the game: the keys they hold.
#pragma once
#include <SDL2/SDL_gamecontroller.h>
#include <cstdint>

// A controller as the device last heard of it.
struct PadInputs {
    uint8_t button[SDL_CONTROLLER_BUTTON_MAX];   // 1 while pressed
    int16_t axis[SDL_CONTROLLER_AXIS_MAX];
    uint8_t stick[4];   // the left stick's directions held: left, right, up, down
};

// The left stick acts past PAD_STICK_PRESS and lets go inside PAD_STICK_RELEASE, so a
// stick resting near the edge of the dead zone does not chatter.
enum { PAD_STICK_PRESS = 16000, PAD_STICK_RELEASE = 12000 };

// Updates the stick's held directions from its axes, then sets keys[code] to 1 for every
// scan code the controller holds (and leaves the others as they were).
void Sdl_Pad_Map(PadInputs* pad, uint8_t keys[256]);

// SDL's game controller inputs by the devkit's names (platform/devkit/pad_map).
#pragma once
#include <SDL2/SDL_gamecontroller.h>

#include "platform/devkit/pad_map.h"

// An SDL button's change into the controller's inputs; the buttons the game has no
// use for (the guide, the sticks' clicks, the paddles) change nothing.
void Sdl_Pad_Set_Button(PadInputs* pad, int sdl_button, int down);
// An SDL axis' value: only the left stick's two count.
void Sdl_Pad_Set_Axis(PadInputs* pad, int sdl_axis, int16_t value);

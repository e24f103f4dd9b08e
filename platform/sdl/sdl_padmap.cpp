// SDL's controller buttons and axes by the devkit's names.
#include "platform/sdl/sdl_padmap.h"

// Turns SDL controller input into the caller's PadInputs, buttons through a table and the left
// stick by direct assignment. Nothing is kept here between calls, so the caller's struct holds the
// whole state.
struct SdlButton {
    SDL_GameControllerButton sdl;
    PadButton pad;
};

static const SdlButton SDL_BUTTONS[] = {
    {SDL_CONTROLLER_BUTTON_A, PAD_A},
    {SDL_CONTROLLER_BUTTON_B, PAD_B},
    {SDL_CONTROLLER_BUTTON_X, PAD_X},
    {SDL_CONTROLLER_BUTTON_Y, PAD_Y},
    {SDL_CONTROLLER_BUTTON_BACK, PAD_BACK},
    {SDL_CONTROLLER_BUTTON_START, PAD_START},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PAD_LEFT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PAD_RIGHT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_DPAD_RIGHT},
};

void Sdl_Pad_Set_Button(PadInputs* pad, int sdl_button, int down)
{
    for (const SdlButton& b : SDL_BUTTONS)
        if (b.sdl == sdl_button)
            pad->button[b.pad] = down ? 1 : 0;
}

void Sdl_Pad_Set_Axis(PadInputs* pad, int sdl_axis, int16_t value)
{
    // Each call carries one axis, so the other keeps its last value. The value is stored raw, with
    // no dead zone or scaling applied here.
    if (sdl_axis == SDL_CONTROLLER_AXIS_LEFTX)
        pad->left_x = value;
    else if (sdl_axis == SDL_CONTROLLER_AXIS_LEFTY)
        pad->left_y = value;
}

// The controller's layout. Every screen is reached and left with it alone: each button
// holds one key for play and, where that key means nothing in play, one for the screens
// around it (A is a throw and RETURN; B is Escape, N and RETURN, "back" everywhere).
#include "platform/devkit/pad_map.h"

#include "platform/scancodes.h"

struct ButtonKeys {
    PadButton button;
    uint8_t keys[3];   // 0 ends the list
};

static const ButtonKeys BUTTON_KEYS[] = {
    {PAD_DPAD_LEFT, {DIK_LEFT}},
    {PAD_DPAD_RIGHT, {DIK_RIGHT}},
    {PAD_DPAD_UP, {DIK_UP}},
    {PAD_DPAD_DOWN, {DIK_DOWN}},
    {PAD_A, {DIK_SPACE, DIK_RETURN}},               // throw clockwise; OK
    {PAD_B, {DIK_ESCAPE, DIK_N, DIK_RETURN}},       // back
    {PAD_X, {DIK_Z, DIK_X}},                        // throw counter-clockwise; quit
    {PAD_Y, {DIK_Q, DIK_Y}},                        // refill; yes
    {PAD_START, {DIK_P}},                           // play; pause
    {PAD_BACK, {DIK_H}},                            // help
    {PAD_LEFT_SHOULDER, {DIK_LCONTROL}},            // throw counter-clockwise
    {PAD_RIGHT_SHOULDER, {DIK_C, DIK_O}},           // throw clockwise; options
};

static const uint8_t STICK_KEYS[4] = {DIK_LEFT, DIK_RIGHT, DIK_UP, DIK_DOWN};

// One direction of an axis: held past the press mark, kept until back inside the release mark.
static uint8_t Side_Held(int value, uint8_t was_held)
{
    return value >= (was_held ? PAD_STICK_RELEASE : PAD_STICK_PRESS);
}

void Pad_Map(PadInputs* pad, uint8_t keys[256])
{
    int x = pad->left_x;
    int y = pad->left_y;
    pad->stick[0] = Side_Held(-x, pad->stick[0]);
    pad->stick[1] = Side_Held(x, pad->stick[1]);
    pad->stick[2] = Side_Held(-y, pad->stick[2]);
    pad->stick[3] = Side_Held(y, pad->stick[3]);
    for (int i = 0; i < 4; i++)
        if (pad->stick[i])
            keys[STICK_KEYS[i]] = 1;
    for (const ButtonKeys& b : BUTTON_KEYS)
        if (pad->button[b.button])
            for (int k = 0; k < 3 && b.keys[k]; k++)
                keys[b.keys[k]] = 1;
}

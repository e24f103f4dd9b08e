// A standard gamepad's buttons and left stick by the devkit's names.
#include "platform/web/web_pad.h"

struct StandardButton {
    int index;   // in the standard gamepad's buttons
    PadButton pad;
};

static const StandardButton STANDARD_BUTTONS[] = {
    {0, PAD_A}, {1, PAD_B}, {2, PAD_X}, {3, PAD_Y},
    {4, PAD_LEFT_SHOULDER}, {5, PAD_RIGHT_SHOULDER},
    {8, PAD_BACK}, {9, PAD_START},
    {12, PAD_DPAD_UP}, {13, PAD_DPAD_DOWN}, {14, PAD_DPAD_LEFT}, {15, PAD_DPAD_RIGHT},
};

// -1..1 to -32768..32767, as SDL's axes come.
static int16_t Axis(float value)
{
    if (value != value)
        return 0;
    float scaled = value * 32768.0f;
    if (scaled >= 32767.0f)
        return 32767;
    if (scaled <= -32768.0f)
        return -32768;
    return (int16_t)scaled;
}

void Web_Pad_Translate(const WebPadReading& reading, PadInputs* pad)
{
    for (const StandardButton& b : STANDARD_BUTTONS)
        pad->button[b.pad] = (reading.buttons >> b.index) & 1u;
    pad->left_x = Axis(reading.left_x);
    pad->left_y = Axis(reading.left_y);
}

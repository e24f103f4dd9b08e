// Portable helpers for the devices below the seam: where the picture goes in an
// output of any size, and the 8-bit picture through its palette into 32-bit pixels.
// Every device that shows pictures on a real screen uses these, so all of them
// scale and colour the same way; they are tested without any device.
#pragma once
#include <cstdint>
#include "platform/plat_types.h"

struct DkRect {
    int x, y, w, h;
};

// Where a pic_w x pic_h picture goes in an out_w x out_h output: 4:3 kept, a whole
// multiple when that fills the output well, centred on black.
void Dk_Fit_Picture(int out_w, int out_h, int pic_w, int pic_h, DkRect* dest);

// The window's whole-number scale as asked (below 1 is 1), lowered until a pic_w x
// pic_h picture at that scale fits a room_w x room_h screen area; a room the device
// cannot tell (0 or less) keeps the scale asked.
int Dk_Fit_Scale(int asked, int pic_w, int pic_h, int room_w, int room_h);

// The 8-bit picture through its palette into 0xAARRGGBB rows out_pitch bytes apart.
void Dk_Convert_Picture(const uint8_t* pixels, int32_t pitch, int width, int height,
                        const PALETTEENTRY palette[256], uint32_t* out, int32_t out_pitch);

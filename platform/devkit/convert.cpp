// The 8-bit picture through its palette into a window's 32-bit pixels. Kept apart
// from any window so that it can be measured and tested without one.
#include "platform/devkit/devkit.h"

#include <cstddef>
#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "eight indices are taken low byte first");

void Dk_Convert_Picture(const uint8_t* pixels, int32_t pitch, int width, int height,
                        const PALETTEENTRY palette[256], uint32_t* out, int32_t out_pitch)
{
    uint32_t lookup[256];
    for (int i = 0; i < 256; i++)
        lookup[i] = 0xFF000000u | (uint32_t)palette[i].peRed << 16 |
                    (uint32_t)palette[i].peGreen << 8 | palette[i].peBlue;
    for (int y = 0; y < height; y++) {
        const uint8_t* src = pixels + (ptrdiff_t)y * pitch;
        uint32_t* dst = (uint32_t*)((uint8_t*)out + (ptrdiff_t)y * out_pitch);
        int x = 0;
        // Eight indices in one load; left to itself the compiler gathers, which is slower.
        for (; x + 8 <= width; x += 8) {
            uint64_t q;
            memcpy(&q, src + x, 8);
            dst[x + 0] = lookup[q & 0xFF];
            dst[x + 1] = lookup[(q >> 8) & 0xFF];
            dst[x + 2] = lookup[(q >> 16) & 0xFF];
            dst[x + 3] = lookup[(q >> 24) & 0xFF];
            dst[x + 4] = lookup[(q >> 32) & 0xFF];
            dst[x + 5] = lookup[(q >> 40) & 0xFF];
            dst[x + 6] = lookup[(q >> 48) & 0xFF];
            dst[x + 7] = lookup[q >> 56];
        }
        for (; x < width; x++)
            dst[x] = lookup[src[x]];
    }
}

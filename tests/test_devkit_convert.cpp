// The window's conversion of the 8-bit picture through its palette: every pixel,
// rows of any length (the eight-at-a-time part and the rest), both pitches honoured,
// nothing written past a row.
#include <gtest/gtest.h>

#include <vector>

#include "platform/devkit/devkit.h"

namespace {

const uint32_t UNTOUCHED = 0xDEADBEEFu;

TEST(SdlConvert, EveryPixelThroughThePaletteAndNothingPastTheRow)
{
    PALETTEENTRY palette[256];
    for (int i = 0; i < 256; i++)
        palette[i] = PALETTEENTRY{(uint8_t)i, (uint8_t)(255 - i), (uint8_t)(i * 7), PC_NOCOLLAPSE};

    struct Case {
        int width, height;
    };
    const Case cases[] = {{1, 1}, {7, 3}, {8, 2}, {9, 4}, {17, 5}, {640, 3}, {0, 2}, {5, 0}};
    for (const Case& c : cases) {
        const int pitch = c.width + 13;          // source rows wider than the picture
        const int out_stride = c.width + 5;      // in pixels; the last five must stay untouched
        std::vector<uint8_t> picture((size_t)pitch * (size_t)(c.height + 1), 0);
        for (int y = 0; y < c.height; y++)
            for (int x = 0; x < pitch; x++)
                picture[(size_t)y * pitch + x] = (uint8_t)(x < c.width ? x * 31 + y * 17 : 250);
        std::vector<uint32_t> out((size_t)out_stride * (size_t)(c.height + 1), UNTOUCHED);

        Dk_Convert_Picture(picture.data(), pitch, c.width, c.height, palette, out.data(), out_stride * 4);

        for (int y = 0; y <= c.height; y++) {
            for (int x = 0; x < out_stride; x++) {
                uint32_t got = out[(size_t)y * out_stride + x];
                if (y == c.height || x >= c.width) {
                    EXPECT_EQ(got, UNTOUCHED) << c.width << "x" << c.height << " at " << x << "," << y;
                    continue;
                }
                const PALETTEENTRY& e = palette[(uint8_t)(x * 31 + y * 17)];
                uint32_t want = 0xFF000000u | (uint32_t)e.peRed << 16 | (uint32_t)e.peGreen << 8 | e.peBlue;
                EXPECT_EQ(got, want) << c.width << "x" << c.height << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace

// Value types shared by the stand-in and the game: the palette entry, rectangles and colours.
#pragma once
#include <cstdint>

// One palette entry, red first, as the game's palette code expects it.
struct PALETTEENTRY {
    uint8_t peRed;
    uint8_t peGreen;
    uint8_t peBlue;
    uint8_t peFlags;
};

enum : uint8_t {
    PC_EXPLICIT   = 0x02,
    PC_NOCOLLAPSE = 0x04,
};

// Edges left/top inclusive, right/bottom exclusive.
struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// 0x00BBGGRR.
typedef uint32_t COLORREF;

inline COLORREF Rgb_Color(uint8_t r, uint8_t g, uint8_t b)
{
    return (COLORREF)r | ((COLORREF)g << 8) | ((COLORREF)b << 16);
}

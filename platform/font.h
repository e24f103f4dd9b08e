// The game's own bitmap font: 8x16 cells for printable ASCII (32..126), one byte a row,
// bit 7 the leftmost pixel. Used by text output and by the asset generator.
#pragma once
#include <cstdint>

enum { FONT_WIDTH = 8, FONT_HEIGHT = 16, FONT_FIRST = 32, FONT_LAST = 126 };

// 16 rows of the glyph; characters outside 32..126 give the glyph of '?'.
const uint8_t* Font_Glyph(unsigned char c);

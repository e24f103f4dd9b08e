// The game's own bitmap font: proportional glyphs for printable ASCII (32..126) in
// 16-row cells, one byte a row, bit 7 the leftmost pixel. Used by text output and by
// the asset generator.
#pragma once
#include <cstdint>

enum {
    FONT_HEIGHT = 16,
    FONT_MAX_WIDTH = 8,
    FONT_GAP = 1,      // one clear column after every glyph
    FONT_OUTLINE = 1,  // the dark ring text output draws around light text
    FONT_FIRST = 32,
    FONT_LAST = 126,
};

struct FontGlyph {
    int width;                  // columns of the glyph, 2..FONT_MAX_WIDTH
    uint8_t rows[FONT_HEIGHT];  // ink only in rows 2..14, so an outline stays in the cell
};

// Characters outside 32..126 give the glyph of '?'.
const FontGlyph* Font_Glyph(unsigned char c);
// From the left of a glyph to the left of the next one.
int Font_Advance(unsigned char c);
// The ink's extent of the first `length` characters: the advances without the last gap.
int Font_Line_Width(const char* text, int length);
// What text output covers from its x, outline included: the ink starts FONT_OUTLINE in.
int Font_Text_Extent(const char* text, int length);

// A device context on a surface: one line of text in our own font, the colour mapped to
// the nearest palette entry as 8-bit text output does, light text ringed with the entry
// nearest black so it reads over any picture, everything clipped to the surface.
#include <cstddef>
#include <cstdint>

#include "platform/ddraw.h"
#include "platform/ddraw_internal.h"
#include "platform/font.h"

static const COLORREF DC_DEFAULT_TEXT = 0x00000000;  // black
static const COLORREF DC_DEFAULT_BACK = 0x00FFFFFF;  // white
static const COLORREF DC_OUTLINE = 0x00000000;       // the ring around light text

int32_t DD_Surface_Get_DC(DDSurface* surface, DDContext** out)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    int32_t rc = DD_Surface_Check_Usable(surface);
    if (rc != DD_OK)
        return rc;
    surface->dc_out = 1;
    surface->dc.surface = surface;
    surface->dc.text_colour = DC_DEFAULT_TEXT;
    surface->dc.bk_mode = GDI_OPAQUE;
    *out = &surface->dc;
    return DD_OK;
}

int32_t DD_Surface_Release_DC(DDSurface* surface, DDContext* dc)
{
    if (!surface || surface->released || !dc || dc != &surface->dc || !surface->dc_out)
        return DDERR_INVALIDPARAMS;
    surface->dc_out = 0;
    return DD_OK;
}

static int Context_Live(const DDContext* dc)
{
    return dc && dc->surface && dc->surface->dc_out && dc == &dc->surface->dc;
}

COLORREF Gdi_Set_Text_Color(DDContext* dc, COLORREF colour)
{
    if (!Context_Live(dc))
        return 0xFFFFFFFFu;  // the platform's "invalid colour"
    COLORREF old = dc->text_colour;
    dc->text_colour = colour & 0x00FFFFFFu;
    return old;
}

int Gdi_Set_Bk_Mode(DDContext* dc, int mode)
{
    if (!Context_Live(dc) || (mode != GDI_TRANSPARENT && mode != GDI_OPAQUE))
        return 0;
    int old = dc->bk_mode;
    dc->bk_mode = mode;
    return old;
}

// The entry closest to the colour (squared distance in RGB); the lowest index wins a tie.
static uint8_t Nearest_Index(const DDPalette* palette, COLORREF colour)
{
    if (!palette)
        return 0;
    const int r = (int)(colour & 0xFF), g = (int)((colour >> 8) & 0xFF), b = (int)((colour >> 16) & 0xFF);
    int best = 0;
    int best_distance = 1 << 30;
    for (int i = 0; i < 256; i++) {
        const PALETTEENTRY& e = palette->entries[i];
        int dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
        int distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return (uint8_t)best;
}

// Light ink gets the outline; dark ink (the read-outs on the cream strip) stands alone.
static int Wants_Outline(const DDPalette* palette, uint8_t ink)
{
    if (!palette)
        return 0;
    const PALETTEENTRY& e = palette->entries[ink];
    return 299 * e.peRed + 587 * e.peGreen + 114 * e.peBlue > 64 * 1000;
}

static void Put(DDSurface* s, int64_t x, int64_t y, uint8_t v)
{
    if (x >= 0 && y >= 0 && x < s->width && y < s->height)
        s->memory[(size_t)y * (size_t)s->pitch + (size_t)x] = v;
}

// One pass over the glyphs' ink, each glyph starting FONT_OUTLINE in from its cell:
// ink itself, or (ring) every pixel around it.
static void Glyph_Pass(DDSurface* s, int64_t x, int64_t y, const char* text, int length, uint8_t v, int ring)
{
    int64_t left = x + FONT_OUTLINE;
    for (int i = 0; i < length && left - FONT_OUTLINE < s->width; i++) {
        const FontGlyph* g = Font_Glyph((unsigned char)text[i]);
        if (left + g->width + FONT_OUTLINE > 0 && y + FONT_HEIGHT > 0 && y < s->height)
            for (int row = 0; row < FONT_HEIGHT; row++)
                for (int col = 0; col < g->width; col++) {
                    if (!(g->rows[row] & (0x80 >> col)))
                        continue;
                    if (!ring) {
                        Put(s, left + col, y + row, v);
                        continue;
                    }
                    for (int dy = -FONT_OUTLINE; dy <= FONT_OUTLINE; dy++)
                        for (int dx = -FONT_OUTLINE; dx <= FONT_OUTLINE; dx++)
                            Put(s, left + col + dx, y + row + dy, v);
                }
        left += Font_Advance((unsigned char)text[i]);
    }
}

int Gdi_Text_Out(DDContext* dc, int x, int y, const char* text, int length)
{
    if (!Context_Live(dc) || length < 0 || (length > 0 && !text))
        return 0;
    if (length == 0)
        return 1;
    DDSurface* s = dc->surface;
    const DDPalette* palette = DD_Surface_Colour_Palette(s);
    const uint8_t ink = Nearest_Index(palette, dc->text_colour);
    if (dc->bk_mode == GDI_OPAQUE) {
        const uint8_t paper = Nearest_Index(palette, DC_DEFAULT_BACK);
        const int64_t width = Font_Text_Extent(text, length);
        for (int row = 0; row < FONT_HEIGHT; row++)
            for (int64_t col = x < 0 ? -(int64_t)x : 0; col < width && x + col < s->width; col++)
                Put(s, x + col, (int64_t)y + row, paper);
    }
    // The ring first, then the ink over it, so no glyph's ring covers a neighbour's ink.
    if (Wants_Outline(palette, ink))
        Glyph_Pass(s, x, y, text, length, Nearest_Index(palette, DC_OUTLINE), 1);
    Glyph_Pass(s, x, y, text, length, ink, 0);
    if (s->is_primary)
        DD_Note_Visible_Change();
    return 1;
}

// A device context on a surface: one line of text in our own 8x16 font, the colour
// mapped to the nearest palette entry as 8-bit text output does, clipped to the surface.
#include <cstddef>
#include <cstdint>

#include "platform/ddraw.h"
#include "platform/ddraw_internal.h"
#include "platform/font.h"

static const COLORREF DC_DEFAULT_TEXT = 0x00000000;  // black
static const COLORREF DC_DEFAULT_BACK = 0x00FFFFFF;  // white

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

int Gdi_Text_Out(DDContext* dc, int x, int y, const char* text, int length)
{
    if (!Context_Live(dc) || length < 0 || (length > 0 && !text))
        return 0;
    if (length == 0)
        return 1;
    DDSurface* s = dc->surface;
    const DDPalette* palette = DD_Surface_Colour_Palette(s);
    const uint8_t ink = Nearest_Index(palette, dc->text_colour);
    const uint8_t paper = Nearest_Index(palette, DC_DEFAULT_BACK);
    const int opaque = dc->bk_mode == GDI_OPAQUE;

    // Rows of the line that fall on the surface.
    int64_t below = (int64_t)s->height - y;
    int first_row = y < 0 ? (y > -FONT_HEIGHT ? -y : FONT_HEIGHT) : 0;
    int last_row = below < FONT_HEIGHT ? (int)(below > 0 ? below : 0) : FONT_HEIGHT;
    if (first_row >= last_row)
        return 1;
    for (int i = 0; i < length; i++) {
        int64_t left = (int64_t)x + (int64_t)i * FONT_WIDTH;
        if (left >= s->width)
            break;
        if (left + FONT_WIDTH <= 0)
            continue;
        const uint8_t* glyph = Font_Glyph((unsigned char)text[i]);
        int first_col = left < 0 ? (int)-left : 0;
        int last_col = s->width - left < FONT_WIDTH ? (int)(s->width - left) : FONT_WIDTH;
        for (int row = first_row; row < last_row; row++) {
            uint8_t* out = s->memory + (size_t)(y + row) * (size_t)s->pitch + left;
            uint8_t bits = glyph[row];
            for (int col = first_col; col < last_col; col++) {
                if (bits & (0x80 >> col))
                    out[col] = ink;
                else if (opaque)
                    out[col] = paper;
            }
        }
    }
    if (s->is_primary)
        DD_Note_Visible_Change();
    return 1;
}

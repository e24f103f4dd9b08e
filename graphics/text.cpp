// One line of text on a surface through its device context, background transparent.
#include "graphics/text.h"

#include <cstring>

#include "graphics/display.h"

// Borrows the surface's device context, writes one string with it and gives it back; the indexed
// form only looks up an RGB colour and calls the RGB form.
int Text_Draw_RGB(const char* text, int x, int y, COLORREF colour, DDSurface* surface)
{
    if (!text)
        return 0;
    DDContext* dc = nullptr;
    if (DD_Surface_Get_DC(surface, &dc) != DD_OK)
        return 0;
    Gdi_Set_Text_Color(dc, colour);
    Gdi_Set_Bk_Mode(dc, GDI_TRANSPARENT);
    Gdi_Text_Out(dc, x, y, text, (int)strlen(text));
    // Until the context is returned, locking or flipping the surface gives DDERR_SURFACEBUSY.
    DD_Surface_Release_DC(surface, dc);
    return 1;
}

int Text_Draw_Indexed(const char* text, int x, int y, int index, DDSurface* surface)
{
    if (index < 0 || index > 255)
        return 0;
    const PALETTEENTRY& e = display.shadow_palette[index];
    // The RGB value is matched to the palette again, so with duplicate colours another index may
    // be written.
    return Text_Draw_RGB(text, x, y, Rgb_Color(e.peRed, e.peGreen, e.peBlue), surface);
}

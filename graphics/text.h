// One line of text on a surface, transparent background, in an RGB colour or in
// the colour of a shadow-palette entry.
#pragma once
#include "platform/ddraw.h"
#include "platform/plat_types.h"

int Text_Draw_RGB(const char* text, int x, int y, COLORREF colour, DDSurface* surface);
int Text_Draw_Indexed(const char* text, int x, int y, int index, DDSurface* surface);

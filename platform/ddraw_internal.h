// The display stand-in's own records, shared by its files (ddraw*.cpp) and no one else.
#pragma once
#include <cstdint>
#include "platform/ddraw.h"

struct DDPalette {
    PALETTEENTRY entries[256];
    uint32_t caps;
    DDPalette* next;  // every palette the display made, so none is ever unreachable
};

struct DDClipper {
    RECT* rects;  // null until a list is set
    int count;
    RECT bound;
    int has_list;
    WindowHandle window;  // non-null: cut to the window's rectangle instead
    DDObject* owner;
    DDClipper* next;
};

struct DDContext {
    DDSurface* surface;
    COLORREF text_colour;
    int bk_mode;
};

struct DDSurface {
    int width, height;
    int32_t pitch;
    uint8_t* memory;
    uint32_t caps;
    int is_primary;
    int is_back;          // the back buffer attached to the primary
    DDSurface* attached;  // primary: its back buffer
    int locked;
    int dc_out;
    int released;         // a released surface keeps its record and refuses every call
    int has_key;
    uint32_t key;
    DDPalette* palette;
    DDClipper* clipper;
    DDContext dc;
    DDSurface* next;
};

struct DDObject {
    int created;
    WindowHandle window;
    uint32_t coop_flags;
    int mode_width, mode_height, mode_bpp;
    DDSurface* primary;
    DDSurface* surfaces;
    DDPalette* palettes;
    DDClipper* clippers;
};

// The single display object.
extern DDObject dd_object;

// What the player sees changed.
void DD_Note_Visible_Change(void);
// True when the surface can be written by a fill, blit or text right now.
int32_t DD_Surface_Check_Usable(const DDSurface* surface);
// The palette that colours this surface: its own, or the primary's. May be null.
const DDPalette* DD_Surface_Colour_Palette(const DDSurface* surface);

// The rectangles a write to a surface with a clipper is cut to: the clipper's list,
// or the window's rectangle (in scratch). Returns their count; they are not yet cut to
// the surface. A clipper without a list cuts to the whole surface.
int DD_Clipper_Rects(const DDSurface* surface, const RECT** list, RECT* scratch);

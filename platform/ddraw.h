// The display stand-in: one display object, a primary surface with one back buffer
// that a flip swaps, off-screen surfaces, locks, a 256-entry palette, clippers,
// colour keys, fills and blits, and a device context for text.
//
// Surfaces are 8 bits per pixel (one palette index a byte). Their pitch is
// deliberately wider than a row, so code that assumes pitch == width breaks.
// What the player sees is always the primary surface through the palette; every
// change to either bumps DD_Visible_Serial, and the next platform poll shows it.
#pragma once
#include <cstdint>
#include "platform/plat_types.h"
#include "platform/win.h"

// Result codes: DD_OK, or negative.
enum : int32_t {
    DD_OK                 = 0,
    DDERR_GENERIC         = -1,
    DDERR_INVALIDPARAMS   = -2,
    DDERR_OUTOFMEMORY     = -3,
    DDERR_SURFACEBUSY     = -4,  // locked, or its device context is out
    DDERR_NOTLOCKED       = -5,
    DDERR_INVALIDRECT     = -6,
    DDERR_NOPALETTE       = -7,
    DDERR_NOTFLIPPABLE    = -8,
    DDERR_NOCOLORKEY      = -9,
    DDERR_NOTINITIALIZED  = -10,
    DDERR_UNSUPPORTED     = -11,
};

// Cooperative levels.
enum : uint32_t {
    DDSCL_FULLSCREEN    = 0x0001,
    DDSCL_ALLOWREBOOT   = 0x0002,
    DDSCL_NORMAL        = 0x0008,
    DDSCL_EXCLUSIVE     = 0x0010,
    DDSCL_ALLOWMODEX    = 0x0040,
    DDSCL_MULTITHREADED = 0x0400,
};

// Surface capabilities (only their presence is recorded).
enum : uint32_t {
    DDSCAPS_OFFSCREENPLAIN = 0x0040,
    DDSCAPS_SYSTEMMEMORY   = 0x0800,
};

// Palette capabilities.
enum : uint32_t { DDPCAPS_8BIT = 0x04, DDPCAPS_ALLOW256 = 0x40 };

// Blit flags.
enum : uint32_t {
    DDBLT_COLORFILL = 0x00000400,
    DDBLT_KEYSRC    = 0x00008000,
    DDBLT_WAIT      = 0x01000000,
};

// Text background modes.
enum { GDI_TRANSPARENT = 1, GDI_OPAQUE = 2 };

typedef struct DDObject DDObject;
typedef struct DDSurface DDSurface;
typedef struct DDPalette DDPalette;
typedef struct DDClipper DDClipper;
typedef struct DDContext DDContext;

// --- the display object ---
int32_t DD_Create(DDObject** out);   // one per program; a second call returns the same object
int32_t DD_Set_Cooperative_Level(DDObject* dd, WindowHandle window, uint32_t flags);
// Only 640x480 at 8 bits is a supported mode.
int32_t DD_Set_Display_Mode(DDObject* dd, int width, int height, int bpp);
// The visible surface, with back_buffers (0 or 1) attached behind it for flipping.
int32_t DD_Create_Primary(DDObject* dd, int back_buffers, DDSurface** out);
int32_t DD_Get_Back_Buffer(DDSurface* primary, DDSurface** out);
int32_t DD_Create_Offscreen(DDObject* dd, int width, int height, uint32_t caps, DDSurface** out);
int32_t DD_Create_Palette(DDObject* dd, uint32_t caps, const PALETTEENTRY entries[256], DDPalette** out);
int32_t DD_Create_Clipper(DDObject* dd, DDClipper** out);
// Frees a clipper that no surface holds.
int32_t DD_Release_Clipper(DDClipper* clipper);

// --- surfaces ---
int32_t DD_Surface_Get_Pixel_Bits(DDSurface* surface, uint32_t* bits);  // the RGB bit count: 8
int32_t DD_Surface_Get_Size(DDSurface* surface, int* width, int* height);
int32_t DD_Surface_Set_Palette(DDSurface* surface, DDPalette* palette);
int32_t DD_Surface_Set_Clipper(DDSurface* surface, DDClipper* clipper);
int32_t DD_Surface_Set_Color_Key(DDSurface* surface, uint32_t key);  // source key: pixels == key are not copied
// Pointer to the first pixel and the pitch; DDERR_SURFACEBUSY when already locked.
int32_t DD_Surface_Lock(DDSurface* surface, uint8_t** memory, int32_t* pitch);
int32_t DD_Surface_Unlock(DDSurface* surface);
// Fill a rectangle (null: the whole surface) with one index, cut to the surface's clipper.
int32_t DD_Surface_Fill(DDSurface* surface, const RECT* rect, uint32_t colour);
// Copy src_rect of src (null: whole) to dest_rect of dest (null: whole), stretched to the
// nearest source pixel when the sizes differ, cut to dest's clipper (or refused with
// DDERR_INVALIDRECT when dest has none and the rectangle leaves the surface).
// DDBLT_KEYSRC skips source pixels equal to src's colour key.
int32_t DD_Surface_Blt(DDSurface* dest, const RECT* dest_rect, DDSurface* src, const RECT* src_rect, uint32_t flags);
// Swap the primary with its back buffer: the back buffer's picture becomes visible.
int32_t DD_Surface_Flip(DDSurface* primary);
int32_t DD_Surface_Release(DDSurface* surface);

// --- palettes and clippers ---
int32_t DD_Palette_Set_Entries(DDPalette* palette, int first, int count, const PALETTEENTRY* entries);
int32_t DD_Palette_Get_Entries(DDPalette* palette, int first, int count, PALETTEENTRY* out);
// The clip list is a list of rectangles with their bounding rectangle.
int32_t DD_Clipper_Set_Clip_List(DDClipper* clipper, const RECT* rects, int count, const RECT* bound);
int32_t DD_Clipper_Get_Clip_List(DDClipper* clipper, RECT* rects, int max_count, int* count, RECT* bound);
int32_t DD_Clipper_Set_Window(DDClipper* clipper, WindowHandle window);

// --- text through a device context ---
// Fails with DDERR_SURFACEBUSY while the surface is locked.
int32_t DD_Surface_Get_DC(DDSurface* surface, DDContext** out);
int32_t DD_Surface_Release_DC(DDSurface* surface, DDContext* dc);
// The colour is mapped to the nearest entry of the display's palette, as 8-bit text output does.
COLORREF Gdi_Set_Text_Color(DDContext* dc, COLORREF colour);
int Gdi_Set_Bk_Mode(DDContext* dc, int mode);
// One line in the built-in 8x16 font at its top-left corner, clipped to the surface.
int Gdi_Text_Out(DDContext* dc, int x, int y, const char* text, int length);

// --- what the player sees (used by the poll and by the headless runner) ---
// The primary surface's memory and pitch and the palette in force; 0 before a primary exists.
int DD_Visible_Picture(const uint8_t** pixels, int32_t* pitch, const PALETTEENTRY** palette);
// Counts every change of the visible picture: flips, writes to the primary, palette changes.
uint32_t DD_Visible_Serial(void);
// 1 while the primary is locked: what is written through the lock shows at once, as on
// the real screen, so the picture may change with no change of the serial.
int DD_Visible_Locked(void);
// The visible picture as 640x480 RGB bytes (3 per pixel, rows top first).
int DD_Visible_Rgb(uint8_t* rgb_out);

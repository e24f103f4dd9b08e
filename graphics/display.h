// The display: the display objects in one record, opening the screen, presenting,
// fills, locks, clip lists, off-screen surfaces, the hardware palette and its
// shadow copy, the palette file, and the graphics layer's own diagnostic log.
#pragma once
#include <cstdint>
#include "platform/ddraw.h"
#include "platform/plat_types.h"

struct Display {
    DDObject* ddraw;
    DDSurface* lpddsprimary;
    DDSurface* back_buffer;
    DDPalette* palette;
    DDClipper* back_clipper;
    DDClipper* window_clipper;
    uint8_t* front_memory;
    int32_t front_pitch;
    uint8_t* back_memory;
    int32_t back_pitch;
    int32_t screen_width;
    int32_t screen_height;
    int32_t screen_bpp;
    int32_t windowed;
    int32_t pixel_format;
    int32_t min_clip_x, min_clip_y;
    int32_t max_clip_x, max_clip_y;
    PALETTEENTRY shadow_palette[256];
};

extern Display display;

#define PALETTE_FILE_NAME "PALDATAZonkar.PAL"

int DDraw_Open_Display(int width, int height, int bpp, int windowed);
DDClipper* DDraw_Attach_Clip_List(DDSurface* surface, int count, const RECT* rects);
DDSurface* DDraw_Make_Offscreen(int width, int height, uint32_t extra_caps, uint32_t colour_key);
int DDraw_Present(void);
int32_t DDraw_Fill_Surface(DDSurface* surface, uint32_t colour, const RECT* rect);
uint8_t* DDraw_Lock_Front(void);
int DDraw_Unlock_Front(void);
uint8_t* DDraw_Lock_Back(void);
int DDraw_Unlock_Back(void);
int Palette_Set_Entry(int index, const PALETTEENTRY* entry);
int Palette_Save(PALETTEENTRY* out);
int Palette_Load(const PALETTEENTRY* in);
int Palette_Read_File(const char* path, PALETTEENTRY* out);
int Gfx_Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

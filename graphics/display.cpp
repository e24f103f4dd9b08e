// The display: opening the screen, presenting, fills, locks, clip lists, off-screen
// surfaces, the hardware palette with its shadow copy, the palette file, and the
// graphics layer's diagnostic log.
#include "graphics/display.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/handles.h"
#include "platform/fileio.h"

// Keeps the display record through which the graphics layer reaches DirectDraw. DDraw_Open_Display
// fills it and has to succeed before the other calls have surfaces to work on. A frame is then
// built in the back buffer, by blits or through a lock, and DDraw_Present shows it, by a flip in
// full screen and by a copy in a window. Palette changes go to the hardware and to a shadow copy,
// which Palette_Save hands out.
enum : uint32_t {
    COOP_FULLSCREEN = DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX |
                      DDSCL_MULTITHREADED,
    COOP_WINDOWED = DDSCL_NORMAL,
};

enum { FLIP_ATTEMPTS = 4 };
enum { GFX_LOG_LINE = 80 };

// The two memory pointers double as lock flags: non-null means that surface is locked now. Sizes
// and clip edges are starting values that DDraw_Open_Display replaces.
Display display = {
    .ddraw = nullptr,
    .lpddsprimary = nullptr,
    .back_buffer = nullptr,
    .palette = nullptr,
    .back_clipper = nullptr,
    .window_clipper = nullptr,
    .front_memory = nullptr,
    .front_pitch = 0,
    .back_memory = nullptr,
    .back_pitch = 0,
    .screen_width = 640,
    .screen_height = 480,
    .screen_bpp = 8,
    .windowed = 0,
    .pixel_format = 16,
    .min_clip_x = 0,
    .min_clip_y = 0,
    .max_clip_x = 639,
    .max_clip_y = 479,
    .shadow_palette = {},
};

static FILE* gfx_log_file;  // nothing opens it

int Gfx_Log(const char* format, ...)
{
    if (!format || !gfx_log_file)
        return 0;
    char line[GFX_LOG_LINE];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    fputs(line, gfx_log_file);
    fflush(gfx_log_file);
    return 1;
}

int DDraw_Open_Display(int width, int height, int bpp, int windowed)
{
    if (DD_Create(&display.ddraw) != DD_OK)
        return 0;
    if (!windowed) {
        if (DD_Set_Cooperative_Level(display.ddraw, main_window, COOP_FULLSCREEN) != DD_OK)
            return 0;
        if (DD_Set_Display_Mode(display.ddraw, width, height, bpp) != DD_OK)
            return 0;
    } else if (DD_Set_Cooperative_Level(display.ddraw, main_window, COOP_WINDOWED) != DD_OK) {
        return 0;
    }

    display.screen_bpp = bpp;
    display.screen_height = height;
    display.screen_width = width;
    display.windowed = windowed;

    // Full screen asks for one back buffer chained to the primary and fetches it below. A window
    // gets a separate off-screen surface instead, because its picture is copied and not flipped.
    if (DD_Create_Primary(display.ddraw, windowed ? 0 : 1, &display.lpddsprimary) != DD_OK)
        return 0;

    uint32_t bits = 0;
    DD_Surface_Get_Pixel_Bits(display.lpddsprimary, &bits);
    // Pack_Rgb reads this when a 24-bit picture is loaded, so such pictures have to wait until it
    // is set.
    display.pixel_format = (int32_t)bits;
    Gfx_Log("\npixel format = %d", display.pixel_format);
    Gfx_Log(display.pixel_format == 15 ? "\npixel format = 5.5.5" : "\npixel format = 5.6.5");

    if (windowed) {
        display.back_buffer = DDraw_Make_Offscreen(width, height, 0, 0);
        if (!display.back_buffer)
            return 0;
    } else if (DD_Get_Back_Buffer(display.lpddsprimary, &display.back_buffer) != DD_OK) {
        return 0;
    }

    if (display.screen_bpp == 8) {
        // A missing or short palette file does not stop the opening: entries it fails to supply
        // keep the zeros written here.
        memset(display.shadow_palette, 0, sizeof(display.shadow_palette));
        Palette_Read_File(PALETTE_FILE_NAME, display.shadow_palette);
        uint32_t caps = DDPCAPS_8BIT | DDPCAPS_ALLOW256;
        if (windowed) {
            // The system keeps the first and last ten entries for itself in a window.
            for (int i = 0; i < 10; i++) {
                display.shadow_palette[i].peFlags = PC_EXPLICIT;
                display.shadow_palette[255 - i].peFlags = PC_EXPLICIT;
            }
            caps = DDPCAPS_8BIT;
        }
        if (DD_Create_Palette(display.ddraw, caps, display.shadow_palette, &display.palette) != DD_OK)
            return 0;
        if (DD_Surface_Set_Palette(display.lpddsprimary, display.palette) != DD_OK)
            return 0;
    }

    // In a window the primary is the whole desktop, so clearing it would blank everything else on
    // the screen.
    if (!windowed)
        DDraw_Fill_Surface(display.lpddsprimary, 0, nullptr);
    DDraw_Fill_Surface(display.back_buffer, 0, nullptr);

    display.min_clip_x = 0;
    display.min_clip_y = 0;
    // These edges are inclusive, 639 for a width of 640, while the RECT below has an exclusive
    // right and bottom and so takes 640.
    display.max_clip_x = display.screen_width - 1;
    display.max_clip_y = display.screen_height - 1;
    RECT screen = {0, 0, display.screen_width, display.screen_height};
    display.back_clipper = DDraw_Attach_Clip_List(display.back_buffer, 1, &screen);

    if (!windowed)
        return 1;
    if (DD_Create_Clipper(display.ddraw, &display.window_clipper) != DD_OK)
        return 0;
    if (DD_Clipper_Set_Window(display.window_clipper, main_window) != DD_OK)
        return 0;
    if (DD_Surface_Set_Clipper(display.lpddsprimary, display.window_clipper) != DD_OK)
        return 0;
    return 1;
}

// Makes a clipper, gives it the list and attaches it, so that blits crossing an edge are cut and
// not refused. If the list or the attaching fails, the clipper is released and null comes back.
DDClipper* DDraw_Attach_Clip_List(DDSurface* surface, int count, const RECT* rects)
{
    if (count < 0 || (count > 0 && !rects))
        return nullptr;
    DDClipper* clipper = nullptr;
    if (DD_Create_Clipper(display.ddraw, &clipper) != DD_OK)
        return nullptr;

    // The bound is the smallest rectangle around them all.
    RECT bound = {64000, 64000, -64000, -64000};
    // The bound starts inside out, so the first rectangle replaces all four edges. For {0, 0, 100,
    // 50} and {80, 20, 200, 90} it ends as {0, 0, 200, 90}.
    for (int i = 0; i < count; i++) {
        const RECT& r = rects[i];
        if (r.left < bound.left)
            bound.left = r.left;
        if (r.top < bound.top)
            bound.top = r.top;
        if (r.right > bound.right)
            bound.right = r.right;
        if (r.bottom > bound.bottom)
            bound.bottom = r.bottom;
    }
    if (DD_Clipper_Set_Clip_List(clipper, rects, count, &bound) != DD_OK ||
        DD_Surface_Set_Clipper(surface, clipper) != DD_OK) {
        DD_Release_Clipper(clipper);
        return nullptr;
    }
    return clipper;
}

DDSurface* DDraw_Make_Offscreen(int width, int height, uint32_t extra_caps, uint32_t colour_key)
{
    DDSurface* surface = nullptr;
    if (DD_Create_Offscreen(display.ddraw, width, height, extra_caps | DDSCAPS_OFFSCREENPLAIN, &surface) != DD_OK)
        return nullptr;
    DD_Surface_Set_Color_Key(surface, colour_key);
    return surface;
}

int DDraw_Present(void)
{
    // DirectDraw refuses to flip or copy a locked surface, so both locks must be given back first.
    if (display.front_memory || display.back_memory)
        return 0;
    if (!display.windowed) {
        // A flip refused now may go through a moment later; lost surfaces never come back.
        for (int attempt = 0; attempt < FLIP_ATTEMPTS; attempt++)
            if (DD_Surface_Flip(display.lpddsprimary) == DD_OK)
                return 1;
        return 0;
    }
    RECT window;
    if (!Win_Get_Window_Rect(main_window, &window))
        return 0;
    // Sized from the screen and not the window, so the copy is not stretched: a window at 100, 50
    // gives {100, 50, 740, 530} for 640 by 480.
    RECT dest = {window.left, window.top, window.left + display.screen_width, window.top + display.screen_height};
    return DD_Surface_Blt(display.lpddsprimary, &dest, display.back_buffer, nullptr, DDBLT_WAIT) == DD_OK;
}

// Hands back the DirectDraw code itself, in which DD_OK is 0, so success is not the 1 that
// DDraw_Present returns.
int32_t DDraw_Fill_Surface(DDSurface* surface, uint32_t colour, const RECT* rect)
{
    return DD_Surface_Fill(surface, rect, colour);
}

static uint8_t* Lock_Surface(DDSurface* surface, uint8_t** memory, int32_t* pitch)
{
    // Locks are not counted: a second one returns the same pointer, and a single unlock ends them
    // both.
    if (*memory)
        return *memory;
    uint8_t* m = nullptr;
    int32_t p = 0;
    if (DD_Surface_Lock(surface, &m, &p) != DD_OK)
        return nullptr;
    *memory = m;
    *pitch = p;
    return m;
}

static int Unlock_Surface(DDSurface* surface, uint8_t** memory, int32_t* pitch)
{
    if (!*memory)
        return 0;
    DD_Surface_Unlock(surface);
    *memory = nullptr;
    *pitch = 0;
    return 1;
}

uint8_t* DDraw_Lock_Front(void)
{
    return Lock_Surface(display.lpddsprimary, &display.front_memory, &display.front_pitch);
}

int DDraw_Unlock_Front(void)
{
    return Unlock_Surface(display.lpddsprimary, &display.front_memory, &display.front_pitch);
}

uint8_t* DDraw_Lock_Back(void)
{
    return Lock_Surface(display.back_buffer, &display.back_memory, &display.back_pitch);
}

int DDraw_Unlock_Back(void)
{
    return Unlock_Surface(display.back_buffer, &display.back_memory, &display.back_pitch);
}

int Palette_Set_Entry(int index, const PALETTEENTRY* entry)
{
    if (index < 0 || index > 255 || !entry)
        return 0;
    DD_Palette_Set_Entries(display.palette, index, 1, entry);
    // The shadow must follow the hardware, or Palette_Save would hand out old colours.
    display.shadow_palette[index] = *entry;
    return 1;
}

// The caller's array needs room for 256 entries; flags are copied along with the colours.
int Palette_Save(PALETTEENTRY* out)
{
    memcpy(out, display.shadow_palette, sizeof(display.shadow_palette));
    return 1;
}

int Palette_Load(const PALETTEENTRY* in)
{
    memmove(display.shadow_palette, in, sizeof(display.shadow_palette));
    DD_Palette_Set_Entries(display.palette, 0, 256, display.shadow_palette);
    return 1;
}

// Returns 1 for any file that opens, even a short one; entries past the last number keep the
// caller's values.
int Palette_Read_File(const char* path, PALETTEENTRY* out)
{
    FILE* file = File_Open_Stream(path, "r");
    if (!file)
        return 0;
    for (int i = 0; i < 256; i++) {
        int v[4];
        // fscanf returns how many numbers it converted, or a negative EOF at the end of the file,
        // which stores nothing. A last line of "10 20" sets red and green and leaves blue and
        // flags alone.
        int read = fscanf(file, "%d %d %d %d", &v[0], &v[1], &v[2], &v[3]);
        uint8_t* bytes = (uint8_t*)&out[i];
        // Only the numbers actually read are stored, each as its low byte.
        for (int k = 0; k < read && k < 4; k++)
            bytes[k] = (uint8_t)v[k];
        if (read != 4)
            break;
    }
    fclose(file);
    return 1;
}

// The display stand-in: the display object, its surfaces, locks, flips, palettes,
// clippers and the picture the player sees. Fills and blits are in ddraw_blit.cpp,
// the device context for text in ddraw_text.cpp.
#include "platform/ddraw.h"

#include <cstdlib>
#include <cstring>

#include "platform/ddraw_internal.h"
#include "platform/device.h"

// Keeps one display object that heads linked lists of surfaces, palettes and clippers, and whose
// primary surface is the visible picture. Callers create the object, set a cooperative level, then
// create the primary, since later steps check the earlier ones. Surfaces are written through a
// lock or a device context, and either one makes the surface busy for locking, flipping and
// release. Changes to the visible picture raise a serial number, and the functions at the end read
// that picture as palette indices or as RGB.
enum { MODE_WIDTH = 640, MODE_HEIGHT = 480, MODE_BPP = 8 };
enum { SURFACE_MAX_SIDE = 8192 };

// Zeroed at start, so created is 0 and calls that check the object fail until DD_Create has run.
DDObject dd_object;

// Unsigned, so it wraps to 0; compare two readings for difference, not for order.
static uint32_t visible_serial;
// Used for the picture when the primary has no palette, so readers still get 256 entries.
static const PALETTEENTRY black_palette[256] = {};

void DD_Note_Visible_Change(void)
{
    visible_serial++;
}

uint32_t DD_Visible_Serial(void)
{
    return visible_serial;
}

// ----------------------------------------------------------------------------
// The display object

int32_t DD_Create(DDObject** out)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    // Nothing else is reset, so a second call keeps the mode, the surfaces and the primary.
    dd_object.created = 1;
    *out = &dd_object;
    return DD_OK;
}

// Only the address of the one object passes; the address is compared first, so a null or foreign
// pointer is not read.
static int Object_Valid(const DDObject* dd)
{
    return dd == &dd_object && dd->created;
}

int32_t DD_Set_Cooperative_Level(DDObject* dd, WindowHandle window, uint32_t flags)
{
    if (!Object_Valid(dd))
        return DDERR_INVALIDPARAMS;
    const uint32_t exclusive = DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE;
    // True if either bit is present; the next test then demands both. Flags 0x11 pass, 0x01 alone
    // fails, and 0x19 fails because it adds DDSCL_NORMAL.
    int wants_exclusive = (flags & exclusive) != 0;
    // Full-screen and exclusive go together, and neither goes with normal.
    if (wants_exclusive && ((flags & exclusive) != exclusive || (flags & DDSCL_NORMAL)))
        return DDERR_INVALIDPARAMS;
    if (!wants_exclusive && !(flags & DDSCL_NORMAL))
        return DDERR_INVALIDPARAMS;
    if (wants_exclusive && !window)
        return DDERR_INVALIDPARAMS;
    dd->window = window;
    dd->coop_flags = flags;
    Dev_Set_Fullscreen(wants_exclusive);
    return DD_OK;
}

static int Is_Exclusive(const DDObject* dd)
{
    return (dd->coop_flags & DDSCL_EXCLUSIVE) != 0;
}

int32_t DD_Set_Display_Mode(DDObject* dd, int width, int height, int bpp)
{
    if (!Object_Valid(dd))
        return DDERR_INVALIDPARAMS;
    // The level must be set first: before that coop_flags is 0, which counts as not exclusive.
    if (!Is_Exclusive(dd))
        return DDERR_NOTINITIALIZED;
    if (width != MODE_WIDTH || height != MODE_HEIGHT || bpp != MODE_BPP)
        return DDERR_UNSUPPORTED;
    dd->mode_width = width;
    dd->mode_height = height;
    dd->mode_bpp = bpp;
    return DD_OK;
}

// ----------------------------------------------------------------------------
// Surfaces

// Rows start on cache lines. The Windows C runtime has no aligned_alloc, and what its
// own aligned allocation gives must go back through its own free.
static uint8_t* Surface_Memory_Alloc(size_t bytes)
{
#ifdef _WIN32
    return (uint8_t*)_aligned_malloc(bytes, 64);
#else
    // aligned_alloc wants a size that is a multiple of the alignment. The pitch is a multiple of
    // 64, so pitch times height is too.
    return (uint8_t*)aligned_alloc(64, bytes);
#endif
}

static void Surface_Memory_Free(uint8_t* memory)
{
#ifdef _WIN32
    _aligned_free(memory);
#else
    free(memory);
#endif
}

// Builds a surface and puts it at the head of the object's list; null means out of memory. The
// width is rounded up to 64 and 64 more is added: 640 gives a pitch of 704, and 65 gives 192.
static DDSurface* Surface_New(int width, int height, uint32_t caps)
{
    // Wider than the row on purpose: code that takes the width for the pitch shows.
    int32_t pitch = ((width + 63) & ~63) + 64;
    size_t bytes = (size_t)pitch * (size_t)height;
    DDSurface* s = (DDSurface*)calloc(1, sizeof(DDSurface));
    if (!s)
        return nullptr;
    s->memory = Surface_Memory_Alloc(bytes);
    if (!s->memory) {
        free(s);
        return nullptr;
    }
    // The aligned allocators do not clear memory, so this makes a new surface all index 0.
    memset(s->memory, 0, bytes);
    s->width = width;
    s->height = height;
    s->pitch = pitch;
    s->caps = caps;
    s->next = dd_object.surfaces;
    dd_object.surfaces = s;
    return s;
}

int32_t DD_Create_Primary(DDObject* dd, int back_buffers, DDSurface** out)
{
    if (!Object_Valid(dd) || !out || back_buffers < 0 || back_buffers > 1)
        return DDERR_INVALIDPARAMS;
    // Every accepted level has at least one flag set, so 0 means that none was chosen yet.
    if (!dd->coop_flags)
        return DDERR_NOTINITIALIZED;
    if (dd->primary)
        return DDERR_GENERIC;  // one visible surface per display
    if (back_buffers && !Is_Exclusive(dd))
        return DDERR_NOTFLIPPABLE;
    DDSurface* primary = Surface_New(MODE_WIDTH, MODE_HEIGHT, 0);
    if (!primary)
        return DDERR_OUTOFMEMORY;
    primary->is_primary = 1;
    if (back_buffers) {
        DDSurface* back = Surface_New(MODE_WIDTH, MODE_HEIGHT, 0);
        if (!back)
            return DDERR_OUTOFMEMORY;
        back->is_back = 1;
        primary->attached = back;
    }
    dd->primary = primary;
    *out = primary;
    DD_Note_Visible_Change();
    return DD_OK;
}

// A released surface keeps its record, so an old pointer to it can still be tested here and
// refused.
static int Surface_Valid(const DDSurface* s)
{
    return s && !s->released;
}

// The pointer stays right across flips, because a flip trades the pixel memory and not the surface
// records.
int32_t DD_Get_Back_Buffer(DDSurface* primary, DDSurface** out)
{
    if (!Surface_Valid(primary) || !out)
        return DDERR_INVALIDPARAMS;
    if (!primary->attached)
        return DDERR_NOTFLIPPABLE;
    *out = primary->attached;
    return DD_OK;
}

int32_t DD_Create_Offscreen(DDObject* dd, int width, int height, uint32_t caps, DDSurface** out)
{
    if (!Object_Valid(dd) || !out)
        return DDERR_INVALIDPARAMS;
    // With both sides at 8192 the pitch is 8256 and the surface takes 67633152 bytes, so the limit
    // also keeps the int arithmetic in range.
    if (width <= 0 || height <= 0 || width > SURFACE_MAX_SIDE || height > SURFACE_MAX_SIDE)
        return DDERR_INVALIDPARAMS;
    DDSurface* s = Surface_New(width, height, caps | DDSCAPS_OFFSCREENPLAIN);
    if (!s)
        return DDERR_OUTOFMEMORY;
    *out = s;
    return DD_OK;
}

int32_t DD_Surface_Get_Pixel_Bits(DDSurface* surface, uint32_t* bits)
{
    if (!Surface_Valid(surface) || !bits)
        return DDERR_INVALIDPARAMS;
    *bits = MODE_BPP;
    return DD_OK;
}

int32_t DD_Surface_Get_Size(DDSurface* surface, int* width, int* height)
{
    if (!Surface_Valid(surface))
        return DDERR_INVALIDPARAMS;
    // Either output may be null when the caller wants only the other.
    if (width)
        *width = surface->width;
    if (height)
        *height = surface->height;
    return DD_OK;
}

int32_t DD_Surface_Set_Palette(DDSurface* surface, DDPalette* palette)
{
    if (!Surface_Valid(surface))
        return DDERR_INVALIDPARAMS;
    // Only the pointer is kept, so later changes to the palette's entries show through the
    // surface. Null detaches it, and a primary then shows as black.
    surface->palette = palette;
    if (surface->is_primary)
        DD_Note_Visible_Change();
    return DD_OK;
}

int32_t DD_Surface_Set_Clipper(DDSurface* surface, DDClipper* clipper)
{
    if (!Surface_Valid(surface))
        return DDERR_INVALIDPARAMS;
    surface->clipper = clipper;
    return DD_OK;
}

int32_t DD_Surface_Set_Color_Key(DDSurface* surface, uint32_t key)
{
    if (!Surface_Valid(surface))
        return DDERR_INVALIDPARAMS;
    // A separate flag is needed because 0 is itself a usable key.
    surface->has_key = 1;
    surface->key = key;
    return DD_OK;
}

int32_t DD_Surface_Lock(DDSurface* surface, uint8_t** memory, int32_t* pitch)
{
    if (!Surface_Valid(surface) || !memory || !pitch)
        return DDERR_INVALIDPARAMS;
    // One user at a time: a second lock fails, and so does a lock while a device context is out.
    if (surface->locked || surface->dc_out)
        return DDERR_SURFACEBUSY;
    surface->locked = 1;
    *memory = surface->memory;
    *pitch = surface->pitch;
    return DD_OK;
}

int32_t DD_Surface_Unlock(DDSurface* surface)
{
    if (!Surface_Valid(surface))
        return DDERR_INVALIDPARAMS;
    if (!surface->locked)
        return DDERR_NOTLOCKED;
    surface->locked = 0;
    // Whatever was written through the lock is on the screen now.
    if (surface->is_primary)
        DD_Note_Visible_Change();
    return DD_OK;
}

int32_t DD_Surface_Check_Usable(const DDSurface* surface)
{
    if (!Surface_Valid(surface))
        return DDERR_INVALIDPARAMS;
    if (surface->locked || surface->dc_out)
        return DDERR_SURFACEBUSY;
    return DD_OK;
}

int32_t DD_Surface_Flip(DDSurface* primary)
{
    if (!Surface_Valid(primary))
        return DDERR_INVALIDPARAMS;
    DDSurface* back = primary->attached;
    if (!primary->is_primary || !back)
        return DDERR_NOTFLIPPABLE;
    // Both must be free, since a pointer handed out by a lock would belong to the other surface
    // once the memory is traded.
    if (DD_Surface_Check_Usable(primary) != DD_OK || DD_Surface_Check_Usable(back) != DD_OK)
        return DDERR_SURFACEBUSY;
    // The two surfaces trade memory, as a page flip does; both have the same size and pitch.
    uint8_t* shown = back->memory;
    // The old picture becomes the back buffer's content, so the next frame is drawn over it unless
    // it is cleared.
    back->memory = primary->memory;
    primary->memory = shown;
    DD_Note_Visible_Change();
    Dev_Picture_Flipped();
    return DD_OK;
}

int32_t DD_Surface_Release(DDSurface* surface)
{
    if (!Surface_Valid(surface))
        return DDERR_INVALIDPARAMS;
    if (surface->is_primary || surface->is_back)
        return DDERR_UNSUPPORTED;  // they live as long as the display
    if (surface->locked || surface->dc_out)
        return DDERR_SURFACEBUSY;
    // Only the pixels are freed. The record stays in the object's list, marked as released, so
    // Surface_Valid can go on reading it.
    Surface_Memory_Free(surface->memory);
    surface->memory = nullptr;
    surface->released = 1;
    return DD_OK;
}

// ----------------------------------------------------------------------------
// Palettes

int32_t DD_Create_Palette(DDObject* dd, uint32_t caps, const PALETTEENTRY entries[256], DDPalette** out)
{
    if (!Object_Valid(dd) || !out || !entries || !(caps & DDPCAPS_8BIT))
        return DDERR_INVALIDPARAMS;
    DDPalette* p = (DDPalette*)calloc(1, sizeof(DDPalette));
    if (!p)
        return DDERR_OUTOFMEMORY;
    // The entries are copied, so the caller's array may go away or change afterwards.
    memcpy(p->entries, entries, sizeof(p->entries));
    p->caps = caps;
    p->next = dd->palettes;
    dd->palettes = p;
    *out = p;
    return DD_OK;
}

static int Range_Valid(int first, int count)
{
    // Subtracting avoids the overflow that first + count could have. From 250, a count of 6 fits
    // and 7 does not; first = 256 is allowed with a count of 0.
    return first >= 0 && count >= 0 && first <= 256 && count <= 256 - first;
}

int32_t DD_Palette_Set_Entries(DDPalette* palette, int first, int count, const PALETTEENTRY* entries)
{
    if (!palette || !Range_Valid(first, count) || (count > 0 && !entries))
        return DDERR_INVALIDPARAMS;
    memmove(palette->entries + first, entries, sizeof(PALETTEENTRY) * (size_t)count);
    // Only the palette attached to the primary affects the picture, so edits to others leave the
    // serial alone.
    if (dd_object.primary && dd_object.primary->palette == palette)
        DD_Note_Visible_Change();
    return DD_OK;
}

int32_t DD_Palette_Get_Entries(DDPalette* palette, int first, int count, PALETTEENTRY* out)
{
    if (!palette || !Range_Valid(first, count) || (count > 0 && !out))
        return DDERR_INVALIDPARAMS;
    memmove(out, palette->entries + first, sizeof(PALETTEENTRY) * (size_t)count);
    return DD_OK;
}

// A surface's own palette comes first, then the primary's. The result is null when neither exists,
// so callers must be ready for that.
const DDPalette* DD_Surface_Colour_Palette(const DDSurface* surface)
{
    if (surface && surface->palette)
        return surface->palette;
    if (dd_object.primary)
        return dd_object.primary->palette;
    return nullptr;
}

// ----------------------------------------------------------------------------
// Clippers

int32_t DD_Create_Clipper(DDObject* dd, DDClipper** out)
{
    if (!Object_Valid(dd) || !out)
        return DDERR_INVALIDPARAMS;
    DDClipper* c = (DDClipper*)calloc(1, sizeof(DDClipper));
    if (!c)
        return DDERR_OUTOFMEMORY;
    c->owner = dd;
    c->next = dd->clippers;
    dd->clippers = c;
    *out = c;
    return DD_OK;
}

int32_t DD_Release_Clipper(DDClipper* clipper)
{
    if (!clipper)
        return DDERR_INVALIDPARAMS;
    // Walks the links rather than the clippers, so removing the first one needs no special case.
    // The owner was stored at creation for this.
    for (DDClipper** link = &clipper->owner->clippers; *link; link = &(*link)->next) {
        if (*link == clipper) {
            *link = clipper->next;
            break;
        }
    }
    free(clipper->rects);
    free(clipper);
    return DD_OK;
}

int32_t DD_Clipper_Set_Clip_List(DDClipper* clipper, const RECT* rects, int count, const RECT* bound)
{
    if (!clipper || count < 0 || (count > 0 && !rects))
        return DDERR_INVALIDPARAMS;
    if (clipper->window)
        return DDERR_GENERIC;  // a clipper follows either a window or a list
    RECT* copy = nullptr;
    if (count > 0) {
        // The copy is made before the old list is freed, so running out of memory leaves the
        // clipper as it was.
        copy = (RECT*)malloc(sizeof(RECT) * (size_t)count);
        if (!copy)
            return DDERR_OUTOFMEMORY;
        memcpy(copy, rects, sizeof(RECT) * (size_t)count);
    }
    free(clipper->rects);
    clipper->rects = copy;
    clipper->count = count;
    // Recorded apart from the count because an empty list is still a list: it yields no
    // rectangles, whereas a clipper with no list yields the whole surface.
    clipper->has_list = 1;
    clipper->bound = bound ? *bound : RECT{0, 0, 0, 0};
    return DD_OK;
}

int32_t DD_Clipper_Get_Clip_List(DDClipper* clipper, RECT* rects, int max_count, int* count, RECT* bound)
{
    if (!clipper || max_count < 0 || (max_count > 0 && !rects))
        return DDERR_INVALIDPARAMS;
    if (!clipper->has_list)
        return DDERR_GENERIC;
    // Copies what fits but reports the full count: with 5 rectangles and room for 2, two are
    // copied and count is 5. A max_count of 0 just asks for the number.
    int n = clipper->count < max_count ? clipper->count : max_count;
    if (n > 0)
        memcpy(rects, clipper->rects, sizeof(RECT) * (size_t)n);
    if (count)
        *count = clipper->count;
    if (bound)
        *bound = clipper->bound;
    return DD_OK;
}

int32_t DD_Clipper_Set_Window(DDClipper* clipper, WindowHandle window)
{
    if (!clipper || !window)
        return DDERR_INVALIDPARAMS;
    // An existing list is kept, but DD_Clipper_Rects looks at the window first, so the window
    // wins.
    clipper->window = window;
    return DD_OK;
}

// Returns how many rectangles *list holds. The surface must have a clipper. *list points either at
// scratch or at the clipper's own array, so it must not be used after scratch goes away or the
// clip list is replaced.
int DD_Clipper_Rects(const DDSurface* surface, const RECT** list, RECT* scratch)
{
    const DDClipper* c = surface->clipper;
    if (c->window) {
        // If the window's rectangle cannot be had, there are 0 rectangles and *list is left unset.
        if (!Win_Get_Window_Rect(c->window, scratch))
            return 0;
        *list = scratch;
        return 1;
    }
    if (c->has_list) {
        *list = c->rects;
        return c->count;
    }
    *scratch = RECT{0, 0, surface->width, surface->height};
    *list = scratch;
    return 1;
}

// ----------------------------------------------------------------------------
// What the player sees

int DD_Visible_Picture(const uint8_t** pixels, int32_t* pitch, const PALETTEENTRY** palette)
{
    // Each output may be null. The pixel pointer is the primary's current memory, so fetch it
    // again after a flip.
    const DDSurface* primary = dd_object.primary;
    if (!primary)
        return 0;
    if (pixels)
        *pixels = primary->memory;
    if (pitch)
        *pitch = primary->pitch;
    if (palette)
        *palette = primary->palette ? primary->palette->entries : black_palette;
    return 1;
}

int DD_Visible_Locked(void)
{
    return dd_object.primary && dd_object.primary->locked;
}

// rgb_out must have room for 640 * 480 * 3 = 921600 bytes. Fails with 0 if it is null or no
// primary exists.
int DD_Visible_Rgb(uint8_t* rgb_out)
{
    const uint8_t* pixels;
    int32_t pitch;
    const PALETTEENTRY* palette;
    if (!rgb_out || !DD_Visible_Picture(&pixels, &pitch, &palette))
        return 0;
    for (int y = 0; y < MODE_HEIGHT; y++) {
        // Source rows are a pitch apart while output rows are packed, so each gets its own offset.
        // Pixel x = 10, y = 1 is read at pitch + 10 and written from byte 1950.
        const uint8_t* row = pixels + (size_t)y * (size_t)pitch;
        uint8_t* out = rgb_out + (size_t)y * MODE_WIDTH * 3;
        for (int x = 0; x < MODE_WIDTH; x++) {
            // An index is one byte, so it cannot run past the 256 entries.
            const PALETTEENTRY& e = palette[row[x]];
            out[3 * x] = e.peRed;
            out[3 * x + 1] = e.peGreen;
            out[3 * x + 2] = e.peBlue;
        }
    }
    return 1;
}

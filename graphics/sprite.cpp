// Sprites: frames cut out of a BMP sheet into off-screen surfaces, drawn with a
// keyed blit so that the colour key stays transparent.
#include "graphics/sprite.h"

#include <cstring>

#include "graphics/display.h"

int Sprite_Create(Sprite* sprite, int x, int y, int width, int height, int frame_count,
                  uint32_t attributes, uint32_t extra_caps, uint32_t colour_key)
{
    if (!sprite || frame_count > SPRITE_MAX_FRAMES)
        return 0;
    sprite->x = (float)x;
    sprite->y = (float)y;
    sprite->attributes = attributes;
    sprite->frame_count = frame_count;
    sprite->width = width;
    sprite->height = height;
    sprite->state = 1;
    sprite->x_velocity = 0;
    sprite->y_velocity = 0;
    sprite->counter = 0;
    sprite->current_frame = 0;
    for (int i = 0; i < SPRITE_MAX_FRAMES; i++)
        sprite->frames[i] = nullptr;

    for (int i = 0; i < frame_count; i++) {
        if (DD_Create_Offscreen(display.ddraw, width, height, extra_caps | DDSCAPS_OFFSCREENPLAIN,
                                &sprite->frames[i]) != DD_OK) {
            sprite->frames[i] = nullptr;
            return 0;
        }
        DD_Surface_Set_Color_Key(sprite->frames[i], colour_key);
    }
    return 1;
}

// The sheet's top-left corner of a cut-out: a cell of a grid framed by one-pixel
// lines (cell 0,0 starts at 1,1), or a plain pixel position.
static void Cut_Corner(int a, int b, int mode, int width, int height, int64_t* x, int64_t* y)
{
    if (mode == SPRITE_CELL_MODE) {
        *x = (int64_t)a * (width + 1) + 1;
        *y = (int64_t)b * (height + 1) + 1;
    } else {
        *x = a;
        *y = b;
    }
}

int Sprite_Load_Frame(Sprite* sprite, const BitmapFile* bitmap, int frame, int a, int b, int mode)
{
    if (!sprite)
        return 0;
    if (frame < 0 || frame >= sprite->frame_count || frame >= SPRITE_MAX_FRAMES || !sprite->frames[frame])
        return 0;
    if (!bitmap || !bitmap->pixels)
        return 0;
    DDSurface* surface = sprite->frames[frame];
    int surface_width = 0, surface_height = 0;
    if (DD_Surface_Get_Size(surface, &surface_width, &surface_height) != DD_OK)
        return 0;
    const int w = sprite->width, h = sprite->height;
    int64_t x, y;
    Cut_Corner(a, b, mode, w, h, &x, &y);
    // The cut-out must lie inside the loaded picture and the frame must hold it.
    const int64_t sheet_width = bitmap->info_header.biWidth;
    const int64_t sheet_height = bitmap->info_header.biHeight;
    if (w <= 0 || h <= 0 || w > surface_width || h > surface_height)
        return 0;
    if (x < 0 || y < 0 || x + w > sheet_width || y + h > sheet_height)
        return 0;

    uint8_t* memory = nullptr;
    int32_t pitch = 0;
    if (DD_Surface_Lock(surface, &memory, &pitch) != DD_OK)
        return 0;
    const uint8_t* src = bitmap->pixels + y * sheet_width + x;
    for (int r = 0; r < h; r++)
        memcpy(memory + (size_t)r * (size_t)pitch, src + (int64_t)r * sheet_width, (size_t)w);
    DD_Surface_Unlock(surface);
    sprite->attributes |= SPRITE_LOADED;
    return 1;
}

int Sprite_Set_Position(Sprite* sprite, int x, int y)
{
    if (!sprite)
        return 0;
    sprite->x = (float)x;
    sprite->y = (float)y;
    return 1;
}

int Sprite_Draw(Sprite* sprite, DDSurface* destination)
{
    if (!sprite)
        return 0;
    if (!(sprite->attributes & SPRITE_DRAWN))
        return 1;
    const int frame = sprite->current_frame;
    if (frame < 0 || frame >= sprite->frame_count || frame >= SPRITE_MAX_FRAMES || !sprite->frames[frame])
        return 0;
    // Each edge is truncated toward zero after the sum, so a fraction can squeeze a column.
    RECT dest;
    dest.left = (int32_t)sprite->x;
    dest.top = (int32_t)sprite->y;
    dest.right = (int32_t)(sprite->x + (float)sprite->width);
    dest.bottom = (int32_t)(sprite->y + (float)sprite->height);
    RECT src = {0, 0, sprite->width, sprite->height};
    return DD_Surface_Blt(destination, &dest, sprite->frames[frame], &src, DDBLT_WAIT | DDBLT_KEYSRC) == DD_OK;
}

int Sprite_Destroy(Sprite* sprite)
{
    if (!sprite)
        return 0;
    // A sprite with any attribute bit only forgets its surfaces, which then live as long
    // as the display; one whose whole word is zero releases them.
    for (int i = 0; i < SPRITE_MAX_FRAMES; i++) {
        if (!sprite->frames[i])
            continue;
        if (sprite->attributes != 0)
            sprite->frames[i] = nullptr;
        else
            DD_Surface_Release(sprite->frames[i]);
    }
    return 1;
}

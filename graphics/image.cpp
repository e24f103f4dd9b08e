// Memory images and the full-screen copy: plain row copies into locked surface memory,
// opaque or skipping the bytes of value 0.
#include "graphics/image.h"

#include <cstdlib>
#include <cstring>

enum { FULL_SCREEN_WIDTH = 640, FULL_SCREEN_HEIGHT = 480 };

int Image_Create(MemoryImage* image, int x, int y, int width, int height, int bpp)
{
    if (!image)
        return 0;
    int64_t bytes = (int64_t)(bpp >> 3) * width * height;
    if (bytes < 0)
        return 0;
    image->pixels = (uint8_t*)malloc(bytes > 0 ? (size_t)bytes : 1);
    if (!image->pixels)
        return 0;
    image->x = x;
    image->y = y;
    image->width = width;
    image->height = height;
    image->attributes = 0;
    memset(image->pixels, 0, (size_t)bytes);
    return 1;
}

int Image_Destroy(MemoryImage* image)
{
    if (!image || !image->pixels)
        return 0;
    free(image->pixels);
    memset(image, 0, sizeof(*image));
    return 1;
}

int Image_Load(MemoryImage* image, const BitmapFile* bitmap, int a, int b, int mode)
{
    if (!image || !image->pixels || !bitmap || !bitmap->pixels)
        return 0;
    const int w = image->width, h = image->height;
    int64_t x = a, y = b;
    if (mode == 0) {
        x = (int64_t)a * (w + 1) + 1;
        y = (int64_t)b * (h + 1) + 1;
    }
    // The cut-out must lie inside the loaded picture, whose rows are biWidth bytes apart.
    const int64_t sheet_width = bitmap->info_header.biWidth;
    const int64_t sheet_height = bitmap->info_header.biHeight;
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > sheet_width || y + h > sheet_height)
        return 0;
    const uint8_t* src = bitmap->pixels + y * sheet_width + x;
    for (int r = 0; r < h; r++)
        memcpy(image->pixels + (size_t)r * (size_t)w, src + (int64_t)r * sheet_width, (size_t)w);
    image->attributes |= IMAGE_LOADED;
    return 1;
}

static void Copy_Row_Skipping_Zero(uint8_t* dest, const uint8_t* src, int n)
{
    for (int i = 0; i < n; i++)
        if (src[i])
            dest[i] = src[i];
}

static void Copy_Rows(const uint8_t* src, int width, int height, uint8_t* dest, int32_t pitch, int transparent)
{
    for (int r = 0; r < height; r++, src += width, dest += pitch) {
        if (transparent)
            Copy_Row_Skipping_Zero(dest, src, width);
        else
            memcpy(dest, src, (size_t)width);
    }
}

int Image_Draw(const MemoryImage* image, uint8_t* memory, int32_t pitch, int transparent)
{
    if (!image || !(image->attributes & IMAGE_LOADED))
        return 0;
    if (!memory)
        return 0;  // the lock failed: there is nowhere to draw
    uint8_t* dest = memory + (int64_t)image->y * pitch + image->x;
    Copy_Rows(image->pixels, image->width, image->height, dest, pitch, transparent);
    return 1;
}

// The source must hold 640x480 bytes; callers check a loaded picture's size first.
int Copy_Full_Screen(const uint8_t* source, uint8_t* memory, int32_t pitch, int transparent)
{
    if (!source || !memory)
        return 0;
    Copy_Rows(source, FULL_SCREEN_WIDTH, FULL_SCREEN_HEIGHT, memory, pitch, transparent);
    return 1;
}

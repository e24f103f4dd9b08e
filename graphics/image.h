// Memory images (a picture in heap memory with a screen position) and the
// full-screen copy, both written into a locked surface by plain memory copies.
#pragma once
#include <cstdint>
#include "graphics/bitmap.h"

enum : uint32_t { IMAGE_LOADED = 0x80 };

struct MemoryImage {
    uint32_t attributes;
    int32_t x, y;
    int32_t width, height;
    uint8_t* pixels;
};

int Image_Create(MemoryImage* image, int x, int y, int width, int height, int bpp);
int Image_Destroy(MemoryImage* image);
int Image_Load(MemoryImage* image, const BitmapFile* bitmap, int a, int b, int mode);
int Image_Draw(const MemoryImage* image, uint8_t* memory, int32_t pitch, int transparent);
// source: 640x480 bytes, rows 640 apart.
int Copy_Full_Screen(const uint8_t* source, uint8_t* memory, int32_t pitch, int transparent);

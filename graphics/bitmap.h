// The BMP loader: headers, the 8-bit colour table as a palette, and the pixels
// in a buffer of their own with the top row first.
#pragma once
#include <cstdint>
#include "platform/plat_types.h"

// The file's first 14 bytes.
struct BitmapFileHeader {
    uint16_t bfType;
    uint32_t bfSize;
    uint16_t bfReserved1;
    uint16_t bfReserved2;
    uint32_t bfOffBits;
};

// The next 40 bytes.
struct BitmapInfoHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};

enum : uint16_t { BITMAP_ID = 0x4D42 };

struct BitmapFile {
    BitmapFileHeader file_header;
    BitmapInfoHeader info_header;
    PALETTEENTRY palette[256];
    uint8_t* pixels;
};

int Bitmap_Load_File(BitmapFile* bitmap, const char* file_name);
int Bitmap_Unload_File(BitmapFile* bitmap);
int Bitmap_Flip_Rows(uint8_t* buffer, int row_bytes, int rows);

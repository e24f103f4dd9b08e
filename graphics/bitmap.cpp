// The BMP loader. The file is outside input: every size it claims is checked against
// what the loader will read and write before anything is allocated.
#include "graphics/bitmap.h"

#include <cstdlib>
#include <cstring>

#include "graphics/display.h"
#include "platform/fileio.h"

enum { FILE_HEADER_BYTES = 14, INFO_HEADER_BYTES = 40, COLOUR_TABLE_BYTES = 1024 };
// No picture of the game comes near this; a header that asks for more is broken.
static const int64_t BITMAP_MAX_BYTES = 16 * 1024 * 1024;

static uint16_t Get_U16(const uint8_t* p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}

static uint32_t Get_U32(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

static int Read_Exactly(int file, void* buffer, uint32_t count)
{
    return File_Read(file, buffer, count) == count;
}

static int Fail(int file)
{
    File_Close(file);
    return 0;
}

static void Parse_Info_Header(const uint8_t* b, BitmapInfoHeader* h)
{
    h->biSize = Get_U32(b);
    h->biWidth = (int32_t)Get_U32(b + 4);
    h->biHeight = (int32_t)Get_U32(b + 8);
    h->biPlanes = Get_U16(b + 12);
    h->biBitCount = Get_U16(b + 14);
    h->biCompression = Get_U32(b + 16);
    h->biSizeImage = Get_U32(b + 20);
    h->biXPelsPerMeter = (int32_t)Get_U32(b + 24);
    h->biYPelsPerMeter = (int32_t)Get_U32(b + 28);
    h->biClrUsed = Get_U32(b + 32);
    h->biClrImportant = Get_U32(b + 36);
}

// 24-bit blue, green, red to the display's 16-bit layout: 5.5.5 for a 15-bit
// display, 5.6.5 for any other.
static uint16_t Pack_Rgb(uint8_t r, uint8_t g, uint8_t b)
{
    if (display.pixel_format == 15)
        return (uint16_t)((r / 8) * 1024 + (g / 8) * 32 + (b / 8));
    return (uint16_t)((r / 8) * 2048 + (g / 4) * 32 + (b / 8));
}

static int Load_Into(BitmapFile* bitmap, const char* file_name);

// A refused file leaves the record whole as it was, so that its headers go on
// describing the pixels it still holds and no cut-out reads past them.
int Bitmap_Load_File(BitmapFile* bitmap, const char* file_name)
{
    if (!bitmap || !file_name)
        return 0;
    const BitmapFile before = *bitmap;
    if (Load_Into(bitmap, file_name))
        return 1;
    *bitmap = before;
    return 0;
}

static int Load_Into(BitmapFile* bitmap, const char* file_name)
{
    int file = File_Open_Read(file_name);
    if (file == FILE_ERROR)
        return 0;

    uint8_t fh[FILE_HEADER_BYTES];
    if (!Read_Exactly(file, fh, sizeof(fh)))
        return Fail(file);
    bitmap->file_header.bfType = Get_U16(fh);
    bitmap->file_header.bfSize = Get_U32(fh + 2);
    bitmap->file_header.bfReserved1 = Get_U16(fh + 6);
    bitmap->file_header.bfReserved2 = Get_U16(fh + 8);
    bitmap->file_header.bfOffBits = Get_U32(fh + 10);
    if (bitmap->file_header.bfType != BITMAP_ID)
        return Fail(file);

    uint8_t ih[INFO_HEADER_BYTES];
    if (!Read_Exactly(file, ih, sizeof(ih)))
        return Fail(file);
    BitmapInfoHeader* info = &bitmap->info_header;
    Parse_Info_Header(ih, info);

    // What the loader reads and keeps. Rows stored top first (negative height) and
    // empty pictures are refused, as is anything larger than the cap.
    const int depth = info->biBitCount;
    if (depth != 8 && depth != 16 && depth != 24)
        return Fail(file);
    if (info->biWidth <= 0 || info->biHeight <= 0)
        return Fail(file);
    const int64_t pixel_count = (int64_t)info->biWidth * info->biHeight;
    if (pixel_count > BITMAP_MAX_BYTES)
        return Fail(file);
    const int64_t data_needed = pixel_count * (depth / 8);
    const int64_t kept_bytes = depth == 24 ? pixel_count * 2 : data_needed;
    if (data_needed > BITMAP_MAX_BYTES)
        return Fail(file);
    // A size of 0 is allowed for plain pictures: it is the rows' size then.
    int64_t data_bytes = info->biSizeImage ? (int64_t)info->biSizeImage : data_needed;
    if (data_bytes < data_needed || data_bytes > BITMAP_MAX_BYTES)
        return Fail(file);

    // The colour table holds the biClrUsed entries the header declares (0 meaning all
    // 256); the entries it does not store are cleared.
    const uint32_t used = info->biClrUsed;
    const int entries = depth == 8 ? (used && used < 256 ? (int)used : 256) : 0;
    const int64_t table_bytes = 4 * (int64_t)entries;
    if (depth == 8) {
        uint8_t table[COLOUR_TABLE_BYTES];
        if (!Read_Exactly(file, table, (uint32_t)table_bytes))
            return Fail(file);
        memset(bitmap->palette, 0, sizeof bitmap->palette);
        for (int i = 0; i < entries; i++) {
            bitmap->palette[i].peRed = table[4 * i + 2];
            bitmap->palette[i].peGreen = table[4 * i + 1];
            bitmap->palette[i].peBlue = table[4 * i];
            bitmap->palette[i].peFlags = PC_NOCOLLAPSE;
        }
    }

    // The pixel data is the last data_bytes bytes of the file, and lies behind the headers
    // and the colour table.
    const int64_t headers_end = FILE_HEADER_BYTES + INFO_HEADER_BYTES + table_bytes;
    if (File_Seek(file, -data_bytes, FILE_FROM_END) < headers_end)
        return Fail(file);
    uint8_t* data = (uint8_t*)malloc((size_t)data_bytes);
    if (!data)
        return Fail(file);
    if (!Read_Exactly(file, data, (uint32_t)data_bytes)) {
        free(data);
        return Fail(file);
    }
    File_Close(file);

    uint8_t* pixels = data;
    if (depth == 24) {
        pixels = (uint8_t*)malloc((size_t)kept_bytes);
        if (!pixels) {
            free(data);
            return 0;
        }
        for (int64_t i = 0; i < pixel_count; i++) {
            const uint8_t* bgr = data + 3 * i;
            uint16_t v = Pack_Rgb(bgr[2], bgr[1], bgr[0]);
            memcpy(pixels + 2 * i, &v, 2);
        }
        free(data);
        info->biBitCount = 16;
    }

    // The old picture goes only once the new one is in hand.
    free(bitmap->pixels);
    bitmap->pixels = pixels;
    Bitmap_Flip_Rows(bitmap->pixels, (info->biBitCount / 8) * info->biWidth, info->biHeight);
    return 1;
}

int Bitmap_Unload_File(BitmapFile* bitmap)
{
    if (bitmap && bitmap->pixels) {
        free(bitmap->pixels);
        bitmap->pixels = nullptr;
    }
    return 1;
}

int Bitmap_Flip_Rows(uint8_t* buffer, int row_bytes, int rows)
{
    if (rows == 0)
        return 1;
    if (!buffer || row_bytes < 0 || rows < 0)
        return 0;
    const size_t l = (size_t)row_bytes;
    const size_t total = l * (size_t)rows;
    uint8_t* copy = (uint8_t*)malloc(total ? total : 1);
    if (!copy)
        return 0;
    memcpy(copy, buffer, total);
    for (int k = 0; k < rows; k++)
        memcpy(buffer + (size_t)(rows - 1 - k) * l, copy + (size_t)k * l, l);
    free(copy);
    return 1;
}

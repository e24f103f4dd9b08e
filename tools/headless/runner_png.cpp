// Pictures of the screen as PNG files, through libpng.
#include "tools/headless/runner.h"

#include <csetjmp>
#include <png.h>

// Writes the RGB rows, top row first, through libpng as an 8-bit PNG without interlacing, and
// returns 1 only when the file also closes without an error.
int Png_Write_Rgb(const char* path, const uint8_t* rgb, int width, int height)
{
    FILE* file = fopen(path, "wb");
    if (!file)
        return 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // info is null when either create call failed; png_destroy_write_struct accepts a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        fclose(file);
        return 0;
    }
    // libpng reports its errors by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        return 0;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; y++)
        png_write_row(png, rgb + (size_t)y * (size_t)width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only in fclose, so a full disk can first show here.
    return fclose(file) == 0;
}

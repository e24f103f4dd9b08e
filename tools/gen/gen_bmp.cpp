// The 8-bit BMP writer: 14-byte file header, 40-byte info header, the full 256-entry
// colour table and the rows bottom first. Widths are multiples of 4, so rows carry no padding.
#include <cstdio>
#include <vector>

#include "tools/gen/gen.h"

static void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back((uint8_t)(v & 0xFF));
    out.push_back((uint8_t)((v >> 8) & 0xFF));
}

static void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

int Gen_Write_Bmp(const std::string& path, const Canvas& c, const Rgb palette[256])
{
    if (c.width <= 0 || c.height <= 0 || c.width % 4 != 0)
        return 0;
    const uint32_t header_bytes = 14 + 40 + 1024;
    const uint32_t image_bytes = (uint32_t)c.width * (uint32_t)c.height;
    std::vector<uint8_t> out;
    out.reserve(header_bytes + image_bytes);

    out.push_back('B');
    out.push_back('M');
    Put32(out, header_bytes + image_bytes);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, header_bytes);

    Put32(out, 40);
    Put32(out, (uint32_t)c.width);
    Put32(out, (uint32_t)c.height);
    Put16(out, 1);            // planes
    Put16(out, 8);            // bits per pixel
    Put32(out, 0);            // uncompressed
    Put32(out, image_bytes);
    Put32(out, 2835);         // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 256);          // colours used
    Put32(out, 0);

    for (int i = 0; i < 256; i++) {
        out.push_back(palette[i].b);
        out.push_back(palette[i].g);
        out.push_back(palette[i].r);
        out.push_back(0);
    }
    for (int y = c.height - 1; y >= 0; y--) {
        const uint8_t* row = &c.pixels[(size_t)y * c.width];
        out.insert(out.end(), row, row + c.width);
    }

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    size_t written = std::fwrite(out.data(), 1, out.size(), f);
    int closed = std::fclose(f) == 0;
    return written == out.size() && closed;
}

// The desktop's icons: Zonkar waving in front of a ring of the station, on deep space,
// drawn at each size the hicolor theme asks for and written as PNG (RGBA, the sprites'
// clear index transparent). The PNG is stored, not compressed: no library needed, and
// the largest is a few hundred kilobytes.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/gen/gen.h"

static const int ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256};

// ---- PNG -------------------------------------------------------------------

static uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc)
{
    crc = ~crc;
    for (size_t i = 0; i < n; i++) {
        crc ^= data[i];
        for (int k = 0; k < 8; k++)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

static void Put_Be32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back((uint8_t)(v >> shift));
}

static void Put_Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    Put_Be32(out, (uint32_t)data.size());
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put_Be32(out, Crc32(out.data() + start, out.size() - start, 0));
}

// A zlib stream of stored deflate blocks.
static std::vector<uint8_t> Zlib_Stored(const std::vector<uint8_t>& raw)
{
    std::vector<uint8_t> z = {0x78, 0x01};
    const size_t max_block = 65535;
    size_t at = 0;
    do {
        size_t n = raw.size() - at < max_block ? raw.size() - at : max_block;
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back((uint8_t)(n & 0xFF));
        z.push_back((uint8_t)(n >> 8));
        z.push_back((uint8_t)(~n & 0xFF));
        z.push_back((uint8_t)((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + (long)at, raw.begin() + (long)(at + n));
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521u;
        b = (b + a) % 65521u;
    }
    Put_Be32(z, (b << 16) | a);
    return z;
}

static int Write_Png(const std::string& path, const Canvas& c, const Rgb palette[256])
{
    std::vector<uint8_t> raw;
    raw.reserve((size_t)(c.width * 4 + 1) * (size_t)c.height);
    for (int y = 0; y < c.height; y++) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < c.width; x++) {
            uint8_t v = Canvas_Get(c, x, y);
            raw.push_back(palette[v].r);
            raw.push_back(palette[v].g);
            raw.push_back(palette[v].b);
            raw.push_back(v == PAL_CLEAR ? 0 : 255);
        }
    }
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put_Be32(header, (uint32_t)c.width);
    Put_Be32(header, (uint32_t)c.height);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
    Put_Chunk(png, "IHDR", header);
    Put_Chunk(png, "IDAT", Zlib_Stored(raw));
    Put_Chunk(png, "IEND", {});
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    int ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && ok;
}

// ---- the picture -------------------------------------------------------------

static Canvas Draw_Icon(int size)
{
    Canvas c = Canvas_Make(size, size, PAL_CLEAR);
    float mid = (float)size / 2.0f;
    float r = mid - 0.5f;
    // Deep space, lighter towards the top left, in a steel rim.
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            float dx = (float)x + 0.5f - mid, dy = (float)y + 0.5f - mid;
            if (dx * dx + dy * dy <= r * r)
                Canvas_Put(c, x, y, Ramp_Dither(RAMP_SPACE, 0.38f - (dx + dy) / (6.0f * r), x, y));
        }
    }
    float rim = size >= 48 ? (float)size / 24.0f : 1.0f;
    Draw_Ring(c, mid, mid, r - rim, r, Ramp_Shade(RAMP_STEEL, (int)RAMP_STEEL.count - 5));
    if (size >= 32)
        Draw_Ring(c, mid, mid * 1.28f, r * 0.55f, r * 0.55f + rim, Ramp_Shade(RAMP_STEEL, 9));

    ZonkarPose pose;
    pose.cx = mid;
    pose.cy = mid + (float)size * (size >= 32 ? 0.04f : 0.12f);
    // The figure reaches about 2.6 body radii out from its centre.
    // Small icons show the face: the antennae may leave the disc there.
    pose.size = (r - rim) / (size >= 32 ? 2.55f : 1.7f);
    pose.arm_right = 1.7f;
    pose.arm_left = 0.5f;
    pose.antenna_sway = 0.3f;
    pose.feet = size >= 24;
    Draw_Zonkar(c, pose);
    return c;
}

int Gen_Write_Icons(const std::string& dir, const Rgb palette[256])
{
    int ok = 1;
    for (int size : ICON_SIZES) {
        std::string folder = dir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::string path = folder + "/zonkar.png";
        if (ec || !Write_Png(path, Draw_Icon(size), palette)) {
            std::fprintf(stderr, "zonkar-gen: cannot write %s\n", path.c_str());
            ok = 0;
        }
    }
    return ok;
}

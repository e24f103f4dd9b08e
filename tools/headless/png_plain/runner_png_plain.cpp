// Pictures of the screen as PNG files without libpng, for systems that have none to
// link (the Windows build): the rows go into stored, uncompressed deflate blocks.
// Any PNG reader gives the same pixels as from the libpng writer's files.
#include "tools/headless/runner.h"

#include <cstdio>
#include <cstring>
#include <vector>

static const size_t STORED_BLOCK_MAX = 65535;
static const uint32_t ADLER_MOD = 65521;

static uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc)
{
    static uint32_t table[256];
    if (!table[1]) {
        for (uint32_t n = 0; n < 256; n++) {
            uint32_t c = n;
            for (int k = 0; k < 8; k++)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    }
    crc = ~crc;
    for (size_t i = 0; i < size; i++)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

static void Put_Be32(std::vector<uint8_t>* out, uint32_t v)
{
    uint8_t b[4] = {(uint8_t)(v >> 24), (uint8_t)(v >> 16), (uint8_t)(v >> 8), (uint8_t)v};
    out->insert(out->end(), b, b + 4);
}

static void Put_Chunk(std::vector<uint8_t>* out, const char type[4], const std::vector<uint8_t>& data)
{
    Put_Be32(out, (uint32_t)data.size());
    size_t type_at = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data.begin(), data.end());
    Put_Be32(out, Crc32(out->data() + type_at, data.size() + 4, 0));
}

// A zlib stream of stored blocks around the filtered rows (filter 0 on every row).
static std::vector<uint8_t> Zlib_Stored(const uint8_t* rgb, int width, int height)
{
    std::vector<uint8_t> raw;
    size_t row = (size_t)width * 3;
    raw.reserve((row + 1) * (size_t)height);
    for (int y = 0; y < height; y++) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb + (size_t)y * row, rgb + (size_t)(y + 1) * row);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t at = 0;
    do {
        size_t n = raw.size() - at < STORED_BLOCK_MAX ? raw.size() - at : STORED_BLOCK_MAX;
        int last = at + n == raw.size();
        z.push_back((uint8_t)last);
        z.push_back((uint8_t)n);
        z.push_back((uint8_t)(n >> 8));
        z.push_back((uint8_t)~n);
        z.push_back((uint8_t)(~n >> 8));
        z.insert(z.end(), raw.begin() + (ptrdiff_t)at, raw.begin() + (ptrdiff_t)(at + n));
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % ADLER_MOD;
        b = (b + a) % ADLER_MOD;
    }
    Put_Be32(&z, b << 16 | a);
    return z;
}

int Png_Write_Rgb(const char* path, const uint8_t* rgb, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> file(SIGNATURE, SIGNATURE + 8);
    std::vector<uint8_t> header;
    Put_Be32(&header, (uint32_t)width);
    Put_Be32(&header, (uint32_t)height);
    const uint8_t rest[5] = {8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, filter set 0, no interlace
    header.insert(header.end(), rest, rest + 5);
    Put_Chunk(&file, "IHDR", header);
    Put_Chunk(&file, "IDAT", Zlib_Stored(rgb, width, height));
    Put_Chunk(&file, "IEND", {});
    FILE* out = fopen(path, "wb");
    if (!out)
        return 0;
    int written = fwrite(file.data(), 1, file.size(), out) == file.size();
    return fclose(out) == 0 && written;
}

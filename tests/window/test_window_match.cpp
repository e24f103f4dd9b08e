// The window matcher: it must find the picture wherever the window may legitimately
// show it, and refuse a window that shows it misplaced, cut, or another picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "window/window_match.h"

namespace {

// A picture with detail at every pixel (so a one-pixel slip shows) and no pure black.
RgbImage Test_Picture(uint32_t seed)
{
    RgbImage p;
    p.width = 640;
    p.height = 480;
    p.rgb.resize(640 * 480 * 3);
    uint32_t s = seed;
    for (uint8_t& b : p.rgb) {
        s = s * 1664525u + 1013904223u;
        b = (uint8_t)(32 + (s >> 24) % 224);
    }
    return p;
}

// What a nearest-neighbour renderer puts in an out_w x out_h window with the picture at
// place: each window pixel takes the picture pixel under its centre, black elsewhere.
// crop_w/crop_h > 0 keep only the capture's top-left corner of that size.
RgbImage Render(const RgbImage& pic, int out_w, int out_h, PictureRect place, int crop_w = 0, int crop_h = 0)
{
    RgbImage c;
    c.width = crop_w ? crop_w : out_w;
    c.height = crop_h ? crop_h : out_h;
    c.rgb.assign((size_t)c.width * c.height * 3, 0);
    for (int y = place.y; y < place.y + place.h && y < c.height; y++)
        for (int x = place.x; x < place.x + place.w && x < c.width; x++) {
            if (x < 0 || y < 0)
                continue;
            int sx = (int)((2 * (int64_t)(x - place.x) + 1) * 640 / (2 * (int64_t)place.w));
            int sy = (int)((2 * (int64_t)(y - place.y) + 1) * 480 / (2 * (int64_t)place.h));
            for (int ch = 0; ch < 3; ch++)
                c.rgb[((size_t)y * c.width + x) * 3 + ch] = pic.rgb[((size_t)sy * 640 + sx) * 3 + ch];
        }
    return c;
}

struct PlacementCase {
    const char* what;
    int out_w, out_h;
    PictureRect place;      // where the window shows the picture
    int crop_w, crop_h;     // the window's real size when smaller than the output drawn
    int other_picture;      // the window shows a different picture
    int shown;              // the verdict expected
    PictureRect found;      // where the matcher must find it (when shown)
};

const PlacementCase placement_cases[] = {
    {"a 640x480 window", 640, 480, {0, 0, 640, 480}, 0, 0, 0, 1, {0, 0, 640, 480}},
    {"1x centred on black", 1024, 768, {192, 144, 640, 480}, 0, 0, 0, 1, {192, 144, 640, 480}},
    {"2x centred on black", 1600, 1000, {160, 20, 1280, 960}, 0, 0, 0, 1, {160, 20, 1280, 960}},
    {"stretched to the largest fit", 1366, 768, {171, 0, 1024, 768}, 0, 0, 0, 1, {171, 0, 1024, 768}},
    {"one pixel off centre", 1025, 769, {193, 145, 640, 480}, 0, 0, 0, 1, {193, 145, 640, 480}},
    // The window believes it is full-screen while it stays 640x480: a corner of a 2x picture.
    {"a corner of a bigger picture", 1280, 960, {0, 0, 1280, 960}, 640, 480, 0, 0, {}},
    {"at the top-left, not centred", 1024, 768, {0, 0, 640, 480}, 0, 0, 0, 0, {}},
    {"another picture", 640, 480, {0, 0, 640, 480}, 0, 0, 1, 0, {}},
    {"a sliver of picture", 1024, 768, {192, 144, 640, 1}, 0, 0, 0, 0, {}},
};

TEST(WindowMatch, FindsThePictureOnlyWhereAWindowShowsItWhole)
{
    RgbImage pic = Test_Picture(1);
    RgbImage other = Test_Picture(2);
    for (const PlacementCase& c : placement_cases) {
        SCOPED_TRACE(c.what);
        RgbImage capture = Render(c.other_picture ? other : pic, c.out_w, c.out_h, c.place, c.crop_w, c.crop_h);
        PictureMatch m = Window_Match_Picture(capture, pic, PictureRect{0, 0, 640, 480});
        EXPECT_EQ(Window_Picture_Shown(m, 1.0), c.shown)
            << "difference " << m.mean_difference << ", lit outside " << m.outside_lit;
        if (c.shown) {
            EXPECT_EQ(m.mean_difference, 0.0);
            EXPECT_EQ(m.place.x, c.found.x);
            EXPECT_EQ(m.place.y, c.found.y);
            EXPECT_EQ(m.place.w, c.found.w);
            EXPECT_EQ(m.place.h, c.found.h);
        }
    }
}

TEST(WindowMatch, ARegionIgnoresWhatChangesOutsideIt)
{
    RgbImage pic = Test_Picture(1);
    RgbImage shown = pic;
    // The left half moves on (the animated part of a screen); the right half stays.
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 320; x++)
            shown.rgb[((size_t)y * 640 + x) * 3] ^= 0x55;
    struct {
        PictureRect region;
        int shown;
    } cases[] = {
        {{320, 0, 320, 480}, 1},
        {{0, 0, 640, 480}, 0},
        {{319, 0, 2, 480}, 0},   // one changed column is enough
        {{600, 400, 40, 80}, 1},
        {{600, 400, 41, 80}, 0}, // out of the picture: no region at all
        {{0, 0, 0, 10}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.region.x << "," << c.region.y << " " << c.region.w << "x" << c.region.h);
        EXPECT_EQ(Window_Picture_Shown(Window_Match_Picture(shown, pic, c.region), 1.0), c.shown);
    }
}

// An XWD file as xwd writes it: a big-endian header, the window's name, a colour
// table, then ZPixmap rows in the image's own byte order, padded.
std::vector<uint8_t> Xwd_File(const RgbImage& img, int bits_per_pixel, int msb_first, int version = 7,
                              int visual = 4)
{
    const int bytes_per_pixel = bits_per_pixel / 8;
    const uint32_t bytes_per_line = (uint32_t)((img.width * bytes_per_pixel + 3) / 4 * 4);
    const char name[] = "Zonkar\0\0";
    const uint32_t colours = 2;
    uint32_t h[25] = {};
    h[0] = 100 + sizeof name;
    h[1] = (uint32_t)version;
    h[2] = 2;   // ZPixmap
    h[3] = 24;
    h[4] = (uint32_t)img.width;
    h[5] = (uint32_t)img.height;
    h[7] = (uint32_t)msb_first;
    h[8] = 32;
    h[9] = (uint32_t)msb_first;
    h[10] = 32;
    h[11] = (uint32_t)bits_per_pixel;
    h[12] = bytes_per_line;
    h[13] = (uint32_t)visual;
    h[14] = 0xff0000;
    h[15] = 0x00ff00;
    h[16] = 0x0000ff;
    h[17] = 8;
    h[18] = 256;
    h[19] = colours;
    h[20] = (uint32_t)img.width;
    h[21] = (uint32_t)img.height;
    std::vector<uint8_t> f;
    for (uint32_t v : h)
        for (int s = 24; s >= 0; s -= 8)
            f.push_back((uint8_t)(v >> s));
    f.insert(f.end(), name, name + sizeof name);
    f.insert(f.end(), colours * 12, 0xee);
    for (int y = 0; y < img.height; y++) {
        size_t row = f.size();
        for (int x = 0; x < img.width; x++) {
            const uint8_t* p = &img.rgb[((size_t)y * img.width + x) * 3];
            uint32_t pixel = (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2] | (bytes_per_pixel == 4 ? 0xff000000u : 0);
            for (int i = 0; i < bytes_per_pixel; i++)
                f.push_back((uint8_t)(pixel >> (msb_first ? 8 * (bytes_per_pixel - 1 - i) : 8 * i)));
        }
        f.resize(row + bytes_per_line, 0);
    }
    return f;
}

TEST(WindowMatch, ReadsXwdCapturesAndRefusesBrokenOnes)
{
    RgbImage img;
    img.width = 5;   // an odd width, so rows are padded
    img.height = 3;
    for (int i = 0; i < 5 * 3 * 3; i++)
        img.rgb.push_back((uint8_t)(i * 37 + 11));
    struct {
        const char* what;
        std::vector<uint8_t> file;
        int ok;
    } cases[] = {
        {"32 bits, LSB first", Xwd_File(img, 32, 0), 1},
        {"32 bits, MSB first", Xwd_File(img, 32, 1), 1},
        {"24 bits, LSB first", Xwd_File(img, 24, 0), 1},
        {"24 bits, MSB first", Xwd_File(img, 24, 1), 1},
        {"another version", Xwd_File(img, 32, 0, 6), 0},
        {"a palette visual", Xwd_File(img, 32, 0, 7, 3), 0},
        {"16 bits", Xwd_File(img, 16, 0), 0},
        {"cut in the last row", [&] { auto f = Xwd_File(img, 32, 0); f.resize(f.size() - 4); return f; }(), 0},
        {"cut in the header", [&] { auto f = Xwd_File(img, 32, 0); f.resize(60); return f; }(), 0},
        {"empty", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RgbImage out;
        std::string why;
        ASSERT_EQ(Window_Load_Capture(c.file, &out, &why), c.ok) << why;
        if (c.ok) {
            EXPECT_EQ(out.width, img.width);
            EXPECT_EQ(out.height, img.height);
            EXPECT_EQ(out.rgb, img.rgb);
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
}

}  // namespace

// Memory images and the full-screen copy: sizes, cut-outs, opaque and transparent rows,
// and a destination pitch wider than the row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/image.h"
#include "graphics_support.h"

namespace {

// Attributes start as 0xFF, so reading 0 afterwards shows that Image_Create resets them itself and
// does not rely on a cleared struct.
TEST(Image, CreateAllocatesClearedBytesByDepth)
{
    struct Case {
        int w, h, bpp;
        size_t bytes;
    };
    // The byte count is w * h * bpp / 8: 3 by 2 at 8 bits gives 6, and 640 by 480 at 16 bits gives
    // 614400, twice the 8-bit size.
    const Case cases[] = {{640, 480, 8, 640 * 480}, {640, 480, 16, 2 * 640 * 480}, {3, 2, 8, 6}};
    for (const Case& c : cases) {
        MemoryImage image = {};
        image.attributes = 0xFF;
        ASSERT_EQ(Image_Create(&image, 10, 5, c.w, c.h, c.bpp), 1);
        EXPECT_EQ(image.attributes, 0u);
        EXPECT_EQ(image.x, 10);
        EXPECT_EQ(image.width, c.w);
        std::vector<uint8_t> zero(c.bytes, 0);
        EXPECT_EQ(memcmp(image.pixels, zero.data(), c.bytes), 0);
        EXPECT_EQ(Image_Destroy(&image), 1);
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_EQ(image.width, 0);
        // The first destroy has nulled the pixels and zeroed the width; a repeated one must report
        // 0, just as a null image does.
        EXPECT_EQ(Image_Destroy(&image), 0) << "a second destroy";
    }
    EXPECT_EQ(Image_Destroy(nullptr), 0);
}

// The new image is all zeros and the draw is opaque, so a stray write would turn some of the 5s
// into 0.
TEST(Image, DrawsOnlyOnceLoaded)
{
    MemoryImage image = {};
    ASSERT_EQ(Image_Create(&image, 0, 0, 4, 2, 8), 1);
    std::vector<uint8_t> dest(64, 5);
    EXPECT_EQ(Image_Draw(&image, dest.data(), 8, 0), 0);
    EXPECT_EQ(dest, std::vector<uint8_t>(64, 5));
    Image_Destroy(&image);
}

// A cut-out is copied from its corner with the sheet's width as the row stride; one that
// does not fit the sheet fails and leaves the image as it was.
TEST(Image, LoadCutsOutCellsAndPixelRectanglesInsideTheSheet)
{
    Sheet sheet(100, 60);
    struct Case {
        const char* what;
        int w, h, a, b, mode;
        int corner_x, corner_y;  // -1: refused
    };
    // Mode 0 takes a and b as a cell in a grid with one-pixel lines, so the corner is a * (w + 1)
    // + 1, b * (h + 1) + 1: cell 2,1 gives 2 * 31 + 1 = 63 and 1 * 21 + 1 = 22. Cell 3 would start
    // at 94 and end at 124, past the width of 100. Mode 1 takes a and b as the corner itself: 70 +
    // 30 = 100 just fits, 71 + 30 does not.
    const Case cases[] = {
        {"cell 0,0", 30, 20, 0, 0, 0, 1, 1},
        {"cell 2,1", 30, 20, 2, 1, 0, 63, 22},
        {"pixel 7,9", 30, 20, 7, 9, 1, 7, 9},
        {"pixel at the far corner", 30, 20, 70, 40, 1, 70, 40},
        {"pixel one past the right edge", 30, 20, 71, 40, 1, -1, -1},
        {"pixel one past the bottom", 30, 20, 70, 41, 1, -1, -1},
        {"negative pixel", 30, 20, -1, 0, 1, -1, -1},
        {"cell 3 does not fit", 30, 20, 3, 0, 0, -1, -1},
        {"wider than the sheet", 101, 1, 0, 0, 1, -1, -1},
    };
    for (const Case& c : cases) {
        MemoryImage image = {};
        ASSERT_EQ(Image_Create(&image, 0, 0, c.w, c.h, 8), 1);
        // The filler lets a refused load be told from one that copied something before it failed;
        // the first and last bytes are checked for it below.
        memset(image.pixels, 0xEE, (size_t)c.w * c.h);
        int ok = Image_Load(&image, &sheet.bitmap, c.a, c.b, c.mode);
        if (c.corner_x < 0) {
            EXPECT_EQ(ok, 0) << c.what;
            EXPECT_EQ(image.attributes & IMAGE_LOADED, 0u) << c.what;
            EXPECT_EQ(image.pixels[0], 0xEE) << c.what;
            EXPECT_EQ(image.pixels[(size_t)c.w * c.h - 1], 0xEE) << c.what;
        } else {
            EXPECT_EQ(ok, 1) << c.what;
            EXPECT_NE(image.attributes & IMAGE_LOADED, 0u) << c.what;
            for (int y = 0; y < c.h; y++)
                for (int x = 0; x < c.w; x++)
                    ASSERT_EQ(image.pixels[(size_t)y * c.w + x], Sheet::Value(c.corner_x + x, c.corner_y + y))
                        << c.what << " at " << x << "," << y;
        }
        Image_Destroy(&image);
    }
}

// Sheet and image are both 640 wide, so their rows line up and a single compare covers the whole
// picture.
TEST(Image, PixelModeFromTheOriginCopiesAWholeSheetUnchanged)
{
    Sheet sheet(640, 480);
    MemoryImage image = {};
    ASSERT_EQ(Image_Create(&image, 0, 0, 640, 480, 8), 1);
    ASSERT_EQ(Image_Load(&image, &sheet.bitmap, 0, 0, 1), 1);
    EXPECT_EQ(memcmp(image.pixels, sheet.bitmap.pixels, 640 * 480), 0);
    Image_Destroy(&image);
}

// Row 0 7 0 9 drawn over 1 1 1 1, at x 10, y 5, with pitch 640 and with a wide pitch.
TEST(Image, DrawWritesItsRowsAtItsPositionOpaqueOrSkippingZero)
{
    struct Case {
        int transparent;
        int32_t pitch;
        uint8_t want[4];
    };
    const Case cases[] = {
        {0, 640, {0, 7, 0, 9}},
        {1, 640, {1, 7, 1, 9}},
        {1, 1024, {1, 7, 1, 9}},
    };
    const uint8_t row[4] = {0, 7, 0, 9};
    for (const Case& c : cases) {
        MemoryImage image = {};
        ASSERT_EQ(Image_Create(&image, 10, 5, 4, 2, 8), 1);
        memcpy(image.pixels, row, 4);
        memcpy(image.pixels + 4, row, 4);
        // The pixels were filled by hand, not through Image_Load, so the flag must be set here or
        // Image_Draw would return 0.
        image.attributes |= IMAGE_LOADED;
        // Eight rows leave one below the image, which covers rows 5 and 6, so a row too many shows
        // up as a mismatch and not as a write past the buffer.
        std::vector<uint8_t> dest((size_t)c.pitch * 8, 1);
        ASSERT_EQ(Image_Draw(&image, dest.data(), c.pitch, c.transparent), 1);
        // The whole destination is compared, not just the eight pixels. With pitch 1024 the rows
        // start at 5 * 1024 + 10 = 5130 and at 6154; stepping by 640 would put them elsewhere.
        std::vector<uint8_t> want((size_t)c.pitch * 8, 1);
        for (int r = 0; r < 2; r++)
            memcpy(&want[(size_t)(5 + r) * c.pitch + 10], c.want, 4);
        EXPECT_EQ(dest, want) << "transparent " << c.transparent << " pitch " << c.pitch;
        if (c.pitch == 640) {
            EXPECT_EQ(dest[3210 + 1], 7);  // the first row starts at byte 5 * 640 + 10
        }
        Image_Destroy(&image);
    }
}

// The image is loaded first, so the 0 can only come from the null destination and not from a
// missing IMAGE_LOADED flag.
TEST(Image, DrawThroughAMissingLockWritesNothing)
{
    Sheet sheet(8, 8);
    MemoryImage image = {};
    ASSERT_EQ(Image_Create(&image, 0, 0, 8, 8, 8), 1);
    ASSERT_EQ(Image_Load(&image, &sheet.bitmap, 0, 0, 1), 1);
    EXPECT_EQ(Image_Draw(&image, nullptr, 0, 0), 0);
    Image_Destroy(&image);
}

// 480 rows of 640 bytes into a destination whose rows are 1024 bytes apart.
TEST(Image, FullScreenCopyKeepsTheBytesBeyondEachRow)
{
    std::vector<uint8_t> source(640 * 480);
    // Each seventh byte is 0 and the others run from 1 to 253, so zeros appear only where they are
    // meant to. As 640 is no multiple of 253, neighbouring rows differ and a copy with a wrong
    // stride is caught.
    for (size_t i = 0; i < source.size(); i++)
        source[i] = (uint8_t)(i % 7 == 0 ? 0 : i % 253 + 1);
    for (int transparent : {0, 1}) {
        // One row more than the screen has, so that a write below row 479 is seen as well as one
        // beyond column 639.
        std::vector<uint8_t> dest(1024 * 481, 0xAB);
        ASSERT_EQ(Copy_Full_Screen(source.data(), dest.data(), 1024, transparent), 1);
        for (int y = 0; y < 481; y++) {
            for (int x = 0; x < 1024; x++) {
                uint8_t got = dest[(size_t)y * 1024 + x];
                uint8_t want = 0xAB;
                if (y < 480 && x < 640) {
                    uint8_t s = source[(size_t)y * 640 + x];
                    want = (transparent && s == 0) ? 0xAB : s;
                }
                ASSERT_EQ(got, want) << "transparent " << transparent << " at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(Copy_Full_Screen(source.data(), nullptr, 1024, 0), 0);
}

}  // namespace

// The PNG writer the Windows runner uses (no libpng there): its files read back through
// libpng give exactly the pixels written. Sizes chosen around the stored blocks' limit
// of 65,535 bytes: 28x771 fills one block exactly ((28 * 3 + 1) * 771 = 65,535),
// one more row needs a second.
#include <gtest/gtest.h>

#include <filesystem>
#include <png.h>
#include <vector>

#include "support/test_support.h"
#include "tools/headless/runner.h"

struct Size {
    int width, height;
};

static std::vector<uint8_t> Pattern(const Size& s)
{
    std::vector<uint8_t> rgb((size_t)s.width * s.height * 3);
    uint32_t x = 12345;
    for (uint8_t& b : rgb) {
        x = x * 1103515245u + 12345u;
        b = (uint8_t)(x >> 24);
    }
    return rgb;
}

TEST(PngPlain, LibpngReadsBackThePixelsWritten)
{
    const Size sizes[] = {{1, 1}, {3, 2}, {28, 771}, {28, 772}, {640, 480}};
    std::string dir = Test_Temp_Dir("png-plain");
    for (const Size& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        std::vector<uint8_t> rgb = Pattern(s);
        std::string path = dir + "/shot.png";
        ASSERT_EQ(Png_Write_Rgb(path.c_str(), rgb.data(), s.width, s.height), 1);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
        EXPECT_EQ((int)image.width, s.width);
        EXPECT_EQ((int)image.height, s.height);
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> back(PNG_IMAGE_SIZE(image));
        ASSERT_NE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr), 0) << image.message;
        EXPECT_TRUE(back == rgb);
    }
    std::filesystem::remove_all(dir);
}

TEST(PngPlain, NoPictureNoFile)
{
    std::string dir = Test_Temp_Dir("png-plain");
    uint8_t pixel[3] = {1, 2, 3};
    EXPECT_EQ(Png_Write_Rgb((dir + "/empty.png").c_str(), pixel, 0, 1), 0);
    EXPECT_FALSE(std::filesystem::exists(dir + "/empty.png"));
    EXPECT_EQ(Png_Write_Rgb((dir + "/no/such/dir.png").c_str(), pixel, 1, 1), 0);
    std::filesystem::remove_all(dir);
}

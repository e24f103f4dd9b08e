/*
 * Turns PNG data into packed RGB pictures, compares one with its reference pixel by pixel and
 * words the result as text. Reading from a file and from memory end in the same decoding step, so
 * both give the same layout, three bytes a pixel with no row padding. The check first looks at the
 * environment, then at the reference's presence, its size and its pixels, in that order, because
 * the pixel loop uses one width to index both pictures. An empty string means success, and a
 * failure text begins with the picture's name.
 */
#include "pictures/picture_check.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <png.h>

#include "pictures/flat_data.h"

namespace fs = std::filesystem;

namespace {

int Finish_Read(png_image* image, Picture* out)
{
    // The format must be set before PNG_IMAGE_SIZE, which computes from it: 640 by 480 in RGB
    // takes 640 * 480 * 3 = 921600 bytes.
    image->format = PNG_FORMAT_RGB;
    out->width = (int)image->width;
    out->height = (int)image->height;
    out->rgb.assign(PNG_IMAGE_SIZE(*image), 0);
    // Stride 0 means tightly packed rows. libpng releases its read state here on failure too, so
    // no caller has to free the image.
    return png_image_finish_read(image, nullptr, out->rgb.data(), 0, nullptr) != 0;
}

std::string Reference_Path(const std::string& name)
{
    return std::string(ZONKAR_SOURCE_DIR) + "/tests/pictures/refs/" + name + ".png";
}

std::string Output_Dir(void)
{
    return std::string(ZONKAR_BINARY_DIR) + "/tests/pictures";
}

std::string Name_Of(const Picture& p, size_t pixel)
{
    // The argument counts pixels, not bytes: pixel 10 has its colour at bytes 30 to 32.
    return Flat_Colour_Name(p.rgb[3 * pixel], p.rgb[3 * pixel + 1], p.rgb[3 * pixel + 2]);
}

// Equal pixels dimmed to a quarter, differing ones in full red.
Picture Difference(const Picture& reference, const Picture& actual)
{
    // The copy gives the result its size. Both pictures must have equal dimensions, since the loop
    // reads the reference at the same offsets.
    Picture d = actual;
    for (size_t i = 0; i < d.rgb.size(); i += 3) {
        bool same = !memcmp(&reference.rgb[i], &actual.rgb[i], 3);
        for (int c = 0; c < 3; c++)
            d.rgb[i + c] = same ? (uint8_t)(actual.rgb[i + c] / 4) : (uint8_t)(c == 0 ? 255 : 0);
    }
    return d;
}

}  // namespace

int Picture_Read_Png(const std::string& path, Picture* out)
{
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return 0;
    return Finish_Read(&image, out);
}

int Picture_Decode_Png(const std::vector<uint8_t>& bytes, Picture* out)
{
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return 0;
    return Finish_Read(&image, out);
}

int Picture_Write_Png(const std::string& path, const Picture& picture)
{
    // The error code keeps a failed directory creation from throwing; the PNG write below then
    // fails and reports it through the return value.
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)picture.width;
    image.height = (png_uint_32)picture.height;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
}

std::string Picture_Check(const std::string& name, const Picture& actual)
{
    const std::string reference_path = Reference_Path(name);
    const char* renew = getenv("ZONKAR_RENEW_PICTURES");
    // Just the exact text "1" renews; "0", "yes" or an empty value still compares.
    if (renew && !strcmp(renew, "1")) {
        if (!Picture_Write_Png(reference_path, actual))
            return name + ": cannot write the renewed reference " + reference_path;
        return "";
    }
    Picture reference;
    const std::string actual_path = Output_Dir() + "/" + name + "-actual.png";
    const std::string diff_path = Output_Dir() + "/" + name + "-diff.png";
    if (!Picture_Read_Png(reference_path, &reference)) {
        Picture_Write_Png(actual_path, actual);
        return name + ": no reference picture " + reference_path + " (this run's picture: " + actual_path +
               "; make references renews them all)";
    }
    if (reference.width != actual.width || reference.height != actual.height) {
        Picture_Write_Png(actual_path, actual);
        return name + ": the screen is " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
               ", the reference " + std::to_string(reference.width) + "x" + std::to_string(reference.height);
    }
    size_t differ = 0;
    // The box starts inside out, so the first differing pixel sets all four edges: one at (10, 7)
    // gives x 10..10, y 7..7.
    int x0 = actual.width, y0 = actual.height, x1 = -1, y1 = -1;
    // Counts pixels for each pair of reference name and screen name, so a whole sprite drawn in a
    // wrong colour becomes one entry.
    std::map<std::pair<std::string, std::string>, size_t> changes;
    for (int y = 0; y < actual.height; y++)
        for (int x = 0; x < actual.width; x++) {
            size_t i = (size_t)y * (size_t)actual.width + (size_t)x;
            if (!memcmp(&reference.rgb[3 * i], &actual.rgb[3 * i], 3))
                continue;
            differ++;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            changes[{Name_Of(reference, i), Name_Of(actual, i)}]++;
        }
    if (!differ) {
        // A match clears the pictures an earlier failing run left behind; the error code makes
        // their absence harmless.
        std::error_code ec;
        fs::remove(actual_path, ec);
        fs::remove(diff_path, ec);
        return "";
    }
    Picture_Write_Png(actual_path, actual);
    Picture_Write_Png(diff_path, Difference(reference, actual));
    // The count comes first in the pair so that sorting ranks by it. Sorting through reverse
    // iterators puts the largest count in front.
    std::vector<std::pair<size_t, std::pair<std::string, std::string>>> ranked;
    for (const auto& kv : changes)
        ranked.push_back({kv.second, kv.first});
    std::sort(ranked.rbegin(), ranked.rend());
    std::string out = name + ": " + std::to_string(differ) + " pixels differ from the reference, within x " +
                      std::to_string(x0) + ".." + std::to_string(x1) + ", y " + std::to_string(y0) + ".." +
                      std::to_string(y1) + ".";
    // At most six colour changes are listed, while the total above still counts every differing
    // pixel.
    for (size_t k = 0; k < ranked.size() && k < 6; k++)
        out += "\n  where the reference shows " + ranked[k].second.first + ", the screen shows " +
               ranked[k].second.second + " (" + std::to_string(ranked[k].first) + " pixels)";
    out += "\n  this run's picture: " + actual_path + "\n  the difference: " + diff_path +
           "\n  reference: " + reference_path;
    return out;
}

std::string Picture_Colour_At(const Picture& picture, int x, int y)
{
    // The point must lie inside the picture: at width 640, (5, 2) is pixel 2 * 640 + 5 = 1285.
    return Name_Of(picture, (size_t)y * (size_t)picture.width + (size_t)x);
}

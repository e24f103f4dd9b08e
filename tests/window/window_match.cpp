/*
 * Turns the raw bytes of a capture into RGB pixels, then searches them for a known 640x480
 * picture. The loader picks a decoder by signature, and both decoders deliver the same packed
 * three-byte pixels. The matcher builds a short list of candidate rectangles and scores each by
 * colour difference inside the region and by light outside the picture. It keeps the best score in
 * a PictureMatch, which the verdict function then holds against its limits. Nothing is shared
 * between calls; results travel through the return values and out parameters.
 */
#include "window/window_match.h"

#include <cstdlib>
#include <cstring>
#include <png.h>

namespace {

enum { PICTURE_W = 640, PICTURE_H = 480, XWD_HEADER_WORDS = 25, XWD_COLOUR_BYTES = 12, XWD_VERSION = 7 };
enum { ZPIXMAP = 2, LSB_FIRST = 0, TRUE_COLOR = 4, DIRECT_COLOR = 5 };
// Darker than this on every channel counts as the black around the picture.
enum { BLACK_LIMIT = 16 };
// Share of the capture outside the picture that may be lit (a stray cursor pixel).
const double OUTSIDE_LIT_ALLOWED = 0.001;

uint32_t Big_Endian_32(const uint8_t* p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// A colour channel of width bits at the mask's place, widened to 0..255.
uint8_t Channel(uint32_t pixel, uint32_t mask)
{
    // An empty mask has no lowest set bit, so the shift loop below would never find one.
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        shift++;
    // The shifted mask is also the channel's largest value, so full intensity maps to 255: with
    // mask 0xf800 the shift is 11, top is 31, and a value of 16 becomes 16 * 255 / 31 = 131.
    uint32_t top = mask >> shift;
    uint32_t value = (pixel & mask) >> shift;
    return (uint8_t)(value * 255u / top);
}

int Load_Xwd(const std::vector<uint8_t>& b, RgbImage* out, std::string* why)
{
    if (b.size() < XWD_HEADER_WORDS * 4) {
        *why = "shorter than an XWD header";
        return 0;
    }
    uint32_t h[XWD_HEADER_WORDS];
    for (int i = 0; i < XWD_HEADER_WORDS; i++)
        h[i] = Big_Endian_32(&b[(size_t)i * 4]);
    uint32_t header_size = h[0], version = h[1], format = h[2], width = h[4], height = h[5];
    uint32_t byte_order = h[7], bits_per_pixel = h[11], bytes_per_line = h[12], visual = h[13];
    uint32_t red_mask = h[14], green_mask = h[15], blue_mask = h[16], colours = h[19];
    if (version != XWD_VERSION || format != ZPIXMAP) {
        *why = "not a version 7 ZPixmap XWD file";
        return 0;
    }
    if (visual != TRUE_COLOR && visual != DIRECT_COLOR) {
        *why = "not a true-colour visual";
        return 0;
    }
    // The 16384 limit also keeps width times bytes per pixel within 32 bits. Rows may be longer
    // than their pixels, as padding is allowed, but never shorter.
    if ((bits_per_pixel != 24 && bits_per_pixel != 32) || width == 0 || height == 0 || width > 16384 ||
        height > 16384 || bytes_per_line < width * (bits_per_pixel / 8)) {
        *why = "an unexpected pixel layout";
        return 0;
    }
    // The pixels follow the header, whose stated size includes the window name, and the colour
    // table. The sums are 64-bit so that large header values cannot wrap round and pass the length
    // check.
    uint64_t start = (uint64_t)header_size + (uint64_t)colours * XWD_COLOUR_BYTES;
    if (start + (uint64_t)bytes_per_line * height > b.size()) {
        *why = "the pixels are cut short";
        return 0;
    }
    out->width = (int)width;
    out->height = (int)height;
    out->rgb.assign((size_t)width * height * 3, 0);
    int step = (int)bits_per_pixel / 8;
    for (uint32_t y = 0; y < height; y++) {
        const uint8_t* row = &b[start + (uint64_t)y * bytes_per_line];
        for (uint32_t x = 0; x < width; x++) {
            const uint8_t* p = row + (size_t)x * step;
            uint32_t pixel = 0;
            // Bytes 11 22 33 (hex) become 0x332211 when the least significant comes first and
            // 0x112233 otherwise, so the masks apply to either order.
            for (int i = 0; i < step; i++)
                pixel |= (uint32_t)p[i] << (byte_order == LSB_FIRST ? 8 * i : 8 * (step - 1 - i));
            uint8_t* o = &out->rgb[((size_t)y * width + x) * 3];
            o[0] = Channel(pixel, red_mask);
            o[1] = Channel(pixel, green_mask);
            o[2] = Channel(pixel, blue_mask);
        }
    }
    return 1;
}

int Load_Png(const std::vector<uint8_t>& b, RgbImage* out, std::string* why)
{
    png_image image;
    // libpng's simplified API needs the structure zeroed and its version set before reading
    // begins.
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, b.data(), b.size())) {
        *why = image.message;
        return 0;
    }
    // The format must be set before PNG_IMAGE_SIZE, which computes the buffer size from it. The
    // zero fill matters too: with no background colour given, libpng blends transparent pixels
    // onto what the buffer holds, here black.
    image.format = PNG_FORMAT_RGB;
    out->width = (int)image.width;
    out->height = (int)image.height;
    out->rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr)) {
        *why = image.message;
        return 0;
    }
    return 1;
}

const uint8_t* At(const RgbImage& image, int x, int y)
{
    return &image.rgb[((size_t)y * image.width + x) * 3];
}

// The capture's pixel at the middle of the cell that picture pixel (x, y) is scaled into.
const uint8_t* Capture_Pixel(const RgbImage& capture, const PictureRect& place, int x, int y)
{
    // For x = 0 at double size this gives 1 * 1280 / 1280 = 1, and for x = 639 it gives 1279, so a
    // sample stays inside the place. The 64-bit product avoids overflow.
    int cx = place.x + (int)(((int64_t)2 * x + 1) * place.w / (2 * PICTURE_W));
    int cy = place.y + (int)(((int64_t)2 * y + 1) * place.h / (2 * PICTURE_H));
    return At(capture, cx, cy);
}

double Mean_Difference(const RgbImage& capture, const RgbImage& picture, const PictureRect& place,
                       const PictureRect& region)
{
    uint64_t sum = 0;
    for (int y = region.y; y < region.y + region.h; y++)
        for (int x = region.x; x < region.x + region.w; x++) {
            const uint8_t* a = Capture_Pixel(capture, place, x, y);
            const uint8_t* e = At(picture, x, y);
            for (int c = 0; c < 3; c++)
                sum += (uint64_t)abs(a[c] - e[c]);
        }
    return (double)sum / ((double)region.w * region.h * 3);
}

double Outside_Lit(const RgbImage& capture, const PictureRect& place)
{
    uint64_t outside = 0;
    uint64_t lit = 0;
    for (int y = 0; y < capture.height; y++)
        for (int x = 0; x < capture.width; x++) {
            if (x >= place.x && x < place.x + place.w && y >= place.y && y < place.y + place.h)
                continue;
            outside++;
            const uint8_t* p = At(capture, x, y);
            if (p[0] > BLACK_LIMIT || p[1] > BLACK_LIMIT || p[2] > BLACK_LIMIT)
                lit++;
        }
    // A picture that fills the capture leaves no outside pixels; that counts as unlit instead of
    // dividing by zero.
    return outside ? (double)lit / (double)outside : 0.0;
}

}  // namespace

int Window_Load_Capture(const std::vector<uint8_t>& bytes, RgbImage* out, std::string* why)
{
    static const uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Anything without the PNG signature goes to the XWD reader, whose header checks give the
    // reason for refusal.
    if (bytes.size() >= 8 && memcmp(bytes.data(), png_signature, 8) == 0)
        return Load_Png(bytes, out, why);
    return Load_Xwd(bytes, out, why);
}

PictureMatch Window_Match_Picture(const RgbImage& capture, const RgbImage& picture, const PictureRect& region)
{
    PictureMatch best;
    // A bad picture size or region returns the default match, with found still 0. This also keeps
    // the sampling within the picture and the region's area above zero.
    if (picture.width != PICTURE_W || picture.height != PICTURE_H || region.w <= 0 || region.h <= 0 ||
        region.x < 0 || region.y < 0 || region.x + region.w > PICTURE_W || region.y + region.h > PICTURE_H)
        return best;

    // The sizes the picture can be shown at: every whole multiple that fits, and the largest fit.
    std::vector<PictureRect> sizes;
    int cw = capture.width;
    int ch = capture.height;
    for (int k = 1; PICTURE_W * k <= cw && PICTURE_H * k <= ch; k++)
        sizes.push_back(PictureRect{0, 0, PICTURE_W * k, PICTURE_H * k});
    // Tries the full width first and falls back to the full height: a 1366x768 capture gives a
    // height of 1024, too tall, so the fit becomes 1024x768.
    int fit_w = cw;
    int fit_h = (int)((int64_t)cw * PICTURE_H / PICTURE_W);
    if (fit_h > ch) {
        fit_h = ch;
        fit_w = (int)((int64_t)ch * PICTURE_W / PICTURE_H);
    }
    if (fit_w > 0 && fit_h > 0)
        sizes.push_back(PictureRect{0, 0, fit_w, fit_h});

    // A slip of a pixel can sample the same cells at 2x and more; the black around the
    // picture then tells the true place. Offsets start at the centre, so it wins a tie.
    static const int offsets[3] = {0, -1, 1};
    for (const PictureRect& size : sizes)
        for (int dy : offsets)
            for (int dx : offsets) {
                PictureRect place{(cw - size.w) / 2 + dx, (ch - size.h) / 2 + dy, size.w, size.h};
                // When the picture fills the capture in some direction, a one-pixel slip would
                // leave it; skipping those places keeps Capture_Pixel within the buffer.
                if (place.x < 0 || place.y < 0 || place.x + place.w > cw || place.y + place.h > ch)
                    continue;
                double d = Mean_Difference(capture, picture, place, region);
                // Colour difference ranks first, so a worse place is dropped before the scan of
                // the whole capture in Outside_Lit.
                if (best.found && d > best.mean_difference)
                    continue;
                double lit = Outside_Lit(capture, place);
                // On equal difference, less light outside wins. A full tie keeps the earlier
                // candidate, which is why the order of sizes and offsets matters.
                if (best.found && d == best.mean_difference && lit >= best.outside_lit)
                    continue;
                best.found = 1;
                best.place = place;
                best.mean_difference = d;
                best.outside_lit = lit;
            }
    return best;
}

int Window_Picture_Shown(const PictureMatch& match, double max_difference)
{
    // The found test is needed because a default match has zero difference and zero light, which
    // would otherwise pass both limits.
    return match.found && match.mean_difference <= max_difference && match.outside_lit <= OUTSIDE_LIT_ALLOWED;
}

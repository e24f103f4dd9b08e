// The BMP loader against small files built here byte by byte: row order, the colour
// table, depths, the 24-bit conversion, and headers that lie about the file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/display.h"
#include "support/test_support.h"

namespace {

// Writes the low 16 bits of x with the low byte first, as BMP headers store them: 0x4D42 at offset
// 0 becomes the bytes 42 4D. Nothing checks the offset, so the vector must already reach past at +
// 1.
void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    v[at] = (uint8_t)x;
    v[at + 1] = (uint8_t)(x >> 8);
}

// Low byte first as well. A negative size passed through a cast keeps its two's complement form:
// -4 becomes FC FF FF FF.
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; i++)
        v[at + i] = (uint8_t)(x >> (8 * i));
}

// A BMP file: headers, for 8 bits a 256-entry table (entry i = blue i, green 2i, red 3i,
// reserved 7), then the data. size_image < 0 means "the data's length".
const uint8_t default_data[8] = {1, 2, 3, 4, 5, 6, 7, 8};

// The defaults describe a loadable 4x2 picture of 8 bits, so a test changes just the fields it is
// about. The data is in file order, bottom row first, and nothing here makes it agree with the
// width and height; several tests depend on being able to disagree.
struct BmpFields {
    int32_t width = 4;
    int32_t height = 2;
    int bits = 8;
    std::vector<uint8_t> data = std::vector<uint8_t>(default_data, default_data + 8);
    // 64 bits wide so that -1 can mean "use the data's length" while 0 and values up to 0xFFFFFFFF
    // can still be written as they are.
    int64_t size_image = -1;
    uint16_t magic = 0x4D42;
};

// Starts from a zeroed block of headers and table, fills in the fields that matter and appends the
// pixels last. 54 is the 14-byte file header plus the 40-byte info header, so the default picture
// makes 54 + 1024 + 8 = 1086 bytes.
std::vector<uint8_t> Bmp_Bytes(const BmpFields& s)
{
    size_t table = s.bits == 8 ? 1024 : 0;
    std::vector<uint8_t> v(54 + table, 0);
    Put16(v, 0, s.magic);
    // The vector holds only headers and table at this point, so the data's length has to be added
    // to get the size of the whole file.
    Put32(v, 2, (uint32_t)(v.size() + s.data.size()));
    Put32(v, 10, (uint32_t)(54 + table));
    Put32(v, 14, 40);
    Put32(v, 18, (uint32_t)s.width);
    Put32(v, 22, (uint32_t)s.height);
    Put16(v, 26, 1);
    Put16(v, 28, (uint32_t)s.bits);
    Put32(v, 34, (uint32_t)(s.size_image < 0 ? (int64_t)s.data.size() : s.size_image));
    // Green and red wrap in a byte: entry 200 stores green 400 - 256 = 144 and red 600 - 512 = 88.
    for (size_t i = 0; i < table / 4; i++) {
        v[54 + 4 * i] = (uint8_t)i;
        v[54 + 4 * i + 1] = (uint8_t)(2 * i);
        v[54 + 4 * i + 2] = (uint8_t)(3 * i);
        // Any value but PC_NOCOLLAPSE would do: a loader that copied this byte into peFlags would
        // then fail the palette checks.
        v[54 + 4 * i + 3] = 7;
    }
    v.insert(v.end(), s.data.begin(), s.data.end());
    return v;
}

// The counter gives every call a new name, so a test that loads two pictures never reads back the
// first file. The path is returned by value; a caller's c_str() on the temporary lasts until the
// end of the full expression, which covers the load.
std::string Write_Bmp(const std::vector<uint8_t>& bytes)
{
    static std::string dir = Test_Temp_Dir("bmp");
    static int n = 0;
    std::string path = dir + "/f" + std::to_string(n++) + ".bmp";
    Test_Write_File(path, bytes);
    return path;
}

// Copies raw bytes, not pixels, so a 16-bit picture needs twice its pixel count. The record must
// hold at least count bytes.
std::vector<uint8_t> Pixels(const BitmapFile& b, size_t count)
{
    return std::vector<uint8_t>(b.pixels, b.pixels + count);
}

TEST(Bitmap, EightBitRowsComeTopFirstWithTheColourTableAsAPalette)
{
    BitmapFile b = {};
    ASSERT_EQ(Bitmap_Load_File(&b, Write_Bmp(Bmp_Bytes(BmpFields{})).c_str()), 1);
    EXPECT_EQ(b.info_header.biWidth, 4);
    EXPECT_EQ(b.info_header.biHeight, 2);
    EXPECT_EQ(b.info_header.biBitCount, 8);
    EXPECT_EQ(b.file_header.bfType, 0x4D42);
    // The file has 1 2 3 4 as its first and therefore bottom row; in memory the top row, 5 6 7 8,
    // comes first.
    EXPECT_EQ(Pixels(b, 8), (std::vector<uint8_t>{5, 6, 7, 8, 1, 2, 3, 4}));
    // The table stores blue first; the palette holds red first, flags 4.
    for (int i : {1, 2, 85}) {
        EXPECT_EQ(b.palette[i].peRed, (uint8_t)(3 * i)) << i;
        EXPECT_EQ(b.palette[i].peGreen, (uint8_t)(2 * i)) << i;
        EXPECT_EQ(b.palette[i].peBlue, (uint8_t)i) << i;
        EXPECT_EQ(b.palette[i].peFlags, PC_NOCOLLAPSE) << i;
    }
    // 85 is the last entry whose red fits a byte without wrapping, 3 * 85 = 255, so the full range
    // is checked with a plain number too.
    EXPECT_EQ(b.palette[85].peRed, 255);
    Bitmap_Unload_File(&b);
}

TEST(Bitmap, SixteenBitValuesAreKeptAndOnlyTheRowsReversed)
{
    BmpFields s;
    s.bits = 16;
    // Two pixels of two bytes fill a 4-byte row exactly, so no padding enters the comparison. The
    // expected bytes show whole rows moving while the byte pairs inside them stay in order.
    s.width = 2;
    s.height = 3;
    s.data = {0x01, 0x10, 0x02, 0x20, 0x03, 0x30, 0x04, 0x40, 0x05, 0x50, 0x06, 0x60};
    BitmapFile b = {};
    ASSERT_EQ(Bitmap_Load_File(&b, Write_Bmp(Bmp_Bytes(s)).c_str()), 1);
    EXPECT_EQ(Pixels(b, 12),
              (std::vector<uint8_t>{0x05, 0x50, 0x06, 0x60, 0x03, 0x30, 0x04, 0x40, 0x01, 0x10, 0x02, 0x20}));
    EXPECT_EQ(b.info_header.biBitCount, 16);
    Bitmap_Unload_File(&b);
}

// A table of only biClrUsed entries: the loader still takes 1024 bytes as the table
// and finds the pixels from the end of the file, so the picture comes out whole.
TEST(Bitmap, AShortColourTableStillFindsThePixelsFromTheEnd)
{
    struct Case {
        int32_t width, height;
        uint32_t colours;
    };
    // Each picture has at least 1024 bytes of pixels (32x32 and 64x16 exactly, 40x30 has 1200), so
    // even after the table is cut short there are more than 1024 bytes behind the headers.
    const Case cases[] = {{32, 32, 16}, {64, 16, 2}, {40, 30, 200}};
    for (const Case& c : cases) {
        BmpFields s;
        s.width = c.width;
        s.height = c.height;
        s.data.clear();
        // Row r is filled with 100 + r, so a single byte tells which row it came from: with 32
        // rows the bottom one holds 100 and the top one 131.
        for (int r = 0; r < c.height; r++)  // bottom row first
            s.data.insert(s.data.end(), (size_t)c.width, (uint8_t)(100 + r));
        std::vector<uint8_t> bytes = Bmp_Bytes(s);
        // Drops the table entries from number c.colours on. For 16 colours bytes 118 to 1077 go,
        // and the pixels then start at 54 + 64 = 118.
        bytes.erase(bytes.begin() + 54 + 4 * c.colours, bytes.begin() + 54 + 1024);
        Put32(bytes, 10, 54 + 4 * c.colours);
        // Offset 46 is biClrUsed, 32 bytes into the info header. The pixel offset above and this
        // count must both match the cut for the file to be consistent.
        Put32(bytes, 46, c.colours);
        BitmapFile b = {};
        ASSERT_EQ(Bitmap_Load_File(&b, Write_Bmp(bytes).c_str()), 1) << c.colours;
        EXPECT_EQ(b.pixels[0], 100 + c.height - 1) << c.colours;
        EXPECT_EQ(b.pixels[(size_t)c.width * c.height - 1], 100) << c.colours;
        // Entry 1 is checked because it is present even in the smallest table here, the one with
        // two colours.
        EXPECT_EQ(b.palette[1].peRed, 3) << c.colours;
        EXPECT_EQ(b.palette[1].peBlue, 1) << c.colours;
        Bitmap_Unload_File(&b);
    }
}

// A picture smaller than a full table, with only the colours it uses: the loader reads
// the biClrUsed entries the header declares and clears the others, whatever follows the
// table in the file. Table entry i is blue i, green 2i, red 3i (their low bytes).
TEST(Bitmap, AShortTableIsReadAsDeclaredAndTheRestCleared)
{
    struct Case {
        int32_t width, height;
        uint32_t colours;
    };
    // The first three files are far smaller than a full table: 4x2 with 2 colours is 54 + 8 + 8 =
    // 70 bytes. The last has more than 1024 bytes after its headers, so both sides of that limit
    // are covered.
    const Case cases[] = {{4, 2, 2}, {8, 8, 16}, {3, 1, 1}, {40, 30, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", " << c.colours << " colours");
        BmpFields s;
        s.width = c.width;
        s.height = c.height;
        s.data.clear();
        // Pixel values run from 0xE0 to 0xEF and are never 0, so pixel bytes mistaken for table
        // entries show up as entries that were not cleared.
        for (int r = 0; r < c.height; r++)   // bottom row first; rows whole multiples of 4 bytes
            for (int x = 0; x < c.width; x++)
                s.data.push_back((uint8_t)(0xE0 + (r + x) % 16));
        // Adds the row padding at the end of the data, which is right only because the one width
        // that needs it, 3, has a single row: 3 bytes grow to 4. The other widths are multiples of
        // 4 and nothing is added.
        s.data.resize((size_t)((c.width + 3) / 4 * 4) * (size_t)c.height, 0xEE);
        std::vector<uint8_t> bytes = Bmp_Bytes(s);
        bytes.erase(bytes.begin() + 54 + 4 * c.colours, bytes.begin() + 54 + 1024);
        Put32(bytes, 2, (uint32_t)bytes.size());
        Put32(bytes, 10, 54 + 4 * c.colours);
        Put32(bytes, 46, c.colours);
        BitmapFile b = {};
        ASSERT_EQ(Bitmap_Load_File(&b, Write_Bmp(bytes).c_str()), 1);
        // The 3-wide picture is left out since its padding byte would make these offsets
        // ambiguous; for it the palette is what counts.
        if (c.width % 4 == 0) {
            // For 40x30 the top row is r = 29, so its first pixel is 0xE0 + 13 = 0xED; the last
            // pixel of the bottom row is 0xE0 + 39 % 16 = 0xE7.
            EXPECT_EQ(b.pixels[0], 0xE0 + (c.height - 1) % 16) << "the top row comes first";
            EXPECT_EQ(b.pixels[(size_t)c.width * c.height - 1], 0xE0 + (c.width - 1) % 16);
        }
        for (uint32_t i = 0; i < 256; i++) {
            const PALETTEENTRY& e = b.palette[i];
            if (i < c.colours) {
                EXPECT_EQ(e.peBlue, i) << "entry " << i;
                EXPECT_EQ(e.peGreen, (2 * i) & 0xFF) << "entry " << i;
                EXPECT_EQ(e.peRed, (3 * i) & 0xFF) << "entry " << i;
                EXPECT_EQ(e.peFlags, PC_NOCOLLAPSE) << "entry " << i;
            } else {
                // The OR is 0 only when all four bytes are, so an unused entry must not carry
                // PC_NOCOLLAPSE either.
                EXPECT_EQ(e.peRed | e.peGreen | e.peBlue | e.peFlags, 0) << "entry " << i << " not cleared";
            }
        }
        Bitmap_Unload_File(&b);
    }
}

// One 24-bit pixel blue 0x10, green 0x20, red 0xF8, by the display's pixel format.
TEST(Bitmap, TwentyFourBitPixelsBecomeTheDisplaysSixteenBitLayout)
{
    struct Case {
        int pixel_format;
        uint16_t want;
    };
    // Format 15 keeps five bits a channel: 31 << 10 | 4 << 5 | 2 = 0x7C82. The others keep six
    // bits of green: 31 << 11 | 8 << 5 | 2 = 0xF902. Formats 8 and 32 are here to show that
    // anything but 15 gets the second layout.
    const Case cases[] = {{15, 0x7C82}, {16, 0xF902}, {8, 0xF902}, {32, 0xF902}};
    // The display record is global and the conversion reads it, so its format is put back after
    // the loop for the tests that follow.
    const int saved = display.pixel_format;
    for (const Case& c : cases) {
        display.pixel_format = c.pixel_format;
        BmpFields s;
        s.bits = 24;
        s.width = 1;
        s.height = 1;
        s.data = {0x10, 0x20, 0xF8};
        BitmapFile b = {};
        ASSERT_EQ(Bitmap_Load_File(&b, Write_Bmp(Bmp_Bytes(s)).c_str()), 1) << c.pixel_format;
        // Copied out with memcpy because the pixels are a byte buffer; this avoids reading them
        // through a pointer of another type.
        uint16_t got;
        memcpy(&got, b.pixels, 2);
        EXPECT_EQ(got, c.want) << c.pixel_format;
        // The header in memory describes the converted pixels, not the 24 bits the file declared.
        EXPECT_EQ(b.info_header.biBitCount, 16) << c.pixel_format;
        Bitmap_Unload_File(&b);
    }
    display.pixel_format = saved;
}

TEST(Bitmap, TwentyFourBitRowsAreReversedAfterConversion)
{
    const int saved = display.pixel_format;
    display.pixel_format = 16;
    BmpFields s;
    s.bits = 24;
    s.width = 1;
    s.height = 2;
    // The two 3-byte rows are packed without padding, so the second pixel begins at byte 3. Each
    // holds blue, green, red: 0 0 F8 is red and becomes 0xF800, F8 0 0 is blue and becomes 0x001F.
    s.data = {0, 0, 0xF8, 0xF8, 0, 0};  // bottom row red, top row blue
    BitmapFile b = {};
    ASSERT_EQ(Bitmap_Load_File(&b, Write_Bmp(Bmp_Bytes(s)).c_str()), 1);
    uint16_t rows[2];
    memcpy(rows, b.pixels, 4);
    EXPECT_EQ(rows[0], 0x001F);
    EXPECT_EQ(rows[1], 0xF800);
    Bitmap_Unload_File(&b);
    display.pixel_format = saved;
}

// Files that must be refused. Each is loaded into a record that already holds a
// picture, which must come out untouched.
TEST(Bitmap, RefusedFilesLeaveThePictureAsItWas)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Applies one change to the default picture, so each refusal can be put down to that change
    // alone.
    auto fields = [](auto change) {
        BmpFields s;
        change(s);
        return Bmp_Bytes(s);
    };
    auto cut = [](std::vector<uint8_t> v, size_t n) {
        v.resize(n);
        return v;
    };
    // Sizes to compare with: the default file is 1086 bytes with 8 of pixels. 300 rows of 4 need
    // 1200 bytes, more than the whole file. 100000 x 100000 is 10^10, which wraps to 1410065408 in
    // 32 bits, and 2^30 x 2^30 x 3 wraps to 0, so a size worked out in 32 bits could look
    // acceptable.
    std::vector<Case> cases = {
        {"depth 1", fields([](BmpFields& s) { s.bits = 1; })},
        {"depth 4", fields([](BmpFields& s) { s.bits = 4; })},
        {"depth 32", fields([](BmpFields& s) { s.bits = 32; s.data.resize(32); })},
        {"magic MB", fields([](BmpFields& s) { s.magic = 0x424D; })},
        {"magic BA", fields([](BmpFields& s) { s.magic = 0x4142; })},
        {"size smaller than the rows", fields([](BmpFields& s) { s.size_image = 7; })},
        {"width 0", fields([](BmpFields& s) { s.width = 0; })},
        {"height 0", fields([](BmpFields& s) { s.height = 0; })},
        {"negative width", fields([](BmpFields& s) { s.width = -4; })},
        {"negative height (top row first)", fields([](BmpFields& s) { s.height = -2; })},
        {"absurd size", fields([](BmpFields& s) { s.width = 100000; s.height = 100000; })},
        {"absurd 24-bit size", fields([](BmpFields& s) { s.bits = 24; s.width = 1 << 30; s.height = 1 << 30; })},
        {"data size beyond the cap", fields([](BmpFields& s) { s.size_image = 0xFFFFFFF0u; })},
        {"data longer than the file", fields([](BmpFields& s) { s.size_image = 2000; })},
        {"more rows than data", fields([](BmpFields& s) { s.height = 300; s.size_image = 0; })},
        {"cut inside the file header", cut(Bmp_Bytes(BmpFields{}), 10)},
        {"cut inside the info header", cut(Bmp_Bytes(BmpFields{}), 40)},
        {"cut inside the colour table", cut(Bmp_Bytes(BmpFields{}), 600)},
        {"cut inside the pixels", cut(Bmp_Bytes(BmpFields{}), 54 + 1024 + 5)},
        {"empty file", {}},
        {"16-colour table, cut inside the table", [&] {
             BmpFields s;
             s.data.clear();
             std::vector<uint8_t> v = Bmp_Bytes(s);
             // Leaves 40 bytes of table, ten entries, where the header declares 16.
             v.resize(54 + 40);
             Put32(v, 46, 16);
             return v;
         }()},
        {"16-colour table, cut inside the pixels", [&] {
             BmpFields s;
             s.width = 32;
             s.height = 32;
             s.data.assign(1024, 5);
             std::vector<uint8_t> v = Bmp_Bytes(s);
             // Keeps 16 entries and all 1024 pixels, 1142 bytes in all. The last cut leaves 1132:
             // still more than headers plus a full table, but ten pixels short.
             v.erase(v.begin() + 54 + 64, v.begin() + 54 + 1024);
             Put32(v, 46, 16);
             return cut(v, v.size() - 10);
         }()},
    };
    BmpFields old;
    // Differs from the default data the refused files carry, so pixels leaking in from one of them
    // would be noticed.
    old.data = {9, 9, 9, 9, 8, 8, 8, 8};
    for (const Case& c : cases) {
        BitmapFile b = {};
        ASSERT_EQ(Bitmap_Load_File(&b, Write_Bmp(Bmp_Bytes(old)).c_str()), 1);
        // A plain struct copy: it shares the pixel pointer and owns nothing, so only b is
        // unloaded. It serves to compare the pointer and the headers after the refused load.
        const BitmapFile before = b;
        EXPECT_EQ(Bitmap_Load_File(&b, Write_Bmp(c.bytes).c_str()), 0) << c.what;
        EXPECT_EQ(b.pixels, before.pixels) << c.what;
        // The headers still describe the pixels held, so cut-outs stay inside them.
        EXPECT_EQ(memcmp(&b.info_header, &before.info_header, sizeof(b.info_header)), 0) << c.what;
        EXPECT_EQ(b.file_header.bfType, before.file_header.bfType) << c.what;
        EXPECT_EQ(b.file_header.bfSize, before.file_header.bfSize) << c.what;
        EXPECT_EQ(memcmp(b.palette, before.palette, sizeof(b.palette)), 0) << c.what;
        EXPECT_EQ(Pixels(b, 8), (std::vector<uint8_t>{8, 8, 8, 8, 9, 9, 9, 9})) << c.what;
        Bitmap_Unload_File(&b);
    }
    BitmapFile b = {};
    // A file that cannot be opened, loaded into an empty record: the pixel pointer must stay null.
    EXPECT_EQ(Bitmap_Load_File(&b, (Test_Temp_Dir("bmp-missing") + "/none.bmp").c_str()), 0);
    EXPECT_EQ(b.pixels, nullptr);
}

TEST(Bitmap, ASizeOfZeroIsWorkedOutFromTheRows)
{
    BmpFields s;
    // Zero is written to the header as it is, unlike -1, so the length must come from 4 bytes x 2
    // rows = 8.
    s.size_image = 0;
    BitmapFile b = {};
    ASSERT_EQ(Bitmap_Load_File(&b, Write_Bmp(Bmp_Bytes(s)).c_str()), 1);
    EXPECT_EQ(Pixels(b, 8), (std::vector<uint8_t>{5, 6, 7, 8, 1, 2, 3, 4}));
    Bitmap_Unload_File(&b);
}

TEST(Bitmap, UnloadEmptiesThePixelsAndKeepsHeadersAndPalette)
{
    BitmapFile b = {};
    ASSERT_EQ(Bitmap_Load_File(&b, Write_Bmp(Bmp_Bytes(BmpFields{})).c_str()), 1);
    BmpFields second;
    // One row of eight, so reversing changes nothing and the bytes come out in file order. It is
    // loaded over the first picture without an unload between, and must replace it.
    second.width = 8;
    second.height = 1;
    ASSERT_EQ(Bitmap_Load_File(&b, Write_Bmp(Bmp_Bytes(second)).c_str()), 1);
    EXPECT_EQ(Pixels(b, 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Bitmap_Unload_File(&b), 1);
    EXPECT_EQ(b.pixels, nullptr);
    EXPECT_EQ(b.info_header.biWidth, 8);
    EXPECT_EQ(b.palette[2].peRed, 6);
    // Unloading a record whose pixels are already gone succeeds as well.
    EXPECT_EQ(Bitmap_Unload_File(&b), 1);
}

TEST(Bitmap, FlipRowsReversesTheRowOrder)
{
    struct Case {
        int row_bytes, rows;
        std::vector<uint8_t> in, out;
    };
    // An odd count leaves the middle row in place, an even count moves every row, and one row or
    // none changes nothing while the call still returns 1.
    const std::vector<Case> cases = {
        {2, 3, {1, 2, 3, 4, 5, 6}, {5, 6, 3, 4, 1, 2}},
        {3, 1, {1, 2, 3}, {1, 2, 3}},
        {1, 4, {1, 2, 3, 4}, {4, 3, 2, 1}},
        {2, 0, {7, 7}, {7, 7}},
    };
    for (const Case& c : cases) {
        // The rows are reversed in place, so the const case is copied first.
        std::vector<uint8_t> buffer = c.in;
        EXPECT_EQ(Bitmap_Flip_Rows(buffer.data(), c.row_bytes, c.rows), 1);
        EXPECT_EQ(buffer, c.out) << c.row_bytes << "x" << c.rows;
    }
}

}  // namespace

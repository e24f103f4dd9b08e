// Text on surfaces: the glyphs of our font at the given corner, the colour mapped to the
// nearest palette entry, a transparent background, and clipping at the surface's edges.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/shell.h"
#include "graphics/display.h"
#include "graphics/text.h"
#include "graphics_palette_file.h"
#include "graphics_support.h"
#include "platform/font.h"

namespace {

const uint8_t PAPER = 200;  // what the surface holds before the text

void Open_Once(void)
{
    static int opened = 0;
    if (opened)
        return;
    opened = 1;
    ASSERT_FALSE(Graphics_Enter_Palette_Dir("text").empty());
    main_window = Graphics_Test_Window();
    ASSERT_EQ(DDraw_Open_Display(640, 480, 8, 0), 1);
}

// Bright entries everywhere but a few: 9 black, 10 near black, 77 orange, 200 = 120,130,140.
void Load_Test_Palette(void)
{
    PALETTEENTRY p[256];
    for (int i = 0; i < 256; i++)
        p[i] = PALETTEENTRY{(uint8_t)(100 + i % 100), 200, (uint8_t)(50 + i / 2), 4};
    p[9] = PALETTEENTRY{0, 0, 0, 4};
    p[10] = PALETTEENTRY{2, 2, 2, 4};
    p[77] = PALETTEENTRY{255, 128, 0, 4};
    p[200] = PALETTEENTRY{120, 130, 140, 4};
    Palette_Load(p);
}

DDSurface* Paper_Surface(int w, int h)
{
    DDSurface* s = DDraw_Make_Offscreen(w, h, DDSCAPS_SYSTEMMEMORY, 0);
    DDraw_Fill_Surface(s, PAPER, nullptr);
    return s;
}

const int NO_RING = -1;

// Whether the glyphs of a line at (tx, ty) put ink at (x, y): each glyph one column in
// from its cell, the cells one advance apart.
bool Ink_At(const std::string& text, int tx, int ty, int x, int y)
{
    if (y < ty || y >= ty + FONT_HEIGHT)
        return false;
    int left = tx + 1;
    for (char ch : text) {
        const FontGlyph* g = Font_Glyph((unsigned char)ch);
        int col = x - left;
        if (col >= 0 && col < g->width)
            return (g->rows[y - ty] & (0x80 >> col)) != 0;
        left += Font_Advance((unsigned char)ch);
    }
    return false;
}

// What the line leaves at (x, y): ink on the glyphs, the ring entry on every pixel that
// touches ink (corners too) when there is a ring, else paper.
uint8_t Model(const std::string& text, int tx, int ty, int x, int y, uint8_t ink, int ring = NO_RING)
{
    if (Ink_At(text, tx, ty, x, y))
        return ink;
    if (ring != NO_RING)
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                if (Ink_At(text, tx, ty, x + dx, y + dy))
                    return (uint8_t)ring;
    return PAPER;
}

void Expect_Model(DDSurface* s, const std::string& text, int tx, int ty, uint8_t ink, int ring, const char* what)
{
    int w = 0, h = 0;
    DD_Surface_Get_Size(s, &w, &h);
    std::vector<uint8_t> got = Graphics_Read_Surface(s);
    int inked = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t want = Model(text, tx, ty, x, y, ink, ring);
            inked += want == ink;
            ASSERT_EQ(got[(size_t)y * w + x], want) << what << " at " << x << "," << y;
        }
    if (!text.empty()) {
        EXPECT_GT(inked, 0) << what << ": some ink must land";
    }
}

// The colour of each call, as the palette entry its pixels come out in; light ink is
// ringed with the entry nearest black (9), dark ink is not.
TEST(Text, TheColourBecomesTheNearestPaletteEntry)
{
    Open_Once();
    Load_Test_Palette();
    struct Case {
        const char* what;
        bool indexed;
        int index;
        COLORREF colour;
        uint8_t ink;
        int ring;
    };
    const Case cases[] = {
        {"indexed 255,128,0", true, 77, 0, 77, 9},
        {"rgb 0x000080FF", false, 0, 0x000080FF, 77, 9},
        {"rgb value 1: the darkest entry", false, 0, 1, 9, NO_RING},
        {"rgb close to entry 200", false, 0, Rgb_Color(121, 129, 141), 200, 9},
        {"indexed black", true, 9, 0, 9, NO_RING},
        {"indexed near black", true, 10, 0, 10, NO_RING},
    };
    for (const Case& c : cases) {
        DDSurface* s = Paper_Surface(64, 20);
        int ok = c.indexed ? Text_Draw_Indexed("Zk!", 3, 2, c.index, s) : Text_Draw_RGB("Zk!", 3, 2, c.colour, s);
        EXPECT_EQ(ok, 1) << c.what;
        Expect_Model(s, "Zk!", 3, 2, c.ink, c.ring, c.what);
    }
}

// Worked out by hand: "i" is two columns wide with its dot on row 3 and its stem on rows
// 5..11, "-" four columns on row 7; the ink starts one column in, the glyphs one gap
// apart, the ring of the one never covers the other's ink, and the whole text with its
// ring spans nine columns from x.
TEST(Text, LightTextIsRingedAndKeepsItsGaps)
{
    Open_Once();
    Load_Test_Palette();
    const char* picture[16] = {
        "..........", "..........", "RRRR......", "RIIR......", "RRRR......", "RIIR......",
        "RIIRRRRRR.", "RIIRIIIIR.", "RIIRRRRRR.", "RIIR......", "RIIR......", "RIIR......",
        "RRRR......", "..........", "..........", "..........",
    };
    DDSurface* s = Paper_Surface(10, 16);
    ASSERT_EQ(Text_Draw_Indexed("i-", 0, 0, 77, s), 1);
    std::vector<uint8_t> got = Graphics_Read_Surface(s);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 10; x++) {
            char c = picture[y][x];
            uint8_t want = c == 'I' ? 77 : (c == 'R' ? 9 : PAPER);
            EXPECT_EQ(got[(size_t)y * 10 + x], want) << x << "," << y;
        }
    EXPECT_EQ(Font_Text_Extent("i-", 2), 9);
}

TEST(Text, IndexedTextTakesTheEntrysCurrentColour)
{
    Open_Once();
    Load_Test_Palette();
    const PALETTEENTRY first = {120, 130, 140, 4};  // also entry 200's colour
    const PALETTEENTRY second = {10, 250, 10, 4};
    Palette_Set_Entry(38, &first);
    DDSurface* s = Paper_Surface(40, 16);
    ASSERT_EQ(Text_Draw_Indexed("Y/N?", 0, 0, 38, s), 1);
    std::vector<uint8_t> got = Graphics_Read_Surface(s);
    bool any_38 = false;
    for (uint8_t v : got)
        any_38 |= v == 38;
    EXPECT_TRUE(any_38) << "entry 38 holds the colour first, before 200";

    Palette_Set_Entry(38, &second);
    DDSurface* t = Paper_Surface(40, 16);
    ASSERT_EQ(Text_Draw_Indexed("Y/N?", 0, 0, 38, t), 1);
    Expect_Model(t, "Y/N?", 0, 0, 38, 9, "after the change");
}

TEST(Text, AnEmptyTextChangesNothing)
{
    Open_Once();
    DDSurface* s = Paper_Surface(16, 16);
    EXPECT_EQ(Text_Draw_RGB("", 0, 0, 1, s), 1);
    EXPECT_EQ(Text_Draw_Indexed("", 0, 0, 1, s), 1);
    EXPECT_EQ(Graphics_Read_Surface(s), std::vector<uint8_t>(256, PAPER));
}

// Lines hanging over each edge of a small surface, in dark ink and in ringed light ink:
// only the part on it is drawn.
TEST(Text, TextIsClippedToTheSurface)
{
    Open_Once();
    Load_Test_Palette();
    struct Case {
        const char* what;
        std::string text;
        int x, y;
    };
    const Case cases[] = {
        {"right edge", "Hello", 15, 2},
        {"left edge", "Hello", -13, 2},
        {"bottom edge", "Wg", 2, 10},
        {"top edge", "Wg", 2, -9},
        {"far off to the left", "abc", -1000, 0},
        {"far off below", "abc", 0, 1000},
        {"far off at int extremes", "abc", -2147483000, 2147483000},
        {"only the ring on the left", "l", -5, 0},
        {"only the ring at the top", "Wg", 0, -11},
    };
    for (const Case& c : cases)
        for (int light = 0; light < 2; light++) {
            DDSurface* s = Paper_Surface(20, 12);
            int ok = light ? Text_Draw_Indexed(c.text.c_str(), c.x, c.y, 77, s)
                           : Text_Draw_RGB(c.text.c_str(), c.x, c.y, 1, s);
            EXPECT_EQ(ok, 1) << c.what;
            int w = 0, h = 0;
            DD_Surface_Get_Size(s, &w, &h);
            std::vector<uint8_t> got = Graphics_Read_Surface(s);
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++) {
                    uint8_t want = light ? Model(c.text, c.x, c.y, x, y, 77, 9) : Model(c.text, c.x, c.y, x, y, 9);
                    ASSERT_EQ(got[(size_t)y * w + x], want) << c.what << (light ? " light" : "") << " at " << x << "," << y;
                }
        }
}

// On the back buffer the bytes past each row's 640 pixels and the rows below stay untouched.
TEST(Text, TextAtTheScreensCornerStaysInsideItsRows)
{
    Open_Once();
    Load_Test_Palette();
    uint8_t* memory = DDraw_Lock_Back();
    ASSERT_NE(memory, nullptr);
    const int32_t pitch = display.back_pitch;
    memset(memory, PAPER, (size_t)pitch * 480);
    DDraw_Unlock_Back();
    ASSERT_EQ(Text_Draw_Indexed("WWW", 630, 470, 77, display.back_buffer), 1);
    memory = DDraw_Lock_Back();
    ASSERT_NE(memory, nullptr);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < pitch; x++) {
            uint8_t want = x < 640 ? Model("WWW", 630, 470, x, y, 77, 9) : PAPER;
            ASSERT_EQ(memory[(size_t)y * pitch + x], want) << x << "," << y;
        }
    DDraw_Unlock_Back();
}

TEST(Text, TextNeedsAnUnlockedSurfaceAndAnEntryOfThePalette)
{
    Open_Once();
    DDSurface* s = Paper_Surface(16, 16);
    uint8_t* m = nullptr;
    int32_t p = 0;
    ASSERT_EQ(DD_Surface_Lock(s, &m, &p), DD_OK);
    EXPECT_EQ(Text_Draw_RGB("A", 0, 0, 1, s), 0);
    DD_Surface_Unlock(s);
    EXPECT_EQ(Text_Draw_Indexed("A", 0, 0, 256, s), 0);
    EXPECT_EQ(Text_Draw_Indexed("A", 0, 0, -1, s), 0);
    EXPECT_EQ(Graphics_Read_Surface(s), std::vector<uint8_t>(256, PAPER));
}

TEST(Text, TextOnThePrimaryIsSeenAtOnce)
{
    Open_Once();
    uint32_t serial = DD_Visible_Serial();
    ASSERT_EQ(Text_Draw_RGB("P", 0, 0, 1, display.lpddsprimary), 1);
    EXPECT_NE(DD_Visible_Serial(), serial);
}

}  // namespace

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

// What a line of text at (tx, ty) leaves at (x, y): ink on the glyph's set bits, else paper.
uint8_t Model(const std::string& text, int tx, int ty, int x, int y, uint8_t ink)
{
    if (y < ty || y >= ty + FONT_HEIGHT || x < tx || x >= tx + (int)text.size() * FONT_WIDTH)
        return PAPER;
    int i = (x - tx) / FONT_WIDTH, col = (x - tx) % FONT_WIDTH;
    const uint8_t* glyph = Font_Glyph((unsigned char)text[i]);
    return (glyph[y - ty] & (0x80 >> col)) ? ink : PAPER;
}

void Expect_Model(DDSurface* s, const std::string& text, int tx, int ty, uint8_t ink, const char* what)
{
    int w = 0, h = 0;
    DD_Surface_Get_Size(s, &w, &h);
    std::vector<uint8_t> got = Graphics_Read_Surface(s);
    int inked = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t want = Model(text, tx, ty, x, y, ink);
            inked += want == ink;
            ASSERT_EQ(got[(size_t)y * w + x], want) << what << " at " << x << "," << y;
        }
    if (!text.empty()) {
        EXPECT_GT(inked, 0) << what << ": some ink must land";
    }
}

// The colour of each call, as the palette entry its pixels come out in.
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
    };
    const Case cases[] = {
        {"indexed 255,128,0", true, 77, 0, 77},
        {"rgb 0x000080FF", false, 0, 0x000080FF, 77},
        {"rgb value 1: the darkest entry", false, 0, 1, 9},
        {"rgb close to entry 200", false, 0, Rgb_Color(121, 129, 141), 200},
        {"indexed black", true, 9, 0, 9},
    };
    for (const Case& c : cases) {
        DDSurface* s = Paper_Surface(64, 20);
        int ok = c.indexed ? Text_Draw_Indexed("Zk!", 3, 2, c.index, s) : Text_Draw_RGB("Zk!", 3, 2, c.colour, s);
        EXPECT_EQ(ok, 1) << c.what;
        Expect_Model(s, "Zk!", 3, 2, c.ink, c.what);
    }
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
    Expect_Model(t, "Y/N?", 0, 0, 38, "after the change");
}

TEST(Text, AnEmptyTextChangesNothing)
{
    Open_Once();
    DDSurface* s = Paper_Surface(16, 16);
    EXPECT_EQ(Text_Draw_RGB("", 0, 0, 1, s), 1);
    EXPECT_EQ(Text_Draw_Indexed("", 0, 0, 1, s), 1);
    EXPECT_EQ(Graphics_Read_Surface(s), std::vector<uint8_t>(256, PAPER));
}

// Lines hanging over each edge of a small surface: only the part on it is drawn.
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
    };
    for (const Case& c : cases) {
        DDSurface* s = Paper_Surface(20, 12);
        EXPECT_EQ(Text_Draw_RGB(c.text.c_str(), c.x, c.y, 1, s), 1) << c.what;
        int w = 0, h = 0;
        DD_Surface_Get_Size(s, &w, &h);
        std::vector<uint8_t> got = Graphics_Read_Surface(s);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                ASSERT_EQ(got[(size_t)y * w + x], Model(c.text, c.x, c.y, x, y, 9)) << c.what << " at " << x << "," << y;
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
    ASSERT_EQ(Text_Draw_RGB("WWW", 630, 470, 1, display.back_buffer), 1);
    memory = DDraw_Lock_Back();
    ASSERT_NE(memory, nullptr);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < pitch; x++) {
            uint8_t want = x < 640 ? Model("WWW", 630, 470, x, y, 9) : PAPER;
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

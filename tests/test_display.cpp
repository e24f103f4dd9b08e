// The display opened full-screen: its record, locks, present, fills, clip lists,
// the palette and its file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell.h"
#include "graphics/display.h"
#include "graphics_palette_file.h"
#include "graphics_support.h"
#include "platform/headless/headless.h"
#include "support/test_support.h"

namespace {

// Opens one 640 x 480 full-screen display and checks it through the global display record, the
// surfaces read back and the headless platform's counters. The tests that call Open_Once share
// that display for the whole process, so what one changes the next one sees. The clip list and
// palette tests put back the clipper and the colours they replace; pixels drawn into the back
// buffer stay. The palette file test needs no display and works on its own array.
std::string palette_dir;

// The record is scribbled first, so that every field the tests read afterwards was set
// by the open and is not a value the record happened to start with.
void Open_Once(void)
{
    static int opened = 0;
    if (opened)
        return;
    // Set before the checks below, so a failed open is not tried again by the next test. A failed
    // ASSERT leaves just this function, and the calling test runs on.
    opened = 1;
    palette_dir = Graphics_Enter_Palette_Dir("display");
    ASSERT_FALSE(palette_dir.empty());
    main_window = Graphics_Test_Window();
    // Each scribbled number differs from what the open must store: 3 against 640, 480 and 8, for
    // instance, or a minimum clip of 50 against 0.
    display.screen_width = display.screen_height = display.screen_bpp = 3;
    display.windowed = 5;
    display.pixel_format = 99;
    display.min_clip_x = display.min_clip_y = 50;
    display.max_clip_x = display.max_clip_y = 7;
    memset(display.shadow_palette, 0x77, sizeof display.shadow_palette);
    ASSERT_EQ(DDraw_Open_Display(640, 480, 8, 0), 1);
}

// Reads back the bound kept with a clip list and drops the rectangles themselves. There is room
// for four, so a longer list needs a larger array here. The check is an EXPECT because ASSERT
// cannot be used in a function that returns a value.
RECT Bound_Of(DDClipper* clipper)
{
    RECT rects[4];
    RECT bound = {};
    int count = 0;
    EXPECT_EQ(DD_Clipper_Get_Clip_List(clipper, rects, 4, &count, &bound), DD_OK);
    return bound;
}

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The check for cleared surfaces at the end holds only while no other test has drawn, so this test
// has to stay first in the file and run in that order.
TEST(Display, OpensFullScreenWithThePaletteFileAndClearedSurfaces)
{
    Open_Once();
    EXPECT_NE(display.lpddsprimary, nullptr);
    EXPECT_NE(display.back_buffer, nullptr);
    EXPECT_NE(display.palette, nullptr);
    EXPECT_EQ(display.screen_width, 640);
    EXPECT_EQ(display.screen_height, 480);
    EXPECT_EQ(display.screen_bpp, 8);
    EXPECT_EQ(display.windowed, 0);
    EXPECT_EQ(display.pixel_format, 8);
    EXPECT_EQ(display.min_clip_x, 0);
    EXPECT_EQ(display.min_clip_y, 0);
    EXPECT_EQ(display.max_clip_x, 639);
    EXPECT_EQ(display.max_clip_y, 479);

    ASSERT_NE(display.back_clipper, nullptr);
    EXPECT_TRUE(Same(Bound_Of(display.back_clipper), RECT{0, 0, 640, 480}));

    // Entry 3 of the file holds 300 -1 256 4; full-screen keeps the file's flags.
    const PALETTEENTRY want3 = {44, 255, 0, 4};
    // The file's numbers are cut to their low byte: 300 is 256 + 44 and gives 44, -1 gives 255,
    // and 256 gives 0.
    EXPECT_EQ(memcmp(&display.shadow_palette[3], &want3, 4), 0);
    // 0, 9, 246 and 255 are the edges of the two ranges that a windowed open marks as explicit;
    // here they must keep flags 4 like entry 100 in the middle.
    for (int i : {0, 9, 100, 246, 255}) {
        EXPECT_EQ(display.shadow_palette[i].peRed, i) << i;
        EXPECT_EQ(display.shadow_palette[i].peGreen, 255 - i) << i;
        EXPECT_EQ(display.shadow_palette[i].peFlags, 4) << i;
    }
    PALETTEENTRY hardware[256];
    ASSERT_EQ(DD_Palette_Get_Entries(display.palette, 0, 256, hardware), DD_OK);
    EXPECT_EQ(memcmp(hardware, display.shadow_palette, sizeof(hardware)), 0);

    for (DDSurface* s : {display.lpddsprimary, display.back_buffer}) {
        std::vector<uint8_t> pixels = Graphics_Read_Surface(s);
        EXPECT_EQ(std::vector<uint8_t>(640 * 480, 0), pixels);
    }
}

TEST(Display, LocksArePairedAndPublishPointerAndPitch)
{
    Open_Once();
    struct Case {
        const char* what;
        uint8_t* (*lock)(void);
        int (*unlock)(void);
        // Points at the field in the display record, not at a copy, so that each check sees what
        // the last lock or unlock left there.
        uint8_t* const* memory;
        const int32_t* pitch;
    };
    const Case cases[] = {
        {"front", DDraw_Lock_Front, DDraw_Unlock_Front, &display.front_memory, &display.front_pitch},
        {"back", DDraw_Lock_Back, DDraw_Unlock_Back, &display.back_memory, &display.back_pitch},
    };
    for (const Case& c : cases) {
        uint8_t* first = c.lock();
        ASSERT_NE(first, nullptr) << c.what;
        EXPECT_EQ(*c.memory, first) << c.what;
        // The pitch is strictly larger than the width, so code that steps from row to row by 640
        // instead of the pitch lands on the wrong pixels.
        EXPECT_GT(*c.pitch, 640) << c.what;
        // Locks do not nest: after two locks a single unlock clears pointer and pitch, and the
        // second unlock returns 0.
        EXPECT_EQ(c.lock(), first) << c.what << ": a second lock gives the same memory";
        EXPECT_EQ(c.unlock(), 1) << c.what;
        EXPECT_EQ(*c.memory, nullptr) << c.what;
        EXPECT_EQ(*c.pitch, 0) << c.what;
        EXPECT_EQ(c.unlock(), 0) << c.what << ": nothing left to unlock";
    }
}

// The result column doubles as the expected rise of the present count: a refused present adds 0
// and leaves the visible serial alone, a successful one adds 1 and changes it.
TEST(Display, PresentRefusesWhileASurfaceIsLockedAndFlipsOtherwise)
{
    Open_Once();
    struct Case {
        const char* what;
        uint8_t* (*lock)(void);
        int (*unlock)(void);
        int result;
    };
    const Case cases[] = {
        {"back locked", DDraw_Lock_Back, DDraw_Unlock_Back, 0},
        {"front locked", DDraw_Lock_Front, DDraw_Unlock_Front, 0},
        {"nothing locked", nullptr, nullptr, 1},
    };
    for (const Case& c : cases) {
        if (c.lock) {
            ASSERT_NE(c.lock(), nullptr) << c.what;
        }
        // Both are read after the lock and compared as differences, since earlier cases and tests
        // may have moved them.
        uint32_t presents = Headless_Present_Count();
        uint32_t serial = DD_Visible_Serial();
        EXPECT_EQ(DDraw_Present(), c.result) << c.what;
        EXPECT_EQ(Headless_Present_Count(), presents + (uint32_t)c.result) << c.what;
        EXPECT_EQ(DD_Visible_Serial() != serial, c.result == 1) << c.what;
        // The lock must go before the next case, or the last one, which expects nothing locked,
        // would be refused too.
        if (c.unlock)
            c.unlock();
    }
}

TEST(Display, FillPassesTheResultCodeThrough)
{
    Open_Once();
    RECT inside = {10, 10, 20, 20};
    EXPECT_EQ(DDraw_Fill_Surface(display.back_buffer, 7, &inside), DD_OK);
    EXPECT_EQ(DDraw_Fill_Surface(display.back_buffer, 7, nullptr), 0);
    ASSERT_NE(DDraw_Lock_Back(), nullptr);
    // The address is row times pitch plus column, here row 15, column 15, a pixel inside both
    // fills.
    EXPECT_EQ(display.back_memory[15 * display.back_pitch + 15], 7);
    // The surface is still locked here, so the driver's own busy code must come back rather than a
    // plain 0 or 1.
    EXPECT_EQ(DDraw_Fill_Surface(display.back_buffer, 7, nullptr), DDERR_SURFACEBUSY);
    DDraw_Unlock_Back();
    EXPECT_LT(DDraw_Fill_Surface(nullptr, 7, nullptr), 0);
}

// The bound is the smallest left and top and the largest right and bottom: 10,20 - 30,40 with 5,25
// - 35,38 gives 5,20 - 35,40. An empty list keeps the inverted 64000 and -64000, which any real
// rectangle would replace.
TEST(Display, ClipListsCarryTheirBoundAndCutTheBlits)
{
    Open_Once();
    struct Case {
        std::vector<RECT> rects;
        RECT bound;
    };
    const std::vector<Case> cases = {
        {{{0, 0, 640, 480}}, {0, 0, 640, 480}},
        {{{10, 20, 30, 40}, {5, 25, 35, 38}}, {5, 20, 35, 40}},
        {{{100, 100, 50, 50}}, {100, 100, 50, 50}},  // taken as given, not reordered
        {{}, {64000, 64000, -64000, -64000}},
    };
    for (const Case& c : cases) {
        DDClipper* clipper = DDraw_Attach_Clip_List(display.back_buffer, (int)c.rects.size(), c.rects.data());
        ASSERT_NE(clipper, nullptr);
        EXPECT_TRUE(Same(Bound_Of(clipper), c.bound)) << c.rects.size() << " rectangles";
    }
    // A fill of the whole back buffer through the rectangle 10,20 - 30,40 alone.
    RECT one = {10, 20, 30, 40};
    // Kept so that the end of the test can put the full-screen clipper back for the tests that
    // follow.
    DDClipper* full = display.back_clipper;
    // The loop's last list, the empty one, is still attached; without a clipper the clearing fill
    // reaches the whole buffer.
    DD_Surface_Set_Clipper(display.back_buffer, nullptr);
    DDraw_Fill_Surface(display.back_buffer, 0, nullptr);
    ASSERT_NE(DDraw_Attach_Clip_List(display.back_buffer, 1, &one), nullptr);
    DDraw_Fill_Surface(display.back_buffer, 3, nullptr);
    std::vector<uint8_t> pixels = Graphics_Read_Surface(display.back_buffer);
    int changed = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            if (pixels[(size_t)y * 640 + x] == 3) {
                changed++;
                EXPECT_TRUE(x >= 10 && x < 30 && y >= 20 && y < 40) << x << "," << y;
            }
    // Right and bottom are exclusive, so columns 10 to 29 and rows 20 to 39 make 400 pixels. The
    // position check catches pixels outside, this count catches missing ones.
    EXPECT_EQ(changed, 20 * 20);
    DD_Surface_Set_Clipper(display.back_buffer, full);
}

TEST(Display, OffscreenSurfacesHaveTheirSizeAndKey)
{
    Open_Once();
    DDSurface* s = DDraw_Make_Offscreen(30, 20, DDSCAPS_SYSTEMMEMORY, 0);
    ASSERT_NE(s, nullptr);
    int w = 0, h = 0;
    DD_Surface_Get_Size(s, &w, &h);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);
    // Nothing here sets a colour key on the surface, so the keyed blit relies on the one it was
    // made with.
    EXPECT_EQ(DD_Surface_Blt(display.back_buffer, nullptr, s, nullptr, DDBLT_WAIT | DDBLT_KEYSRC), DD_OK);
    EXPECT_EQ(DDraw_Make_Offscreen(0, 20, 0, 0), nullptr);
}

TEST(Display, PaletteEntriesReachTheHardwareAndTheShadowCopy)
{
    Open_Once();
    PALETTEENTRY saved[256];
    ASSERT_EQ(Palette_Save(saved), 1);
    EXPECT_EQ(memcmp(saved, display.shadow_palette, sizeof(saved)), 0);

    PALETTEENTRY red = {255, 0, 0, PC_NOCOLLAPSE};
    EXPECT_EQ(Palette_Set_Entry(47, &red), 1);
    PALETTEENTRY hardware[256];
    DD_Palette_Get_Entries(display.palette, 0, 256, hardware);
    EXPECT_EQ(memcmp(&hardware[47], &red, 4), 0);
    EXPECT_EQ(memcmp(&display.shadow_palette[47], &red, 4), 0);
    EXPECT_EQ(memcmp(&hardware[46], &saved[46], 4), 0);

    // The nearest indices outside 0 to 255. The shadow copy must still equal the hardware entries
    // read before the bad calls.
    for (int bad : {-1, 256}) {
        EXPECT_EQ(Palette_Set_Entry(bad, &red), 0) << bad;
        EXPECT_EQ(memcmp(display.shadow_palette, hardware, sizeof(hardware)), 0) << bad;
    }

    // Loading the saved entries is itself under test and also undoes the red entry for later
    // tests.
    ASSERT_EQ(Palette_Load(saved), 1);
    DD_Palette_Get_Entries(display.palette, 0, 256, hardware);
    EXPECT_EQ(memcmp(hardware, saved, sizeof(saved)), 0);
    EXPECT_EQ(memcmp(display.shadow_palette, saved, sizeof(saved)), 0);
}

// The palette file: what each kind of content leaves in the entries.
TEST(Display, PaletteFileStoresLowBytesAndStopsAtTheFirstMissingNumber)
{
    // Entry names the one palette entry a case looks at. The array starts as all 9s, so a 9 in the
    // wanted value means the reader never reached that byte.
    struct Case {
        const char* what;
        std::string text;
        int entry;
        PALETTEENTRY want;
    };
    const std::vector<Case> cases = {
        {"full file", Graphics_Palette_Text(256), 255, {255, 0, 127, 4}},
        {"300 and -1", Graphics_Palette_Text(256), 3, {44, 255, 0, 4}},
        {"200 entries: entry 199 read", Graphics_Palette_Text(200), 199, {199, 56, 99, 4}},
        {"200 entries: entry 200 kept", Graphics_Palette_Text(200), 200, {9, 9, 9, 9}},
        {"200 entries: entry 255 kept", Graphics_Palette_Text(200), 255, {9, 9, 9, 9}},
        {"entry 1 cut after two numbers", "1 2 3 4\n5 6\n", 1, {5, 6, 9, 9}},
        {"a word in entry 1", "1 2 3 4\n5 x 7 8\n9 9 9 9\n", 1, {5, 9, 9, 9}},
        {"a word stops the rest", "1 2 3 4\n5 x 7 8\n10 10 10 10\n", 2, {9, 9, 9, 9}},
        {"numbers over several lines", "1\n2\n\n3 4 5\t6 7 8", 1, {5, 6, 7, 8}},
        {"empty file", "", 0, {9, 9, 9, 9}},
    };
    std::string dir = Test_Temp_Dir("palfile");
    for (const Case& c : cases) {
        std::string path = dir + "/p.pal";
        Test_Write_Text(path, c.text);
        PALETTEENTRY out[256];
        memset(out, 9, sizeof(out));
        // A short, broken or even empty file still counts as read; 0 is for a file that cannot be
        // opened, as checked after the loop.
        EXPECT_EQ(Palette_Read_File(path.c_str(), out), 1) << c.what;
        EXPECT_EQ(out[c.entry].peRed, c.want.peRed) << c.what;
        EXPECT_EQ(out[c.entry].peGreen, c.want.peGreen) << c.what;
        EXPECT_EQ(out[c.entry].peBlue, c.want.peBlue) << c.what;
        EXPECT_EQ(out[c.entry].peFlags, c.want.peFlags) << c.what;
    }
    PALETTEENTRY out[256];
    memset(out, 9, sizeof(out));
    EXPECT_EQ(Palette_Read_File((dir + "/missing.pal").c_str(), out), 0);
    EXPECT_EQ(out[0].peRed, 9);
}

// The open writes its two diagnostic lines to a log nothing opens: the working folder
// keeps only the palette file, and a line written later goes nowhere either.
TEST(Display, OpeningWritesNoFile)
{
    Open_Once();
    EXPECT_EQ(Gfx_Log("\npixel format = %d", 16), 0);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(palette_dir))
        names.push_back(entry.path().filename().string());
    // Comparing the whole list makes any additional file or folder fail the test.
    EXPECT_EQ(names, std::vector<std::string>{"PALDATAZonkar.PAL"});
}

}  // namespace

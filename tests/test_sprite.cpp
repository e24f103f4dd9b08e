// Sprites on the opened display: creating, cutting frames out of a sheet, drawing with
// the key transparent and the position truncated, and destroying.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/shell.h"
#include "graphics/display.h"
#include "graphics/sprite.h"
#include "graphics_palette_file.h"
#include "graphics_support.h"

namespace {

// Checks sprites pixel by pixel: frames are created, filled or cut from a sheet, drawn to the back
// buffer and read back. The display is opened once as 640 by 480 with 8 bits a pixel and shared,
// so tests that need surfaces call Open_Once first. Draw tests then clear the back buffer to a
// known colour, draw, and compare what they read with the expected area. Refusals are checked for
// their side effects too: pixels, attribute bits and the back buffer must stay as they were.
void Open_Once(void)
{
    static int opened = 0;
    if (opened)
        return;
    // Set before the asserts, so a failed opening is not tried again by later tests; a failing
    // ASSERT only returns from this function.
    opened = 1;
    ASSERT_FALSE(Graphics_Enter_Palette_Dir("sprite").empty());
    main_window = Graphics_Test_Window();
    ASSERT_EQ(DDraw_Open_Display(640, 480, 8, 0), 1);
}

// The sprite is returned as a plain copy of pointers to its frame surfaces. EXPECT is used because
// ASSERT needs a function that returns void.
Sprite Make(int w, int h, int frames, uint32_t attributes = SPRITE_DRAWN | 1)
{
    Sprite s = {};
    EXPECT_EQ(Sprite_Create(&s, 0, 0, w, h, frames, attributes, DDSCAPS_SYSTEMMEMORY, 0), 1);
    return s;
}

void Clear_Back(uint8_t colour)
{
    // The clipper comes off so that the fill covers the whole surface, and goes back on because
    // draws past the screen edge depend on it.
    DD_Surface_Set_Clipper(display.back_buffer, nullptr);
    DDraw_Fill_Surface(display.back_buffer, colour, nullptr);
    DD_Surface_Set_Clipper(display.back_buffer, display.back_clipper);
}

TEST(Sprite, CreateSetsTheRecordAndMakesOneSurfacePerFrame)
{
    Open_Once();
    Sprite s = {};
    // These three fields start out dirty to show which ones creation resets: the frame and counter
    // go to 0, while the user word keeps its 77.
    s.user_words[8] = 77;
    s.current_frame = 5;
    s.counter = 3;
    ASSERT_EQ(Sprite_Create(&s, 12, 34, 30, 20, 3, 17, DDSCAPS_SYSTEMMEMORY, 0), 1);
    EXPECT_EQ(s.state, 1);
    EXPECT_EQ(s.x, 12.0f);
    EXPECT_EQ(s.y, 34.0f);
    EXPECT_EQ(s.attributes, 17u);
    EXPECT_EQ(s.current_frame, 0);
    EXPECT_EQ(s.counter, 0);
    EXPECT_EQ(s.user_words[8], 77);
    // The whole array is walked, so surfaces made past the third frame would be noticed as well.
    for (int i = 0; i < SPRITE_MAX_FRAMES; i++)
        EXPECT_EQ(s.frames[i] != nullptr, i < 3) << i;
    int w = 0, h = 0;
    DD_Surface_Get_Size(s.frames[2], &w, &h);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);

    // Zero frames is a valid sprite without surfaces, while 65 frames is refused.
    Sprite none = {};
    EXPECT_EQ(Sprite_Create(&none, 0, 0, 10, 10, 0, 17, 0, 0), 1);
    for (DDSurface* f : none.frames)
        EXPECT_EQ(f, nullptr);
    Sprite too_many = {};
    EXPECT_EQ(Sprite_Create(&too_many, 0, 0, 10, 10, 65, 17, 0, 0), 0);
}

TEST(Sprite, FramesAreCutFromCellsOrPixelPositionsInsideTheSheet)
{
    Open_Once();
    Sheet sheet(300, 270);
    struct Case {
        const char* what;
        int w, h, a, b, mode;
        int corner_x, corner_y;  // -1: refused
    };
    // Cells have a one-pixel border, so a corner is cell * (size + 1) + 1: cell 2,1 gives 2 * 31 +
    // 1 = 63 and 31 + 1 = 32. A frame must lie wholly inside the 300 by 270 sheet: 270 + 30 = 300
    // just fits, 271 does not, and cell 9 would reach 280 + 30 = 310.
    const Case cases[] = {
        {"cell 0,0", 30, 30, 0, 0, SPRITE_CELL_MODE, 1, 1},
        {"cell 2,1", 30, 30, 2, 1, SPRITE_CELL_MODE, 63, 32},
        {"pixel 269,235", 30, 30, 269, 235, SPRITE_PIXEL_MODE, 269, 235},
        {"pixel 270,240: the far corner", 30, 30, 270, 240, SPRITE_PIXEL_MODE, 270, 240},
        {"pixel 271,240: one column out", 30, 30, 271, 240, SPRITE_PIXEL_MODE, -1, -1},
        {"pixel 0,241: one row out", 30, 30, 0, 241, SPRITE_PIXEL_MODE, -1, -1},
        {"pixel -1,0", 30, 30, -1, 0, SPRITE_PIXEL_MODE, -1, -1},
        {"cell 9,0 does not fit", 30, 30, 9, 0, SPRITE_CELL_MODE, -1, -1},
        {"cell 0,-1", 30, 30, 0, -1, SPRITE_CELL_MODE, -1, -1},
    };
    for (const Case& c : cases) {
        // A new sprite for each row, since a loaded bit left by an earlier success would hide a
        // wrong result in a refused row.
        Sprite s = Make(c.w, c.h, 2);
        // The frame is filled with a marker value first, so a refused load that still copied some
        // pixels would show. Frame 1 is used so that writing to frame 0 by mistake fails too.
        std::vector<uint8_t> before((size_t)c.w * c.h, 0xEE);
        Graphics_Write_Surface(s.frames[1], before);
        int ok = Sprite_Load_Frame(&s, &sheet.bitmap, 1, c.a, c.b, c.mode);
        std::vector<uint8_t> got = Graphics_Read_Surface(s.frames[1]);
        if (c.corner_x < 0) {
            EXPECT_EQ(ok, 0) << c.what;
            EXPECT_EQ(s.attributes & SPRITE_LOADED, 0u) << c.what;
            EXPECT_EQ(got, before) << c.what;
            continue;
        }
        EXPECT_EQ(ok, 1) << c.what;
        EXPECT_NE(s.attributes & SPRITE_LOADED, 0u) << c.what;
        for (int y = 0; y < c.h; y++)
            for (int x = 0; x < c.w; x++)
                ASSERT_EQ(got[(size_t)y * c.w + x], Sheet::Value(c.corner_x + x, c.corner_y + y))
                    << c.what << " at " << x << "," << y;
    }
}

TEST(Sprite, LoadFrameRefusesFramesItDoesNotHave)
{
    Open_Once();
    Sheet sheet(64, 64);
    Sprite s = Make(8, 8, 2);
    // A sprite with two frames accepts only 0 and 1.
    for (int frame : {-1, 2, 64})
        EXPECT_EQ(Sprite_Load_Frame(&s, &sheet.bitmap, frame, 0, 0, SPRITE_PIXEL_MODE), 0) << frame;
    // The index is now within the count but has no surface behind it, which must be refused as
    // well.
    s.frames[1] = nullptr;
    EXPECT_EQ(Sprite_Load_Frame(&s, &sheet.bitmap, 1, 0, 0, SPRITE_PIXEL_MODE), 0);
    BitmapFile empty = {};
    EXPECT_EQ(Sprite_Load_Frame(&s, &empty, 0, 0, 0, SPRITE_PIXEL_MODE), 0);
    EXPECT_EQ(Sprite_Load_Frame(nullptr, &sheet.bitmap, 0, 0, 0, SPRITE_PIXEL_MODE), 0);
    // Checked once at the end: none of the refusals on this sprite may have set the bit.
    EXPECT_EQ(s.attributes & SPRITE_LOADED, 0u);
}

// Where a sprite of solid colour lands for positions with fractions: every edge is
// truncated toward zero after the sum, and the clipper hides what is off the screen.
TEST(Sprite, DrawTruncatesThePositionAndTheClipperCutsTheRest)
{
    Open_Once();
    struct Case {
        float x, y;
        int w, h;
        int left, right, top, bottom;  // what changes; right/bottom exclusive
    };
    // Left is the truncated x and right the truncated x + w. For -0.5 that is 0 and 9 (from 9.5),
    // so ten columns are drawn into nine; for -10.5 it is -10 and 0, wholly off screen. From 635
    // the right edge would be 645, and the clipper cuts it at 640.
    const Case cases[] = {
        {100.75f, 50.0f, 10, 4, 100, 110, 50, 54},
        {100.0f, 3.9f, 10, 4, 100, 110, 3, 7},
        {-0.5f, 10.0f, 10, 4, 0, 9, 10, 14},   // ten columns squeezed into nine
        {-10.5f, 10.0f, 10, 4, 0, 0, 0, 0},    // left -10, right 0: nothing shows
        {635.0f, 478.0f, 10, 4, 635, 640, 478, 480},
    };
    for (const Case& c : cases) {
        Sprite s = Make(c.w, c.h, 1);
        Graphics_Write_Surface(s.frames[0], std::vector<uint8_t>((size_t)c.w * c.h, 6));
        s.x = c.x;
        s.y = c.y;
        Clear_Back(2);
        EXPECT_EQ(Sprite_Draw(&s, display.back_buffer), 1) << c.x << "," << c.y;
        std::vector<uint8_t> got = Graphics_Read_Surface(display.back_buffer);
        // The whole screen is compared, so a stray pixel anywhere fails, not just a wrong edge.
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) {
                bool in = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                ASSERT_EQ(got[(size_t)y * 640 + x], in ? 6 : 2) << c.x << "," << c.y << " at " << x << "," << y;
            }
    }
}

TEST(Sprite, ASqueezedSpriteKeepsItsFirstAndLastColumns)
{
    Open_Once();
    Sprite s = Make(10, 1, 1);
    std::vector<uint8_t> columns;
    // Ten different colours, none of them the transparent 0, so each screen column tells which
    // source column it came from.
    for (int i = 0; i < 10; i++)
        columns.push_back((uint8_t)(20 + i));
    Graphics_Write_Surface(s.frames[0], columns);
    s.x = -0.5f;
    s.y = 0;
    Clear_Back(0);
    ASSERT_EQ(Sprite_Draw(&s, display.back_buffer), 1);
    std::vector<uint8_t> got = Graphics_Read_Surface(display.back_buffer);
    EXPECT_EQ(got[0], 20);
    EXPECT_EQ(got[8], 29);
    // Strictly rising values mean that no column is repeated or out of order; exactly one of the
    // ten is dropped, and it is neither the first nor the last.
    for (int x = 1; x < 9; x++)
        EXPECT_GT(got[x], got[x - 1]) << x;
    EXPECT_EQ(got[9], 0);
}

TEST(Sprite, TheKeyIsTransparent)
{
    Open_Once();
    Sprite s = Make(4, 1, 1);
    Graphics_Write_Surface(s.frames[0], {0, 7, 0, 9});
    s.x = 20;
    s.y = 20;
    // The background is 1 so that a key pixel drawn as 0 would differ from one left out: 0, 7, 0,
    // 9 must read back as 1, 7, 1, 9.
    Clear_Back(1);
    ASSERT_EQ(Sprite_Draw(&s, display.back_buffer), 1);
    std::vector<uint8_t> got = Graphics_Read_Surface(display.back_buffer);
    EXPECT_EQ(std::vector<uint8_t>(got.begin() + 20 * 640 + 20, got.begin() + 20 * 640 + 24),
              (std::vector<uint8_t>{1, 7, 1, 9}));
}

// Draws that must leave the back buffer untouched, and what they return.
TEST(Sprite, DrawsNothingWhenHiddenOrGivenNoFrame)
{
    Open_Once();
    struct Case {
        const char* what;
        uint32_t attributes;
        int current_frame;
        bool drop_frame_1;
        int result;
    };
    // A hidden sprite counts as success and returns 1; a visible one whose frame cannot be found
    // returns 0.
    const Case cases[] = {
        {"drawn bit clear", 1, 0, false, 1},
        {"frame -1", SPRITE_DRAWN, -1, false, 0},
        {"frame past the count", SPRITE_DRAWN, 2, false, 0},
        {"frame 64", SPRITE_DRAWN, 64, false, 0},
        {"frame without a surface", SPRITE_DRAWN, 1, true, 0},
    };
    for (const Case& c : cases) {
        Sprite s = Make(8, 8, 2, c.attributes);
        // Both frames are painted in a colour unlike the background, so drawing either one by
        // mistake would be seen.
        Graphics_Write_Surface(s.frames[0], std::vector<uint8_t>(64, 6));
        Graphics_Write_Surface(s.frames[1], std::vector<uint8_t>(64, 6));
        if (c.drop_frame_1)
            s.frames[1] = nullptr;
        s.current_frame = c.current_frame;
        Clear_Back(2);
        EXPECT_EQ(Sprite_Draw(&s, display.back_buffer), c.result) << c.what;
        EXPECT_EQ(Graphics_Read_Surface(display.back_buffer), std::vector<uint8_t>(640 * 480, 2)) << c.what;
    }
    EXPECT_EQ(Sprite_Draw(nullptr, display.back_buffer), 0);
}

TEST(Sprite, SetPositionStoresWholeNumbersAsFloats)
{
    // Setting the position touches only the record, so no display is opened here.
    Sprite s = {};
    EXPECT_EQ(Sprite_Set_Position(&s, 224, 207), 1);
    EXPECT_EQ(s.x, 224.0f);
    EXPECT_EQ(s.y, 207.0f);
    EXPECT_EQ(Sprite_Set_Position(nullptr, 1, 1), 0);
}

// With any attribute bit set the frames are only forgotten; with none they are released.
TEST(Sprite, DestroyForgetsOrReleasesByTheAttributeWord)
{
    Open_Once();
    struct Case {
        uint32_t attributes;
        bool released;
    };
    const Case cases[] = {{SPRITE_DRAWN | SPRITE_LOADED, false}, {2, false}, {0, true}};
    for (const Case& c : cases) {
        Sprite s = Make(4, 4, 2, c.attributes);
        // The pointers are copied first because destroying may clear them in the record, and the
        // surfaces are examined afterwards through these copies.
        DDSurface* kept[2] = {s.frames[0], s.frames[1]};
        EXPECT_EQ(Sprite_Destroy(&s), 1) << c.attributes;
        // The two outcomes are opposites: forgotten frames become null in the record while their
        // surfaces live on, and released frames leave their old pointers in the record.
        EXPECT_EQ(s.frames[0] == nullptr, !c.released) << c.attributes;
        EXPECT_EQ(s.frame_count, 2) << "no other field changes";
        uint8_t* m = nullptr;
        int32_t p = 0;
        for (DDSurface* f : kept) {
            // Locking serves as the test of life: it succeeds on a surface that was merely
            // forgotten and fails on a released one.
            int32_t rc = DD_Surface_Lock(f, &m, &p);
            EXPECT_EQ(rc == DD_OK, !c.released) << c.attributes;
            if (rc == DD_OK)
                DD_Surface_Unlock(f);
        }
        // With the drawn bit set, the draw fails for want of a frame; with it clear, the draw
        // returns 1 as a hidden sprite, which is also what happens after a real release, where the
        // old pointers remain.
        EXPECT_EQ(Sprite_Draw(&s, display.back_buffer), (c.attributes & SPRITE_DRAWN) ? 0 : 1) << c.attributes;
    }
    EXPECT_EQ(Sprite_Destroy(nullptr), 0);
}

}  // namespace

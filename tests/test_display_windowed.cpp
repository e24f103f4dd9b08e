// The display opened in a window: the palette's reserved entries, the off-screen back
// buffer and the present that copies it into the window.
#include <gtest/gtest.h>

#include <vector>

#include "app/shell.h"
#include "graphics/display.h"
#include "graphics_palette_file.h"
#include "graphics_support.h"
#include "platform/headless/headless.h"

namespace {

// Opens one 640 x 480 display in a window, shared by the tests below, and checks how it differs
// from a full-screen one: marked palette entries, a separate back buffer, and a present that
// copies. Opened is set first, so a failed open is not retried.
void Open_Once(void)
{
    static int opened = 0;
    if (opened)
        return;
    opened = 1;
    ASSERT_FALSE(Graphics_Enter_Palette_Dir("windowed").empty());
    main_window = Graphics_Test_Window();
    ASSERT_EQ(DDraw_Open_Display(640, 480, 8, 1), 1);
}

TEST(WindowedDisplay, TheFirstAndLastTenEntriesAreMarkedExplicit)
{
    Open_Once();
    PALETTEENTRY hardware[256];
    ASSERT_EQ(DD_Palette_Get_Entries(display.palette, 0, 256, hardware), DD_OK);
    for (int i = 0; i < 256; i++) {
        // The file gives every entry flags 4.
        int want = (i < 10 || i >= 246) ? PC_EXPLICIT : 4;
        EXPECT_EQ(display.shadow_palette[i].peFlags, want) << i;
        EXPECT_EQ(hardware[i].peFlags, want) << i;
    }
    EXPECT_EQ(display.shadow_palette[5].peRed, 5) << "the colours stay the file's";
    // Green is 255 minus the index in the file, so entry 250 holds 5.
    EXPECT_EQ(display.shadow_palette[250].peGreen, 5);
}

TEST(WindowedDisplay, HasAnOffscreenBackBufferAndAWindowClipper)
{
    Open_Once();
    EXPECT_NE(display.windowed, 0);
    EXPECT_NE(display.window_clipper, nullptr);
    DDSurface* attached = nullptr;
    // The primary has no attached back buffer to flip to, so display.back_buffer is a surface of
    // its own.
    EXPECT_NE(DD_Get_Back_Buffer(display.lpddsprimary, &attached), DD_OK);
    int w = 0, h = 0;
    DD_Surface_Get_Size(display.back_buffer, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

TEST(WindowedDisplay, PresentCopiesTheBackBufferWithoutAFlip)
{
    Open_Once();
    std::vector<uint8_t> picture(640 * 480);
    // 37 shares no factor with 256, so all 256 values come up before any repeats, and each row is
    // 128 off from the one above. A copy shifted by a pixel or a row would show.
    for (size_t i = 0; i < picture.size(); i++)
        picture[i] = (uint8_t)(i * 37 % 256);
    Graphics_Write_Surface(display.back_buffer, picture);
    uint32_t presents = Headless_Present_Count();
    uint32_t serial = DD_Visible_Serial();

    ASSERT_NE(DDraw_Lock_Back(), nullptr);
    EXPECT_EQ(DDraw_Present(), 0);
    DDraw_Unlock_Back();
    EXPECT_EQ(DD_Visible_Serial(), serial);

    EXPECT_EQ(DDraw_Present(), 1);
    // The visible picture changes, but the headless present count does not, unlike with a
    // full-screen flip.
    EXPECT_EQ(Headless_Present_Count(), presents);
    EXPECT_NE(DD_Visible_Serial(), serial);
    EXPECT_EQ(Graphics_Read_Surface(display.lpddsprimary), picture);
    EXPECT_EQ(Graphics_Read_Surface(display.back_buffer), picture) << "a copy, not a swap";
}

}  // namespace

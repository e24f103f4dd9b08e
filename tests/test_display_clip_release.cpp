// A clip list that cannot be attached leaves no clipper behind.
#include <gtest/gtest.h>

#include "app/shell.h"
#include "graphics/display.h"
#include "graphics_palette_file.h"
#include "graphics_support.h"
#include "platform/ddraw_internal.h"

namespace {

// Counts the clippers on the open display's linked list, so the test can compare the count before
// and after an attachment that succeeds and one that is refused. It reads display.ddraw, so the
// display must be open first.
int Clipper_Count(void)
{
    int n = 0;
    for (const DDClipper* c = display.ddraw->clippers; c; c = c->next)
        n++;
    return n;
}

TEST(DisplayClipList, ASurfaceThatRefusesItsClipperKeepsNoClipper)
{
    ASSERT_FALSE(Graphics_Enter_Palette_Dir("clip-release").empty());
    main_window = Graphics_Test_Window();
    ASSERT_EQ(DDraw_Open_Display(640, 480, 8, 0), 1);
    RECT screen = {0, 0, 640, 480};

    // Compared as a difference, because the open may have made clippers of its own.
    int before = Clipper_Count();
    ASSERT_NE(DDraw_Attach_Clip_List(display.back_buffer, 1, &screen), nullptr);
    EXPECT_EQ(Clipper_Count(), before + 1) << "an attached clipper is kept";

    // A released surface refuses every later call, the clipper's attachment included.
    DDSurface* gone = DDraw_Make_Offscreen(8, 8, DDSCAPS_SYSTEMMEMORY, 0);
    ASSERT_NE(gone, nullptr);
    ASSERT_EQ(DD_Surface_Release(gone), DD_OK);
    // Counted afresh, since the successful attachment above added one.
    before = Clipper_Count();
    EXPECT_EQ(DDraw_Attach_Clip_List(gone, 1, &screen), nullptr);
    EXPECT_EQ(Clipper_Count(), before) << "the clipper that could not be attached was left behind";
}

}  // namespace

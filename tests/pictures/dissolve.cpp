// The dissolve blacks one pixel at a time where the game's generator points, with no
// pause between them, so what the player is left with is fixed by the seed and the order
// of the draws (row, then column). The picture it leaves is compared with its reference.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/display.h"
#include "graphics/transition.h"
#include "platform/random.h"
#include "pictures/flat_data.h"
#include "pictures/picture_check.h"
#include "rules_support.h"

TEST(Dissolve, LeavesThePictureItsSeedGives)
{
    Rules_Open_Devices();
    const int32_t pitch = 704;   // wider than a row, as a locked surface's
    std::vector<uint8_t> memory((size_t)pitch * 480, FLAT_SPLASH);
    Plat_Srand(12345);
    Screen_Transition(TRANSITION_DISSOLVE, memory.data(), pitch);
    Picture p;
    p.width = 640;
    p.height = 480;
    const PALETTEENTRY* palette = Flat_Palette();
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            const PALETTEENTRY& e = palette[memory[(size_t)y * pitch + (size_t)x]];
            p.rgb.insert(p.rgb.end(), {e.peRed, e.peGreen, e.peBlue});
        }
    for (int y = 0; y < 480; y++)
        for (int x = 640; x < pitch; x++)
            ASSERT_EQ(memory[(size_t)y * pitch + (size_t)x], FLAT_SPLASH) << "the dissolve wrote beyond the row at " << x << "," << y;
    std::string problem = Picture_Check("dissolve", p);
    if (!problem.empty())
        ADD_FAILURE() << problem;
}

// Where two layers of the play screen overlap, which one the player sees on top: one
// play frame on the flat data set with things placed by hand, and the visible pixel
// where they overlap. Positions come from the ring table (ring 1 sector 0 at 296,223,
// ring 1 sector 1 at 290,196, ring 2 sector 5 at 176,110, ring 2 sector 3 at 270,110,
// ring 3 sector 11 at 157,382); the rails stand at x 189 and 287 from y 31, the hazard
// block at 176,237 (126 x 204).
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/asset_catalogue.h"
#include "assets/assets.h"
#include "game/shot.h"
#include "game/status.h"
#include "graphics/display.h"
#include "pictures/flat_data.h"
#include "rules_support.h"

namespace fs = std::filesystem;

namespace {

struct DrawOrder : ::testing::Test {
    static std::string root;
    static void SetUpTestSuite()
    {
        root = Test_Temp_Dir("draworder");
        Flat_Write_Data(root + "/data");
        std::string here = fs::current_path().string();
        ASSERT_EQ(chdir((root + "/data").c_str()), 0);
        Rules_Open_Devices();
        Load_World_Image();
        ASSERT_EQ(Load_Play_Sprites(), 1);
        ASSERT_EQ(chdir(here.c_str()), 0);
        Palette_Load(Flat_Palette());
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void SetUp() override
    {
        Rules_Empty_Field();
        game_state.banner_shown = 1;   // the start banner would cover the hazard block
    }
    void TearDown() override { Headless_Release_All_Keys(); }
};

std::string DrawOrder::root;

struct Probe {
    int x, y;
    uint8_t on_top;
};

std::string Name(uint8_t index)
{
    const PALETTEENTRY& e = display.shadow_palette[index];
    return Flat_Colour_Name(e.peRed, e.peGreen, e.peBlue);
}

// One play frame, then each probe's visible pixel.
void Expect_On_Top(const char* where, std::initializer_list<Probe> probes)
{
    Rules_Frame();
    for (const Probe& p : probes) {
        uint8_t seen = Rules_Front_Pixel(p.x, p.y);
        EXPECT_EQ(seen, p.on_top) << where << ": at " << p.x << "," << p.y << " the player should see "
                                  << Name(p.on_top) << " on top, but sees " << Name(seen);
    }
}

}  // namespace

TEST_F(DrawOrder, ATreatStandingInTheFloodIsDrawnOverIt)
{
    game_state.flood_level = 1;   // its layer 0 covers y 192..239 right of x 289
    Rules_Put_Treat(1, 2, 1, 0);  // frame 16
    Expect_On_Top("a treat in the flood", {{310, 230, FLAT_TREAT + 16}, {310, 200, FLAT_FLOOD_RIGHT}});
}

TEST_F(DrawOrder, AnEnemyCoversATreatBelowIt)
{
    Rules_Put_Treat(1, 3, 1, 0);  // frame 24, y 223..252
    Rules_Put_Enemy(0, 1, 1);     // frame 0, y 196..225
    Expect_On_Top("an enemy over a treat", {{305, 224, FLAT_ENEMY}, {305, 227, FLAT_TREAT + 24}});
}

TEST_F(DrawOrder, TheRailsCoverTreatsAndEnemies)
{
    Rules_Put_Treat(1, 1, 2, 5);  // x 176..205: the left rail crosses it
    Rules_Put_Enemy(0, 2, 3);     // x 270..299: the right rail crosses it
    Expect_On_Top("the rails over actors", {{189, 120, FLAT_RAIL}, {186, 120, FLAT_TREAT + 8},
                                            {288, 120, FLAT_RAIL}, {291, 120, FLAT_ENEMY}});
}

TEST_F(DrawOrder, AShotFliesOverAnEnemy)
{
    Rules_Put_Enemy(0, 1, 1);     // x 290..319, y 196..225
    shot_sprite.state = 1;        // standing still over it, frame 0 drawn next
    shot_sprite.user_words[8] = 300;
    shot_sprite.user_words[9] = 205;
    shot_sprite.x_velocity = shot_sprite.y_velocity = 0;
    shot_sprite.counter = 0;
    shot_sprite.current_frame = 0;
    Expect_On_Top("a shot over an enemy", {{304, 209, FLAT_SHOT}, {298, 209, FLAT_ENEMY}});
}

TEST_F(DrawOrder, ThePlayerIsDrawnOverActorsAndRails)
{
    Rules_Put_Treat(1, 0, 1, 1);  // frame 0, y 196..225
    Rules_Put_Player(1, 0);       // pose 2: frame 2, y 223..252
    Player_Set_Facing();
    Expect_On_Top("the player over a treat", {{305, 224, FLAT_PLAYER + 2}, {305, 221, FLAT_TREAT}});
    Rules_Empty_Field();
    game_state.banner_shown = 1;
    Rules_Put_Player(2, 5);       // pose 7, x 176..205 across the left rail
    Player_Set_Facing();
    Expect_On_Top("the player over a rail", {{189, 120, FLAT_PLAYER + 7}, {189, 100, FLAT_RAIL}});
}

TEST_F(DrawOrder, TheHazardBlockCoversThePlayer)
{
    Rules_Put_Player(3, 11);      // pose 5, x 157..186: the block begins at x 176
    Player_Set_Facing();
    Expect_On_Top("the hazard over the player", {{180, 390, FLAT_HAZARD}, {170, 390, FLAT_PLAYER + 5}});
}

// The texts come last: the start banner and the game-over line stand on the hazard block.
TEST_F(DrawOrder, TextIsDrawnOverEverything)
{
    struct Case {
        const char* what;
        int phase;
        int banner_shown;
        int x, y;   // the line's top-left corner
    };
    for (Case c : {Case{"the start banner", PHASE_PLAYING, 0, 186, 252},
                   Case{"the game-over line", PHASE_GAME_OVER, 1, 121, 252}}) {
        Rules_Empty_Field();
        game_state.phase = c.phase;
        game_state.banner_shown = c.banner_shown;
        Rules_Frame();
        // Its letters, ringed in black, over the block, left of the block's right edge at x 301.
        int message = 0, outline = 0, other = 0;
        for (int y = c.y; y < c.y + 16; y++)
            for (int x = 184; x < 301; x++) {
                uint8_t seen = Rules_Front_Pixel(x, y);
                message += seen == FLAT_MESSAGE;
                outline += seen == FLAT_CLEAR;
                other += seen != FLAT_MESSAGE && seen != FLAT_CLEAR && seen != FLAT_HAZARD;
            }
        EXPECT_GT(message, 100) << c.what << ": its letters do not show over the hazard block";
        EXPECT_GT(outline, 100) << c.what << ": its letters have no outline over the hazard block";
        EXPECT_EQ(other, 0) << c.what << ": something other than its letters and the block shows there";
    }
}

// The status display: meter colours and warnings, the pips, the flood layers, the
// column of shots, rails, hazard, refill item, and the lives and score read-outs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/status.h"
#include "graphics/text.h"
#include "rules_support.h"

namespace {

// Sets the game state by hand, calls one of the status drawing functions and probes single pixels
// of the back buffer, the shadow palette or the recorded sounds. Each sprite is a solid block in
// its own colour range, so a pixel names both the sprite and the frame that was drawn. The
// sprites, palette and sounds are built once for the suite, while the game state, back buffer and
// sound record are renewed for each test. The warnings are also run through whole play frames, and
// the read-outs are compared with reference text drawn at the same place.
enum { FLOOD_L = 20, FLOOD_R = 40, METER = 60, AMMO = 70, RAIL = 80, HAZARD = 90, REFILL = 95 };

struct Status : ::testing::Test {
    static void SetUpTestSuite()
    {
        Rules_Open_Devices();
        // Ink for the read-outs: the nearest entry to red 1 must not be the clear colour.
        PALETTEENTRY white = {255, 255, 255, 0};
        PALETTEENTRY ink = {1, 0, 0, 0};
        // With white everywhere else, entry 9 is the closest match for the ink, so text pixels are
        // nonzero and stand out from the cleared buffer.
        for (int i = 0; i < 256; i++)
            Palette_Set_Entry(i, &white);
        Palette_Set_Entry(9, &ink);
        // The last two arguments are the frame count and the first frame's colour; later frames
        // count up from it. The ranges must not overlap: the left flood uses 20 to 24, the right
        // 40 to 44 and the meter 60 to 62.
        Rules_Solid_Sprite(&flood_left_sprite, 0, 192, 189, 48, 5, FLOOD_L);
        Rules_Solid_Sprite(&flood_right_sprite, 289, 192, 151, 48, 5, FLOOD_R);
        Rules_Solid_Sprite(&meter_sprite, 29, 450, 6, 7, 3, METER);
        Rules_Solid_Sprite(&ammo_sprite, 540, 377, 7, 33, 2, AMMO);
        Rules_Solid_Sprite(&rail_sprite, 189, 31, 2, 209, 1, RAIL);
        Rules_Solid_Sprite(&hazard_sprite, 176, 237, 126, 204, 1, HAZARD);
        Rules_Solid_Sprite(&refill_sprite, 284, 181, 7, 7, 1, REFILL);
        SND_CHEST_PAINS = Rules_Load_Sound("chest", 40);
        SND_BUBBLES = Rules_Load_Sound("bubbles", 40);
        SND_STAR_SONG = Rules_Load_Sound("song", 40);
    }
    void SetUp() override
    {
        // Checked here so that a failed load stops the test before the sounds are counted.
        ASSERT_GE(SND_BUBBLES, 0);
        game_state = GAME_STATE_INITIAL;
        Rules_Clear_Back();
        Rules_Watch_Sounds();
    }
    void TearDown() override
    {
        // Removed before stopping, so the clean-up stops are not reported to the observer.
        Sound_Set_Observer(nullptr);
        Sound_Stop_All();
    }
};

// PALETTEENTRY is a plain C structure without a comparison of its own. The flags count too, so a
// colour stored without PC_NOCOLLAPSE is unequal.
bool Same(const PALETTEENTRY& a, const PALETTEENTRY& b)
{
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue && a.peFlags == b.peFlags;
}

TEST_F(Status, MeterColours)
{
    const PALETTEENTRY green = {0, 255, 0, PC_NOCOLLAPSE}, yellow = {255, 255, 0, PC_NOCOLLAPSE},
                       red = {255, 0, 0, PC_NOCOLLAPSE}, dark_blue = {0, 0, 178, PC_NOCOLLAPSE},
                       blue = {0, 0, 255, PC_NOCOLLAPSE}, light_blue = {147, 206, 255, PC_NOCOLLAPSE};
    // The values sit on both sides of each change: 51 and 50, then 11 and 10. Both meters get the
    // same count, with time shown in palette entry 15 and air in entry 31.
    struct Case {
        int pips;
        PALETTEENTRY time, air;
    } cases[] = {
        {100, green, dark_blue}, {51, green, dark_blue}, {50, yellow, blue}, {11, yellow, blue},
        {10, red, light_blue}, {9, red, light_blue}, {0, red, light_blue},
    };
    for (const Case& c : cases) {
        game_state.time_pips = c.pips;
        game_state.air_pips = c.pips;
        Meters_Draw();
        EXPECT_TRUE(Same(display.shadow_palette[15], c.time)) << c.pips << " pips";
        EXPECT_TRUE(Same(display.shadow_palette[31], c.air)) << c.pips << " pips";
    }
}

TEST_F(Status, WarningsOnlyAtExactlyTenPips)
{
    struct Case {
        int time_pips, air_pips, chest, bubbles;
    } cases[] = {{10, 100, 1, 0}, {100, 10, 0, 1}, {10, 10, 1, 1}, {11, 11, 0, 0}, {9, 9, 0, 0}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        Rules_Watch_Sounds();
        game_state.time_pips = c.time_pips;
        game_state.air_pips = c.air_pips;
        Meters_Draw();
        EXPECT_EQ(Rules_Sounds().Count(SND_CHEST_PAINS), c.chest) << c.time_pips << "/" << c.air_pips;
        EXPECT_EQ(Rules_Sounds().Count(SND_BUBBLES), c.bubbles) << c.time_pips << "/" << c.air_pips;
        // A warning still playing is not started again, so without this the 10/10 row could find
        // both sounds busy from the rows before it and count none.
        Sound_Stop_All();
    }
}

// A warning still playing is not restarted.
TEST_F(Status, WarningWaitsForItselfToFinish)
{
    game_state.time_pips = 10;
    Meters_Draw();
    Meters_Draw();
    EXPECT_EQ(Rules_Sounds().Count(SND_CHEST_PAINS), 1);
    // Until time has passed the sound is still playing; after the wait the same draw starts it a
    // second time.
    Clock_Start();
    Clock_Wait(20);   // 40 samples are long gone
    Meters_Draw();
    EXPECT_EQ(Rules_Sounds().Count(SND_CHEST_PAINS), 2);
}

// Through play frames: the meters are counted down or frozen, the warnings follow.
TEST_F(Status, WarningsThroughPlayFramesInEveryPhase)
{
    // Time pips are the meter over 20 and air pips the meter over 5, so ten pips last 20 frames of
    // time or 5 of air. From 221, 22 frames run 220 down to 199, and the 20 values from 219 to 200
    // each give one warning. In the frozen phases the meter stays at ten pips, so each of the 12
    // frames warns.
    struct Case {
        const char* what;
        int phase, time_meter, air_meter, in_flood, frames;
        int chest, bubbles;
    } cases[] = {
        {"time running down through 219..200", PHASE_PLAYING, 221, 500, 0, 22, 20, 0},
        {"air draining through 54..50", PHASE_PLAYING, 2000, 56, 1, 8, 0, 5},
        {"air refilling through 50..54", PHASE_PLAYING, 2000, 49, 0, 8, 0, 5},
        {"frozen at 10 while dying", PHASE_DYING, 205, 52, 0, 12, 12, 12},
        {"frozen at 10 after game over", PHASE_GAME_OVER, 210, 500, 0, 12, 12, 0},
    };
    for (const Case& c : cases) {
        Rules_Empty_Field();
        Rules_Watch_Sounds();
        game_state.phase = c.phase;
        game_state.lives = 3;
        game_state.time_meter = c.time_meter;
        // The pips are derived here too, so that they agree with the meters before the first
        // frame.
        game_state.time_pips = c.time_meter / 20;
        game_state.air_meter = c.air_meter;
        game_state.air_pips = c.air_meter / 5;
        if (c.in_flood)
            Rules_Put_Player(2, 9);
        for (int f = 0; f < c.frames; f++) {
            // Both timers are put back to zero before each frame, so neither builds up over the
            // frames of a case.
            game_state.ring_turn_timer = 0;
            game_state.dying_timer = 0;
            Rules_Frame();
        }
        EXPECT_EQ(Rules_Sounds().Count(SND_CHEST_PAINS), c.chest) << c.what;
        EXPECT_EQ(Rules_Sounds().Count(SND_BUBBLES), c.bubbles) << c.what;
    }
}

TEST_F(Status, PipsInRows)
{
    for (int pips : {0, 1, 37, 100}) {
        Rules_Clear_Back();
        game_state.time_pips = pips;
        game_state.air_pips = pips;
        Meters_Draw();
        // Pip k covers x 29 + 6k to 34 + 6k. The loop goes on to k = 100, one past the last
        // possible pip, so drawing one too many is caught even with a full meter.
        for (int k = 0; k <= 100 && 29 + 6 * k + 5 < 640; k++) {
            int x = 29 + 6 * k;
            int drawn = k < pips;
            // Time is the row at y 450 in frame 1, and air the row at y 465 in frame 2.
            EXPECT_EQ(Rules_Back_Pixel(x, 450), drawn ? METER + 1 : 0) << pips << " pips, pip " << k;
            EXPECT_EQ(Rules_Back_Pixel(x + 5, 456), drawn ? METER + 1 : 0) << pips << " pips, pip " << k;
            EXPECT_EQ(Rules_Back_Pixel(x, 465), drawn ? METER + 2 : 0) << pips << " pips, pip " << k;
        }
        EXPECT_EQ(Rules_Back_Pixel(28, 450), 0);
        EXPECT_EQ(Rules_Back_Pixel(30, 457), 0);
    }
}

// Layers from y 192 up, 38 apart, each covering the lower one's top ten rows.
TEST_F(Status, FloodLayers)
{
    // Layer n spans y 192 - 38n to 239 - 38n, and a higher layer is drawn over the one below. At
    // level 5, layer 4 covers 40 to 87, so y 87 shows layer 4 and y 88 layer 3. The probes sit on
    // both sides of such borders.
    struct Probe {
        int level, y, layer;   // -1: no water drawn
    } probes[] = {
        {0, 200, -1}, {0, 239, -1},
        {1, 191, -1}, {1, 192, 0}, {1, 239, 0}, {1, 240, -1},
        {2, 153, -1}, {2, 154, 1}, {2, 201, 1}, {2, 202, 0},
        {5, 39, -1}, {5, 40, 4}, {5, 87, 4}, {5, 88, 3}, {5, 126, 2}, {5, 163, 2}, {5, 164, 1}, {5, 201, 1}, {5, 202, 0}, {5, 239, 0}, {5, 240, -1},
    };
    for (const Probe& p : probes) {
        Rules_Clear_Back();
        game_state.flood_level = p.level;
        Flood_Draw();
        // The four columns are the outer edges of the two halves: x 0 to 188 on the left and 289
        // to 439 on the right.
        EXPECT_EQ(Rules_Back_Pixel(0, p.y), p.layer < 0 ? 0 : FLOOD_L + p.layer) << "level " << p.level << " y " << p.y;
        EXPECT_EQ(Rules_Back_Pixel(188, p.y), p.layer < 0 ? 0 : FLOOD_L + p.layer) << "level " << p.level << " y " << p.y;
        EXPECT_EQ(Rules_Back_Pixel(289, p.y), p.layer < 0 ? 0 : FLOOD_R + p.layer) << "level " << p.level << " y " << p.y;
        EXPECT_EQ(Rules_Back_Pixel(439, p.y), p.layer < 0 ? 0 : FLOOD_R + p.layer) << "level " << p.level << " y " << p.y;
        EXPECT_EQ(Rules_Back_Pixel(189, p.y), 0) << "the column between the rails stays dry";
        EXPECT_EQ(Rules_Back_Pixel(288, p.y), 0) << "the column between the rails stays dry";
    }
}

TEST_F(Status, ColumnOfShots)
{
    // The column grows upward from y 377 by the icon height of 33, so icons touch without
    // overlapping: the fifth starts at 377 - 4 * 33 = 245.
    const int tops[5] = {377, 344, 311, 278, 245};
    for (int shots = 0; shots <= 5; shots++) {
        Rules_Clear_Back();
        game_state.shots_left = shots;
        Ammo_Draw();
        for (int i = 0; i < 5; i++) {
            int drawn = i < shots;
            EXPECT_EQ(Rules_Back_Pixel(540, tops[i]), drawn ? AMMO + 1 : 0) << shots << " shots, icon " << i;
            EXPECT_EQ(Rules_Back_Pixel(546, tops[i] + 32), drawn ? AMMO + 1 : 0) << shots << " shots, icon " << i;
        }
        // Just below the first icon, which ends at 377 + 32 = 409, and just above the fifth.
        EXPECT_EQ(Rules_Back_Pixel(540, 410), 0);
        EXPECT_EQ(Rules_Back_Pixel(540, 244), 0);
    }
}

TEST_F(Status, RailsHazardAndRefill)
{
    // Unlike the 284, 181 its sprite was built with, this position must decide where the refill
    // appears.
    refill_item.x = 309.0f;
    refill_item.y = 236.0f;
    // The order matters for one probe: rail and hazard overlap at 190, 239, where the hazard must
    // show because it is drawn later.
    Rails_Draw();
    Hazard_Draw();
    Refill_Draw();
    struct Probe {
        int x, y, colour;
    } probes[] = {
        {189, 31, RAIL}, {190, 236, RAIL}, {287, 31, RAIL}, {288, 236, RAIL}, {190, 239, HAZARD}, {189, 30, 0}, {191, 31, 0},
        {176, 240, HAZARD}, {301, 440, HAZARD}, {175, 300, 0},
        {309, 236, REFILL}, {315, 242, REFILL}, {308, 236, 0},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Rules_Back_Pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
}

// Lives and score read as fixed-width numbers with leading zeros.
TEST_F(Status, ReadOuts)
{
    // The width is a minimum, not a limit: lives are padded to three digits and the score to
    // seven, but a score of eight digits is shown in full.
    struct Case {
        int lives, score;
        const char *lives_text, *score_text;
    } cases[] = {
        {3, 12345, "003", "0012345"},
        {0, 0, "000", "0000000"},
        {12, 12345678, "012", "12345678"},
    };
    auto area = [](int x) { return Rules_Back_Area(x, 3, 160, 16); };
    // Draws the expected text through the text function itself and reads it back, so the test
    // needs no knowledge of the font. It clears the back buffer, so the real read-outs must be
    // captured before it is called.
    auto reference = [&](const char* text, int x) {
        Rules_Clear_Back();
        Text_Draw_RGB(text, x, 3, 1, display.back_buffer);
        return area(x);
    };
    for (const Case& c : cases) {
        game_state.lives = c.lives;
        game_state.score = c.score;
        Rules_Clear_Back();
        Lives_Draw();
        std::vector<uint8_t> lives = area(34);
        Rules_Clear_Back();
        Score_Draw();
        std::vector<uint8_t> score = area(475);
        EXPECT_EQ(lives, reference(c.lives_text, 34)) << c.lives;
        EXPECT_EQ(score, reference(c.score_text, 475)) << c.score;
        // The unpadded number must look different. This also rules out a match between two blank
        // areas, which the equal checks above would accept.
        EXPECT_NE(lives, reference(std::to_string(c.lives).c_str(), 34)) << "the zeros must show";
    }
}

}  // namespace

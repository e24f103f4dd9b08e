// Screen transitions on the headless clock: where the fades end, the order in which the
// wipes black the screen, the dissolve's bounds, and the clipped runs under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "app/shell.h"
#include "graphics/display.h"
#include "graphics/transition.h"
#include "graphics_palette_file.h"
#include "graphics_support.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"

namespace {

const int32_t PITCH_8 = 704;    // wider than the row, as a locked surface's
const int32_t PITCH_16 = 1408;  // bytes

void Open_Once(void)
{
    static int opened = 0;
    if (opened)
        return;
    opened = 1;
    ASSERT_FALSE(Graphics_Enter_Palette_Dir("transition").empty());
    main_window = Graphics_Test_Window();
    ASSERT_EQ(DDraw_Open_Display(640, 480, 8, 0), 1);
}

// A palette with a few telling entries; the rest a spread of values and flags.
void Load_Start_Palette(void)
{
    PALETTEENTRY p[256];
    for (int i = 0; i < 256; i++)
        p[i] = PALETTEENTRY{(uint8_t)i, (uint8_t)(255 - i), (uint8_t)(i * 7), (uint8_t)(i % 3 ? 4 : 2)};
    p[0] = PALETTEENTRY{200, 100, 50, 4};
    p[1] = PALETTEENTRY{255, 241, 242, 4};
    p[2] = PALETTEENTRY{4, 5, 0, 0};
    Palette_Load(p);
}

bool Same(const PALETTEENTRY& a, const PALETTEENTRY& b)
{
    return memcmp(&a, &b, 4) == 0;
}

TEST(Transition, FadesEndWhereTheirStepsAddUp)
{
    Open_Once();
    struct Check {
        int entry;
        PALETTEENTRY want;  // peFlags here is the start palette's, which must survive
    };
    struct Case {
        const char* what;
        int effect;
        uint32_t min_ms;
        std::vector<Check> checks;
        PALETTEENTRY every;  // every entry from 1 up, or flags 0xFF for "no rule"
    };
    const std::vector<Case> cases = {
        {"black", TRANSITION_FADE_BLACK, 80 * 12,
         {{0, {200, 100, 50, 4}}, {1, {15, 0, 2, 4}}, {2, {0, 0, 0, 0}}, {255, {15, 0, 9, 2}}},
         {0, 0, 0, 0xFF}},
        {"white", TRANSITION_FADE_WHITE, 64 * 12, {{0, {255, 255, 255, 4}}}, {255, 255, 255, 0}},
        {"red", TRANSITION_FADE_RED, 64 * 12, {{0, {255, 0, 0, 4}}}, {255, 0, 0, 0}},
        {"green", TRANSITION_FADE_GREEN, 64 * 12, {{0, {0, 255, 0, 4}}}, {0, 255, 0, 0}},
        {"blue", TRANSITION_FADE_BLUE, 64 * 12, {{0, {0, 0, 255, 4}}}, {0, 0, 255, 0}},
    };
    for (const Case& c : cases) {
        Load_Start_Palette();
        PALETTEENTRY start[256];
        Palette_Save(start);
        uint32_t serial = DD_Visible_Serial();
        uint32_t before = Headless_Elapsed_Ms();
        Screen_Transition(c.effect, nullptr, 0);
        EXPECT_GE(Headless_Elapsed_Ms() - before, c.min_ms) << c.what << ": each step waits 12 ms";
        EXPECT_NE(DD_Visible_Serial(), serial) << c.what;

        PALETTEENTRY hardware[256];
        DD_Palette_Get_Entries(display.palette, 0, 256, hardware);
        for (int i = 0; i < 256; i++) {
            EXPECT_TRUE(Same(hardware[i], display.shadow_palette[i])) << c.what << " entry " << i;
            EXPECT_EQ(display.shadow_palette[i].peFlags, start[i].peFlags) << c.what << " entry " << i;
            if (c.every.peFlags != 0xFF && i > 0) {
                PALETTEENTRY want = c.every;
                want.peFlags = start[i].peFlags;
                EXPECT_TRUE(Same(display.shadow_palette[i], want)) << c.what << " entry " << i;
            }
        }
        for (const Check& k : c.checks)
            EXPECT_TRUE(Same(display.shadow_palette[k.entry], k.want)) << c.what << " entry " << k.entry;
    }
}

TEST(Transition, TheFadeToBlackTakesEveryChannelOfAtMost241ToZero)
{
    Open_Once();
    PALETTEENTRY p[256] = {};
    for (int i = 1; i < 256; i++)
        p[i] = PALETTEENTRY{(uint8_t)i, (uint8_t)i, (uint8_t)i, 4};
    Palette_Load(p);
    Screen_Transition(TRANSITION_FADE_BLACK, nullptr, 0);
    for (int i = 1; i < 256; i++)
        EXPECT_EQ(display.shadow_palette[i].peRed, i <= 241 ? 0 : i - 240) << i;
}

TEST(Transition, UnknownEffectsReturnAtOnce)
{
    Open_Once();
    Load_Start_Palette();
    PALETTEENTRY start[256];
    Palette_Save(start);
    std::vector<uint8_t> memory((size_t)PITCH_8 * 480, 5);
    for (int effect : {9, -1, 100}) {
        uint32_t before = Headless_Elapsed_Ms();
        Screen_Transition(effect, memory.data(), PITCH_8);
        EXPECT_EQ(Headless_Elapsed_Ms(), before) << effect;
        EXPECT_EQ(memcmp(start, display.shadow_palette, sizeof(start)), 0) << effect;
        EXPECT_EQ(memory, std::vector<uint8_t>((size_t)PITCH_8 * 480, 5)) << effect;
    }
}

// Watches a wipe through the poll hook: for each row (or column) of an 8-bit buffer,
// the poll at which it was first seen black. Lines blacked by the last step are only
// seen after the wipe, and get the number of polls plus one.
struct WipeWatch {
    std::vector<uint8_t> memory = std::vector<uint8_t>((size_t)PITCH_8 * 480, 9);
    std::vector<int> row_seen = std::vector<int>(480, -1);
    std::vector<int> column_seen = std::vector<int>(640, -1);
    int polls = 0;
    bool rows = true;

    void Look(void)
    {
        polls++;
        if (rows) {
            for (int y = 0; y < 480; y++)
                if (row_seen[y] < 0 && Row_Black(y))
                    row_seen[y] = polls;
            return;
        }
        for (int x = 0; x < 640; x++)
            if (column_seen[x] < 0 && Column_Black(x))
                column_seen[x] = polls;
    }
    bool Row_Black(int y) const
    {
        for (int x = 0; x < 640; x++)
            if (memory[(size_t)y * PITCH_8 + x] != 0)
                return false;
        return true;
    }
    bool Column_Black(int x) const
    {
        for (int y = 0; y < 480; y++)
            if (memory[(size_t)y * PITCH_8 + x] != 0)
                return false;
        return true;
    }
};

WipeWatch* watching;

void Watch_Poll(uint32_t)
{
    watching->Look();
}

// The lines first seen together, in the order they were blacked.
std::vector<std::set<int>> Groups(const std::vector<int>& seen)
{
    std::map<int, std::set<int>> by_poll;
    for (size_t i = 0; i < seen.size(); i++)
        by_poll[seen[i]].insert((int)i);
    std::vector<std::set<int>> out;
    for (auto& kv : by_poll)
        out.push_back(kv.second);
    return out;
}

std::set<int> Range(int from, int to)
{
    std::set<int> out;
    for (int i = from; i <= to; i++)
        out.insert(i);
    return out;
}

TEST(Transition, WipesCloseFromTheEdgesToTheMiddle)
{
    Open_Once();
    struct Case {
        const char* what;
        int effect;
        bool rows;  // which lines step in
        size_t steps;
        std::set<int> first, last;
    };
    const std::vector<Case> cases = {
        {"rows", TRANSITION_WIPE_ROWS, true, 120, {0, 1, 478, 479}, {238, 239, 240, 241}},
        {"columns", TRANSITION_WIPE_COLUMNS, false, 160, {0, 1, 638, 639}, {318, 319, 320, 321}},
        // The rows meet in step 120, which blacks with it the columns not reached by then.
        {"both: its columns", TRANSITION_WIPE_BOTH, false, 120, {0, 1, 638, 639}, Range(238, 401)},
        {"both: its rows", TRANSITION_WIPE_BOTH, true, 120, {0, 1, 478, 479}, {238, 239, 240, 241}},
    };
    for (const Case& c : cases) {
        WipeWatch watch;
        watch.rows = c.rows;
        watching = &watch;
        Headless_Set_Poll_Hook(Watch_Poll);
        Screen_Transition(c.effect, watch.memory.data(), PITCH_8);
        Headless_Set_Poll_Hook(nullptr);
        watch.polls++;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < PITCH_8; x++)
                ASSERT_EQ(watch.memory[(size_t)y * PITCH_8 + x], x < 640 ? 0 : 9) << c.what << " at " << x << "," << y;
        std::vector<int> seen = c.rows ? watch.row_seen : watch.column_seen;
        for (int& s : seen)
            if (s < 0)
                s = watch.polls;
        std::vector<std::set<int>> groups = Groups(seen);
        ASSERT_EQ(groups.size(), c.steps) << c.what;
        EXPECT_EQ(groups.front(), c.first) << c.what;
        EXPECT_EQ(groups.back(), c.last) << c.what;
    }
}

// The black rows, counted down the middle column, of every picture the device shows.
std::vector<int> black_rows_shown;
void Count_Black_Rows(const uint8_t* pixels, int32_t pitch, const PALETTEENTRY palette[256])
{
    (void)palette;
    int n = 0;
    for (int y = 0; y < 480; y++)
        n += pixels[(size_t)y * pitch + 320] == 0;
    black_rows_shown.push_back(n);
}

// Pixels written through a lock of the visible surface show as they are written, as on
// the real screen, not only at the unlock: a wipe drawn into the locked front is seen
// step by step, four more black rows at each.
TEST(Transition, AWipeThroughALockOfTheFrontIsSeenAsItIsDrawn)
{
    Open_Once();
    ASSERT_EQ(DDraw_Fill_Surface(display.lpddsprimary, 5, nullptr), DD_OK);
    Plat_Get_Tick_Count();   // the filled screen is shown
    uint8_t* front = DDraw_Lock_Front();
    ASSERT_NE(front, nullptr);
    black_rows_shown.clear();
    Headless_Set_Show_Hook(Count_Black_Rows);
    Screen_Transition(TRANSITION_WIPE_ROWS, front, display.front_pitch);
    Headless_Set_Show_Hook(nullptr);
    DDraw_Unlock_Front();

    std::vector<int> steps;   // the counts in the order first shown
    for (int n : black_rows_shown)
        if (steps.empty() || n != steps.back())
            steps.push_back(n);
    std::vector<int> want;   // the last step's rows show after the wipe returns
    for (int n = 0; n < 480; n += 4)
        want.push_back(n);
    EXPECT_EQ(steps, want) << "the black rows the player saw while the wipe was drawn";
}

// With no memory, or at a depth they cannot draw, the wipes still pace their steps.
TEST(Transition, WipesWithoutMemoryOrAtAnotherDepthOnlyWait)
{
    Open_Once();
    struct Case {
        const char* what;
        int effect;
        bool give_memory;
        int bpp;
        uint32_t min_ms;
    };
    const Case cases[] = {
        {"columns, no memory", TRANSITION_WIPE_COLUMNS, false, 8, 160 * 12},
        {"rows, no memory", TRANSITION_WIPE_ROWS, false, 8, 120 * 12},
        {"both, no memory", TRANSITION_WIPE_BOTH, false, 8, 160 * 12},
        {"dissolve, no memory", TRANSITION_DISSOLVE, false, 8, 0},
        {"rows at 24 bits", TRANSITION_WIPE_ROWS, true, 24, 120 * 12},
        {"dissolve at 24 bits", TRANSITION_DISSOLVE, true, 24, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> memory((size_t)PITCH_8 * 480, 9);
        display.screen_bpp = c.bpp;
        uint32_t before = Headless_Elapsed_Ms();
        Screen_Transition(c.effect, c.give_memory ? memory.data() : nullptr, PITCH_8);
        display.screen_bpp = 8;
        EXPECT_GE(Headless_Elapsed_Ms() - before, c.min_ms) << c.what;
        EXPECT_EQ(memory, std::vector<uint8_t>((size_t)PITCH_8 * 480, 9)) << c.what;
    }
}

TEST(Transition, SixteenBitWipesBlackEveryWordOfTheScreenOnly)
{
    Open_Once();
    display.screen_bpp = 16;
    for (int effect : {TRANSITION_WIPE_ROWS, TRANSITION_WIPE_COLUMNS, TRANSITION_WIPE_BOTH}) {
        std::vector<uint16_t> words((size_t)PITCH_16 / 2 * 480, 0x1234);
        Screen_Transition(effect, (uint8_t*)words.data(), PITCH_16);
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < PITCH_16 / 2; x++)
                ASSERT_EQ(words[(size_t)y * (PITCH_16 / 2) + x], x < 640 ? 0 : 0x1234) << effect << " at " << x << "," << y;
    }
    display.screen_bpp = 8;
}

TEST(Transition, TheDissolveBlacksMostOfTheScreenAndNothingBeyondIt)
{
    Open_Once();
    std::vector<uint8_t> memory((size_t)PITCH_8 * 480, 9);
    Screen_Transition(TRANSITION_DISSOLVE, memory.data(), PITCH_8);
    size_t black = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < PITCH_8; x++) {
            uint8_t v = memory[(size_t)y * PITCH_8 + x];
            if (x >= 640) {
                ASSERT_EQ(v, 9) << x << "," << y;
            } else if (v == 0) {
                black++;
            }
        }
    // Four plots a pixel on average leave about e^-4 of them untouched.
    EXPECT_GT(black, (size_t)(640 * 480 * 0.95));
}

// The runs of the wipes: ends in either order, cut to the clip bounds.
TEST(Transition, RunsAreClippedToTheDisplaysBounds)
{
    Open_Once();
    struct Case {
        const char* what;
        bool row;     // a row run (x1..x2 at y) or a column run (y1..y2 at x)
        int a, b, fixed;
        int from, to;  // what is written along the run; from -1: nothing
    };
    const Case cases[] = {
        {"row 700 to -50", true, 700, -50, 10, 0, 639},
        {"row at y 480", true, 0, 639, 480, -1, -1},
        {"row at y -1", true, 0, 639, -1, -1, -1},
        {"row of one", true, 5, 5, 479, 5, 5},
        {"row past the right", true, 640, 700, 3, -1, -1},
        {"row left of the screen", true, -10, -1, 3, -1, -1},
        {"row into the right edge", true, 630, 700, 3, 630, 639},
        {"column -50 to 700", false, -50, 700, 7, 0, 479},
        {"column of one", false, 9, 9, 639, 9, 9},
        {"column at x -1", false, 0, 479, -1, -1, -1},
        {"column at x 640", false, 0, 479, 640, -1, -1},
        {"column below the screen", false, 480, 500, 4, -1, -1},
    };
    for (const Case& c : cases) {
        for (int bits : {8, 16}) {
            const int32_t pitch = bits == 8 ? PITCH_8 : PITCH_16;
            std::vector<uint8_t> memory((size_t)pitch * 480, 0);
            const int colour = bits == 8 ? 0x1C7 : 0xBEEF;  // the 8-bit fill takes the low byte
            if (bits == 8 && c.row)
                Fill_Row_8(c.a, c.b, c.fixed, colour, memory.data(), pitch);
            else if (bits == 8)
                Fill_Column_8(c.a, c.b, c.fixed, (uint8_t)colour, memory.data(), pitch);
            else if (c.row)
                Fill_Row_16(c.a, c.b, c.fixed, (uint16_t)colour, memory.data(), pitch);
            else
                Fill_Column_16(c.a, c.b, c.fixed, (uint16_t)colour, memory.data(), pitch);

            const int per_row = pitch / (bits / 8);
            int written = 0;
            for (int y = 0; y < 480; y++)
                for (int x = 0; x < per_row; x++) {
                    uint32_t v = bits == 8 ? memory[(size_t)y * pitch + x]
                                           : (uint32_t)(memory[(size_t)y * pitch + 2 * x] |
                                                        memory[(size_t)y * pitch + 2 * x + 1] << 8);
                    int along = c.row ? x : y, across = c.row ? y : x;
                    bool in = c.from >= 0 && across == c.fixed && along >= c.from && along <= c.to;
                    if (in)
                        written++;
                    ASSERT_EQ(v, in ? (uint32_t)(colour & (bits == 8 ? 0xFF : 0xFFFF)) : 0u)
                        << c.what << " at " << bits << " bits, " << x << "," << y;
                }
            EXPECT_EQ(written, c.from < 0 ? 0 : c.to - c.from + 1) << c.what;
        }
    }
}

TEST(Transition, RunsFollowChangedClipBounds)
{
    Open_Once();
    display.min_clip_x = 10;
    display.max_clip_x = 20;
    display.min_clip_y = 5;
    display.max_clip_y = 6;
    std::vector<uint8_t> memory((size_t)PITCH_8 * 480, 0);
    Fill_Row_8(0, 639, 5, 1, memory.data(), PITCH_8);
    Fill_Row_8(0, 639, 7, 1, memory.data(), PITCH_8);
    Fill_Column_8(0, 479, 9, 1, memory.data(), PITCH_8);
    display.min_clip_x = display.min_clip_y = 0;
    display.max_clip_x = 639;
    display.max_clip_y = 479;
    size_t set = 0;
    for (size_t i = 0; i < memory.size(); i++)
        if (memory[i]) {
            set++;
            EXPECT_EQ(i / PITCH_8, 5u);
            EXPECT_TRUE(i % PITCH_8 >= 10 && i % PITCH_8 <= 20) << i % PITCH_8;
        }
    EXPECT_EQ(set, 11u);
}

TEST(Transition, PlotsWriteWhereTheyAreToldWithoutBounds)
{
    std::vector<uint8_t> memory((size_t)PITCH_8 * 481, 0);
    EXPECT_EQ(Plot_Pixel_8(639, 479, 7, memory.data(), PITCH_8), 1);
    EXPECT_EQ(memory[479 * PITCH_8 + 639], 7);
    EXPECT_EQ(Plot_Pixel_8(700, 479, 8, memory.data(), PITCH_8), 1);  // into the row's padding
    EXPECT_EQ(memory[479 * PITCH_8 + 700], 8);
    EXPECT_EQ(std::count(memory.begin(), memory.end(), 0), (long)memory.size() - 2);

    std::vector<uint16_t> words((size_t)PITCH_16 / 2 * 480, 0);
    EXPECT_EQ(Plot_Pixel_16(639, 479, 0xABCD, (uint8_t*)words.data(), PITCH_16), 1);
    EXPECT_EQ(words[(size_t)479 * (PITCH_16 / 2) + 639], 0xABCD);
    EXPECT_EQ(std::count(words.begin(), words.end(), 0), (long)words.size() - 1);
}

}  // namespace

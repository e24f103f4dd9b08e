// One Game_Frame per state with keys held on the headless device: which key wins
// when several are down, what each screen leaves behind, and the keys a screen
// ignores.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <unistd.h>

#include "shell/app_fixtures.h"
#include "app/flow.h"
#include "game/actors.h"
#include "game/game_state.h"
#include "game/ring.h"

namespace {

uint32_t late_key_at = UINT32_MAX;
uint8_t late_key;

void Press_Late_Key(uint32_t elapsed)
{
    if (elapsed >= late_key_at)
        Headless_Set_Key(late_key, 1);
}

class ShellFlow : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        App_Open_Devices();
        Headless_Reset(0);
        Headless_Set_Poll_Hook(Press_Late_Key);
        late_key_at = UINT32_MAX;
        dir = Test_Temp_Dir("flow");
        ASSERT_EQ(chdir(dir.c_str()), 0);
        ErrorLog = fopen((dir + "/test.err").c_str(), "wb");
        game_state = GAME_STATE_INITIAL;
        // A screen that never returns fails here instead of hanging the suite.
        alarm(60);
    }
    void TearDown() override
    {
        alarm(0);
        Headless_Set_Poll_Hook(nullptr);
        if (ErrorLog)
            fclose(ErrorLog);
        ErrorLog = nullptr;
    }

    int Frame_From(int state, const std::vector<uint8_t>& keys)
    {
        Headless_Release_All_Keys();
        for (uint8_t k : keys)
            Headless_Set_Key(k, 1);
        FlowState = state;
        EXPECT_EQ(Game_Frame(), 1);
        return FlowState;
    }
};

struct KeyCase {
    const char* name;
    int from;
    std::vector<uint8_t> keys;
    int phase;
    int to;
};

TEST_F(ShellFlow, TheFirstKeyInOrderDecides)
{
    const KeyCase cases[] = {
        {"P and X: play", FLOW_MENU, {DIK_X, DIK_P}, PHASE_PLAYING, FLOW_PLAY},
        {"P in a dying game resumes it", FLOW_MENU, {DIK_P}, PHASE_DYING, FLOW_PLAY},
        {"P after game over: a new game", FLOW_MENU, {DIK_P, DIK_X}, PHASE_GAME_OVER, FLOW_NEW_GAME},
        {"O and H: options", FLOW_MENU, {DIK_H, DIK_O}, PHASE_PLAYING, FLOW_OPTIONS},
        {"O and X: options", FLOW_MENU, {DIK_X, DIK_O}, PHASE_PLAYING, FLOW_OPTIONS},
        {"H and X: help", FLOW_MENU, {DIK_X, DIK_H}, PHASE_PLAYING, FLOW_HELP},
        {"X: quit", FLOW_MENU, {DIK_X}, PHASE_PLAYING, FLOW_CONFIRM_QUIT},
        {"all four: play", FLOW_MENU, {DIK_X, DIK_H, DIK_O, DIK_P}, PHASE_PLAYING, FLOW_PLAY},
        {"Y and N: exit", FLOW_CONFIRM_QUIT, {DIK_N, DIK_Y}, PHASE_PLAYING, FLOW_EXIT},
        {"N: back to the menu", FLOW_CONFIRM_QUIT, {DIK_N}, PHASE_PLAYING, FLOW_MENU},
        {"Escape leaves the pause", FLOW_PAUSED, {DIK_ESCAPE, DIK_P}, PHASE_PLAYING, FLOW_PLAY},
        {"Escape leaves the won level", FLOW_LEVEL_WON, {DIK_ESCAPE}, PHASE_PLAYING, FLOW_NEXT_LEVEL},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        game_state.phase = c.phase;
        game_state.pause_repeat = 10000;
        game_state.escape_repeat = 10000;
        EXPECT_EQ(Frame_From(c.from, c.keys), c.to);
        // Entering play from the menu restarts the pause count; leaving the pause or
        // the won level restarts the Escape count.
        bool from_menu_by_p = c.from == FLOW_MENU && (c.to == FLOW_PLAY || c.to == FLOW_NEW_GAME);
        EXPECT_EQ(game_state.pause_repeat, from_menu_by_p ? 0 : 10000);
        bool by_escape = c.from == FLOW_PAUSED || c.from == FLOW_LEVEL_WON;
        EXPECT_EQ(game_state.escape_repeat, by_escape ? 0 : 10000);
    }
}

// Keys that closed the screen before are held on: the menu and the quit question
// must not act on them, and wait for their own.
TEST_F(ShellFlow, ScreensWaitForTheirOwnKeys)
{
    const struct {
        const char* name;
        int from;
        std::vector<uint8_t> held;
        uint8_t own_key;
        int to;
    } cases[] = {
        {"menu ignores Escape and RETURN", FLOW_MENU, {DIK_ESCAPE, DIK_RETURN, DIK_PAUSE}, DIK_H, FLOW_HELP},
        {"quit question ignores Escape", FLOW_CONFIRM_QUIT, {DIK_ESCAPE, DIK_X}, DIK_N, FLOW_MENU},
        {"pause ignores P", FLOW_PAUSED, {DIK_P, DIK_PAUSE, DIK_RETURN}, DIK_ESCAPE, FLOW_PLAY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Headless_Reset(0);
        late_key = c.own_key;
        late_key_at = 500;
        EXPECT_EQ(Frame_From(c.from, c.held), c.to);
        EXPECT_GE(Headless_Elapsed_Ms(), 500u) << "the screen left before its key";
        late_key_at = UINT32_MAX;
    }
}

TEST_F(ShellFlow, NewGamesAndNewLevels)
{
    const struct {
        const char* name;
        int from;
        int to;
        int keeps_score_and_lives;
    } cases[] = {
        {"start", FLOW_START, FLOW_MENU, 0},
        {"new game", FLOW_NEW_GAME, FLOW_PLAY, 0},
        {"next level", FLOW_NEXT_LEVEL, FLOW_PLAY, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game_state.score = 4321;
        game_state.lives = 1;
        game_state.enemies_left = 0;
        game_state.phase = PHASE_GAME_OVER;
        EXPECT_EQ(Frame_From(c.from, {}), c.to);
        EXPECT_EQ(game_state.score, c.keeps_score_and_lives ? 4321 : 0);
        EXPECT_EQ(game_state.lives, c.keeps_score_and_lives ? 1 : 3);
        EXPECT_EQ(game_state.enemies_left, 10);
        EXPECT_EQ(game_state.phase, PHASE_PLAYING);
    }
}

TEST_F(ShellFlow, IdleStaysIdle)
{
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(Frame_From(FLOW_IDLE, {DIK_P, DIK_ESCAPE, DIK_Y}), FLOW_IDLE);
    }
}

// A picture screen whose picture cannot be shown goes back to the menu at once,
// without waiting for RETURN, and logs the picture.
TEST_F(ShellFlow, InfoScreensWithoutTheirPictures)
{
    const struct {
        const char* name;
        int from;
        const char* path;
        int present_but_wrong_size;
    } cases[] = {
        {"help missing", FLOW_HELP, "ZKART/zkHelpMenu.BMP", 0},
        {"options missing", FLOW_OPTIONS, "ZKART/zkOptionsMenu.BMP", 0},
        {"help not full-screen", FLOW_HELP, "ZKART/zkHelpMenu.BMP", 1},
        {"options not full-screen", FLOW_OPTIONS, "ZKART/zkOptionsMenu.BMP", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir + "/ZKART");
        if (c.present_but_wrong_size)
            Test_Write_File(dir + "/" + c.path, Bmp8(320, 240, [](int x, int y) { return (uint8_t)(x + y); }));
        fclose(ErrorLog);
        ErrorLog = fopen((dir + "/test.err").c_str(), "wb");

        EXPECT_EQ(Frame_From(c.from, {}), FLOW_MENU);

        fclose(ErrorLog);
        ErrorLog = nullptr;
        int line = Test_Source_Line_With("app/intro.cpp", {"Show_Picture_Screen(", c.path});
        EXPECT_EQ(Read_Text_File(dir + "/test.err"), Cant_Open_Entry(c.path, "app/intro.cpp", line));
        EXPECT_EQ(scratch_bitmap.pixels, nullptr);
        ErrorLog = fopen((dir + "/test.err").c_str(), "ab");
    }
}

// A level won in the very frame that Escape or pause leaves play: the other screen
// comes first, and the won level is found again on the first play frame back.
TEST_F(ShellFlow, AWonLevelWaitsForTheMenuOrThePause)
{
    const struct {
        const char* name;
        std::vector<uint8_t> leave_play;
        int screen;
        std::vector<uint8_t> back_to_play;
    } cases[] = {
        {"Escape", {DIK_ESCAPE}, FLOW_MENU, {DIK_P}},
        {"P", {DIK_P}, FLOW_PAUSED, {DIK_ESCAPE}},
        {"PAUSE", {DIK_PAUSE}, FLOW_PAUSED, {DIK_ESCAPE}},
    };
    Angle_Tables_Build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Headless_Reset(0);
        EXPECT_EQ(Frame_From(FLOW_START, {}), FLOW_MENU);
        // Every enemy gone, nothing on the field to touch.
        for (Actor& e : enemies)
            e.alive = 0;
        for (auto& ring : occupancy)
            for (int32_t& cell : ring)
                if (cell == CELL_ENEMY)
                    cell = CELL_EMPTY;
        game_state.enemies_left = 0;

        EXPECT_EQ(Frame_From(FLOW_PLAY, c.leave_play), c.screen);
        EXPECT_EQ(Frame_From(FlowState, c.back_to_play), FLOW_PLAY);
        EXPECT_EQ(Frame_From(FlowState, {}), FLOW_LEVEL_WON);
        EXPECT_EQ(game_state.phase, PHASE_PLAYING);
    }
}

}  // namespace

// The screen flow: one handler per state, run once per pump pass. Every screen
// but play runs to completion inside its call, spinning on the keyboard.
#include "app/flow.h"

#include "app/asset_catalogue.h"
#include "app/intro.h"
#include "app/waits.h"
#include "core/handles.h"
#include "game/game_state.h"
#include "game/play.h"
#include "game/status.h"
#include "game/world.h"
#include "graphics/display.h"
#include "graphics/image.h"
#include "graphics/sprite.h"
#include "graphics/text.h"
#include "graphics/transition.h"
#include "input/keyboard.h"

// Palette indices of the screens.
enum {
    COLOUR_CLEAR = 0,
    COLOUR_MESSAGE = 1,   // the messages, and the fill behind the menu
    COLOUR_YES_NO = 38,
};

enum { MESSAGE_X = 105, MESSAGE_Y = 252 };
enum { YES_NO_X = 245, YES_NO_Y = 345 };

static void Fill_Back(uint32_t colour)
{
    DDraw_Fill_Surface(display.back_buffer, colour, nullptr);
}

static void Wait_For_Key(uint8_t scan_code)
{
    do {
        Keyboard_Read();
    } while (!KeyboardState[scan_code]);
}

static void Flow_Menu(void)
{
    Fill_Back(COLOUR_MESSAGE);
    Sprite_Draw(&menu_sprite, display.back_buffer);
    DDraw_Present();
    Sound_Play(SND_MMM_BURGER, PLAY_ONCE);

    // The first key down in this order decides.
    int next;
    for (;;) {
        Keyboard_Read();
        if (KeyboardState[DIK_P]) {
            game_state.pause_repeat = 0;
            next = game_state.phase != PHASE_GAME_OVER ? FLOW_PLAY : FLOW_NEW_GAME;
            break;
        }
        if (KeyboardState[DIK_O]) {
            next = FLOW_OPTIONS;
            break;
        }
        if (KeyboardState[DIK_H]) {
            next = FLOW_HELP;
            break;
        }
        if (KeyboardState[DIK_X]) {
            next = FLOW_CONFIRM_QUIT;
            break;
        }
    }
    FlowState = next;
    Sound_Stop(SND_MMM_BURGER);
}

// A new level is a new game that keeps the score and the lives.
static void Flow_Next_Level(void)
{
    int32_t score = game_state.score;
    int32_t lives = game_state.lives;
    Game_New();
    game_state.score = score;
    game_state.lives = lives;
    FlowState = FLOW_PLAY;
}

static void Flow_Confirm_Quit(void)
{
    Fill_Back(COLOUR_MESSAGE);
    Sprite_Draw(&menu_sprite, display.back_buffer);
    Text_Draw_Indexed("Y/N?", YES_NO_X, YES_NO_Y, COLOUR_YES_NO, display.back_buffer);
    DDraw_Present();

    for (;;) {
        Keyboard_Read();
        if (KeyboardState[DIK_Y]) {
            FlowState = FLOW_EXIT;
            return;
        }
        if (KeyboardState[DIK_N]) {
            FlowState = FLOW_MENU;
            return;
        }
    }
}

// The pump ends once the window procedure answers the destroy message.
static void Flow_Exit(void)
{
    Sound_Play(SND_OUT_A_HERE, PLAY_ONCE);
    Wait_Sound_End(SND_OUT_A_HERE);
    Screen_Transition(TRANSITION_FADE_BLACK, nullptr, 0);
    Fill_Back(COLOUR_CLEAR);
    DDraw_Fill_Surface(display.lpddsprimary, COLOUR_CLEAR, nullptr);
    Win_Post_Message(main_window, WM_DESTROY, 0, 0);
    FlowState = FLOW_IDLE;
}

static void Flow_Paused(void)
{
    Draw_World_Background();
    Text_Draw_Indexed("Game Paused - Hit Esc to return to game.", MESSAGE_X, MESSAGE_Y,
                      COLOUR_MESSAGE, display.back_buffer);
    DDraw_Present();
    Wait_For_Key(DIK_ESCAPE);
    FlowState = FLOW_PLAY;
    game_state.escape_repeat = 0;
}

// The play music keeps looping under the whole screen.
static void Flow_Level_Won(void)
{
    Sound_Play(SND_WOO_HOO, PLAY_ONCE);
    Wait_Sound_End(SND_WOO_HOO);
    Draw_World_Background();
    Text_Draw_Indexed("Level Won - Hit Esc to return to game.", MESSAGE_X, MESSAGE_Y,
                      COLOUR_MESSAGE, display.back_buffer);
    Lives_Draw();
    Score_Draw();
    DDraw_Present();
    Wait_For_Key(DIK_ESCAPE);
    FlowState = FLOW_NEXT_LEVEL;
    game_state.escape_repeat = 0;
}

int Game_Frame(void)
{
    switch (FlowState) {
    case FLOW_START:
        Game_New();
        FlowState = FLOW_MENU;
        break;
    case FLOW_MENU:
        Flow_Menu();
        break;
    case FLOW_NEW_GAME:
        Game_New();
        FlowState = FLOW_PLAY;
        break;
    case FLOW_NEXT_LEVEL:
        Flow_Next_Level();
        break;
    case FLOW_PLAY:
        // The frame itself leaves for the menu, the pause or the level-won screen.
        Play_Frame();
        break;
    case FLOW_HELP:
        Show_Help_Screen();
        FlowState = FLOW_MENU;
        break;
    case FLOW_OPTIONS:
        Show_Options_Screen();
        FlowState = FLOW_MENU;
        break;
    case FLOW_CONFIRM_QUIT:
        Flow_Confirm_Quit();
        break;
    case FLOW_EXIT:
        Flow_Exit();
        break;
    case FLOW_PAUSED:
        Flow_Paused();
        break;
    case FLOW_LEVEL_WON:
        Flow_Level_Won();
        break;
    case FLOW_IDLE:
    default:
        break;
    }
    return 1;
}

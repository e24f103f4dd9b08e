// The screen-flow state machine: one step per pump pass.
#pragma once

enum {
    FLOW_START        = 0,
    FLOW_MENU         = 1,
    FLOW_NEW_GAME     = 2,
    FLOW_NEXT_LEVEL   = 4,
    FLOW_PLAY         = 5,
    FLOW_HELP         = 6,
    FLOW_CONFIRM_QUIT = 7,
    FLOW_EXIT         = 8,
    FLOW_IDLE         = 9,
    FLOW_PAUSED       = 10,
    FLOW_OPTIONS      = 11,
    FLOW_LEVEL_WON    = 14,
};

extern int FlowState;

int Game_Frame(void);
int Draw_World_Background(void);

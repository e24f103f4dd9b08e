// The screen-flow state: which screen the next pump pass runs. The screen flow in
// app/ owns the machine; the play frame sets it when play leaves for the menu, the
// pause or the level-won screen.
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

// The screen-flow state machine: one step per pump pass.
#pragma once
#include "game/flow_state.h"

int Game_Frame(void);

// The screen-flow state.
#include "game/flow_state.h"

int FlowState = FLOW_START;

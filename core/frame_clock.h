// The frame clock: Clock_Start marks the tick count, Clock_Wait spins until a number
// of milliseconds have passed since the mark. Used by the start-up, the intro, the
// play frame and the transitions.
#pragma once
#include <cstdint>

extern uint32_t FrameClock;  // the tick count of the last Clock_Start

uint32_t Clock_Start(void);
void Clock_Wait(uint32_t ms);

// The frame clock. Tick differences are unsigned, so a wrap of the counter does not
// break a wait.
#include "core/frame_clock.h"

#include "platform/clock.h"

uint32_t FrameClock;

uint32_t Clock_Start(void)
{
    FrameClock = Plat_Get_Tick_Count();
    return FrameClock;
}

void Clock_Wait(uint32_t ms)
{
    while ((uint32_t)(Plat_Get_Tick_Count() - FrameClock) < ms) {
    }
}

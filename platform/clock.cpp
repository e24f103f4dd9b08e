// The tick count: every read lets the device run first.
#include "platform/clock.h"

#include "platform/device.h"
#include "platform/poll.h"

uint32_t Plat_Get_Tick_Count(void)
{
    Plat_Poll();
    return Dev_Ticks();
}

// The millisecond tick count. Unsigned and wrapping; reading it is a platform poll.
#pragma once
#include <cstdint>

uint32_t Plat_Get_Tick_Count(void);

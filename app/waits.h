// The blocking waits of the intro and the screens: a number of milliseconds, or the end
// of a sound, each cut short by Escape where its name says so (the flag is set then).
#pragma once
#include <cstdint>
#include "sound/sound.h"

void Wait_Ms_Or_Escape(uint32_t ms, int& flag);
int Wait_Sound_End(SoundId id);
int Wait_Sound_End_Or_Escape(SoundId id, int& flag);

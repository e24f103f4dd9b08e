// The blocking waits of the intro and the screens. Tick differences are unsigned, so a
// wrap of the counter does not break a wait.
#include "app/waits.h"

#include "input/keyboard.h"
#include "platform/clock.h"
#include "platform/dsound.h"

// Both "playing" and "looping" count as still sounding.
enum { SOUND_SOUNDING_BITS = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING };

void Wait_Ms_Or_Escape(uint32_t ms, int& flag)
{
    uint32_t start = Plat_Get_Tick_Count();
    while ((uint32_t)(Plat_Get_Tick_Count() - start) < ms) {
        Keyboard_Read();
        if (KeyboardState[DIK_ESCAPE]) {
            flag = 1;
            return;
        }
    }
}

// An empty slot (-1: never loaded, or deleted) will never stop sounding; treat it as silent.
static int Sound_Still_Sounding(SoundId id)
{
    int status = Sound_Status(id);
    return status != -1 && (status & SOUND_SOUNDING_BITS) != 0;
}

int Wait_Sound_End(SoundId id)
{
    while (Sound_Still_Sounding(id)) {
    }
    return 1;
}

int Wait_Sound_End_Or_Escape(SoundId id, int& flag)
{
    if (flag)
        return 1;
    do {
        if (!Sound_Still_Sounding(id))
            return 1;
        Keyboard_Read();
        if (KeyboardState[DIK_ESCAPE]) {
            flag = 1;
            return 1;
        }
    } while (flag == 0);
    return 1;
}

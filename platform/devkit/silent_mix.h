// Sound mixed in real time with nowhere to send it, for a device that has no sound
// output: the mixer is pulled from the poll as an output would pull it, so sounds
// end, their statuses change and the waits on them take their real time.
#pragma once
#include <cstdint>

enum { SILENT_MIX_BLOCK_FRAMES = 512 };

struct SilentMix {
    int on;
    uint64_t start_us;
    uint64_t frames;      // pulled since the start
    int16_t block[SILENT_MIX_BLOCK_FRAMES];
};

// From now on, every frame due by the clock is pulled.
void Silent_Mix_Start(SilentMix* s, uint64_t now_us);
void Silent_Mix_Stop(SilentMix* s);
// Pulls every frame due at now_us at rate Hz, in blocks of at most block_frames (and
// SILENT_MIX_BLOCK_FRAMES); each block goes to hook too when one is given.
void Silent_Mix_Pull(SilentMix* s, uint64_t now_us, int rate, int block_frames,
                     void (*mix)(int16_t* out, int frames),
                     void (*hook)(const int16_t* block, int frames));

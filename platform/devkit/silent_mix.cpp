// Sound mixed in real time with nowhere to send it.
#include "platform/devkit/silent_mix.h"

// Start fixes the zero point of a clock, and each Pull turns the time since then into a total of
// frames owed and calls mix, then hook, block by block until the running count catches up.
void Silent_Mix_Start(SilentMix* s, uint64_t now_us)
{
    s->on = 1;
    s->start_us = now_us;
    s->frames = 0;
}

void Silent_Mix_Stop(SilentMix* s)
{
    s->on = 0;
}

void Silent_Mix_Pull(SilentMix* s, uint64_t now_us, int rate, int block_frames,
                     void (*mix)(int16_t* out, int frames),
                     void (*hook)(const int16_t* block, int frames))
{
    if (!s->on || !mix || rate <= 0 || now_us < s->start_us)
        return;
    if (block_frames <= 0 || block_frames > SILENT_MIX_BLOCK_FRAMES)
        block_frames = SILENT_MIX_BLOCK_FRAMES;
    // Worked out from the whole span, so truncation does not accumulate: 1500 us at 44100 Hz gives
    // 66 frames, and a full second gives exactly 44100.
    uint64_t due = (now_us - s->start_us) * (uint64_t)rate / 1000000u;
    while (s->frames < due) {
        uint64_t left = due - s->frames;
        int count = left < (uint64_t)block_frames ? (int)left : block_frames;
        mix(s->block, count);
        if (hook)
            hook(s->block, count);
        s->frames += (uint64_t)count;
    }
}

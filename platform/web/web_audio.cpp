// The browser device's sound: Web Audio pulls the shared mixer at the mixer's rate from
// the page. Until the page's output runs (browsers start it only after a key or a
// click), or if the browser gives none, the poll pulls the mixer in real time into
// silence, so sound statuses and the waits on them end as they would with sound.
#include <emscripten.h>

#include "platform/device.h"
#include "platform/web/web_device.h"

extern "C" {
int web_audio_start(int rate, int frames);
int web_audio_pulling(int max_gap_ms);
}

// 1024 frames at 44100 Hz is 23 ms a block: the page pulls between the game's sleeps,
// and a shorter block would underrun whenever a frame's work comes in its way.
enum { AUDIO_BLOCK_FRAMES = 1024 };
// The page's output is taken as stopped once it has not pulled for this long.
enum { PAGE_PULL_GAP_MS = 200 };

static void (*mix_function)(int16_t* out, int frames);
static int mix_rate;
static int16_t block[AUDIO_BLOCK_FRAMES * 4];
static int poll_mixing;
static double poll_start_ms;
static uint64_t poll_frames;

// The page's audio output asks for the next frames; returns where they are.
extern "C" EMSCRIPTEN_KEEPALIVE int16_t* web_audio_pull(int frames)
{
    const int capacity = (int)(sizeof block / sizeof block[0]);
    if (frames > capacity)
        frames = capacity;
    if (mix_function && frames > 0)
        mix_function(block, frames);
    return block;
}

int Dev_Audio_Open(int rate, void (*mix)(int16_t* out, int frames))
{
    if (rate <= 0 || !mix)
        return 0;
    if (mix_function)
        return mix == mix_function && rate == mix_rate;
    mix_function = mix;
    mix_rate = rate;
    web_audio_start(rate, AUDIO_BLOCK_FRAMES);
    return 1;
}

// One thread: the page pulls only while the game sleeps, never inside a change.
void Dev_Audio_Lock(void)
{
}

void Dev_Audio_Unlock(void)
{
}

void Web_Audio_Poll(void)
{
    if (!mix_function)
        return;
    if (web_audio_pulling(PAGE_PULL_GAP_MS)) {
        poll_mixing = 0;
        return;
    }
    double now = Web_Now_Ms();
    if (!poll_mixing) {
        poll_mixing = 1;
        poll_start_ms = now;
        poll_frames = 0;
    }
    uint64_t due = (uint64_t)((now - poll_start_ms) * mix_rate / 1000.0);
    while (poll_frames < due) {
        uint64_t left = due - poll_frames;
        int count = left < AUDIO_BLOCK_FRAMES ? (int)left : AUDIO_BLOCK_FRAMES;
        mix_function(block, count);
        poll_frames += (uint64_t)count;
    }
}

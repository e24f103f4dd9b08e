// The headless device: a virtual millisecond clock that each poll moves on by one,
// scripted keys (through the key latch, so a press between two reads is read once), counted presents, and the mixer pulled as virtual time passes.
// It touches no display, sound card or keyboard.
#include "platform/headless/headless.h"

#include <cstdio>

#include "platform/device.h"
#include "platform/devkit/key_latch.h"

// Runs the device interface on virtual time: the clock stands still until Dev_Poll adds a
// millisecond, mixes the audio that has become due and calls the poll hook. The Headless functions
// set keys, deferrals and the close time in static state, and the Dev functions act on it. Hooks
// run inside the call that triggers them. Headless_Reset rewinds the clock and counters and drops
// the audio sink, but keeps the other hooks and the opened mixer.
enum { HEADLESS_MIX_BLOCK = 256 };

static uint32_t start_tick;
static uint64_t elapsed_ms;
static KeyLatch keys;
static uint32_t present_count;
static uint64_t close_at_ms;
static uint32_t presents_to_defer;
static uint32_t offer_count;
static uint32_t shown_count;
static void (*flip_hook)(uint32_t present);
static void (*poll_hook)(uint32_t elapsed_ms);
static void (*audio_sink)(const int16_t* frames, int count);
static void (*show_hook)(const uint8_t* pixels, int32_t pitch, const PALETTEENTRY palette[256]);
static void (*say_hook)(int kind, const char* text);

static void (*mix_function)(int16_t* out, int frames);
static int mix_rate;
// Frames owed are worked out from the whole elapsed time, so no rounding accumulates.
static uint64_t audio_start_ms;
static uint64_t frames_mixed;
static int16_t mix_block[HEADLESS_MIX_BLOCK];

static uint64_t Frames_Due(void)
{
    // At 44100 Hz, 1 ms owes 44 frames and 10 ms owe 441, where ten separately rounded
    // milliseconds would give 440.
    return (elapsed_ms - audio_start_ms) * (uint64_t)mix_rate / 1000;
}

static void Mix_Due_Audio(void)
{
    if (!mix_function)
        return;
    uint64_t due = Frames_Due();
    while (frames_mixed < due) {
        uint64_t left = due - frames_mixed;
        // A debt of 600 frames goes out as 256, 256 and 88.
        int count = left < HEADLESS_MIX_BLOCK ? (int)left : HEADLESS_MIX_BLOCK;
        mix_function(mix_block, count);
        // The next pass overwrites mix_block, so a sink that wants to keep the frames must copy
        // them before it returns.
        if (audio_sink)
            audio_sink(mix_block, count);
        // Frames count as played even without a sink, so sounds still run to their end.
        frames_mixed += (uint64_t)count;
    }
}

// --- the device ---

int Dev_Open_Window(const char* title, int width, int height)
{
    (void)title;
    return width > 0 && height > 0;
}

void Dev_Set_Fullscreen(int fullscreen)
{
    (void)fullscreen;
}

// No screen to choose for; the runner starts in the data folder it was given.
void Dev_Set_Screen_Choices(int fullscreen, int scale, void (*chosen)(int fullscreen))
{
    (void)fullscreen;
    (void)scale;
    (void)chosen;
}

const char* Dev_Program_Dir(void)
{
    return "";
}

void Dev_Show_Cursor(int show)
{
    (void)show;
}

void Dev_Say(int kind, const char* text)
{
    fputs(text, kind == DEV_SAY_ANSWER ? stdout : stderr);
    if (say_hook)
        say_hook(kind, text);
}

uint32_t Dev_Ticks(void)
{
    // Unsigned arithmetic wraps at 32 bits: a start of 0xFFFFFFFF reads 0 after one poll, and the
    // unsigned difference between the two ticks is still 1.
    return start_tick + (uint32_t)elapsed_ms;
}

void Dev_Poll(void)
{
    elapsed_ms++;
    // Audio is brought up to the new time before the hook runs, so the hook sees sounds as they
    // stand at this millisecond.
    Mix_Due_Audio();
    if (poll_hook)
        poll_hook((uint32_t)elapsed_ms);
}

void Dev_Pump_Events(void)
{
}

int Dev_Close_Requested(void)
{
    // Once reached, the request stays true until a reset or a new close time.
    return close_at_ms != 0 && elapsed_ms >= close_at_ms;
}

void Dev_Key_Snapshot(uint8_t out[256])
{
    Key_Latch_Read(&keys, out);
}

int Dev_Present(const uint8_t* pixels, int32_t pitch, int width, int height, const PALETTEENTRY palette[256])
{
    (void)width;
    (void)height;
    offer_count++;
    // A deferred picture counts as offered but not shown. With 2 deferrals set, three offers
    // return 0, 0 and 1, leaving offer_count at 3 and shown_count at 1.
    if (presents_to_defer > 0) {
        presents_to_defer--;
        return 0;
    }
    shown_count++;
    if (show_hook)
        show_hook(pixels, pitch, palette);
    return 1;
}

void Dev_Picture_Flipped(void)
{
    // Raised before the hook is called, so the first flip is reported as 1.
    present_count++;
    if (flip_hook)
        flip_hook(present_count);
}

int Dev_Audio_Open(int rate, void (*mix)(int16_t* out, int frames))
{
    if (rate <= 0 || !mix)
        return 0;
    mix_function = mix;
    mix_rate = rate;
    // Frames are owed from this moment, so time that passed before the opening is not mixed in one
    // burst.
    audio_start_ms = elapsed_ms;
    frames_mixed = 0;
    return 1;
}

// Nothing to hold: the mixer runs inside Dev_Poll on the polling thread, not on an audio thread.
void Dev_Audio_Lock(void)
{
}

void Dev_Audio_Unlock(void)
{
}

// --- the controls ---

void Headless_Reset(uint32_t tick)
{
    start_tick = tick;
    elapsed_ms = 0;
    Key_Latch_Clear(&keys);
    present_count = 0;
    close_at_ms = 0;
    presents_to_defer = 0;
    offer_count = 0;
    shown_count = 0;
    audio_sink = nullptr;
    // Must go back to 0 with the clock: a start later than elapsed_ms would make the unsigned
    // subtraction in Frames_Due wrap to a huge number of frames.
    audio_start_ms = 0;
    frames_mixed = 0;
}

uint32_t Headless_Elapsed_Ms(void)
{
    return (uint32_t)elapsed_ms;
}

void Headless_Set_Key(uint8_t scan_code, int down)
{
    if (down)
        Key_Latch_Down(&keys, scan_code);
    else
        Key_Latch_Up(&keys, scan_code);
}

void Headless_Release_All_Keys(void)
{
    Key_Latch_Clear(&keys);
}

uint32_t Headless_Present_Count(void)
{
    return present_count;
}

void Headless_Request_Close_At(uint32_t elapsed)
{
    // Compared with the time since the reset, so a non-zero value already passed takes effect at
    // once.
    close_at_ms = elapsed;
}

void Headless_Defer_Presents(uint32_t count)
{
    // Replaces whatever deferrals were left; it does not add to them.
    presents_to_defer = count;
}

uint32_t Headless_Offer_Count(void)
{
    return offer_count;
}

uint32_t Headless_Shown_Count(void)
{
    return shown_count;
}

void Headless_Set_Flip_Hook(void (*hook)(uint32_t present))
{
    flip_hook = hook;
}

void Headless_Set_Poll_Hook(void (*hook)(uint32_t elapsed))
{
    poll_hook = hook;
}

void Headless_Set_Show_Hook(void (*hook)(const uint8_t* pixels, int32_t pitch, const PALETTEENTRY palette[256]))
{
    show_hook = hook;
}

void Headless_Set_Say_Hook(void (*hook)(int kind, const char* text))
{
    say_hook = hook;
}

void Headless_Set_Audio_Sink(void (*sink)(const int16_t* frames, int count))
{
    audio_sink = sink;
}

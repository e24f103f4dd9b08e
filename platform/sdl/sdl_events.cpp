// The SDL device's clock, event pump, keys and close request, and the poll that
// gives the processor back while the game spins on the clock or the keyboard.
#include <SDL2/SDL.h>
#include <cerrno>
#include <cstring>
#include <sys/prctl.h>
#include <time.h>

#include "platform/device.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/sdl_keymap.h"

// Polls within one millisecond that run free before the rest of it is slept away:
// a frame's few reads in a row lose nothing, a busy wait sleeps.
enum { FREE_POLLS_PER_MS = 4 };

static uint8_t keys[256];
static int close_requested;
static uint64_t poll_ms;
static int polls_this_ms;

uint64_t Sdl_Now_Us(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000000u + (uint64_t)ts.tv_nsec / 1000u;
}

// Milliseconds since the system started, as the game's tick count has always been.
uint32_t Dev_Ticks(void)
{
    return (uint32_t)(Sdl_Now_Us() / 1000u);
}

static void Sleep_Until_Ms(uint64_t ms)
{
    // Wake on time: the default 50 us of slack shows in the frame rhythm.
    static int slack_set;
    if (!slack_set) {
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        slack_set = 1;
    }
    struct timespec until;
    until.tv_sec = (time_t)(ms / 1000u);
    until.tv_nsec = (long)(ms % 1000u) * 1000000L;
    // It returns its error instead of setting errno; only an interruption is worth a retry,
    // anything else would fail again for ever.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

static void Handle_Key(const SDL_KeyboardEvent& key)
{
    int down = key.type == SDL_KEYDOWN;
    if (down && (key.keysym.mod & KMOD_ALT)) {
        // Alt+Enter and Alt+F4 belong to the window, not to the game.
        if (key.keysym.scancode == SDL_SCANCODE_RETURN || key.keysym.scancode == SDL_SCANCODE_KP_ENTER) {
            if (!key.repeat)
                Sdl_Video_Toggle_Fullscreen();
            return;
        }
        if (key.keysym.scancode == SDL_SCANCODE_F4) {
            close_requested = 1;
            return;
        }
    }
    uint8_t code = Sdl_Scancode_To_Dik(key.keysym.scancode);
    if (code)
        keys[code] = down ? 0x80 : 0;
}

void Dev_Pump_Events(void)
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            close_requested = 1;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Handle_Key(event.key);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                close_requested = 1;
            // Keys are only ours while the window has focus; a key released elsewhere must not stick.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                memset(keys, 0, sizeof keys);
            Sdl_Video_Handle_Event(&event);
            break;
        default:
            break;
        }
    }
    Sdl_Video_Redraw_If_Needed();
}

void Dev_Poll(void)
{
    uint64_t now_ms = Sdl_Now_Us() / 1000u;
    if (now_ms == poll_ms && ++polls_this_ms > FREE_POLLS_PER_MS) {
        Sleep_Until_Ms(now_ms + 1);
        now_ms = Sdl_Now_Us() / 1000u;
    }
    if (now_ms == poll_ms)
        return;
    poll_ms = now_ms;
    polls_this_ms = 0;
    Dev_Pump_Events();
    Sdl_Audio_Poll();
}

int Dev_Close_Requested(void)
{
    return close_requested;
}

void Dev_Key_Snapshot(uint8_t out[256])
{
    static uint8_t last_read[256];
    if (memcmp(last_read, keys, sizeof keys) != 0) {
        memcpy(last_read, keys, sizeof keys);
        Sdl_Frame_Log('K');
    }
    memcpy(out, keys, sizeof keys);
}

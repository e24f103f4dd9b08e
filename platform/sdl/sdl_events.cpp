// The SDL device's clock, event pump, keys and close request, and the poll that
// gives the processor back while the game spins on the clock or the keyboard.
// Keys and controllers reach the game through one key latch, so no press is lost.
#include <SDL2/SDL.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <time.h>

#include "platform/device.h"
#include "platform/devkit/key_latch.h"
#include "platform/devkit/poll_pace.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/sdl_keymap.h"

static KeyLatch latch;
static uint8_t keyboard_held[256];   // by the keyboard
static uint8_t last_read[256];
static PollPace pace;
static int close_requested;

uint64_t Sdl_Now_Us(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000000u + (uint64_t)ts.tv_nsec / 1000u;
}

// Milliseconds since the system started, as the game's tick count has always been.
uint32_t Dev_Ticks(void)
{
    Sdl_Not_Only_Keys();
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

static void Tell_Latch(void);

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
    if (code && !key.repeat) {
        keyboard_held[code] = (uint8_t)down;
        Tell_Latch();
    }
}

// A controller and a key may hold the same code: it goes up when the last of them lets go.
static void Tell_Latch(void)
{
    for (int k = 1; k < 256; k++)
        Key_Latch_Hold(&latch, (uint8_t)k, keyboard_held[k] || Sdl_Pad_Holds((uint8_t)k));
}

// Keys are only ours while the window has focus; a key released elsewhere must not stick.
static void Forget_Keys(void)
{
    memset(keyboard_held, 0, sizeof keyboard_held);
    Sdl_Pad_Forget();
    Key_Latch_Clear(&latch);
}

static void Handle_Event(const SDL_Event& event)
{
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
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            Forget_Keys();
        Sdl_Video_Handle_Event(&event);
        break;
    default:
        if (Sdl_Pad_Handle_Event(&event))
            Tell_Latch();
        Sdl_Test_Pad_Handle_Event(&event);
        break;
    }
}

void Dev_Pump_Events(void)
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle_Event(event);
    Sdl_Video_Redraw_If_Needed();
}

void Sdl_Not_Only_Keys(void)
{
    Pace_Not_Only_Keys(&pace);
}

// The game reads the keyboard again and again and nothing changed: nothing will until an
// event comes, which ends the wait at once.
static void Wait_For_Event(void)
{
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, PACE_KEY_SPIN_WAKE_MS))
        Handle_Event(event);
}

void Dev_Poll(void)
{
    if (Pace_Spinning_On_Keys(&pace) && SDL_WasInit(SDL_INIT_EVENTS)) {
        Wait_For_Event();
        Pace_Woke(&pace);
    }
    uint64_t now_ms = Sdl_Now_Us() / 1000u;
    if (Pace_Must_Sleep(&pace, now_ms)) {
        Sleep_Until_Ms(now_ms + 1);
        now_ms = Sdl_Now_Us() / 1000u;
    }
    if (!Pace_Handle_Events(&pace, now_ms))
        return;
    Dev_Pump_Events();
    Sdl_Audio_Poll();
}

int Dev_Close_Requested(void)
{
    return close_requested;
}

void Dev_Key_Snapshot(uint8_t out[256])
{
    Key_Latch_Read(&latch, out);
    int unchanged = memcmp(last_read, out, sizeof last_read) == 0;
    Pace_Key_Read(&pace, unchanged);
    if (!unchanged) {
        memcpy(last_read, out, sizeof last_read);
        char down[256 * 4 + 1];
        int n = 0;
        for (int k = 0; k < 256; k++)
            if (out[k])
                n += snprintf(down + n, sizeof down - (size_t)n, " %d", k);
        down[n] = 0;
        Sdl_Frame_Log_With('K', down);
    }
}

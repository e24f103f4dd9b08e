// The browser device's clock and its poll. The game spins on the clock and the keyboard
// as it always has; the poll is where the tab goes back to the browser, so the page
// stays alive (keys come in, the canvas is shown, sound is pulled) and the spin costs little.
#include <emscripten.h>

#include "platform/device.h"
#include "platform/devkit/poll_pace.h"
#include "platform/web/web_device.h"

extern "C" {
void web_sleep_ms(int ms);
uint32_t web_query_number(const char* name, uint32_t fallback);
}

// A sleep of 1 ms comes back about 0.2 ms late: a frame's wait ends within that of its time.
static const int POLL_SLEEP_MS = 1;
// Once nothing new has been shown for a while, the game is waiting on a screen of its own
// (the menu, the pause, a question) for a key or a sound: there a poll sleeps longer, and
// a key or the end of a sound is seen at most this much later.
static const double IDLE_AFTER_MS = 250.0;
static const int IDLE_SLEEP_MS = 4;

static const uint32_t NO_START_TICK = 0xFFFFFFFFu;

static int clock_set;
static uint32_t tick_origin;
static PollPace pace;   // the keyboard spin is not waited on: the tab sleeps anyway

double Web_Now_Ms(void)
{
    return emscripten_get_now();
}

static uint32_t Now_Whole_Ms(void)
{
    return (uint32_t)(uint64_t)Web_Now_Ms();
}

// Milliseconds since the page began. With ?start-tick=N in the page's address the first
// reading is N + 1, as in the headless runner started with --start-tick N, so the same
// keys at the same times can give the same game.
uint32_t Dev_Ticks(void)
{
    uint32_t now = Now_Whole_Ms();
    if (!clock_set) {
        uint32_t start = web_query_number("start-tick", NO_START_TICK);
        tick_origin = start == NO_START_TICK ? 0u : start + 1u - now;
        clock_set = 1;
    }
    return tick_origin + now;
}

void Dev_Pump_Events(void)
{
    Web_Keys_Take_Events();
    Web_Video_Follow_Layout();
}

void Dev_Poll(void)
{
    uint32_t now_ms = Now_Whole_Ms();
    if (Pace_Must_Sleep(&pace, now_ms)) {
        int idle = Web_Now_Ms() - Web_Video_Last_Shown_Ms() > IDLE_AFTER_MS;
        web_sleep_ms(idle ? IDLE_SLEEP_MS : POLL_SLEEP_MS);
        now_ms = Now_Whole_Ms();
    }
    if (!Pace_Handle_Events(&pace, now_ms))
        return;
    Dev_Pump_Events();
    Web_Audio_Poll();
}

// A page is closed with its tab: nothing of the program outlives that to be asked.
int Dev_Close_Requested(void)
{
    return 0;
}

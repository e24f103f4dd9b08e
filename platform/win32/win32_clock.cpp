// The Windows device's clock and its pacing: microseconds from the performance
// counter, sleeps on a system timer set to 1 ms for the program's life.
#include <windows.h>

#include "platform/win32/win32_device.h"

static LARGE_INTEGER counter_rate;

uint64_t W32_Now_Us(void)
{
    if (!counter_rate.QuadPart) {
        QueryPerformanceFrequency(&counter_rate);
        // Sleep(1) sleeps a whole 15.6 ms tick of the default timer.
        timeBeginPeriod(1);
    }
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    uint64_t rate = (uint64_t)counter_rate.QuadPart;
    uint64_t ticks = (uint64_t)now.QuadPart;
    return ticks / rate * 1000000u + ticks % rate * 1000000u / rate;
}

void W32_Sleep_Until_Ms(uint64_t ms)
{
    uint64_t now = W32_Now_Us();
    while (now / 1000u < ms) {
        uint64_t left_us = ms * 1000u - now;
        // Sleep wakes on the timer's ticks; one a little early is caught by the loop.
        Sleep(left_us >= 1000u ? (DWORD)(left_us / 1000u) : 0);
        now = W32_Now_Us();
    }
}

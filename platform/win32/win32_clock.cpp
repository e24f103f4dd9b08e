// The Windows device's clock and its pacing: microseconds from the performance
// counter, sleeps on a system timer set to 1 ms for the program's life.
#include <windows.h>

#include "platform/win32/win32_device.h"

static LARGE_INTEGER counter_rate;

// Windows 10 1803 and later; older systems refuse it and get the plain timer.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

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

// A waitable timer wakes within the millisecond (Sleep(1) may take two, Sleep(0) only
// spins); the high-resolution kind where the system has it.
static HANDLE Sleep_Timer(void)
{
    static HANDLE timer;
    if (!timer)
        timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (!timer)
        timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    return timer;
}

void W32_Sleep_Until_Ms(uint64_t ms)
{
    uint64_t now = W32_Now_Us();
    while (now / 1000u < ms) {
        uint64_t left_us = ms * 1000u - now;
        HANDLE timer = Sleep_Timer();
        LARGE_INTEGER due;
        due.QuadPart = -(LONGLONG)(left_us * 10u);  // relative, in 100 ns
        if (timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
            WaitForSingleObject(timer, INFINITE);
        else
            Sleep(1);
        now = W32_Now_Us();
    }
}

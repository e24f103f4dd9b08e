// The poll's pacing, shared by the devices with a real clock.
#include "platform/devkit/poll_pace.h"

// Counters in PollPace tell a poll when to sleep, wait or handle events.
void Pace_Not_Only_Keys(PollPace* pace)
{
    pace->key_reads_in_a_row = 0;
}

void Pace_Key_Read(PollPace* pace, int unchanged)
{
    pace->last_read_unchanged = unchanged;
    pace->key_reads_in_a_row++;
}

int Pace_Spinning_On_Keys(const PollPace* pace)
{
    return pace->key_reads_in_a_row >= 2 && pace->last_read_unchanged;
}

void Pace_Woke(PollPace* pace)
{
    // No nonzero now_ms equals 0, so the next poll skips the sleep and handles events.
    pace->poll_ms = 0;
}

int Pace_Must_Sleep(PollPace* pace, uint64_t now_ms)
{
    // From a count of 0, four calls in the handled millisecond return 0 and the fifth returns 1.
    return now_ms == pace->poll_ms && ++pace->polls_this_ms > PACE_FREE_POLLS_PER_MS;
}

int Pace_Handle_Events(PollPace* pace, uint64_t now_ms)
{
    if (now_ms == pace->poll_ms)
        return 0;
    pace->poll_ms = now_ms;
    pace->polls_this_ms = 0;
    return 1;
}

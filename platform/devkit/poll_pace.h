// How a device's poll paces a game that spins on the clock and the keyboard, as its
// waits are written to. The first few polls of a millisecond run free and the rest of
// it is slept away, so a frame's few reads in a row lose nothing and a busy wait costs
// little; device events are handled once a millisecond. Keyboard reads that keep
// reading the same keys, with no tick read or sound call between them, are a spin on
// the keyboard alone: nothing changes until an event comes, so the device may wait for one.
#pragma once
#include <cstdint>

enum { PACE_FREE_POLLS_PER_MS = 4 };
// The longest wait for an event in a spin on the keyboard: what brings no event (a
// controller plugged in, sound mixed silently in real time) is looked at this often.
enum { PACE_KEY_SPIN_WAKE_MS = 50 };

// Zero-initialised is a device that has not polled yet.
struct PollPace {
    uint64_t poll_ms;          // the millisecond whose events were last handled
    int polls_this_ms;
    int key_reads_in_a_row;    // since the last tick read or sound call
    int last_read_unchanged;
};

// A read that is not of the keyboard: the game is not spinning on the keys alone.
void Pace_Not_Only_Keys(PollPace* pace);
// A keyboard read, and whether it read what the one before did.
void Pace_Key_Read(PollPace* pace, int unchanged);
// 1 when the poll may wait for the next event (for at most PACE_KEY_SPIN_WAKE_MS).
int Pace_Spinning_On_Keys(const PollPace* pace);
// After that wait: the poll handles events now, whatever the millisecond.
void Pace_Woke(PollPace* pace);
// 1 when this poll, at now_ms, should sleep to the next millisecond first.
int Pace_Must_Sleep(PollPace* pace, uint64_t now_ms);
// 1 when now_ms is a millisecond whose events are not yet handled; it then counts as handled.
int Pace_Handle_Events(PollPace* pace, uint64_t now_ms);

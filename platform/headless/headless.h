// Controls of the headless device, for the headless runner and the tests.
#pragma once
#include <cstdint>

// Back to the start: clock at start_tick, no keys down, no presents, no audio sink.
void Headless_Reset(uint32_t start_tick);
// Milliseconds of virtual time since the reset.
uint32_t Headless_Elapsed_Ms(void);
// A key down or up; a key pressed and released before the next read still reads down once.
void Headless_Set_Key(uint8_t scan_code, int down);
// Every key up, and presses not yet read forgotten (as when the window loses the focus).
void Headless_Release_All_Keys(void);
// Successful flips since the reset.
uint32_t Headless_Present_Count(void);
// Called right after each flip, with the present's number (from 1).
void Headless_Set_Flip_Hook(void (*hook)(uint32_t present));
// Called after every poll's clock step, with the elapsed virtual milliseconds.
void Headless_Set_Poll_Hook(void (*hook)(uint32_t elapsed_ms));
// Receives the mixer's output (DS_MIX_RATE, mono, signed 16-bit) as virtual time passes.
void Headless_Set_Audio_Sink(void (*sink)(const int16_t* frames, int count));

// Controls of the headless device, for the headless runner and the tests.
#pragma once
#include <cstdint>
#include "platform/plat_types.h"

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
// The desktop asks to close the window once elapsed_ms of virtual time have passed
// (0: never). Reset clears it.
void Headless_Request_Close_At(uint32_t elapsed_ms);
// The device defers the next count pictures the poll offers it, as a busy device may;
// each is offered again. Reset clears it.
void Headless_Defer_Presents(uint32_t count);
// Pictures offered to the device since the reset, and how many it showed.
uint32_t Headless_Offer_Count(void);
uint32_t Headless_Shown_Count(void);
// Called with every picture the device shows, as the poll hands it over.
void Headless_Set_Show_Hook(void (*hook)(const uint8_t* pixels, int32_t pitch, const PALETTEENTRY palette[256]));
// Called with every message the start says (Dev_Say), after it went to its stream.
void Headless_Set_Say_Hook(void (*hook)(int kind, const char* text));
// Receives the mixer's output (DS_MIX_RATE, mono, signed 16-bit) as virtual time passes.
void Headless_Set_Audio_Sink(void (*sink)(const int16_t* frames, int count));

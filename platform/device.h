// The seam between the platform stand-in and a device. Exactly one device is linked
// into a program: platform/sdl (a real window, sound and keyboard) or
// platform/headless (a virtual clock, scripted keys, captured pictures and sound).
// Nothing above platform/ includes this file.
#pragma once
#include <cstdint>
#include "platform/plat_types.h"

// The window: created once, 640x480, with its title.
int Dev_Open_Window(const char* title, int width, int height);
// Exclusive full-screen (the desktop's whole screen) or a window.
void Dev_Set_Fullscreen(int fullscreen);
// The player's word on the screen, given before the window opens: the whole screen (1),
// a window (0) or as the game asks (-1, the start); the window as a whole multiple of the
// picture (0 or 1 its own size). Once given, it wins over Dev_Set_Fullscreen. The player's
// own switch (Alt+Enter) is reported to chosen, when not null.
void Dev_Set_Screen_Choices(int fullscreen, int scale, void (*chosen)(int fullscreen));
// The folder holding the program, "" when the device cannot tell.
const char* Dev_Program_Dir(void);
// What the start says to the player, whole lines: an answer (--help, --version) on
// standard output; an error, after which the program ends, or a warning, after which
// the game goes on, on standard error. Where there is no such stream (a Windows program
// started from the desktop) the device shows it its own way.
enum { DEV_SAY_ANSWER, DEV_SAY_ERROR, DEV_SAY_WARNING };
void Dev_Say(int kind, const char* text);
void Dev_Show_Cursor(int show);

// Milliseconds, wrapping at 2^32.
uint32_t Dev_Ticks(void);
// One platform poll (a tick read, a keyboard read or a sound-status read): handles
// device events; headless advances its clock by 1 ms and mixes what is due; SDL
// yields the processor briefly when polled again within the same millisecond.
void Dev_Poll(void);
// Handles device events only (the message pump's peek); not a poll.
void Dev_Pump_Events(void);
// 1 once the user asked to close the window.
int Dev_Close_Requested(void);

// Every key by scan code, 0x80 while held.
void Dev_Key_Snapshot(uint8_t keys[256]);

// Show an 8-bit picture through its palette. Returns 0 when the device defers it
// (it is then offered again at a later poll).
int Dev_Present(const uint8_t* pixels, int32_t pitch, int width, int height, const PALETTEENTRY palette[256]);
// A flip made a new picture visible.
void Dev_Picture_Flipped(void);

// Sound output: the device calls mix for every block of signed 16-bit mono frames
// at rate Hz. Lock/Unlock guard the mixer's state against the device's audio thread.
int Dev_Audio_Open(int rate, void (*mix)(int16_t* out, int frames));
void Dev_Audio_Lock(void);
void Dev_Audio_Unlock(void);

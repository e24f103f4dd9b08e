// Shared between the SDL device's own files.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/plat_types.h"

union SDL_Event;
struct SDL_Rect;

// Monotonic microseconds; the device's clock and its pacing.
uint64_t Sdl_Now_Us(void);

// Window events, Alt+Enter, and a redraw of the last picture when the window needs one.
void Sdl_Video_Handle_Event(const SDL_Event* event);
void Sdl_Video_Toggle_Fullscreen(void);
void Sdl_Video_Redraw_If_Needed(void);

// Silent output's real-time mixing, when no sound device could be opened.
void Sdl_Audio_Poll(void);
// Stops the sound; registered to run at exit once the sound is opened. The window
// goes with the process: taking it down through SDL waits on the window manager to
// leave full-screen (up to 100 ms under X11), longer than closing may take.
void Sdl_Audio_Close(void);
// For the sound benchmark: a hook given every block the mixer made, on the audio thread
// just before the block goes to the device (on the poll's thread when mixing silently);
// the driver SDL opened ("" when mixing silently) and the block it took, in frames.
void Sdl_Audio_Set_Block_Hook(void (*hook)(const int16_t* block, int frames));
const char* Sdl_Audio_Driver(void);
int Sdl_Audio_Block_Frames(void);

// One line of the frame log (kind F flip, S shown, K keys changed, P controller opened or
// closed), when ZONKAR_FRAME_LOG names a file.
void Sdl_Frame_Log(char kind);
// The same with text after the time (which starts with its own space).
void Sdl_Frame_Log_With(char kind, const char* text);

// A tick read or a sound call: the game is not only spinning on the keyboard.
void Sdl_Not_Only_Keys(void);

// Game controllers (sdl_pad.cpp): started with the window; their events, the keys they
// hold now, and focus loss, after which they hold nothing until pressed again.
void Sdl_Pad_Start(void);
// 1 when the event may have changed the keys a controller holds.
int Sdl_Pad_Handle_Event(const SDL_Event* event);
int Sdl_Pad_Holds(uint8_t scan);
void Sdl_Pad_Forget(void);

// ZONKAR_TEST_PAD=fifo: a virtual controller driven by lines written to the fifo, for the
// tests (sdl_test_pad.cpp). Unset, it costs one getenv.
void Sdl_Test_Pad_Start(void);
void Sdl_Test_Pad_Handle_Event(const SDL_Event* event);

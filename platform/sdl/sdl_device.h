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

// One line of the frame log (kind F flip, S shown, K keys changed), when ZONKAR_FRAME_LOG names a file.
void Sdl_Frame_Log(char kind);

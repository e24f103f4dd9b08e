// Shared between the SDL device's own files.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/plat_types.h"

union SDL_Event;
struct SDL_Rect;

// Monotonic microseconds; the device's clock and its pacing.
uint64_t Sdl_Now_Us(void);

// Where a pic_w x pic_h picture goes in an out_w x out_h output: 4:3 kept, a whole
// multiple when that fills the output well, centred on black.
void Sdl_Fit_Picture(int out_w, int out_h, int pic_w, int pic_h, SDL_Rect* dest);

// The 8-bit picture through its palette into ARGB8888 rows out_pitch bytes apart.
void Sdl_Convert_Picture(const uint8_t* pixels, int32_t pitch, int width, int height,
                         const PALETTEENTRY palette[256], uint32_t* out, int32_t out_pitch);

// Window events, Alt+Enter, and a redraw of the last picture when the window needs one.
void Sdl_Video_Handle_Event(const SDL_Event* event);
void Sdl_Video_Toggle_Fullscreen(void);
void Sdl_Video_Redraw_If_Needed(void);

// Silent output's real-time mixing, when no sound device could be opened.
void Sdl_Audio_Poll(void);
void Sdl_Audio_Close(void);

// One line of the frame log (kind F flip, S shown, K keys changed), when ZONKAR_FRAME_LOG names a file.
void Sdl_Frame_Log(char kind);

// Stops the sound; registered to run at exit.
void Sdl_Shutdown(void);

// Shared between the Windows device's own files. Plain types only: the files that
// include <windows.h> cannot also see the seam's RECT and PALETTEENTRY.
#pragma once
#include <cstdint>

// Microseconds from the performance counter; the device's clock and its pacing.
uint64_t W32_Now_Us(void);
// Sleeps until the given millisecond of W32_Now_Us (the system timer set to 1 ms).
void W32_Sleep_Until_Ms(uint64_t ms);

// The window: 640x480 of client area, resizable, Alt+Enter to a borderless full screen.
int W32_Window_Open(const char* title, int width, int height);
// The game asks for the whole screen or a window; the player's choice, once made, wins.
void W32_Window_Set_Fullscreen(int fullscreen);
// The player's word (see Dev_Set_Screen_Choices): -1 leaves it to the game.
void W32_Window_Set_Choices(int fullscreen, int scale, void (*chosen)(int fullscreen));
// The folder holding the program, in the system's code page (what fopen takes).
const char* W32_Program_Dir(void);
// What the start says (Dev_Say): on its stream when the program has one; otherwise in
// the console of the program that started it, or else in a message box.
enum W32SayKind { W32_SAY_ANSWER, W32_SAY_ERROR, W32_SAY_WARNING };
void W32_Say(W32SayKind kind, const char* text);
void W32_Window_Show_Cursor(int show);
// Takes every waiting message; keys, focus, size and close are handled here.
void W32_Window_Pump(void);
int W32_Window_Close_Requested(void);
// An 8-bit picture through its colours (0x00RRGGBB, as a DIB's colour table holds them).
int W32_Window_Present(const uint8_t* pixels, int32_t pitch, int width, int height, const uint32_t colours[256]);
// Every key by scan code, 0x80 if held or pressed since the last read (the key latch).
// 1 when the reading differs from the one before.
int W32_Window_Keys(uint8_t out[256]);
// Waits until a message comes for the program, or ms have passed.
void W32_Window_Wait_For_Message(unsigned ms);
// 1 while the window has the keyboard focus.
int W32_Window_Focused(void);
// The pads' keys changed: the latch hears the codes that went down or up.
void W32_Window_Pads_Changed(void);

// Game pads (XInput, loaded at run time): the four slots read, once a millisecond at
// most; an empty slot is asked again only every second or so. Holds nothing while the
// window has no focus. 1 when the keys the pads hold changed.
int W32_Pad_Poll(uint64_t now_ms, int focused);
// 1 while any pad is plugged in.
int W32_Pad_Connected(void);
// 1 when some pad holds the scan code.
int W32_Pad_Holds(uint8_t scan);
// Focus lost: the pads hold nothing until they are read again with the focus.
void W32_Pad_Forget(void);

// Sound: the mixer pulled by the output's thread, or in real time from the poll when
// there is no output.
int W32_Audio_Open(int rate, void (*mix)(int16_t* out, int frames));
void W32_Audio_Lock(void);
void W32_Audio_Unlock(void);
void W32_Audio_Poll(void);
void W32_Audio_Close(void);
// WASAPI in shared mode, the output tried first; pull mixes under the sound lock.
int W32_Wasapi_Open(int rate, void (*pull)(int16_t* out, int frames));
void W32_Wasapi_Close(void);
// 1 once the output device went away; its thread no longer pulls the mixer.
int W32_Wasapi_Lost(void);

// Where the picture goes in the client area (the devkit's fit, handed over in plain types).
struct W32Rect {
    int x, y, w, h;
};
void W32_Fit_Picture(int out_w, int out_h, int pic_w, int pic_h, W32Rect* dest);
// The window's scale as far as the screen's room takes it (the devkit's, likewise).
int W32_Fit_Scale(int asked, int pic_w, int pic_h, int room_w, int room_h);

// ZONKAR_FRAME_LOG=path: a line per flip (F), picture shown (S) and key change (K,
// followed by the scan codes down), as the SDL device writes it.
void W32_Frame_Log(char kind);
void W32_Frame_Log_With(char kind, const char* text);

// The seam on Windows: each device call handed to the window, clock or sound file.
// The poll gives the processor back while the game spins on the clock or the keyboard.
#include "platform/device.h"
#include "platform/devkit/devkit.h"
#include "platform/devkit/poll_pace.h"
#include "platform/win32/win32_device.h"

static PollPace pace;

int Dev_Open_Window(const char* title, int width, int height)
{
    return W32_Window_Open(title, width, height);
}

void Dev_Set_Fullscreen(int fullscreen)
{
    W32_Window_Set_Fullscreen(fullscreen);
}

void Dev_Set_Screen_Choices(int fullscreen, int scale, void (*chosen)(int fullscreen))
{
    W32_Window_Set_Choices(fullscreen, scale, chosen);
}

const char* Dev_Program_Dir(void)
{
    return W32_Program_Dir();
}

void Dev_Say(int kind, const char* text)
{
    W32_Say(kind == DEV_SAY_ANSWER ? W32_SAY_ANSWER : kind == DEV_SAY_ERROR ? W32_SAY_ERROR : W32_SAY_WARNING, text);
}

void Dev_Show_Cursor(int show)
{
    W32_Window_Show_Cursor(show);
}

// Milliseconds since the system started, as the game's tick count has always been.
uint32_t Dev_Ticks(void)
{
    Pace_Not_Only_Keys(&pace);
    return (uint32_t)(W32_Now_Us() / 1000u);
}

void Dev_Poll(void)
{
    if (Pace_Spinning_On_Keys(&pace)) {
        // Nothing changes the keys until a message comes, which ends the wait at once.
        // A pad brings no message: while one is plugged in it is read every millisecond.
        W32_Window_Wait_For_Message(W32_Pad_Connected() ? 1 : PACE_KEY_SPIN_WAKE_MS);
        Pace_Woke(&pace);
    }
    uint64_t now_ms = W32_Now_Us() / 1000u;
    if (Pace_Must_Sleep(&pace, now_ms)) {
        W32_Sleep_Until_Ms(now_ms + 1);
        now_ms = W32_Now_Us() / 1000u;
    }
    if (!Pace_Handle_Events(&pace, now_ms))
        return;
    W32_Window_Pump();
    if (W32_Pad_Poll(now_ms, W32_Window_Focused()))
        W32_Window_Pads_Changed();
    W32_Audio_Poll();
}

void Dev_Pump_Events(void)
{
    W32_Window_Pump();
}

int Dev_Close_Requested(void)
{
    return W32_Window_Close_Requested();
}

void Dev_Key_Snapshot(uint8_t keys[256])
{
    Pace_Key_Read(&pace, !W32_Window_Keys(keys));
}

int Dev_Present(const uint8_t* pixels, int32_t pitch, int width, int height, const PALETTEENTRY palette[256])
{
    // A DIB's colour table is blue, green, red, reserved in memory.
    uint32_t colours[256];
    for (int i = 0; i < 256; i++)
        colours[i] = (uint32_t)palette[i].peRed << 16 | (uint32_t)palette[i].peGreen << 8 | palette[i].peBlue;
    return W32_Window_Present(pixels, pitch, width, height, colours);
}

void Dev_Picture_Flipped(void)
{
    W32_Frame_Log('F');
}

int Dev_Audio_Open(int rate, void (*mix)(int16_t* out, int frames))
{
    return W32_Audio_Open(rate, mix);
}

void Dev_Audio_Lock(void)
{
    Pace_Not_Only_Keys(&pace);
    W32_Audio_Lock();
}

void Dev_Audio_Unlock(void)
{
    W32_Audio_Unlock();
}

void W32_Fit_Picture(int out_w, int out_h, int pic_w, int pic_h, W32Rect* dest)
{
    DkRect fit;
    Dk_Fit_Picture(out_w, out_h, pic_w, pic_h, &fit);
    *dest = W32Rect{fit.x, fit.y, fit.w, fit.h};
}

int W32_Fit_Scale(int asked, int pic_w, int pic_h, int room_w, int room_h)
{
    return Dk_Fit_Scale(asked, pic_w, pic_h, room_w, room_h);
}

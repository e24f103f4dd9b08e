// The seam on Windows: each device call handed to the window, clock or sound file.
// The poll gives the processor back while the game spins on the clock or the keyboard.
#include "platform/device.h"
#include "platform/devkit/devkit.h"
#include "platform/win32/win32_device.h"

// Polls within one millisecond that run free before the rest of it is slept away:
// a frame's few reads in a row lose nothing, a busy wait sleeps.
enum { FREE_POLLS_PER_MS = 4 };
// While the game spins on the keyboard alone the poll waits for the next message, waking
// this often anyway for what brings none: silent sound mixed in real time.
enum { KEY_SPIN_WAKE_MS = 50 };

static uint64_t poll_ms;
static int polls_this_ms;
// Keyboard reads since the last tick read or sound call, and whether the last one read
// the same as the one before: two such reads in a row are a spin on the keyboard.
static int key_reads_in_a_row;
static int last_read_unchanged;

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

void Dev_Show_Cursor(int show)
{
    W32_Window_Show_Cursor(show);
}

// Milliseconds since the system started, as the game's tick count has always been.
uint32_t Dev_Ticks(void)
{
    key_reads_in_a_row = 0;
    return (uint32_t)(W32_Now_Us() / 1000u);
}

void Dev_Poll(void)
{
    if (key_reads_in_a_row >= 2 && last_read_unchanged) {
        // Nothing changes the keys until a message comes, which ends the wait at once.
        W32_Window_Wait_For_Message(KEY_SPIN_WAKE_MS);
        poll_ms = 0;  // pump now, whatever the millisecond
    }
    uint64_t now_ms = W32_Now_Us() / 1000u;
    if (now_ms == poll_ms && ++polls_this_ms > FREE_POLLS_PER_MS) {
        W32_Sleep_Until_Ms(now_ms + 1);
        now_ms = W32_Now_Us() / 1000u;
    }
    if (now_ms == poll_ms)
        return;
    poll_ms = now_ms;
    polls_this_ms = 0;
    W32_Window_Pump();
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
    last_read_unchanged = !W32_Window_Keys(keys);
    key_reads_in_a_row++;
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
    key_reads_in_a_row = 0;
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

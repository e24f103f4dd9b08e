// Start-up time: the program's own entry point on the headless device, from the
// generated data, timed on the wall clock from entry until the first poll that
// finds the splash on the screen (the twelve sounds, the intro's frames, the menu,
// the world and the splash loaded by then), plus the cut of the play sprites that
// the start-up makes after the intro. Prints both in microseconds.
#include <chrono>
#include <cstdio>
#include <unistd.h>

#include "app/asset_catalogue.h"
#include "app/shell.h"
#include "platform/ddraw.h"
#include "platform/headless/headless.h"
#include "platform/win.h"

using Bench_Clock = std::chrono::steady_clock;

static Bench_Clock::time_point entry;
static uint32_t checked_serial;

static double Us_Since(Bench_Clock::time_point t)
{
    return std::chrono::duration<double, std::micro>(Bench_Clock::now() - t).count();
}

// The fills before the splash are one colour; the splash is the first picture that is not.
static int Screen_Shows_A_Picture(void)
{
    const uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    const PALETTEENTRY* palette = nullptr;
    if (!DD_Visible_Picture(&pixels, &pitch, &palette) || !pixels)
        return 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            if (pixels[(size_t)y * (size_t)pitch + (size_t)x] != pixels[0])
                return 1;
    return 0;
}

static void Watch_Poll(uint32_t elapsed_ms)
{
    (void)elapsed_ms;
    uint32_t serial = DD_Visible_Serial();
    if (serial == checked_serial)
        return;
    checked_serial = serial;
    if (!Screen_Shows_A_Picture())
        return;
    double to_picture = Us_Since(entry);
    // The splash is done with here; the play sheet goes through the same scratch picture.
    Bitmap_Unload_File(&scratch_bitmap);
    Bench_Clock::time_point cut = Bench_Clock::now();
    int cut_ok = Load_Play_Sprites();
    double play_sprites = Us_Since(cut);
    printf("startup_us %.0f play_sprites_us %.0f\n", to_picture, play_sprites);
    fflush(stdout);
    _exit(cut_ok ? 0 : 1);
}

int main(void)
{
    entry = Bench_Clock::now();
    if (chdir(ZONKAR_BENCH_DATA) != 0) {
        fprintf(stderr, "bench_startup: cannot enter %s\n", ZONKAR_BENCH_DATA);
        return 2;
    }
    Headless_Reset(0);
    checked_serial = DD_Visible_Serial();
    Headless_Set_Poll_Hook(Watch_Poll);
    WinMain(Win_Instance(), nullptr, "", 1);
    fprintf(stderr, "bench_startup: the program ended before showing a picture\n");
    return 1;
}

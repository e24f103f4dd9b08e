// Pacing on the SDL device, through the game's own clock, keyboard and display calls:
//   menu  - spin on Keyboard_Read for 5 s as the menu does; report the processor share used
//   play  - 1000 frames shaped like a play frame (Clock_Start, a keyboard read, a fill,
//           DDraw_Present, Clock_Wait(33)); report the spacing of the frame starts
// Exits 1 when a target is missed: under 10% of a core in the menu; frames 33 ms apart,
// mean within 0.5 ms, 99th percentile under 34 ms.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <time.h>
#include <vector>

#include "app/shell.h"
#include "graphics/display.h"
#include "input/keyboard.h"
#include "platform/sdl/sdl_device.h"
#include "platform/win.h"
#include "sound/sound.h"

enum { PLAY_FRAMES = 1000, MENU_SECONDS = 5 };

static double Wall_Seconds(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

static double Cpu_Seconds(void)
{
    struct rusage use;
    getrusage(RUSAGE_SELF, &use);
    return (double)(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           (double)(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
}

static intptr_t Bench_Proc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    return Win_Default_Proc(window, message, wparam, lparam);
}

static int Open_Everything(void)
{
    WindowClass wc{};
    wc.proc = Bench_Proc;
    wc.class_name = "WINCLASS";
    if (!Win_Register_Class(&wc))
        return 0;
    app_instance = Win_Instance();
    main_window = Win_Create_Window(0, "WINCLASS", "Zonkar By Vantorel", WS_POPUP | WS_VISIBLE,
                                    0, 0, 640, 480, nullptr, app_instance);
    if (!main_window)
        return 0;
    DDraw_Open_Display(640, 480, 8, 0);
    Sound_Open();
    Input_Open();
    return Keyboard_Open();
}

static int Menu_Wait(void)
{
    DDraw_Fill_Surface(display.back_buffer, 1, nullptr);
    DDraw_Present();
    double wall = Wall_Seconds();
    double cpu = Cpu_Seconds();
    while (Wall_Seconds() - wall < (double)MENU_SECONDS)
        Keyboard_Read();
    double share = 100.0 * (Cpu_Seconds() - cpu) / (Wall_Seconds() - wall);
    printf("menu wait: %.1f%% of one core\n", share);
    return share < 10.0;
}

static int Play_Pace(void)
{
    std::vector<double> starts;
    starts.reserve(PLAY_FRAMES + 1);
    for (int frame = 0; frame <= PLAY_FRAMES; frame++) {
        Clock_Start();
        starts.push_back(Wall_Seconds());
        Keyboard_Read();
        DDraw_Fill_Surface(display.back_buffer, (uint32_t)(frame & 0xFF), nullptr);
        DDraw_Present();
        Clock_Wait(33);
    }
    std::vector<double> gaps;
    for (size_t i = 1; i < starts.size(); i++)
        gaps.push_back((starts[i] - starts[i - 1]) * 1000.0);
    double mean = 0;
    for (double g : gaps)
        mean += g;
    mean /= (double)gaps.size();
    std::sort(gaps.begin(), gaps.end());
    double p99 = gaps[gaps.size() * 99 / 100];
    printf("play frames: mean %.3f ms, 99th percentile %.3f ms, min %.3f ms, max %.3f ms\n",
           mean, p99, gaps.front(), gaps.back());
    return mean > 32.5 && mean < 33.5 && p99 < 34.0;
}

int main(int argc, char** argv)
{
    atexit(Sdl_Shutdown);
    const char* mode = argc > 1 ? argv[1] : "";
    if (strcmp(mode, "menu") != 0 && strcmp(mode, "play") != 0) {
        fprintf(stderr, "usage: bench_platform_pace menu|play\n");
        return 2;
    }
    if (!Open_Everything()) {
        fprintf(stderr, "bench_platform_pace: cannot open the window or the keyboard\n");
        return 2;
    }
    int met = strcmp(mode, "menu") == 0 ? Menu_Wait() : Play_Pace();
    return met ? 0 : 1;
}

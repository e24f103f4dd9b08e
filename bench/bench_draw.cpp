// The picture's costs: the background copy against memcpy, one keyed sprite, the
// conversion through the palette that the window's present does, and a whole busy
// play frame without its wait.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/asset_catalogue.h"
#include "app/flow.h"
#include "game/world.h"
#include "bench_scene.h"
#include "game/play.h"
#include "graphics/display.h"
#include "platform/ddraw.h"
#include "platform/poll.h"
#include "platform/devkit/devkit.h"

enum { SCREEN_W = 640, SCREEN_H = 480, SCREEN_BYTES = SCREEN_W * SCREEN_H };

using Bench_Clock = std::chrono::steady_clock;

static double Seconds_Between(Bench_Clock::time_point a, Bench_Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

static void BM_Background_Copy(benchmark::State& state)
{
    Bench_Open_Game();
    for (auto _ : state) {
        Draw_World_Background();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * SCREEN_BYTES);
}
BENCHMARK(BM_Background_Copy);

// The same bytes in one memcpy, from the world picture into the back buffer's memory.
static void BM_Memcpy_Screen(benchmark::State& state)
{
    Bench_Open_Game();
    uint8_t* memory = DDraw_Lock_Back();
    for (auto _ : state) {
        memcpy(memory, world_image.pixels, SCREEN_BYTES);
        benchmark::ClobberMemory();
    }
    DDraw_Unlock_Back();
    state.SetBytesProcessed((int64_t)state.iterations() * SCREEN_BYTES);
}
BENCHMARK(BM_Memcpy_Screen);

// An enemy's frame: 30x30 with its transparent border, through the back buffer's clip list.
static void BM_Sprite_Keyed_30(benchmark::State& state)
{
    Bench_Open_Game();
    enemy_sprite.current_frame = 1;
    Sprite_Set_Position(&enemy_sprite, 301, 203);
    for (auto _ : state) {
        Sprite_Draw(&enemy_sprite, display.back_buffer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Sprite_Keyed_30);

// The busy scene's picture, as the window's present converts it.
static void BM_Present_Palette(benchmark::State& state)
{
    Bench_Busy_Scene();
    Bench_Restore_Scene();
    Play_Frame();
    const uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    const PALETTEENTRY* palette = nullptr;
    DD_Visible_Picture(&pixels, &pitch, &palette);
    std::vector<uint32_t> out((size_t)SCREEN_W * SCREEN_H);
    for (auto _ : state) {
        Dk_Convert_Picture(pixels, pitch, SCREEN_W, SCREEN_H, palette, out.data(), SCREEN_W * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Present_Palette);

// Play_Frame on the busy scene, less what its platform polls cost (on the headless
// device each poll steps the clock and mixes a millisecond of sound: the 33 ms wait
// is made of them), plus the conversion of the picture through the palette.
static void BM_Play_Frame_Work(benchmark::State& state)
{
    Bench_Busy_Scene();
    std::vector<uint32_t> out((size_t)SCREEN_W * SCREEN_H);
    double polls_total = 0, polls_seconds = 0;
    for (auto _ : state) {
        Bench_Restore_Scene();
        Bench_Take_Polls();
        auto t0 = Bench_Clock::now();
        Play_Frame();
        auto t1 = Bench_Clock::now();
        uint32_t polls = Bench_Take_Polls();
        for (uint32_t i = 0; i < polls; i++)
            Plat_Poll();
        auto t2 = Bench_Clock::now();
        const uint8_t* pixels = nullptr;
        int32_t pitch = 0;
        const PALETTEENTRY* palette = nullptr;
        DD_Visible_Picture(&pixels, &pitch, &palette);
        Dk_Convert_Picture(pixels, pitch, SCREEN_W, SCREEN_H, palette, out.data(), SCREEN_W * 4);
        auto t3 = Bench_Clock::now();
        benchmark::ClobberMemory();
        Bench_Take_Polls();
        polls_total += polls;
        polls_seconds += Seconds_Between(t1, t2);
        state.SetIterationTime(Seconds_Between(t0, t1) - Seconds_Between(t1, t2) + Seconds_Between(t2, t3));
    }
    state.counters["polls"] = benchmark::Counter(polls_total / (double)state.iterations());
    state.counters["poll_us"] = benchmark::Counter(1e6 * polls_seconds / polls_total);
}
BENCHMARK(BM_Play_Frame_Work)->UseManualTime();

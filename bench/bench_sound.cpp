// The sound's costs: mixing twelve playing sounds, and loading a 100 KB WAV file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/asset_catalogue.h"
#include "bench_scene.h"
#include "platform/dsound.h"
#include "sound/sound.h"

// The device pulls the mixer in blocks of this many frames.
enum { DEVICE_BLOCK = 512 };

// One second of output at the device rate with all twelve of the game's sounds
// playing, looping so that none ends during the measurement.
static void BM_Mix_12_Sounds(benchmark::State& state)
{
    Bench_Open_Game();
    const SoundId ids[] = {SND_SPLASH, SND_BOOGIE, SND_BUBBLES, SND_CHEST_PAINS, SND_DOH, SND_MMM_BURGER,
                           SND_MMM_SPRINKLES, SND_OUT_A_HERE, SND_POP, SND_WOO_HOO, SND_STAR_SONG, SND_EMPTY};
    Sound_Stop_All();
    for (SoundId id : ids)
        Sound_Play(id, DSBPLAY_LOOPING);
    std::vector<int16_t> out(DEVICE_BLOCK);
    for (auto _ : state) {
        for (int done = 0; done < DS_MIX_RATE; done += DEVICE_BLOCK) {
            int n = DS_MIX_RATE - done < DEVICE_BLOCK ? DS_MIX_RATE - done : DEVICE_BLOCK;
            DS_Mix(out.data(), n);
        }
        benchmark::DoNotOptimize(out.data());
    }
    int playing = 0;
    for (SoundId id : ids)
        playing += Sound_Status(id) != 0;
    state.counters["playing"] = playing;
    Sound_Stop_All();
}
BENCHMARK(BM_Mix_12_Sounds)->Unit(benchmark::kMillisecond);

// An 8-bit mono 11025 Hz WAV file of 100 KB of samples.
static std::string Write_Wav_100K(void)
{
    const uint32_t data = 100 * 1024;
    std::string path = "/tmp/zonkar-bench-" + std::to_string(getpid()) + ".wav";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return "";
    auto u32 = [&](uint32_t v) { fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { fwrite(&v, 2, 1, f); };
    fwrite("RIFF", 1, 4, f);
    u32(4 + 8 + 16 + 8 + data);
    fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(11025);
    u32(11025);
    u16(1);
    u16(8);
    fwrite("data", 1, 4, f);
    u32(data);
    for (uint32_t i = 0; i < data; i++)
        fputc(128 + (int)((i * 37) % 64) - 32, f);
    fclose(f);
    return path;
}

static void BM_Sound_Load_100K(benchmark::State& state)
{
    Bench_Open_Game();
    std::string path = Write_Wav_100K();
    if (path.empty()) {
        state.SkipWithError("cannot write the WAV file");
        return;
    }
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        SoundId id = Sound_Load_Wav(path.c_str(), SOUND_CONTROL_FLAGS);
        auto t1 = std::chrono::steady_clock::now();
        if (id == -1) {
            state.SkipWithError("the WAV file did not load");
            break;
        }
        // A deleted slot stays taken until the bank is reopened; free it for the next round.
        Sound_Delete(id);
        sound_bank.slots[id].state = 0;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    unlink(path.c_str());
}
BENCHMARK(BM_Sound_Load_100K)->UseManualTime();

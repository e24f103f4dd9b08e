// How long a sound takes from Sound_Play to the audio device, on the SDL device with
// whatever driver SDL_AUDIODRIVER picks: the time until the first block holding its
// first sample is handed over, over many plays started at every point of the device's
// block, and the block the driver took (its own buffering). Prints "name value" lines.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/asset_catalogue.h"
#include "platform/dsound.h"
#include "platform/sdl/sdl_device.h"
#include "sound/sound.h"

enum { TRIALS = 60 };

using Bench_Clock = std::chrono::steady_clock;

static std::atomic<int> armed;
static std::atomic<int64_t> heard_us;
static std::atomic<int> silent_blocks;

static int64_t Now_Us(void)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Bench_Clock::now().time_since_epoch()).count();
}

// The test sound is loud from its first sample, so any block that holds it is not silent.
static void Block_Hook(const int16_t* block, int frames)
{
    int loud = 0;
    for (int i = 0; i < frames && !loud; i++)
        loud = block[i] != 0;
    if (!loud)
        silent_blocks++;
    else if (armed.exchange(0))
        heard_us = Now_Us();
}

static std::string Write_Loud_Wav(void)
{
    const uint32_t data = 11025 / 4;
    std::string path = "/tmp/zonkar-latency-" + std::to_string(getpid()) + ".wav";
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
        fputc(i % 20 < 10 ? 224 : 32, f);
    fclose(f);
    return path;
}

// Polls the sound, which also mixes it when there is no device, until done() or 2 s.
template <typename Done>
static int Wait_For(SoundId id, Done done)
{
    int64_t give_up = Now_Us() + 2000000;
    while (!done()) {
        Sound_Status(id);
        if (Now_Us() > give_up)
            return 0;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return 1;
}

int main()
{
    Sdl_Audio_Set_Block_Hook(Block_Hook);
    if (!Sound_Open()) {
        fprintf(stderr, "sound_latency: the sound bank did not open\n");
        return 2;
    }
    std::string path = Write_Loud_Wav();
    SoundId id = path.empty() ? -1 : Sound_Load_Wav(path.c_str(), SOUND_CONTROL_FLAGS);
    if (!path.empty())
        unlink(path.c_str());
    if (id < 0) {
        fprintf(stderr, "sound_latency: the test sound did not load\n");
        return 2;
    }
    std::vector<double> ms;
    for (int t = 0; t < TRIALS; t++) {
        // Silence reaches the device first, then a start at a new point of the block.
        int before = silent_blocks;
        if (!Wait_For(id, [&] { return silent_blocks >= before + 2; }))
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(937 * (t % 13)));
        armed = 1;
        int64_t played = Now_Us();
        Sound_Play(id, PLAY_ONCE);
        if (!Wait_For(id, [] { return armed == 0; }))
            break;
        ms.push_back((double)(heard_us - played) / 1000.0);
        Sound_Stop(id);
    }
    if (ms.size() < TRIALS) {
        fprintf(stderr, "sound_latency: the device stopped taking sound after %zu plays\n", ms.size());
        return 2;
    }
    double worst = 0, sum = 0;
    for (double v : ms) {
        worst = v > worst ? v : worst;
        sum += v;
    }
    const char* driver = Sdl_Audio_Driver();
    printf("driver %s\n", *driver ? driver : "none(silent-mixing)");
    printf("plays %zu\n", ms.size());
    printf("play_to_device_max_ms %.2f\n", worst);
    printf("play_to_device_mean_ms %.2f\n", sum / (double)ms.size());
    printf("device_block_ms %.2f\n", 1000.0 * Sdl_Audio_Block_Frames() / (double)(int)DS_MIX_RATE);
    Sound_Close();
    Sdl_Audio_Close();
    return 0;
}

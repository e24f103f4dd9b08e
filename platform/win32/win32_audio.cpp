// Sound out: WASAPI (win32_wasapi.cpp) where the system has it; else waveOut, three
// blocks of 10 ms in turn refilled by a thread of ours, so at most 30 ms are queued
// ahead of the game. Without an output device the mixer is pulled in real time from
// the poll, so sound statuses and the waits on them behave as with sound.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <mmsystem.h>

#include "platform/devkit/silent_mix.h"
#include "platform/win32/win32_device.h"

enum { AUDIO_BLOCKS = 3, AUDIO_BLOCK_MS = 10, AUDIO_MAX_BLOCK_FRAMES = 1024 };

static void (*mix_function)(int16_t* out, int frames);
static int mix_rate;
static int block_frames;
static CRITICAL_SECTION mixer_lock;
static HWAVEOUT output;
static HANDLE block_done;
static HANDLE feeder;
static volatile LONG stopping;
static WAVEHDR headers[AUDIO_BLOCKS];
static int16_t blocks[AUDIO_BLOCKS][AUDIO_MAX_BLOCK_FRAMES];

static SilentMix silent;

// The output threads mix under the lock the game's sound calls take.
static void Mix_Locked(int16_t* out, int frames)
{
    EnterCriticalSection(&mixer_lock);
    mix_function(out, frames);
    LeaveCriticalSection(&mixer_lock);
}

static void Fill_And_Queue(WAVEHDR* header)
{
    Mix_Locked((int16_t*)header->lpData, block_frames);
    waveOutWrite(output, header, sizeof *header);
}

static DWORD WINAPI Feed_Output(LPVOID unused)
{
    (void)unused;
    while (!stopping) {
        WaitForSingleObject(block_done, 50);
        for (WAVEHDR& header : headers)
            if (!stopping && (header.dwFlags & WHDR_DONE))
                Fill_And_Queue(&header);
    }
    return 0;
}

static void Start_Silent(const char* why)
{
    fprintf(stderr, "zonkar: no sound device (%s); sound is mixed silently\n", why);
    Silent_Mix_Start(&silent, W32_Now_Us());
}

int W32_Audio_Open(int rate, void (*mix)(int16_t* out, int frames))
{
    if (rate <= 0 || !mix)
        return 0;
    if (mix_function)
        return mix == mix_function && rate == mix_rate;
    mix_function = mix;
    mix_rate = rate;
    block_frames = rate * AUDIO_BLOCK_MS / 1000;
    if (block_frames > AUDIO_MAX_BLOCK_FRAMES)
        block_frames = AUDIO_MAX_BLOCK_FRAMES;
    InitializeCriticalSection(&mixer_lock);
    atexit(W32_Audio_Close);
    if (W32_Wasapi_Open(rate, Mix_Locked))
        return 1;
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = (DWORD)rate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = (DWORD)rate * 2;
    block_done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!block_done ||
        waveOutOpen(&output, WAVE_MAPPER, &format, (DWORD_PTR)block_done, 0, CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        output = nullptr;
        Start_Silent("waveOutOpen failed");
        return 1;
    }
    for (int i = 0; i < AUDIO_BLOCKS; i++) {
        headers[i].lpData = (LPSTR)blocks[i];
        headers[i].dwBufferLength = (DWORD)(block_frames * (int)sizeof(int16_t));
        waveOutPrepareHeader(output, &headers[i], sizeof headers[i]);
        Fill_And_Queue(&headers[i]);
    }
    feeder = CreateThread(nullptr, 0, Feed_Output, nullptr, 0, nullptr);
    if (feeder)
        SetThreadPriority(feeder, THREAD_PRIORITY_TIME_CRITICAL);
    return 1;
}

void W32_Audio_Lock(void)
{
    if (mix_function)
        EnterCriticalSection(&mixer_lock);
}

void W32_Audio_Unlock(void)
{
    if (mix_function)
        LeaveCriticalSection(&mixer_lock);
}

void W32_Audio_Poll(void)
{
    if (!silent.on && mix_function && W32_Wasapi_Lost())
        Start_Silent("the sound device went away");
    Silent_Mix_Pull(&silent, W32_Now_Us(), mix_rate, block_frames, mix_function, nullptr);
}

// At exit: the feeder stops before the program's statics go, so nothing mixes over them.
// The output is reset, not waited for: the queued blocks are at most 30 ms.
void W32_Audio_Close(void)
{
    W32_Wasapi_Close();
    Silent_Mix_Stop(&silent);
    if (!output)
        return;
    InterlockedExchange(&stopping, 1);
    SetEvent(block_done);
    if (feeder)
        WaitForSingleObject(feeder, 200);
    waveOutReset(output);
    output = nullptr;
}

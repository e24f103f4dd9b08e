// Sound out through WASAPI in shared mode: the system's mixer takes our 44100 Hz mono
// samples (converting them to its own format), and a thread of ours, woken each time
// the system wants more, tops the queue up to at most 20 ms ahead.
#include <windows.h>

#include <audioclient.h>
#include <mmdeviceapi.h>

#include "platform/win32/win32_device.h"

enum { QUEUE_MS = 20 };
// REFERENCE_TIME counts 100 ns.
static const REFERENCE_TIME UNITS_PER_MS = 10000;

static IMMDevice* endpoint;
static IAudioClient* client;
static IAudioRenderClient* render;
static HANDLE wanted;
static HANDLE feeder;
static volatile LONG stopping;
static volatile LONG lost;   // the device went away (unplugged, disabled): the feeder has stopped
static UINT32 queue_frames;
static void (*pull_function)(int16_t* out, int frames);

static void Top_Up(void)
{
    // Once the device is gone every call fails for good: stop, and let the game's side
    // mix on without it, or no sound would ever end and the waits on them would not.
    UINT32 queued = 0;
    if (FAILED(client->GetCurrentPadding(&queued))) {
        InterlockedExchange(&lost, 1);
        return;
    }
    if (queued >= queue_frames)
        return;
    UINT32 frames = queue_frames - queued;
    BYTE* data = nullptr;
    if (FAILED(render->GetBuffer(frames, &data))) {
        InterlockedExchange(&lost, 1);
        return;
    }
    pull_function((int16_t*)data, (int)frames);
    render->ReleaseBuffer(frames, 0);
}

static DWORD WINAPI Feed_Output(LPVOID unused)
{
    (void)unused;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    while (!stopping && !lost) {
        WaitForSingleObject(wanted, 50);
        if (!stopping)
            Top_Up();
    }
    CoUninitialize();
    return 0;
}

static void Release_All(void)
{
    if (render)
        render->Release();
    if (client)
        client->Release();
    if (endpoint)
        endpoint->Release();
    render = nullptr;
    client = nullptr;
    endpoint = nullptr;
}

int W32_Wasapi_Open(int rate, void (*pull)(int16_t* out, int frames))
{
    HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(com) && com != RPC_E_CHANGED_MODE)
        return 0;
    IMMDeviceEnumerator* devices = nullptr;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                (void**)&devices)))
        return 0;
    HRESULT found = devices->GetDefaultAudioEndpoint(eRender, eConsole, &endpoint);
    devices->Release();
    if (FAILED(found) || FAILED(endpoint->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, (void**)&client))) {
        Release_All();
        return 0;
    }
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = (DWORD)rate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = (DWORD)rate * 2;
    DWORD flags = AUDCLNT_STREAMFLAGS_EVENTCALLBACK | AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM |
                  AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY;
    wanted = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    UINT32 buffer_frames = 0;
    if (!wanted ||
        FAILED(client->Initialize(AUDCLNT_SHAREMODE_SHARED, flags, QUEUE_MS * UNITS_PER_MS, 0, &format, nullptr)) ||
        FAILED(client->SetEventHandle(wanted)) || FAILED(client->GetBufferSize(&buffer_frames)) ||
        FAILED(client->GetService(__uuidof(IAudioRenderClient), (void**)&render))) {
        Release_All();
        return 0;
    }
    // The system may give a larger buffer than asked; only 20 ms of it is kept filled.
    UINT32 wanted_frames = (UINT32)(rate * QUEUE_MS / 1000);
    queue_frames = buffer_frames < wanted_frames ? buffer_frames : wanted_frames;
    pull_function = pull;
    Top_Up();
    feeder = CreateThread(nullptr, 0, Feed_Output, nullptr, 0, nullptr);
    if (!feeder || FAILED(client->Start())) {
        W32_Wasapi_Close();
        return 0;
    }
    SetThreadPriority(feeder, THREAD_PRIORITY_TIME_CRITICAL);
    return 1;
}

// The feeder stops before the program's statics go, so nothing mixes over them.
void W32_Wasapi_Close(void)
{
    if (!client)
        return;
    InterlockedExchange(&stopping, 1);
    if (feeder) {
        SetEvent(wanted);
        WaitForSingleObject(feeder, 200);
        feeder = nullptr;
    }
    client->Stop();
    Release_All();
}

int W32_Wasapi_Lost(void)
{
    return InterlockedCompareExchange(&lost, 0, 0) != 0;
}

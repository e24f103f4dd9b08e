// Sound out through an SDL audio device whose thread pulls the mixer; without a
// device, the mixer is pulled in real time from the poll so sound statuses still end.
#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>

#include "platform/device.h"
#include "platform/devkit/silent_mix.h"
#include "platform/sdl/sdl_device.h"

// 512 frames at 44100 Hz is 11.6 ms a block: a sound started by the game reaches
// the device within one block, well under 30 ms, with room against underruns.
enum { AUDIO_BLOCK_FRAMES = 512 };

static void (*mix_function)(int16_t* out, int frames);
static int mix_rate;
static SDL_AudioDeviceID device;
static SilentMix silent;
static int block_frames;
static void (*block_hook)(const int16_t* block, int frames);

static void SDLCALL Audio_Callback(void* user, Uint8* stream, int bytes)
{
    (void)user;
    mix_function((int16_t*)stream, bytes / (int)sizeof(int16_t));
    if (block_hook)
        block_hook((const int16_t*)stream, bytes / (int)sizeof(int16_t));
}

static void Start_Silent(const char* why)
{
    fprintf(stderr, "zonkar: no sound device (%s); sound is mixed silently\n", why);
    Silent_Mix_Start(&silent, Sdl_Now_Us());
}

int Dev_Audio_Open(int rate, void (*mix)(int16_t* out, int frames))
{
    if (rate <= 0 || !mix)
        return 0;
    if (mix_function)
        return mix == mix_function && rate == mix_rate;
    mix_function = mix;
    mix_rate = rate;
    atexit(Sdl_Audio_Close);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Start_Silent(SDL_GetError());
        return 1;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = AUDIO_BLOCK_FRAMES;
    want.callback = Audio_Callback;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to whatever the hardware takes.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) {
        Start_Silent(SDL_GetError());
        return 1;
    }
    block_frames = have.samples;
    SDL_PauseAudioDevice(device, 0);
    return 1;
}

void Dev_Audio_Lock(void)
{
    Sdl_Not_Only_Keys();
    if (device)
        SDL_LockAudioDevice(device);
}

void Dev_Audio_Unlock(void)
{
    if (device)
        SDL_UnlockAudioDevice(device);
}

void Sdl_Audio_Poll(void)
{
    Silent_Mix_Pull(&silent, Sdl_Now_Us(), mix_rate, AUDIO_BLOCK_FRAMES, mix_function, block_hook);
}

// At exit: once paused, the audio thread no longer calls the mixer, so nothing runs
// over the program's statics while they go. Pausing is immediate; closing waits for the thread.
void Sdl_Audio_Close(void)
{
    if (device)
        SDL_PauseAudioDevice(device, 1);
    Silent_Mix_Stop(&silent);
}

void Sdl_Audio_Set_Block_Hook(void (*hook)(const int16_t* block, int frames))
{
    block_hook = hook;
}

const char* Sdl_Audio_Driver(void)
{
    const char* name = device ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

int Sdl_Audio_Block_Frames(void)
{
    return block_frames;
}

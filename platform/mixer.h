// Inside the sound stand-in: the buffer record the mixer reads, and the calls
// the buffer operations make on the mixer. Only platform/dsound.cpp and
// platform/mixer.cpp include this. Every call here is made with Dev_Audio_Lock held.
#pragma once
#include <cstdint>
#include "platform/dsound.h"

// 11025 Hz to 44100 Hz: four output frames per sample.
constexpr int MIX_STEPS = (int)DS_MIX_RATE / (int)DS_SAMPLE_RATE;
static_assert(MIX_STEPS * (int)DS_SAMPLE_RATE == (int)DS_MIX_RATE, "the mixer steps a whole number of frames per sample");

struct DSBuffer {
    DSDevice* device;
    uint8_t* samples;          // unsigned 8-bit, 128 silence
    uint32_t bytes;
    uint32_t caps;
    uint32_t frame;            // output frames into the sound: sample * MIX_STEPS + step
    int playing;
    int looping;
    int locked;
    int lock_holds_audio;      // locked while playing: the mixer waits until the unlock
    DSBuffer* prev_playing;    // the mixer's list of playing buffers
    DSBuffer* next_playing;
    DSBuffer* prev;            // every buffer of the device
    DSBuffer* next;
};

// Starts mixing the buffer from its position (no change when it already plays).
void Mixer_Start(DSBuffer* buffer);
// Stops mixing it; what was sounding fades out over a few milliseconds.
void Mixer_Halt(DSBuffer* buffer);
// Moves the position; a playing buffer fades out from where it was.
void Mixer_Jump(DSBuffer* buffer, uint32_t frame);
// The player's volume, 0..100, over the whole mix.
void Mixer_Set_Master_Volume(int volume);

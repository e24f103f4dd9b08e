// The sound bank: 256 slots, each one whole static buffer loaded from a WAV file,
// rewound and played once or looping, stopped, polled and deleted by slot index.
#pragma once
#include <cstdint>
#include "platform/dsound.h"

typedef int SoundId;   // a slot index 0..255, or -1 for a sound that failed to load

enum { SOUND_SLOTS = 256 };

// Sound_Play's flags: once, or DSBPLAY_LOOPING until stopped.
enum : uint32_t { PLAY_ONCE = 0 };

struct SoundSlot {
    DSBuffer* buffer;
    int32_t state;   // 0 free, 1 taken
    int32_t rate;
    int32_t size;
    int32_t id;
};

struct SoundBank {
    SoundSlot slots[SOUND_SLOTS];
    DSDevice* device;
    int first_open;
};

extern SoundBank sound_bank;

int Sound_Open(void);
SoundId Sound_Load_Wav(const char* file_name, uint32_t control_flags);
int Sound_Play(SoundId id, uint32_t flags);
int Sound_Stop(SoundId id);
int Sound_Stop_All(void);
int Sound_Delete(SoundId id);
int Sound_Delete_All(void);
int Sound_Status(SoundId id);
int Sound_Close(void);

// For the headless runner's sound log: called on every play, stop and delete of a
// slot that holds a buffer. op is "play", "stop" or "delete"; looping only on plays.
typedef void (*SoundObserver)(const char* op, SoundId id, int looping);
void Sound_Set_Observer(SoundObserver observer);

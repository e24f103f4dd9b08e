// The sound stand-in: a sound device, static buffers in one fixed format
// (PCM, mono, 11025 Hz, 8-bit unsigned, 128 silence), lock/unlock, play once or
// looping, stop, position, status; and the software mixer the device pulls from.
#pragma once
#include <cstdint>
#include "platform/win.h"

enum : int32_t {
    DS_OK              = 0,
    DSERR_GENERIC      = -1,
    DSERR_INVALIDPARAM = -2,
    DSERR_OUTOFMEMORY  = -3,
    DSERR_NODRIVER     = -4,
    DSERR_BADFORMAT    = -5,
    DSERR_INVALIDCALL  = -6,
};

enum : uint32_t { DSSCL_NORMAL = 1 };

enum : uint32_t {
    DSBCAPS_STATIC        = 0x02,
    DSBCAPS_LOCSOFTWARE   = 0x08,
    DSBCAPS_CTRLFREQUENCY = 0x20,
    DSBCAPS_CTRLPAN       = 0x40,
    DSBCAPS_CTRLVOLUME    = 0x80,
};

enum : uint32_t { DSBPLAY_LOOPING = 0x01 };
enum : uint32_t { DSBLOCK_FROMWRITECURSOR = 0x01 };

enum : uint32_t {
    DSBSTATUS_PLAYING     = 0x01,
    DSBSTATUS_BUFFERLOST  = 0x02,
    DSBSTATUS_LOOPING     = 0x04,
    DSBSTATUS_LOCHARDWARE = 0x08,
    DSBSTATUS_LOCSOFTWARE = 0x10,
    DSBSTATUS_TERMINATED  = 0x20,
};

enum : uint16_t { WAVE_FORMAT_PCM = 1 };

// The 18-byte wave format record, as read from a "fmt " chunk.
struct WaveFormat {
    uint16_t format_tag;
    uint16_t channels;
    uint32_t samples_per_sec;
    uint32_t avg_bytes_per_sec;
    uint16_t block_align;
    uint16_t bits_per_sample;
    uint16_t extra_size;
};

struct SoundBufferDesc {
    uint32_t flags;
    uint32_t bytes;
    WaveFormat format;   // only mono 8-bit 11025 Hz PCM is accepted
};

typedef struct DSDevice DSDevice;
typedef struct DSBuffer DSBuffer;

enum { DS_SAMPLE_RATE = 11025 };
enum { DS_MIX_RATE = 44100 };   // the mixer's output rate
enum { DS_MIX_GAIN = 256 };     // one 8-bit step in 16-bit output units: a lone sound at full scale fills it
enum : uint32_t { DS_MAX_BUFFER_BYTES = 0x0FFFFFFF };

int32_t DS_Create(DSDevice** out);
int32_t DS_Set_Cooperative_Level(DSDevice* device, WindowHandle window, uint32_t level);
int32_t DS_Create_Buffer(DSDevice* device, const SoundBufferDesc* desc, DSBuffer** out);
// Up to two regions covering bytes from offset (wrapping at the end of the buffer).
int32_t DS_Buffer_Lock(DSBuffer* buffer, uint32_t offset, uint32_t bytes,
                       void** region1, uint32_t* bytes1, void** region2, uint32_t* bytes2, uint32_t flags);
int32_t DS_Buffer_Unlock(DSBuffer* buffer, void* region1, uint32_t bytes1, void* region2, uint32_t bytes2);
// Plays from the current position, once or looping.
int32_t DS_Buffer_Play(DSBuffer* buffer, uint32_t reserved, uint32_t priority, uint32_t flags);
int32_t DS_Buffer_Stop(DSBuffer* buffer);   // the position stays
int32_t DS_Buffer_Set_Position(DSBuffer* buffer, uint32_t offset);
// The byte offset playing next (not a poll).
int32_t DS_Buffer_Get_Position(DSBuffer* buffer, uint32_t* offset);
// DSBSTATUS_PLAYING while playing, | DSBSTATUS_LOOPING while looping, 0 when stopped or
// finished (from the moment its last sample was mixed). Reading it is a platform poll.
int32_t DS_Buffer_Get_Status(DSBuffer* buffer, uint32_t* status);
int32_t DS_Buffer_Release(DSBuffer* buffer);
int32_t DS_Release(DSDevice* device);

// The mixer: every playing buffer resampled to DS_MIX_RATE and summed with saturation
// into frames of signed 16-bit mono. Called by the device (on its audio thread in SDL).
void DS_Mix(int16_t* out, int frames);
// The player's volume over everything mixed, 0 (silent) to 100 (as made, the start).
// Loudness follows the square of the value, so 50 sounds about half as loud.
void DS_Set_Master_Volume(int volume);

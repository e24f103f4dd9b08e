// The sound device and its static buffers. The device's audio output pulls
// frames from DS_Mix; every change the mixer can see is made under Dev_Audio_Lock,
// since in the SDL device the mixer runs on the audio thread.
#include "platform/dsound.h"

#include <cstdlib>
#include <cstring>

#include "platform/device.h"
#include "platform/mixer.h"
#include "platform/poll.h"

// Implements a single sound device that owns a doubly linked list of buffers, each with its own
// block of samples. The first create opens the audio output, which then outlasts the device, so a
// released device can be followed by a new one. Play, stop and position calls take the audio lock
// around the mixer calls that change a buffer. Locking a playing buffer goes further and keeps the
// audio lock until DS_Buffer_Unlock, so the two calls must be paired. Releasing the device
// releases the buffers still in its list.
struct DSDevice {
    uint32_t level;
    DSBuffer* buffers;
};

static DSDevice* live_device;   // one device per program
static int audio_open;          // the device's output is opened once and stays open

int32_t DS_Create(DSDevice** out)
{
    if (!out)
        return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (live_device)
        return DSERR_INVALIDCALL;
    if (!audio_open) {
        if (!Dev_Audio_Open(DS_MIX_RATE, DS_Mix))
            return DSERR_NODRIVER;
        audio_open = 1;
    }
    DSDevice* device = (DSDevice*)calloc(1, sizeof(DSDevice));
    // The output stays open after this failure, and a later create goes straight to the
    // allocation.
    if (!device)
        return DSERR_OUTOFMEMORY;
    live_device = device;
    *out = device;
    return DS_OK;
}

int32_t DS_Set_Cooperative_Level(DSDevice* device, WindowHandle window, uint32_t level)
{
    (void)window;   // one window, one output: the level is only recorded
    if (!device || level < 1 || level > 3)
        return DSERR_INVALIDPARAM;
    device->level = level;
    return DS_OK;
}

// One channel of one byte makes a frame one byte long, so the byte rate equals the sample rate and
// a byte offset is also a sample index.
static int DS_Format_Is_Fixed(const WaveFormat* f)
{
    return f->format_tag == WAVE_FORMAT_PCM && f->channels == 1 && f->samples_per_sec == DS_SAMPLE_RATE &&
           f->avg_bytes_per_sec == DS_SAMPLE_RATE && f->block_align == 1 && f->bits_per_sample == 8;
}

int32_t DS_Create_Buffer(DSDevice* device, const SoundBufferDesc* desc, DSBuffer** out)
{
    if (!out)
        return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (!device || !desc || desc->bytes == 0 || desc->bytes > DS_MAX_BUFFER_BYTES)
        return DSERR_INVALIDPARAM;
    if (!DS_Format_Is_Fixed(&desc->format))
        return DSERR_BADFORMAT;
    DSBuffer* buffer = (DSBuffer*)calloc(1, sizeof(DSBuffer));
    uint8_t* samples = (uint8_t*)malloc(desc->bytes);
    // free accepts null, so whichever allocation succeeded is given back without a branch for each
    // case.
    if (!buffer || !samples) {
        free(buffer);
        free(samples);
        return DSERR_OUTOFMEMORY;
    }
    // Filled with the silent level, so a buffer played before it is written makes no sound; zeros
    // would be full negative swing.
    memset(samples, 128, desc->bytes);
    buffer->device = device;
    buffer->samples = samples;
    buffer->bytes = desc->bytes;
    buffer->caps = desc->flags;
    // New buffers go in at the head. calloc left prev null, which is how DS_Buffer_Release
    // recognises the head.
    buffer->next = device->buffers;
    if (device->buffers)
        device->buffers->prev = buffer;
    device->buffers = buffer;
    *out = buffer;
    return DS_OK;
}

int32_t DS_Buffer_Lock(DSBuffer* buffer, uint32_t offset, uint32_t bytes,
                       void** region1, uint32_t* bytes1, void** region2, uint32_t* bytes2, uint32_t flags)
{
    if (!buffer || !region1 || !bytes1)
        return DSERR_INVALIDPARAM;
    if (buffer->locked)
        return DSERR_INVALIDCALL;
    Dev_Audio_Lock();
    // The caller's offset is replaced by the play position rounded up to a whole byte. In a
    // 100-byte buffer, a position partway through byte 99 rounds to 100 and wraps to 0. It is read
    // under the audio lock because the mixer moves it.
    if (flags & DSBLOCK_FROMWRITECURSOR)
        offset = ((buffer->frame + MIX_STEPS - 1) / MIX_STEPS) % buffer->bytes;
    if (offset >= buffer->bytes || bytes == 0 || bytes > buffer->bytes) {
        Dev_Audio_Unlock();
        return DSERR_INVALIDPARAM;
    }
    // In a 100-byte buffer, 50 bytes from offset 80 become 20 bytes at 80 and 30 at the start.
    uint32_t first = buffer->bytes - offset;
    if (first > bytes)
        first = bytes;
    *region1 = buffer->samples + offset;
    *bytes1 = first;
    // A caller that passes no second pair gets only the part before the end of the buffer, and
    // bytes1 tells it how much that is.
    if (region2 && bytes2) {
        *region2 = bytes > first ? buffer->samples : nullptr;
        *bytes2 = bytes - first;
    }
    buffer->locked = 1;
    // A playing buffer keeps the mixer out until the unlock; a silent one lets it run.
    buffer->lock_holds_audio = buffer->playing;
    if (!buffer->lock_holds_audio)
        Dev_Audio_Unlock();
    return DS_OK;
}

// A null region is accepted only with 0 bytes, which is what the lock reports for an unused second
// region. The pointer is checked against both ends first, so the room left cannot be negative; a
// pointer exactly at the end leaves room for 0 bytes.
static int DS_Region_Inside(const DSBuffer* buffer, const void* region, uint32_t bytes)
{
    if (!region)
        return bytes == 0;
    const uint8_t* p = (const uint8_t*)region;
    if (p < buffer->samples || p > buffer->samples + buffer->bytes)
        return 0;
    return bytes <= (uint32_t)(buffer->samples + buffer->bytes - p);
}

int32_t DS_Buffer_Unlock(DSBuffer* buffer, void* region1, uint32_t bytes1, void* region2, uint32_t bytes2)
{
    if (!buffer)
        return DSERR_INVALIDPARAM;
    if (!buffer->locked)
        return DSERR_INVALIDCALL;
    // Checked before any state changes: after a refusal the buffer is still locked, and the audio
    // lock still held if it was, so the caller can unlock again with the right regions.
    if (!DS_Region_Inside(buffer, region1, bytes1) || !DS_Region_Inside(buffer, region2, bytes2))
        return DSERR_INVALIDPARAM;
    buffer->locked = 0;
    if (buffer->lock_holds_audio) {
        // Cleared so that a later release does not give the audio lock back a second time.
        buffer->lock_holds_audio = 0;
        Dev_Audio_Unlock();
    }
    return DS_OK;
}

int32_t DS_Buffer_Play(DSBuffer* buffer, uint32_t reserved, uint32_t priority, uint32_t flags)
{
    (void)priority;
    if (!buffer || reserved != 0)
        return DSERR_INVALIDPARAM;
    Dev_Audio_Lock();
    // Set under the same lock as the start, so the mixer cannot run the sound with the looping
    // mode of its previous play.
    buffer->looping = (flags & DSBPLAY_LOOPING) ? 1 : 0;
    Mixer_Start(buffer);
    Dev_Audio_Unlock();
    return DS_OK;
}

int32_t DS_Buffer_Stop(DSBuffer* buffer)
{
    if (!buffer)
        return DSERR_INVALIDPARAM;
    Dev_Audio_Lock();
    Mixer_Halt(buffer);
    Dev_Audio_Unlock();
    return DS_OK;
}

int32_t DS_Buffer_Set_Position(DSBuffer* buffer, uint32_t offset)
{
    if (!buffer || offset >= buffer->bytes)
        return DSERR_INVALIDPARAM;
    Dev_Audio_Lock();
    // The frame field counts MIX_STEPS to each byte; DS_Buffer_Get_Position divides it back and
    // drops any part of a byte.
    Mixer_Jump(buffer, offset * MIX_STEPS);
    Dev_Audio_Unlock();
    return DS_OK;
}

int32_t DS_Buffer_Get_Position(DSBuffer* buffer, uint32_t* offset)
{
    if (!buffer || !offset)
        return DSERR_INVALIDPARAM;
    Dev_Audio_Lock();
    *offset = buffer->frame / MIX_STEPS;
    Dev_Audio_Unlock();
    return DS_OK;
}

int32_t DS_Buffer_Get_Status(DSBuffer* buffer, uint32_t* status)
{
    if (!buffer || !status)
        return DSERR_INVALIDPARAM;
    // The poll comes before the state is read, so the status includes anything the poll changed.
    Plat_Poll();
    Dev_Audio_Lock();
    uint32_t s = 0;
    if (buffer->playing)
        s = buffer->looping ? DSBSTATUS_PLAYING | DSBSTATUS_LOOPING : DSBSTATUS_PLAYING;
    Dev_Audio_Unlock();
    *status = s;
    return DS_OK;
}

int32_t DS_Buffer_Release(DSBuffer* buffer)
{
    if (!buffer)
        return DSERR_INVALIDPARAM;
    Dev_Audio_Lock();
    // Halted before the samples are freed below, since the mixer could otherwise still read them.
    Mixer_Halt(buffer);
    // A buffer that was locked while playing still holds the lock taken by DS_Buffer_Lock, so two
    // unlocks answer two locks here.
    if (buffer->lock_holds_audio)
        Dev_Audio_Unlock();
    Dev_Audio_Unlock();
    DSDevice* device = buffer->device;
    if (buffer->prev)
        buffer->prev->next = buffer->next;
    else
        device->buffers = buffer->next;
    if (buffer->next)
        buffer->next->prev = buffer->prev;
    free(buffer->samples);
    free(buffer);
    return 0;
}

int32_t DS_Release(DSDevice* device)
{
    if (!device)
        return DSERR_INVALIDPARAM;
    // Each release moves the head on to the next buffer, so the loop ends with an empty list.
    while (device->buffers)
        DS_Buffer_Release(device->buffers);
    if (live_device == device)
        live_device = nullptr;
    free(device);
    return 0;
}

void DS_Set_Master_Volume(int volume)
{
    Dev_Audio_Lock();
    Mixer_Set_Master_Volume(volume);
    Dev_Audio_Unlock();
}

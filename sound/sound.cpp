// The sound bank: 256 slots, each holding one whole static buffer read from a
// WAV file. A loaded sound is only ever rewound and played, stopped, polled or deleted.
#include "sound/sound.h"

#include <cstdlib>
#include <cstring>

#include "core/handles.h"
#include "platform/riff.h"

SoundBank sound_bank = {{}, nullptr, 1};

static SoundObserver sound_observer;

void Sound_Set_Observer(SoundObserver observer)
{
    sound_observer = observer;
}

// The slot of an id that holds a buffer, or null: ids outside the table are empty slots.
static SoundSlot* Sound_Loaded_Slot(SoundId id)
{
    if (id < 0 || id >= SOUND_SLOTS || !sound_bank.slots[id].buffer)
        return nullptr;
    return &sound_bank.slots[id];
}

static void Sound_Report(const char* op, SoundId id, int looping)
{
    if (sound_observer)
        sound_observer(op, id, looping);
}

int Sound_Open(void)
{
    if (sound_bank.first_open) {
        memset(sound_bank.slots, 0, sizeof(sound_bank.slots));
        sound_bank.first_open = 0;
        if (DS_Create(&sound_bank.device) != DS_OK)
            return 0;
        if (DS_Set_Cooperative_Level(sound_bank.device, main_window, DSSCL_NORMAL) != DS_OK)
            return 0;
    }
    for (int i = 0; i < SOUND_SLOTS; i++) {
        SoundSlot* slot = &sound_bank.slots[i];
        if (slot->buffer) {
            DS_Buffer_Stop(slot->buffer);
            DS_Buffer_Release(slot->buffer);
        }
        memset(slot, 0, sizeof(*slot));
        slot->id = i;
    }
    return 1;
}

// Sounds are played as 8-bit mono at 11025 Hz whatever their file says.
static const WaveFormat SOUND_FORMAT = {WAVE_FORMAT_PCM, 1, DS_SAMPLE_RATE, DS_SAMPLE_RATE, 1, 8, 0};

static WaveFormat Sound_Parse_Format(const uint8_t raw[18])
{
    WaveFormat f;
    f.format_tag = (uint16_t)(raw[0] | raw[1] << 8);
    f.channels = (uint16_t)(raw[2] | raw[3] << 8);
    f.samples_per_sec = (uint32_t)raw[4] | (uint32_t)raw[5] << 8 | (uint32_t)raw[6] << 16 | (uint32_t)raw[7] << 24;
    f.avg_bytes_per_sec = (uint32_t)raw[8] | (uint32_t)raw[9] << 8 | (uint32_t)raw[10] << 16 | (uint32_t)raw[11] << 24;
    f.block_align = (uint16_t)(raw[12] | raw[13] << 8);
    f.bits_per_sample = (uint16_t)(raw[14] | raw[15] << 8);
    f.extra_size = (uint16_t)(raw[16] | raw[17] << 8);
    return f;
}

// Finds the format and the samples. On success the file stands at the start of the
// samples, and length holds how many of them the file really has.
static int Sound_Find_Samples(RiffFile* file, WaveFormat* format, uint32_t* length)
{
    RiffChunk parent = {};
    parent.form_type = RIFF_FOURCC('W', 'A', 'V', 'E');
    if (Riff_Descend(file, &parent, nullptr, RIFF_FIND_RIFF) != RIFF_OK)
        return 0;
    RiffChunk child = {};
    child.id = RIFF_FOURCC('f', 'm', 't', ' ');
    if (Riff_Descend(file, &child, &parent, RIFF_FIND_CHUNK) != RIFF_OK)
        return 0;
    // 18 bytes whatever the chunk's length: a 16-byte chunk lends two from what follows.
    uint8_t raw[18];
    if (Riff_Read(file, raw, 18) != 18)
        return 0;
    *format = Sound_Parse_Format(raw);
    if (format->format_tag != WAVE_FORMAT_PCM)
        return 0;
    if (Riff_Ascend(file, &child, 0) != RIFF_OK)
        return 0;
    child.id = RIFF_FOURCC('d', 'a', 't', 'a');
    if (Riff_Descend(file, &child, &parent, RIFF_FIND_CHUNK) != RIFF_OK)
        return 0;
    // A length that runs past the end of the file keeps only the samples that are there.
    int64_t left = Riff_Bytes_Left(file);
    *length = (int64_t)child.size < left ? child.size : (uint32_t)left;
    return 1;
}

SoundId Sound_Load_Wav(const char* file_name, uint32_t control_flags)
{
    SoundId id = -1;
    for (int i = 0; i < SOUND_SLOTS; i++) {
        if (sound_bank.slots[i].state == 0) {
            id = i;
            break;
        }
    }
    if (id < 0)
        return -1;
    RiffFile* file = Riff_Open(file_name);
    if (!file)
        return -1;
    WaveFormat format;
    uint32_t length = 0;
    if (!Sound_Find_Samples(file, &format, &length)) {
        Riff_Close(file);
        return -1;
    }
    uint8_t* block = (uint8_t*)malloc(length ? length : 1);
    if (!block) {
        Riff_Close(file);
        return -1;
    }
    int32_t got = Riff_Read(file, block, (int32_t)length);
    if (got < 0)
        got = 0;
    memset(block + got, 128, length - (uint32_t)got);   // never play what was not read
    Riff_Close(file);

    SoundSlot* slot = &sound_bank.slots[id];
    slot->rate = (int32_t)format.samples_per_sec;
    slot->size = (int32_t)length;
    slot->state = 1;

    SoundBufferDesc desc = {};
    desc.flags = control_flags | DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE;
    desc.bytes = length;
    desc.format = SOUND_FORMAT;
    if (!sound_bank.device || DS_Create_Buffer(sound_bank.device, &desc, &slot->buffer) != DS_OK) {
        free(block);
        return -1;
    }
    void* region1 = nullptr;
    void* region2 = nullptr;
    uint32_t bytes1 = 0;
    uint32_t bytes2 = 0;
    if (DS_Buffer_Lock(slot->buffer, 0, length, &region1, &bytes1, &region2, &bytes2, DSBLOCK_FROMWRITECURSOR) != DS_OK) {
        free(block);
        return -1;
    }
    memcpy(region1, block, bytes1);
    if (region2)
        memcpy(region2, block + bytes1, bytes2);
    if (DS_Buffer_Unlock(slot->buffer, region1, bytes1, region2, bytes2) != DS_OK) {
        free(block);
        return -1;
    }
    free(block);
    return id;
}

int Sound_Play(SoundId id, uint32_t flags)
{
    SoundSlot* slot = Sound_Loaded_Slot(id);
    if (!slot)
        return 1;
    Sound_Report("play", id, (flags & DSBPLAY_LOOPING) ? 1 : 0);
    if (DS_Buffer_Set_Position(slot->buffer, 0) != DS_OK)
        return 0;
    if (DS_Buffer_Play(slot->buffer, 0, 0, flags) != DS_OK)
        return 0;
    return 1;
}

// Stops and rewinds, without telling the observer.
static void Sound_Halt(SoundSlot* slot)
{
    DS_Buffer_Stop(slot->buffer);
    DS_Buffer_Set_Position(slot->buffer, 0);
}

int Sound_Stop(SoundId id)
{
    SoundSlot* slot = Sound_Loaded_Slot(id);
    if (slot) {
        Sound_Report("stop", id, 0);
        Sound_Halt(slot);
    }
    return 1;
}

int Sound_Stop_All(void)
{
    for (int i = 0; i < SOUND_SLOTS; i++)
        Sound_Stop(i);
    return 1;
}

int Sound_Delete(SoundId id)
{
    SoundSlot* slot = Sound_Loaded_Slot(id);
    if (slot) {
        Sound_Report("delete", id, 0);
        Sound_Halt(slot);
        DS_Buffer_Release(slot->buffer);
        slot->buffer = nullptr;   // the slot stays taken until the next Sound_Open
    }
    return 1;
}

int Sound_Delete_All(void)
{
    for (int i = 0; i < SOUND_SLOTS; i++)
        Sound_Delete(i);
    return 1;
}

int Sound_Status(SoundId id)
{
    SoundSlot* slot = Sound_Loaded_Slot(id);
    if (!slot)
        return -1;
    uint32_t status = 0;
    if (DS_Buffer_Get_Status(slot->buffer, &status) != DS_OK)
        return 0;   // a buffer that cannot be asked counts as silent
    return (int)status;
}

int Sound_Close(void)
{
    Sound_Stop_All();
    // The references stay: the bank is not used after this.
    for (int i = 0; i < SOUND_SLOTS; i++) {
        if (sound_bank.slots[i].buffer)
            DS_Buffer_Release(sound_bank.slots[i].buffer);
    }
    if (sound_bank.device)
        DS_Release(sound_bank.device);
    return 1;
}

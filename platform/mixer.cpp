// The software mixer: every playing buffer resampled to 44100 Hz by linear
// interpolation, made signed, scaled, summed and saturated to 16 bits.
// A buffer cut off mid-sound (stopped, restarted, moved) leaves a short tail
// that fades out, so the cut does not click. Nothing here allocates.
#include "platform/mixer.h"

#include <cstring>

constexpr int MIX_CHUNK = 256;       // frames summed at a time
constexpr int FADE_FRAMES = 128;     // about 2.9 ms
constexpr int MIX_TAILS = 16;
constexpr int STEP_GAIN = (int)DS_MIX_GAIN / MIX_STEPS;
// Samples a tail needs: its starting step, the fade, and the sample after for the interpolation.
constexpr int TAIL_SAMPLES = (MIX_STEPS - 1 + FADE_FRAMES - 1) / MIX_STEPS + 2;

struct MixTail {
    int8_t samples[TAIL_SAMPLES];  // signed
    int32_t step;                  // output step within the first sample
    int32_t age;                   // frames of the fade done; FADE_FRAMES when idle
};

static DSBuffer* playing_list;
static MixTail tails[MIX_TAILS];
static int tails_ready;
static int32_t mix_sum[MIX_CHUNK];
constexpr int32_t MASTER_UNITY = 1 << 16;
static int32_t master_gain = MASTER_UNITY;

// The signed sample at index i; past the end a looping sound starts again, a finished one is silent.
static int32_t Mixer_Sample_At(const DSBuffer* buffer, uint32_t i)
{
    if (i < buffer->bytes)
        return (int32_t)buffer->samples[i] - 128;
    if (buffer->looping)
        return (int32_t)buffer->samples[i % buffer->bytes] - 128;
    return 0;
}

static void Mixer_Reset_Tails(void)
{
    for (int t = 0; t < MIX_TAILS; t++)
        tails[t].age = FADE_FRAMES;
    tails_ready = 1;
}

// Copies the next few samples of a buffer into a free tail (or the one nearest its end),
// so that the fade outlives the buffer's release.
static void Mixer_Leave_Tail(const DSBuffer* buffer)
{
    if (!tails_ready)
        Mixer_Reset_Tails();
    MixTail* tail = &tails[0];
    for (int t = 0; t < MIX_TAILS; t++) {
        if (tails[t].age > tail->age)
            tail = &tails[t];
    }
    uint32_t first = buffer->frame / MIX_STEPS;
    for (int k = 0; k < TAIL_SAMPLES; k++)
        tail->samples[k] = (int8_t)Mixer_Sample_At(buffer, first + (uint32_t)k);
    tail->step = (int32_t)(buffer->frame % MIX_STEPS);
    tail->age = 0;
}

static void Mixer_Unlink(DSBuffer* buffer)
{
    if (buffer->prev_playing)
        buffer->prev_playing->next_playing = buffer->next_playing;
    else
        playing_list = buffer->next_playing;
    if (buffer->next_playing)
        buffer->next_playing->prev_playing = buffer->prev_playing;
    buffer->prev_playing = nullptr;
    buffer->next_playing = nullptr;
}

void Mixer_Start(DSBuffer* buffer)
{
    if (buffer->playing)
        return;
    buffer->playing = 1;
    buffer->prev_playing = nullptr;
    buffer->next_playing = playing_list;
    if (playing_list)
        playing_list->prev_playing = buffer;
    playing_list = buffer;
}

void Mixer_Halt(DSBuffer* buffer)
{
    if (!buffer->playing)
        return;
    Mixer_Leave_Tail(buffer);
    Mixer_Unlink(buffer);
    buffer->playing = 0;
    buffer->looping = 0;
}

void Mixer_Jump(DSBuffer* buffer, uint32_t frame)
{
    if (buffer->playing && buffer->frame != frame)
        Mixer_Leave_Tail(buffer);
    buffer->frame = frame;
}

// Adds one buffer's next frames to the sum. Returns 1 when a sound played once has ended.
static int Mixer_Add_Buffer(DSBuffer* buffer, int32_t* sum, int frames)
{
    const uint32_t end = buffer->bytes * MIX_STEPS;
    int k = 0;
    while (k < frames) {
        uint32_t i = buffer->frame / MIX_STEPS;
        int32_t step = (int32_t)(buffer->frame % MIX_STEPS);
        int32_t a = (int32_t)buffer->samples[i] - 128;
        int32_t rise = Mixer_Sample_At(buffer, i + 1) - a;
        int32_t level = a * MIX_STEPS + rise * step;
        for (; step < MIX_STEPS && k < frames; step++, k++) {
            sum[k] += level * STEP_GAIN;
            level += rise;
        }
        buffer->frame = i * MIX_STEPS + (uint32_t)step;
        if (buffer->frame == end) {
            if (!buffer->looping)
                return 1;
            buffer->frame = 0;
        }
    }
    return 0;
}

static void Mixer_Add_Tail(MixTail* tail, int32_t* sum, int frames)
{
    for (int k = 0; k < frames && tail->age < FADE_FRAMES; k++, tail->age++) {
        int32_t at = tail->step + tail->age;
        int32_t i = at / MIX_STEPS;
        int32_t step = at % MIX_STEPS;
        int32_t a = tail->samples[i];
        int32_t level = a * MIX_STEPS + (tail->samples[i + 1] - a) * step;
        sum[k] += level * STEP_GAIN * (FADE_FRAMES - tail->age) / FADE_FRAMES;
    }
}

static void Mixer_Chunk(int16_t* out, int frames)
{
    memset(mix_sum, 0, sizeof(mix_sum[0]) * (size_t)frames);
    DSBuffer* buffer = playing_list;
    while (buffer) {
        DSBuffer* next = buffer->next_playing;
        if (Mixer_Add_Buffer(buffer, mix_sum, frames)) {
            // Finished: it reports stopped from now on, and starts from the top next time.
            Mixer_Unlink(buffer);
            buffer->playing = 0;
            buffer->looping = 0;
            buffer->frame = 0;
        }
        buffer = next;
    }
    for (int t = 0; t < MIX_TAILS; t++) {
        if (tails[t].age < FADE_FRAMES)
            Mixer_Add_Tail(&tails[t], mix_sum, frames);
    }
    for (int k = 0; k < frames; k++) {
        int32_t v = master_gain == MASTER_UNITY ? mix_sum[k] : (int32_t)(((int64_t)mix_sum[k] * master_gain) >> 16);
        out[k] = (int16_t)(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
    }
}

void DS_Mix(int16_t* out, int frames)
{
    if (!out || frames <= 0)
        return;
    if (!tails_ready)
        Mixer_Reset_Tails();
    while (frames > 0) {
        int n = frames < MIX_CHUNK ? frames : MIX_CHUNK;
        Mixer_Chunk(out, n);
        out += n;
        frames -= n;
    }
}

void Mixer_Set_Master_Volume(int volume)
{
    int v = volume < 0 ? 0 : volume > 100 ? 100 : volume;
    master_gain = (int32_t)((int64_t)v * v * MASTER_UNITY / 10000);
}

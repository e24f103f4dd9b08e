// The generator's little synthesizer: band-limited pulse, triangle and noise voices with
// envelopes, glides and vibrato, mixed into a float bus; a step sequencer for tunes written
// with note names; and the 8-bit WAV writer.
#pragma once
#include <cstdint>
#include <vector>

constexpr int SFX_RATE = 11025;
constexpr int SFX_STEP = 1253;     // a sixteenth note at 132 bpm, rounded to whole samples
constexpr int SFX_BAR = 16 * SFX_STEP;

enum SfxWave { SFX_PULSE, SFX_TRIANGLE, SFX_NOISE, SFX_METAL };

// An instrument. Times in seconds; zero leaves a feature off.
struct SfxVoice {
    int wave = SFX_PULSE;
    float duty = 0.0f;           // pulse high fraction, 0.125 .. 0.5
    float attack = 0.0f;
    float decay = 0.0f;          // a time constant, towards the sustain level
    float sustain = 0.0f;
    float release = 0.0f;
    float glide_ratio = 0.0f;    // pitch multiplier reached after glide_time
    float glide_time = 0.0f;
    float vib_rate = 0.0f;       // Hz
    float vib_depth = 0.0f;      // semitones
    float vib_delay = 0.0f;
    float noise_rate = 0.0f;     // how often the noise register steps, Hz
    float wah_low = 0.0f;        // resonant low-pass opening with the envelope, Hz
    float wah_high = 0.0f;
    float highpass = 0.0f;       // one-pole high-pass corner, Hz
    float gain = 0.0f;
};

// The mix bus. A looping bus wraps every note that runs past its end back to its start,
// so the loop's seam sounds like any other moment of the tune.
struct SfxBus {
    std::vector<float> samples;
    int looping;
    uint32_t seed;
};

void Sfx_Bus_Init(SfxBus* bus, int length, int looping, uint32_t seed);
uint32_t Sfx_Random(uint32_t* seed);
float Sfx_Random_Unit(uint32_t* seed);     // 0 .. 1

// "C4", "F#3", "Bb5" -> Hz (A4 = 440). 0 for anything else.
float Sfx_Pitch(const char* name);

// One note starting at sample `start`, gate held for `hold` samples, then released.
void Sfx_Note(SfxBus* bus, const SfxVoice* voice, float freq, int start, int hold, float gain);

// Plays a score: space-separated tokens "pitch/steps", pitches joined by '+' sound together,
// "r/steps" rests. A step is SFX_STEP samples; notes on an off-beat eighth are delayed by
// `swing` samples; each note holds `gate` of its length. Returns the sample after the last.
int Sfx_Score(SfxBus* bus, const SfxVoice* voice, const char* score, int start, int swing,
              float gate, float gain);

// Ramps the first and last samples of a one-shot sound to silence.
void Sfx_Fade(SfxBus* bus, float in_seconds, float out_seconds);

// Scales the bus so its loudest sample reaches `peak` (of 127) and rounds it to unsigned
// 8-bit with the rounding error carried forward; exact silence stays exactly 128.
void Sfx_To_Bytes(const SfxBus* bus, float peak, std::vector<uint8_t>* out);

// A RIFF WAVE file of 8-bit mono PCM at 11025 Hz. 1 on success.
int Sfx_Write_Wav(const char* path, const std::vector<uint8_t>& samples);

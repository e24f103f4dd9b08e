// Oscillators, envelopes and the mix bus of the sound generator.
#include "tools/gen/sfx_synth.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Renders notes sample by sample and sums them into a float bus, then converts the bus to 8-bit
// samples. Sfx_Bus_Init must come first; Sfx_Score reads a tune and calls Sfx_Note for each pitch,
// and Sfx_Note runs the envelope, pitch, oscillator and filters and adds to what is already there.
// Sums are not limited while mixing, because Sfx_To_Bytes scales the finished sound. The random
// state lives in the bus, so the same calls in the same order give the same noise.
static const float SFX_PI = 3.14159265f;
static const float SFX_MIN_EDGE = 0.0015f;   // shortest attack or release: no clicks

// Clears whatever the bus held, so it can be reused. A length of zero or less gives one silent
// sample, and a zero seed becomes 1 because xorshift never leaves zero.
void Sfx_Bus_Init(SfxBus* bus, int length, int looping, uint32_t seed)
{
    bus->samples.assign((size_t)(length > 0 ? length : 1), 0.0f);
    bus->looping = looping;
    bus->seed = seed ? seed : 1;
}

uint32_t Sfx_Random(uint32_t* seed)
{
    // xorshift32: tiny, fast and the same on every machine
    uint32_t x = *seed;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    *seed = x;
    return x;
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215/16777216
// and 1.0 is never reached.
float Sfx_Random_Unit(uint32_t* seed)
{
    return (float)(Sfx_Random(seed) >> 8) / 16777216.0f;
}

// Builds a MIDI note number and measures it from A4, which is 69. "F#3" gives 5 + 1 = 6, then 12 *
// 4 + 6 = 54, fifteen semitones below A4: about 185 Hz. Octaves start at C, which is why A and B
// have the highest values in the table.
float Sfx_Pitch(const char* name)
{
    static const int letter_semitone[7] = { 9, 11, 0, 2, 4, 5, 7 };   // A B C D E F G
    if (!name || name[0] < 'A' || name[0] > 'G')
        return 0.0f;
    int semitone = letter_semitone[name[0] - 'A'];
    const char* p = name + 1;
    if (*p == '#') {
        semitone++;
        p++;
    } else if (*p == 'b') {
        semitone--;
        p++;
    }
    if (*p < '0' || *p > '9')
        return 0.0f;
    int octave = *p - '0';
    int midi = 12 * (octave + 1) + semitone;
    return 440.0f * std::exp2((float)(midi - 69) / 12.0f);
}

// The correction that rounds off a hard step of the pulse (polyBLEP): keeps high notes
// from folding back into the audible band as off-key whistles.
static float Sfx_Blep(float t, float dt)
{
    // The phase is just past the step. The correction starts at -1 and fades to 0 within one
    // sample's worth of phase; the branch below climbs from 0 to 1 before the step, so both sides
    // meet in the middle.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// A triangle built from its odd harmonics, as many as fit under the Nyquist limit (at most
// the 15th; the rest are too faint to hear): a high whistle stays a clean tone instead of
// folding back. Harmonics fade out as a glide carries them up to the limit. Starts at
// zero, rising.
static float Sfx_Triangle(float phase, float dt)
{
    float theta = 2.0f * SFX_PI * phase;
    float c = std::cos(theta);
    float prev = 0.0f, cur = std::sin(theta);     // sin(k theta) by recurrence
    float sum = 0.0f, sign = 1.0f;
    // k * dt is the harmonic's frequency in cycles per sample, with Nyquist at 0.5. At 1000 Hz dt
    // is about 0.091, so harmonics 1 and 3 sound and the 5th, at 0.454, is left out. With dt at
    // its cap of 0.45 even the fundamental is dropped and the result is silence.
    for (int k = 1; k <= 15 && (float)k * dt < 0.45f; k += 2) {
        float room = (0.45f - (float)k * dt) / 0.05f;
        float weight = k == 1 || room >= 1.0f ? 1.0f : room;
        sum += weight * sign * cur / (float)(k * k);
        sign = -sign;
        float next = 2.0f * c * cur - prev;       // k + 1
        prev = next;
        cur = 2.0f * c * next - cur;              // k + 2
    }
    // The odd 1/k^2 terms add up to pi^2/8, so this factor brings the full wave's peak to about 1.
    return sum * (8.0f / (SFX_PI * SFX_PI));
}

// The level while the note is held: a straight rise to 1, then an exponential fall towards
// sustain. With sustain 0.65 and decay 0.2, the level 0.2 s after the attack is 0.65 + 0.35 *
// 0.368, about 0.78. Without a decay it stays at 1 and sustain is ignored.
static float Sfx_Envelope_Gate(const SfxVoice* v, float t)
{
    float attack = v->attack > SFX_MIN_EDGE ? v->attack : SFX_MIN_EDGE;
    if (t < attack)
        return t / attack;
    if (v->decay <= 0.0f)
        return 1.0f;
    return v->sustain + (1.0f - v->sustain) * std::exp(-(t - attack) / v->decay);
}

void Sfx_Note(SfxBus* bus, const SfxVoice* v, float freq, int start, int hold, float gain)
{
    int length = (int)bus->samples.size();
    float release_time = v->release > SFX_MIN_EDGE ? v->release : SFX_MIN_EDGE;
    int release = (int)(release_time * SFX_RATE);
    if (hold < 1)
        hold = 1;
    int total = hold + release;
    float amplitude = v->gain * gain;

    float phase = 0.0f;
    float noise_phase = 1.0f;     // step the register on the first sample
    // The low bit is forced on because an all-zero register would stay zero for good. Every note
    // draws here, pitched ones too, so adding a note changes the noise of those after it.
    uint32_t lfsr = (Sfx_Random(&bus->seed) & 0x7FFF) | 1;
    float noise_out = 0.0f;
    float hp_in = 0.0f, hp_out = 0.0f;
    float hp_a = v->highpass > 0.0f ? 1.0f / (1.0f + 2.0f * SFX_PI * v->highpass / SFX_RATE) : 0.0f;
    float low = 0.0f, band = 0.0f;
    float released_level = 0.0f;

    for (int i = 0; i < total; i++) {
        float t = (float)i / SFX_RATE;
        float env;
        if (i < hold) {
            env = Sfx_Envelope_Gate(v, t);
            released_level = env;
        } else {
            // Starts from the last held level, so a note let go in mid-attack does not jump. The
            // square makes it drop fast at first: halfway through, a quarter of the level is left.
            float r = 1.0f - (float)(i - hold) / (float)release;
            env = released_level * r * r;
        }

        float f = freq;
        if (v->glide_time > 0.0f && v->glide_ratio > 0.0f) {
            // The glide is even in semitones, not in Hz: halfway to a ratio of 0.22 the factor is
            // its square root, about 0.47.
            float g = t < v->glide_time ? t / v->glide_time : 1.0f;
            f *= std::pow(v->glide_ratio, g);
        }
        if (v->vib_depth > 0.0f && t > v->vib_delay) {
            // Time counts from the end of the delay, so the sine starts at zero, and the depth
            // grows over 0.1 s; the pitch therefore never jumps as vibrato sets in.
            float since = t - v->vib_delay;
            float depth = v->vib_depth * (since < 0.1f ? since / 0.1f : 1.0f);
            f *= std::exp2(depth * std::sin(2.0f * SFX_PI * v->vib_rate * since) / 12.0f);
        }
        float dt = f / SFX_RATE;
        if (dt > 0.45f)
            dt = 0.45f;

        float s;
        switch (v->wave) {
        case SFX_PULSE: {
            float duty = v->duty > 0.0f ? v->duty : 0.5f;
            // The phase as seen from the falling edge, wrapped into 0 .. 1, so the same correction
            // can smooth that edge with its sign reversed.
            float other = phase + 1.0f - duty;
            other -= std::floor(other);
            s = (phase < duty ? 1.0f : -1.0f) + Sfx_Blep(phase, dt) - Sfx_Blep(other, dt);
            s -= 2.0f * duty - 1.0f;    // the pulse's own DC
            break;
        }
        case SFX_TRIANGLE:
            s = Sfx_Triangle(phase, dt);
            break;
        default: {
            noise_phase += v->noise_rate / SFX_RATE;
            while (noise_phase >= 1.0f) {
                noise_phase -= 1.0f;
                // Tap 1 takes the 15-bit register through 32767 steps before it repeats; tap 6
                // repeats after 93 at most, short enough to be heard as a pitch.
                int tap = v->wave == SFX_METAL ? 6 : 1;   // a short loop rings like metal
                uint32_t bit = (lfsr ^ (lfsr >> tap)) & 1;
                lfsr = (lfsr >> 1) | (bit << 14);
                noise_out = (lfsr & 1) ? 1.0f : -1.0f;
            }
            s = noise_out;
            break;
        }
        }
        phase += dt;
        phase -= std::floor(phase);

        // The cutoff moves evenly in octaves with the envelope: from 220 to 1800 Hz, a level of
        // 0.5 gives about 629 Hz. Once wah_low is set, wah_high must be above zero too.
        if (v->wah_low > 0.0f) {
            // resonant low-pass run twice a sample so it stays stable when wide open
            float fc = v->wah_low * std::pow(v->wah_high / v->wah_low, env);
            float k = 2.0f * std::sin(SFX_PI * fc / (2.0f * SFX_RATE));
            for (int pass = 0; pass < 2; pass++) {
                low += k * band;
                float high = s - low - 0.5f * band;
                band += k * high;
            }
            s = low;
        }
        if (hp_a > 0.0f) {
            hp_out = hp_a * (hp_out + s - hp_in);
            hp_in = s;
            s = hp_out;
        }

        int at = start + i;
        // Skipped only after the sample is computed, so a note that starts before the bus enters
        // with its oscillator and filters already running.
        if (at < 0)
            continue;
        if (at >= length) {
            if (!bus->looping)
                break;
            at %= length;
        }
        bus->samples[(size_t)at] += s * env * amplitude;
    }
}

int Sfx_Score(SfxBus* bus, const SfxVoice* voice, const char* score, int start, int swing,
              float gate, float gain)
{
    int step = 0;
    const char* p = score;
    while (*p) {
        while (*p == ' ')
            p++;
        if (!*p)
            break;
        const char* token = p;
        while (*p && *p != ' ')
            p++;
        const char* slash = (const char*)memchr(token, '/', (size_t)(p - token));
        int steps = slash ? atoi(slash + 1) : 1;
        if (steps < 1)
            steps = 1;
        // Step 2 of each group of four is the off-beat eighth. Swing shifts only that note's start
        // and is never added to step, so the delay does not build up.
        int at = start + step * SFX_STEP + (step % 4 == 2 ? swing : 0);
        int hold = (int)(gate * (float)(steps * SFX_STEP));
        const char* pitch = token;
        const char* pitch_end = slash ? slash : p;
        while (pitch < pitch_end && *pitch != 'r') {
            char name[8] = { 0 };
            int n = 0;
            // Stopping at seven characters keeps the last byte of name zero, as Sfx_Pitch needs a
            // terminated string.
            while (pitch < pitch_end && *pitch != '+' && n < 7)
                name[n++] = *pitch++;
            // An unreadable pitch is left silent, but its steps still count, so the rest of the
            // tune keeps its time.
            float freq = Sfx_Pitch(name);
            if (freq > 0.0f)
                Sfx_Note(bus, voice, freq, at, hold, gain);
            if (pitch < pitch_end && *pitch == '+')
                pitch++;
        }
        step += steps;
    }
    return start + step * SFX_STEP;
}

void Sfx_Fade(SfxBus* bus, float in_seconds, float out_seconds)
{
    int length = (int)bus->samples.size();
    int fade_in = (int)(in_seconds * SFX_RATE);
    int fade_out = (int)(out_seconds * SFX_RATE);
    if (fade_in < 1)
        fade_in = 1;
    if (fade_out < 1)
        fade_out = 1;
    // Sample 0 is multiplied by zero, and so is the very last one below. The lower limit of one
    // sample keeps that true for tiny fade times and avoids dividing by zero.
    for (int i = 0; i < fade_in && i < length; i++)
        bus->samples[(size_t)i] *= (float)i / (float)fade_in;
    for (int i = 0; i < fade_out && i < length; i++)
        bus->samples[(size_t)(length - 1 - i)] *= (float)i / (float)fade_out;
}

void Sfx_To_Bytes(const SfxBus* bus, float peak, std::vector<uint8_t>* out)
{
    float loudest = 0.0f;
    for (float s : bus->samples)
        loudest = std::fmax(loudest, std::fabs(s));
    float scale = loudest > 0.0f ? peak / loudest : 0.0f;
    out->resize(bus->samples.size());
    float carry = 0.0f;
    for (size_t i = 0; i < bus->samples.size(); i++) {
        float x = bus->samples[i];
        // Dropping the carry here keeps a leftover rounding error from ticking on in silence.
        if (x == 0.0f) {
            (*out)[i] = 128;
            carry = 0.0f;
            continue;
        }
        // Adding the last error keeps the average right: a steady 0.4 comes out as 0, 1, 0, 1, 0,
        // two ones in five samples.
        float v = x * scale + carry;
        int q = (int)std::lround(v);
        carry = v - (float)q;
        if (q > 126 || q < -126) {     // held off full scale; that error is not carried
            q = q > 0 ? 126 : -126;
            carry = 0.0f;
        }
        (*out)[i] = (uint8_t)(128 + q);
    }
}

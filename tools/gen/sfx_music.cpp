// The tunes: the star song that loops under play, the intro boogie and the title fanfare.
// All in C major at 132 bpm.
#include "tools/gen/sfx_music.h"

#include <cmath>

// None of the drum voices sets sustain, so that member keeps whatever default SfxVoice gives it
// and the short attack and decay shape the hit. C++ wants designated members in their declaration
// order, here and in the voices further down, so a new setting has to go in at its proper place.
static const SfxVoice drum_kick = { .wave = SFX_TRIANGLE, .attack = 0.001f, .decay = 0.07f,
    .release = 0.03f, .glide_ratio = 0.3f, .glide_time = 0.09f, .gain = 1.2f };
// The pitched part of the snare; Sfx_Drums plays it at 196 Hz under the noise of drum_snare for
// every snare letter.
static const SfxVoice drum_snare_body = { .wave = SFX_TRIANGLE, .attack = 0.001f, .decay = 0.045f,
    .release = 0.03f, .glide_ratio = 0.7f, .glide_time = 0.05f, .gain = 0.55f };
static const SfxVoice drum_snare = { .wave = SFX_NOISE, .attack = 0.001f, .decay = 0.07f,
    .release = 0.04f, .noise_rate = 11025.0f, .highpass = 700.0f, .gain = 0.6f };
static const SfxVoice drum_hat = { .wave = SFX_NOISE, .attack = 0.001f, .decay = 0.014f,
    .release = 0.01f, .noise_rate = 11025.0f, .highpass = 3500.0f, .gain = 0.3f };
static const SfxVoice drum_open_hat = { .wave = SFX_NOISE, .attack = 0.001f, .decay = 0.08f,
    .release = 0.05f, .noise_rate = 11025.0f, .highpass = 3000.0f, .gain = 0.25f };
static const SfxVoice drum_cymbal = { .wave = SFX_METAL, .attack = 0.002f, .decay = 0.35f,
    .release = 0.3f, .noise_rate = 9400.0f, .highpass = 2500.0f, .gain = 0.3f };
// Noise layered with drum_cymbal on a 'c', so a change to one alters the balance of the crash.
static const SfxVoice drum_cymbal_wash = { .wave = SFX_NOISE, .attack = 0.002f, .decay = 0.3f,
    .release = 0.3f, .noise_rate = 11025.0f, .highpass = 3000.0f, .gain = 0.25f };

// Gives a length in samples, the unit of SFX_STEP, with the fraction cut off.
static int Sfx_Seconds(float s)
{
    return (int)(s * SFX_RATE);
}

// Equal temperament from A4: note 69 gives 440 Hz and 12 notes double it, so note 36 gives 440 *
// 2^(-33/12), about 65.4 Hz.
static float Sfx_Midi(int note)
{
    return 440.0f * std::exp2((float)(note - 69) / 12.0f);
}

// Each character of the pattern is one sixteenth step, counted from start; a letter may trigger
// several voices, and '.' or an unknown letter is a rest. The pattern must end in a null, and an
// empty one adds nothing.
void Sfx_Drums(SfxBus* bus, const char* pattern, int start, int swing, float gain)
{
    for (int step = 0; pattern[step]; step++) {
        // Only the third sixteenth of each beat, the off-beat eighth, is delayed by swing. Steps
        // 2, 6 and 10 move while 1 and 3 stay, so a swung pattern keeps its hits on even steps.
        int at = start + step * SFX_STEP + (step % 4 == 2 ? swing : 0);
        char c = pattern[step];
        if (c == 'k' || c == 'x' || c == 'c' || c == 'b')
            Sfx_Note(bus, &drum_kick, 150.0f, at, Sfx_Seconds(0.1f), gain);
        // 's' is the snare alone, 'y' adds the hat and 'b' adds the kick. The noise voice gets
        // 1.0f where the body gets a real pitch, as its noise_rate is set in the voice.
        if (c == 's' || c == 'y' || c == 'b') {
            Sfx_Note(bus, &drum_snare, 1.0f, at, Sfx_Seconds(0.12f), gain);
            Sfx_Note(bus, &drum_snare_body, 196.0f, at, Sfx_Seconds(0.06f), gain);
        }
        if (c == 'h' || c == 'x' || c == 'y')
            Sfx_Note(bus, &drum_hat, 1.0f, at, Sfx_Seconds(0.03f), gain);
        if (c == 'o')
            Sfx_Note(bus, &drum_open_hat, 1.0f, at, Sfx_Seconds(0.16f), gain);
        if (c == 'c') {
            Sfx_Note(bus, &drum_cymbal, 1.0f, at, Sfx_Seconds(0.6f), gain);
            Sfx_Note(bus, &drum_cymbal_wash, 1.0f, at, Sfx_Seconds(0.5f), gain);
        }
    }
}

// ---- the star song ----------------------------------------------------------------

constexpr int STAR_BARS = 16;

static const SfxVoice star_lead = { .wave = SFX_PULSE, .duty = 0.25f, .attack = 0.006f,
    .decay = 0.22f, .sustain = 0.6f, .release = 0.07f, .vib_rate = 5.5f, .vib_depth = 0.18f,
    .vib_delay = 0.16f, .gain = 0.55f };
static const SfxVoice star_bass = { .wave = SFX_TRIANGLE, .attack = 0.004f, .decay = 0.15f,
    .sustain = 0.7f, .release = 0.03f, .gain = 1.0f };
static const SfxVoice star_arp = { .wave = SFX_PULSE, .duty = 0.125f, .attack = 0.002f,
    .decay = 0.05f, .release = 0.02f, .gain = 0.16f };

// The number after the slash is a length in steps, and each line adds up to 16, one bar:
// 2+2+2+2+4+4 in the first. A line that misses 16 shifts the rest of the tune against the chords
// and drums, which are placed by bar number.
static const char* const star_melody =
    // A: the theme, twice, answered
    "G4/2 C5/2 E5/2 G5/2 E5/4 C5/4 "
    "A4/2 C5/2 E5/2 A5/2 G5/4 E5/4 "
    "F5/2 E5/2 F5/2 A5/2 C6/4 A5/4 "
    "G5/6 F5/2 E5/4 D5/4 "
    "E5/2 G5/2 C6/2 G5/2 E5/4 G5/4 "
    "A5/4 G5/2 E5/2 C5/4 E5/4 "
    "F5/2 E5/2 D5/4 B4/2 C5/2 D5/4 "
    "C5/10 r/2 E5/2 G5/2 "
    // B: climbing away and coming home
    "A5/4 A5/2 G5/2 F5/4 A5/4 "
    "G5/4 G5/2 F5/2 E5/4 D5/4 "
    "E5/4 G5/4 B5/4 G5/4 "
    "A5/6 G5/2 E5/4 C5/4 "
    "F5/2 G5/2 A5/2 C6/2 A5/4 F5/4 "
    "G5/2 A5/2 B5/2 D6/2 B5/4 G5/4 "
    "A5/4 F5/4 D5/4 F5/4 "
    "G5/8 D5/4 B4/2 D5/2";

// The harmony, two chords a bar: root as a MIDI note in octave 2, and whether it is minor.
struct StarChord {
    int root;
    int minor;
};
// Each row covers four bars. The last bar stays on G, which leads back to the C of the first when
// the song loops.
static const StarChord star_chords[STAR_BARS * 2] = {
    { 36, 0 }, { 36, 0 }, { 45, 1 }, { 45, 1 }, { 41, 0 }, { 41, 0 }, { 43, 0 }, { 43, 0 },
    { 36, 0 }, { 36, 0 }, { 45, 1 }, { 45, 1 }, { 38, 1 }, { 43, 0 }, { 36, 0 }, { 36, 0 },
    { 41, 0 }, { 41, 0 }, { 43, 0 }, { 43, 0 }, { 40, 1 }, { 40, 1 }, { 45, 1 }, { 45, 1 },
    { 41, 0 }, { 41, 0 }, { 43, 0 }, { 43, 0 }, { 38, 1 }, { 38, 1 }, { 43, 0 }, { 43, 0 },
};

// One string a bar, 16 characters each: a longer one would run into the next bar. Even bars add a
// kick at step 11, except the last, which ends in a snare fill. All sixteen entries are needed,
// since a missing one would be a null pointer for Sfx_Drums to read.
static const char* const star_drums[STAR_BARS] = {
    "x.h.y.h.x.h.y.h.", "x.h.y.h.x.hxy.h.", "x.h.y.h.x.h.y.h.", "x.h.y.h.x.hxy.o.",
    "x.h.y.h.x.h.y.h.", "x.h.y.h.x.hxy.h.", "x.h.y.h.x.h.y.h.", "x.h.y.h.x.hxy.s.",
    "x.h.y.h.x.h.y.h.", "x.h.y.h.x.hxy.h.", "x.h.y.h.x.h.y.h.", "x.h.y.h.x.hxy.o.",
    "x.h.y.h.x.h.y.h.", "x.h.y.h.x.hxy.h.", "x.h.y.h.x.h.y.h.", "x.h.y.h.x.s.ssss",
};

void Sfx_Make_Star_Song(SfxBus* bus)
{
    // The length is exactly sixteen bars, with no room for a tail, because the end has to meet the
    // beginning.
    Sfx_Bus_Init(bus, STAR_BARS * SFX_BAR, 1, 0x5A17u);

    Sfx_Score(bus, &star_lead, star_melody, 0, 0, 0.9f, 1.0f);
    // a dotted-eighth echo: the space in the space tune
    Sfx_Score(bus, &star_lead, star_melody, 3 * SFX_STEP, 0, 0.9f, 0.28f);

    // Each pass fills half a bar, 8 steps: half 5 starts at step 40, the middle of the third bar.
    for (int half = 0; half < STAR_BARS * 2; half++) {
        const StarChord* chord = &star_chords[half];
        int at = half * 8 * SFX_STEP;
        // bass: root, octave, fifth, octave in eighths
        static const int bass_steps[4] = { 0, 12, 7, 12 };
        // Each note lasts 1.7 of its 2 steps, leaving a small gap before the next. For root 36 the
        // notes are 36, 48, 43, 48.
        for (int i = 0; i < 4; i++)
            Sfx_Note(bus, &star_bass, Sfx_Midi(chord->root + bass_steps[i]), at + i * 2 * SFX_STEP,
                     (int)(1.7f * SFX_STEP), 1.0f);
        // arpeggio over the chord two octaves up, in sixteenths
        int third = chord->minor ? 3 : 4;
        // Semitones above the root; only the third differs between minor and major. With the 24
        // added below, a C chord (36) gives 60, 64, 67, 72.
        int tones[4] = { 0, third, 7, 12 };
        static const int arp_order[8] = { 0, 1, 2, 3, 2, 1, 2, 1 };
        for (int i = 0; i < 8; i++)
            Sfx_Note(bus, &star_arp, Sfx_Midi(chord->root + 24 + tones[arp_order[i]]),
                     at + i * SFX_STEP, SFX_STEP / 2, 1.0f);
    }

    for (int bar = 0; bar < STAR_BARS; bar++)
        Sfx_Drums(bus, star_drums[bar], bar * SFX_BAR, 0, 0.8f);
}

// ---- the boogie -------------------------------------------------------------------

static const int BOOGIE_SWING = (2 * SFX_STEP) / 3;   // off-beats on the last triplet

static const SfxVoice boogie_bass = { .wave = SFX_TRIANGLE, .attack = 0.004f, .decay = 0.12f,
    .sustain = 0.6f, .release = 0.03f, .gain = 1.0f };
static const SfxVoice boogie_lead = { .wave = SFX_PULSE, .duty = 0.25f, .attack = 0.004f,
    .decay = 0.12f, .sustain = 0.45f, .release = 0.06f, .vib_rate = 6.0f, .vib_depth = 0.15f,
    .vib_delay = 0.12f, .gain = 0.55f };
static const SfxVoice boogie_stab = { .wave = SFX_PULSE, .duty = 0.5f, .attack = 0.003f,
    .decay = 0.05f, .sustain = 0.2f, .release = 0.04f, .gain = 0.16f };

void Sfx_Make_Boogie(SfxBus* bus)
{
    // The final chord starts at step 40 and lasts 2, so 44 steps leave two more for it to die
    // away.
    Sfx_Bus_Init(bus, 44 * SFX_STEP, 0, 0xB00Cu);
    // two bars of walking boogie bass, a turn on G, and the button on beat three
    Sfx_Score(bus, &boogie_bass,
        "C2/2 E2/2 G2/2 A2/2 C3/2 A2/2 G2/2 E2/2 "
        "F2/2 A2/2 C3/2 D3/2 F3/2 D3/2 C3/2 A2/2 "
        "G2/2 B2/2 D3/2 F3/2 C2+C3/2", 0, BOOGIE_SWING, 0.8f, 1.0f);
    Sfx_Score(bus, &boogie_lead,
        "E5/2 G5/2 A5/2 G5/2 C6/4 A5/2 G5/2 "
        "A5/2 C6/2 D6/2 C6/2 A5/4 F5/2 A5/2 "
        "G5/2 F5/2 D5/2 B4/2", 0, BOOGIE_SWING, 0.85f, 1.0f);
    // The rest of 40 steps, 16 + 16 + 8, matches the length of the lead above, so the chord lands
    // with the bass's C2+C3 and the drums' 'b'. Change one and the others must follow.
    Sfx_Score(bus, &boogie_lead, "r/40 C5+E5+G5+C6/2", 0, 0, 0.7f, 0.5f);
    // off-beat chords, the left hand's answer
    Sfx_Score(bus, &boogie_stab,
        "r/2 E4+G4/2 r/2 E4+G4/2 r/2 E4+G4/2 r/2 E4+G4/2 "
        "r/2 F4+A4/2 r/2 F4+A4/2 r/2 F4+A4/2 r/2 F4+A4/2 "
        "r/2 F4+B4/2 r/2 F4+B4/2", 0, BOOGIE_SWING, 0.6f, 1.0f);
    // Hits fall on even steps only, so the swing moves whole off-beats; the closing 'b' at step 40
    // is on a beat and stays put.
    Sfx_Drums(bus, "x.h.y.h.x.h.y.h.x.h.y.h.x.h.y.s.x.h.y.s.b", 0, BOOGIE_SWING, 0.8f);
}

// ---- the fanfare ------------------------------------------------------------------

static const SfxVoice fanfare_brass = { .wave = SFX_PULSE, .duty = 0.5f, .attack = 0.025f,
    .decay = 0.3f, .sustain = 0.75f, .release = 0.18f, .vib_rate = 5.5f, .vib_depth = 0.25f,
    .vib_delay = 0.3f, .wah_low = 500.0f, .wah_high = 3000.0f, .gain = 0.5f };
static const SfxVoice fanfare_bass = { .wave = SFX_TRIANGLE, .attack = 0.006f, .decay = 0.3f,
    .sustain = 0.7f, .release = 0.15f, .gain = 1.0f };

void Sfx_Make_Fanfare(SfxBus* bus)
{
    // The score is 23 steps, about 2.6 seconds at 132 bpm; the remainder of the three seconds
    // holds the release of the last chord.
    Sfx_Bus_Init(bus, Sfx_Seconds(3.0f), 0, 0xFA9Fu);
    Sfx_Score(bus, &fanfare_brass, "G4/1 G4/1 G4/2 C5/4 E5/2 G5/2 C6/11", 0, 0, 0.85f, 1.0f);
    // The second brass part keeps the rhythm of the first, 1+1+2+4+2+2, so both reach the long
    // chord at step 12.
    Sfx_Score(bus, &fanfare_brass, "E4/1 E4/1 E4/2 G4/4 C5/2 E5/2 E5+G5/11", 0, 0, 0.85f, 0.6f);
    Sfx_Score(bus, &fanfare_bass, "r/4 C3/4 G2/4 C2+C3/11", 0, 0, 0.9f, 1.0f);
    // Four snares run under the pickup notes, kicks mark steps 4 and 8 where the bass enters and
    // moves, and the crash meets the final chord at step 12.
    Sfx_Drums(bus, "ssssk...k...c", 0, 0, 0.8f);
}

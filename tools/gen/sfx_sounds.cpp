// The game's short sounds, and the writer of all twelve files.
#include "tools/gen/gen_sounds.h"
#include "tools/gen/sfx_music.h"

#include <cstdio>
#include <string>

// Builds short effects by layering simple voices on a mix bus, then turns each sound in a table
// into a WAV file. Each maker defined here starts with Sfx_Bus_Init, which sets the sound's length
// and clears what the last maker left, then adds notes at sample offsets. Gen_Write_Sounds passes
// one bus and one byte buffer through all the table's makers, then fades, scales and writes each
// result. Times are given in seconds and cut down to whole samples here, so 0.15 s becomes 1653.
static int Sfx_Seconds(float s)
{
    return (int)(s * SFX_RATE);
}

// ---- the throw, and the throw with nothing to throw --------------------------------

static void Sfx_Make_Pop(SfxBus* bus)
{
    // The pitch drop makes the pop: from 1500 Hz the glide ratio 0.22 leads to 330 Hz after 0.07
    // s. The note is held 0.08 s, so the fall is complete before the release starts.
    static const SfxVoice snap = { .wave = SFX_PULSE, .duty = 0.5f, .attack = 0.001f,
        .decay = 0.03f, .release = 0.02f, .glide_ratio = 0.22f, .glide_time = 0.07f, .gain = 0.7f };
    static const SfxVoice body = { .wave = SFX_TRIANGLE, .attack = 0.001f, .decay = 0.04f,
        .release = 0.02f, .glide_ratio = 0.3f, .glide_time = 0.08f, .gain = 0.8f };
    // A noise rate equal to SFX_RATE steps the register once a sample, the brightest hiss this
    // rate allows, and the high-pass then thins out its low end.
    static const SfxVoice puff = { .wave = SFX_NOISE, .attack = 0.001f, .decay = 0.006f,
        .release = 0.005f, .noise_rate = 11025.0f, .highpass = 2000.0f, .gain = 0.35f };
    Sfx_Bus_Init(bus, Sfx_Seconds(0.15f), 0, 0x909u);
    Sfx_Note(bus, &snap, 1500.0f, 0, Sfx_Seconds(0.08f), 1.0f);
    Sfx_Note(bus, &body, 750.0f, 0, Sfx_Seconds(0.09f), 1.0f);
    // Noise takes its colour from noise_rate and ignores the note's frequency, so the 1.0 is only
    // a filler.
    Sfx_Note(bus, &puff, 1.0f, 0, Sfx_Seconds(0.012f), 1.0f);
}

static void Sfx_Make_Empty(SfxBus* bus)
{
    // the hammer falls on nothing: a dry click and its smaller echo from the catch
    static const SfxVoice tick = { .wave = SFX_NOISE, .attack = 0.0015f, .decay = 0.003f,
        .release = 0.004f, .noise_rate = 11025.0f, .highpass = 1500.0f, .gain = 0.9f };
    static const SfxVoice knock = { .wave = SFX_TRIANGLE, .attack = 0.0015f, .decay = 0.012f,
        .release = 0.01f, .glide_ratio = 0.6f, .glide_time = 0.02f, .gain = 0.6f };
    Sfx_Bus_Init(bus, Sfx_Seconds(0.12f), 0, 0xE3u);
    // The click starts at sample 22, just after the 22-sample fade-in that Gen_Write_Sounds
    // applies. Started at 0, its sharp front would be ramped down with the fade.
    int at = Sfx_Seconds(0.002f);
    Sfx_Note(bus, &tick, 1.0f, at, Sfx_Seconds(0.008f), 1.0f);
    Sfx_Note(bus, &knock, 210.0f, at, Sfx_Seconds(0.02f), 1.0f);
    // The echo reuses both voices with shorter holds and lower gains, and its knock is pitched
    // higher, at 260 Hz against 210.
    Sfx_Note(bus, &tick, 1.0f, Sfx_Seconds(0.045f), Sfx_Seconds(0.006f), 0.55f);
    Sfx_Note(bus, &knock, 260.0f, Sfx_Seconds(0.045f), Sfx_Seconds(0.012f), 0.4f);
}

// ---- eating ------------------------------------------------------------------------

static void Sfx_Make_Sprinkles(SfxBus* bus)
{
    static const SfxVoice sparkle = { .wave = SFX_PULSE, .duty = 0.125f, .attack = 0.002f,
        .decay = 0.07f, .sustain = 0.1f, .release = 0.06f, .vib_rate = 7.0f, .vib_depth = 0.2f,
        .vib_delay = 0.08f, .gain = 0.6f };
    static const SfxVoice glow = { .wave = SFX_TRIANGLE, .attack = 0.003f, .decay = 0.08f,
        .release = 0.05f, .gain = 0.5f };
    static const char* const notes[7] = { "C5", "E5", "G5", "C6", "E6", "G6", "C7" };
    Sfx_Bus_Init(bus, Sfx_Seconds(0.8f), 0, 0x5911u);
    // The gap is 496 samples and the echo delay below is 992, exactly two gaps, so each echo lands
    // on the start of a later note: the first echo of C5 sounds together with G5. Change one and
    // the other must follow to keep the run even.
    int gap = Sfx_Seconds(0.045f);
    for (int i = 0; i < 7; i++) {
        float freq = Sfx_Pitch(notes[i]);
        // The top note rings longer. Its second echo starts at 2976 + 1984 = 4960 and, with hold
        // and release, ends near sample 7826, inside the 8820 of the bus.
        int hold = Sfx_Seconds(i == 6 ? 0.2f : 0.06f);
        for (int echo = 0; echo < 3; echo++) {
            static const float echo_gain[3] = { 1.0f, 0.35f, 0.15f };
            int at = i * gap + echo * Sfx_Seconds(0.09f);
            Sfx_Note(bus, &sparkle, freq, at, hold, echo_gain[echo]);
        }
        // The glow doubles the note an octave lower and gets no echo, which keeps the low end from
        // blurring.
        Sfx_Note(bus, &glow, freq * 0.5f, i * gap, hold, 1.0f);
    }
}

// ---- the menu's greeting and the goodbye -------------------------------------------

static void Sfx_Make_Greeting(SfxBus* bus)
{
    // three struck bars that keep ringing into a C major chord
    static const SfxVoice bar = { .wave = SFX_TRIANGLE, .attack = 0.004f, .decay = 0.5f,
        .release = 0.25f, .gain = 0.6f };
    // Played at four times the bar's frequency, two octaves up, and gone long before the bar
    // itself: that quick bright start is what makes the tone sound struck.
    static const SfxVoice overtone = { .wave = SFX_TRIANGLE, .attack = 0.003f, .decay = 0.12f,
        .release = 0.1f, .gain = 0.2f };
    static const SfxVoice strike = { .wave = SFX_PULSE, .duty = 0.5f, .attack = 0.002f,
        .decay = 0.03f, .release = 0.02f, .gain = 0.12f };
    static const SfxVoice hum = { .wave = SFX_TRIANGLE, .attack = 0.05f, .decay = 0.6f,
        .release = 0.3f, .gain = 0.35f };
    static const char* const notes[3] = { "G4", "C5", "E5" };
    Sfx_Bus_Init(bus, Sfx_Seconds(1.7f), 0, 0x6BEEu);
    // The common release point. Each bar is held for end - at, so the three start 0.17 s apart but
    // let go together. The longest tail, the hum's 0.3 s, ends at 1.65 s and so fits the 1.7 s
    // bus.
    int end = Sfx_Seconds(1.35f);
    for (int i = 0; i < 3; i++) {
        float freq = Sfx_Pitch(notes[i]);
        int at = i * Sfx_Seconds(0.17f);
        Sfx_Note(bus, &bar, freq, at, end - at, 1.0f);
        Sfx_Note(bus, &overtone, freq * 4.0f, at, Sfx_Seconds(0.2f), 1.0f);
        Sfx_Note(bus, &strike, freq, at, Sfx_Seconds(0.03f), 1.0f);
    }
    Sfx_Note(bus, &hum, Sfx_Pitch("C3"), 0, end, 1.0f);
}

// Three scores laid over each other from sample 0. They stay together only through their step
// counts: the bass C3/8 spans the first two lead notes and G2/4 the third, so all three voices
// reach the final chord at step 12. A changed length in one score needs the same change in the
// others.
static void Sfx_Make_Goodbye(SfxBus* bus)
{
    static const SfxVoice lead = { .wave = SFX_PULSE, .duty = 0.25f, .attack = 0.008f,
        .decay = 0.2f, .sustain = 0.65f, .release = 0.2f, .vib_rate = 5.0f, .vib_depth = 0.3f,
        .vib_delay = 0.2f, .gain = 0.55f };
    static const SfxVoice alto = { .wave = SFX_TRIANGLE, .attack = 0.01f, .decay = 0.25f,
        .sustain = 0.6f, .release = 0.2f, .gain = 0.6f };
    static const SfxVoice bass = { .wave = SFX_TRIANGLE, .attack = 0.008f, .decay = 0.3f,
        .sustain = 0.6f, .release = 0.2f, .gain = 0.8f };
    Sfx_Bus_Init(bus, Sfx_Seconds(1.6f), 0, 0x0A7u);
    // so - mi - re - do, at the tune's tempo, the last one held
    Sfx_Score(bus, &lead, "G5/4 E5/4 D5/4 C5/9", 0, 0, 0.9f, 1.0f);
    Sfx_Score(bus, &alto, "E5/4 C5/4 B4/4 E4+G4/9", 0, 0, 0.9f, 1.0f);
    Sfx_Score(bus, &bass, "C3/8 G2/4 C3/9", 0, 0, 0.9f, 1.0f);
}

// ---- level won, and the fail sting -------------------------------------------------

static void Sfx_Make_Woo_Hoo(SfxBus* bus)
{
    // The ratio 1.335 is five semitones up, so the G5 played below slides to about C6.
    static const SfxVoice woo = { .wave = SFX_TRIANGLE, .attack = 0.03f, .decay = 0.3f,
        .sustain = 0.7f, .release = 0.06f, .glide_ratio = 1.335f, .glide_time = 0.2f,
        .gain = 0.8f };
    // The ratio 1.68 lifts E6 by about nine semitones. The vibrato delay equals the glide time, so
    // the wobble begins only when the slide has arrived.
    static const SfxVoice hoo = { .wave = SFX_TRIANGLE, .attack = 0.02f, .decay = 0.4f,
        .sustain = 0.7f, .release = 0.25f, .glide_ratio = 1.68f, .glide_time = 0.22f,
        .vib_rate = 7.0f, .vib_depth = 0.45f, .vib_delay = 0.22f, .gain = 0.9f };
    // A faint pulse that adds an edge to the hoo. Its glide and vibrato values must match those of
    // hoo, or the two layers would drift apart in pitch and beat against each other.
    static const SfxVoice breath = { .wave = SFX_PULSE, .duty = 0.125f, .attack = 0.02f,
        .decay = 0.3f, .sustain = 0.5f, .release = 0.25f, .glide_ratio = 1.68f,
        .glide_time = 0.22f, .vib_rate = 7.0f, .vib_depth = 0.45f, .vib_delay = 0.22f,
        .gain = 0.12f };
    Sfx_Bus_Init(bus, Sfx_Seconds(1.45f), 0, 0x3003u);
    Sfx_Note(bus, &woo, Sfx_Pitch("G5"), 0, Sfx_Seconds(0.24f), 1.0f);
    // The woo is held 0.24 s and released over 0.06 s, so the second syllable enters just as the
    // first one dies.
    int hoo_at = Sfx_Seconds(0.3f);
    Sfx_Note(bus, &hoo, Sfx_Pitch("E6"), hoo_at, Sfx_Seconds(0.6f), 1.0f);
    Sfx_Note(bus, &breath, Sfx_Pitch("E6"), hoo_at, Sfx_Seconds(0.6f), 1.0f);
    Sfx_Drums(bus, "c", hoo_at + Sfx_Seconds(0.2f), 0, 1.0f);
}

static void Sfx_Make_Doh(SfxBus* bus)
{
    // a muted horn: each note opens the mute ("wah") and sags at the end
    static const SfxVoice horn = { .wave = SFX_PULSE, .duty = 0.5f, .attack = 0.08f,
        .decay = 0.15f, .sustain = 0.55f, .release = 0.12f, .vib_rate = 6.0f, .vib_depth = 0.3f,
        .vib_delay = 0.12f, .wah_low = 220.0f, .wah_high = 1800.0f, .gain = 0.8f };
    // The ratio 0.89 is about two semitones down. The glide takes 0.42 s but the note is held 0.38
    // s, so the pitch is still falling during the release.
    static const SfxVoice sag = { .wave = SFX_PULSE, .duty = 0.5f, .attack = 0.08f,
        .decay = 0.2f, .sustain = 0.55f, .release = 0.15f, .glide_ratio = 0.89f,
        .glide_time = 0.42f, .vib_rate = 5.0f, .vib_depth = 0.4f, .vib_delay = 0.12f,
        .wah_low = 200.0f, .wah_high = 1600.0f, .gain = 0.8f };
    static const SfxVoice low = { .wave = SFX_TRIANGLE, .attack = 0.04f, .decay = 0.2f,
        .sustain = 0.6f, .release = 0.12f, .gain = 0.45f };
    Sfx_Bus_Init(bus, Sfx_Seconds(0.9f), 0, 0xD0Fu);
    Sfx_Note(bus, &horn, Sfx_Pitch("E4"), 0, Sfx_Seconds(0.24f), 1.0f);
    Sfx_Note(bus, &low, Sfx_Pitch("E3"), 0, Sfx_Seconds(0.24f), 1.0f);
    // The first notes last 0.24 s plus a 0.12 s release, so they overlap the second pair by 0.04 s
    // and leave no hole between the two.
    int second = Sfx_Seconds(0.32f);
    Sfx_Note(bus, &sag, Sfx_Pitch("C4"), second, Sfx_Seconds(0.38f), 1.0f);
    Sfx_Note(bus, &low, Sfx_Pitch("C3"), second, Sfx_Seconds(0.38f), 1.0f);
}

// ---- the meters' warnings ----------------------------------------------------------

static void Sfx_Make_Bubbles(SfxBus* bus)
{
    static const SfxVoice blip = { .wave = SFX_TRIANGLE, .attack = 0.003f, .decay = 0.025f,
        .release = 0.02f, .glide_ratio = 2.2f, .glide_time = 0.05f, .gain = 0.9f };
    // Shares the glide of blip, so both layers rise together to 2.2 times their starting pitch.
    static const SfxVoice fizz = { .wave = SFX_PULSE, .duty = 0.25f, .attack = 0.003f,
        .decay = 0.015f, .release = 0.015f, .glide_ratio = 2.2f, .glide_time = 0.05f,
        .gain = 0.15f };
    Sfx_Bus_Init(bus, Sfx_Seconds(0.55f), 0, 0xB0BB1Eu);
    // A seed of its own, apart from the one in the bus that Sfx_Note draws from, keeps the bubble
    // pattern the same when notes are added or removed. Each bubble draws pitch, gain and spacing
    // in that order; another order gives another sound.
    uint32_t seed = 0x00C0FFEEu;
    int at = Sfx_Seconds(0.004f);
    for (int i = 0; i < 6; i++) {
        // Start pitches lie from 380 up to 1030 Hz, gains from 0.6 to 1, and the starts are 0.06
        // to 0.11 s apart.
        float freq = 380.0f + 650.0f * Sfx_Random_Unit(&seed);
        float gain = 0.6f + 0.4f * Sfx_Random_Unit(&seed);
        Sfx_Note(bus, &blip, freq, at, Sfx_Seconds(0.05f), gain);
        Sfx_Note(bus, &fizz, freq, at, Sfx_Seconds(0.03f), gain);
        at += Sfx_Seconds(0.06f + 0.05f * Sfx_Random_Unit(&seed));
    }
}

static void Sfx_Make_Heartbeat(SfxBus* bus)
{
    // The ratio 0.6 drops the first beat from 75 to 45 Hz and the second from 64 to about 38 Hz.
    static const SfxVoice thump = { .wave = SFX_TRIANGLE, .attack = 0.008f, .decay = 0.06f,
        .release = 0.04f, .glide_ratio = 0.6f, .glide_time = 0.12f, .gain = 1.0f };
    static const SfxVoice rumble = { .wave = SFX_NOISE, .attack = 0.006f, .decay = 0.03f,
        .release = 0.03f, .noise_rate = 500.0f, .gain = 0.2f };
    // the thud small speakers can carry: a muffled pulse an octave and a half up
    static const SfxVoice thud = { .wave = SFX_PULSE, .duty = 0.5f, .attack = 0.006f,
        .decay = 0.04f, .release = 0.03f, .glide_ratio = 0.7f, .glide_time = 0.1f,
        .wah_low = 150.0f, .wah_high = 500.0f, .gain = 0.45f };
    // The second beat has died away by 0.35 s, so about 0.2 s of the 0.55 s is rest. Played end to
    // end, that gives about 109 double beats a minute; a new length changes the pulse.
    Sfx_Bus_Init(bus, Sfx_Seconds(0.55f), 0, 0x4EA7u);
    // lub ... dub, and a short rest: the warning restarts at once, so this sets the pulse
    Sfx_Note(bus, &thump, 75.0f, 0, Sfx_Seconds(0.13f), 1.0f);
    Sfx_Note(bus, &rumble, 1.0f, 0, Sfx_Seconds(0.06f), 1.0f);
    Sfx_Note(bus, &thud, 160.0f, 0, Sfx_Seconds(0.08f), 1.0f);
    int dub = Sfx_Seconds(0.19f);
    Sfx_Note(bus, &thump, 64.0f, dub, Sfx_Seconds(0.12f), 0.8f);
    Sfx_Note(bus, &rumble, 1.0f, dub, Sfx_Seconds(0.05f), 0.8f);
    Sfx_Note(bus, &thud, 140.0f, dub, Sfx_Seconds(0.07f), 0.8f);
}

// ---- the files ---------------------------------------------------------------------

struct SfxFile {
    const char* name;
    // Must set up the bus with Sfx_Bus_Init before adding notes, since the bus arrives unset or
    // holding the previous sound.
    void (*make)(SfxBus* bus);
    float peak;      // of 127; what plays over the music leaves room for it in the mixer's sum
};

// Peaks are chosen for their sum: the play music at 58 and an effect at 68 add up to 126, just
// inside the signed 8-bit range. Raising either one takes away that room.
static const SfxFile sfx_files[] = {
    { "zkSplash.WAV", Sfx_Make_Fanfare, 110.0f },
    { "zkBoogie.WAV", Sfx_Make_Boogie, 110.0f },
    { "zkBubbles.WAV", Sfx_Make_Bubbles, 68.0f },
    { "zkChestPains.WAV", Sfx_Make_Heartbeat, 68.0f },
    { "zkDoh.WAV", Sfx_Make_Doh, 68.0f },
    { "zkMmmBurger.WAV", Sfx_Make_Greeting, 105.0f },
    { "zkMmmSprinkles.WAV", Sfx_Make_Sprinkles, 68.0f },
    { "zkOutAHere.WAV", Sfx_Make_Goodbye, 105.0f },
    { "zkPop.WAV", Sfx_Make_Pop, 68.0f },
    { "zkWooHoo.WAV", Sfx_Make_Woo_Hoo, 105.0f },
    { "STARSNG.WAV", Sfx_Make_Star_Song, 58.0f },
    { "EMPTY.WAV", Sfx_Make_Empty, 58.0f },
};

// Returns 1 when every file is written. The first failure ends the run with 0, and files written
// before it stay on disk.
int Gen_Write_Sounds(const char* data_dir)
{
    SfxBus bus;
    std::vector<uint8_t> bytes;
    for (const SfxFile& file : sfx_files) {
        file.make(&bus);
        // A loop must not be faded: ramps to silence at both ends would leave an audible dip at
        // its seam. The fade comes before Sfx_To_Bytes so that the peak is measured on what
        // remains after it.
        if (!bus.looping)
            Sfx_Fade(&bus, 0.002f, 0.008f);
        Sfx_To_Bytes(&bus, file.peak, &bytes);
        std::string path = std::string(data_dir) + "/ZKSOUND/" + file.name;
        if (!Sfx_Write_Wav(path.c_str(), bytes)) {
            fprintf(stderr, "zonkar-gen: cannot write %s\n", path.c_str());
            return 0;
        }
    }
    return 1;
}

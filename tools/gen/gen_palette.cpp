// The one palette of the game: ramps of shades dark to light, and the fixed entries.
#include <cmath>
#include <cstdio>

#include "tools/gen/gen.h"

// Lays out the 256 colours as ramps, each given by its first entry and its number of shades, and
// fills them by blending a few key colours. Drawing code picks a shade through Ramp_Shade, or
// through Ramp_Dither when a brightness falls between two shades, and both return a palette index
// rather than a colour. The ramp ranges do not overlap, so an index can be traced back to the one
// ramp that holds it.
const Ramp RAMP_GREY    = {2, 13};    // neutral metal
const Ramp RAMP_SPACE   = {16, 15};   // deep space blues
const Ramp RAMP_FIRE    = {32, 15};   // vent reds to white heat; its shade 6 is the prompt colour
const Ramp RAMP_TEAL    = {48, 16};   // Zonkar
const Ramp RAMP_GLOOM   = {64, 16};   // the glooms' purple
const Ramp RAMP_COOLANT = {80, 16};   // the flood
const Ramp RAMP_PINK    = {96, 16};
const Ramp RAMP_GOLD    = {112, 16};
const Ramp RAMP_BROWN   = {128, 16};
const Ramp RAMP_VIOLET  = {144, 16};  // nebulae
const Ramp RAMP_STEEL   = {160, 16};  // the station's rings
const Ramp RAMP_CREAM   = {176, 16};  // paper and panels
const Ramp RAMP_CYAN    = {192, 16};  // energy
const Ramp RAMP_CHERRY  = {208, 16};
const Ramp RAMP_ORANGE  = {224, 16};
const Ramp RAMP_PANEL   = {240, 15};  // the dark slate of the info screens

// Gen_Ramp_Of searches only this table, so a new ramp must be listed here as well as given its
// colours. The order is free because no two ranges overlap.
static const Ramp* const all_ramps[] = {
    &RAMP_GREY, &RAMP_SPACE, &RAMP_FIRE, &RAMP_TEAL, &RAMP_GLOOM, &RAMP_COOLANT, &RAMP_PINK,
    &RAMP_GOLD, &RAMP_BROWN, &RAMP_VIOLET, &RAMP_STEEL, &RAMP_CREAM, &RAMP_CYAN, &RAMP_CHERRY,
    &RAMP_ORANGE, &RAMP_PANEL,
};

// Key colours of a ramp, spread evenly from its darkest to its lightest shade.
struct RampKeys {
    const Ramp* ramp;
    // How many of the seven slots in keys are filled. It must be at least 2, since the blend needs
    // a key on either side.
    int count;
    Rgb keys[7];
};

static const RampKeys ramp_keys[] = {
    {&RAMP_GREY, 5, {{18, 19, 24}, {58, 60, 68}, {110, 112, 120}, {170, 172, 176}, {238, 238, 232}}},
    {&RAMP_SPACE, 6, {{3, 4, 14}, {8, 12, 34}, {18, 28, 70}, {40, 62, 128}, {96, 136, 206}, {206, 224, 255}}},
    {&RAMP_TEAL, 6, {{4, 22, 28}, {8, 58, 62}, {16, 106, 104}, {36, 164, 152}, {112, 222, 200}, {222, 255, 242}}},
    {&RAMP_GLOOM, 6, {{18, 4, 26}, {52, 12, 74}, {98, 28, 130}, {156, 66, 190}, {210, 140, 236}, {246, 222, 255}}},
    {&RAMP_COOLANT, 6, {{2, 18, 12}, {5, 48, 32}, {12, 96, 60}, {36, 162, 92}, {128, 228, 150}, {222, 255, 228}}},
    {&RAMP_PINK, 6, {{42, 8, 26}, {100, 20, 62}, {170, 48, 112}, {234, 98, 160}, {255, 168, 206}, {255, 234, 244}}},
    {&RAMP_GOLD, 6, {{42, 24, 4}, {102, 64, 8}, {172, 120, 14}, {232, 186, 30}, {255, 230, 92}, {255, 250, 214}}},
    {&RAMP_BROWN, 6, {{26, 12, 6}, {62, 32, 16}, {112, 64, 32}, {162, 106, 60}, {206, 156, 104}, {242, 212, 172}}},
    {&RAMP_VIOLET, 6, {{9, 6, 24}, {28, 16, 58}, {58, 34, 108}, {100, 70, 168}, {160, 130, 220}, {226, 212, 255}}},
    {&RAMP_STEEL, 6, {{14, 17, 26}, {36, 43, 60}, {68, 80, 102}, {108, 124, 148}, {166, 180, 200}, {236, 242, 250}}},
    {&RAMP_CREAM, 6, {{44, 32, 22}, {92, 72, 50}, {150, 124, 94}, {200, 178, 142}, {238, 222, 184}, {255, 250, 236}}},
    {&RAMP_CYAN, 6, {{0, 18, 38}, {0, 48, 90}, {0, 98, 160}, {20, 168, 228}, {124, 226, 255}, {232, 255, 255}}},
    {&RAMP_CHERRY, 6, {{32, 4, 8}, {82, 8, 16}, {142, 16, 28}, {202, 36, 44}, {246, 102, 100}, {255, 212, 202}}},
    {&RAMP_ORANGE, 6, {{42, 16, 4}, {102, 40, 8}, {172, 76, 16}, {232, 126, 30}, {255, 182, 82}, {255, 236, 192}}},
    {&RAMP_PANEL, 6, {{8, 8, 20}, {20, 22, 46}, {38, 42, 80}, {64, 70, 124}, {110, 118, 178}, {210, 216, 250}}},
};

// The vent's fire, set shade by shade around the prompt colour.
static const Rgb fire_shades[15] = {
    {42, 6, 6}, {72, 10, 8}, {104, 16, 10}, {142, 24, 12}, {182, 34, 14}, {222, 48, 16},
    {255, 72, 24},  // entry 38: hot orange-red, "Y/N?"
    {255, 102, 30}, {255, 134, 40}, {255, 164, 52}, {255, 192, 72}, {255, 216, 102},
    {255, 236, 144}, {255, 246, 192}, {255, 255, 236},
};

// Blends two colours channel by channel, from a at t = 0 to b at t = 1. The subtraction is done in
// int, so a falling channel works too. Outside 0 to 1 the result could leave the byte range.
static Rgb Mix(Rgb a, Rgb b, float t)
{
    auto m = [t](uint8_t p, uint8_t q) { return (uint8_t)std::lround(p + (q - p) * t); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

void Gen_Build_Palette(Rgb out[256])
{
    // Entries that no ramp or fixed colour claims, such as 15 and 31, keep this black.
    for (int i = 0; i < 256; i++)
        out[i] = {0, 0, 0};
    for (const RampKeys& k : ramp_keys) {
        const Ramp& r = *k.ramp;
        for (int s = 0; s < r.count; s++) {
            // Position of the shade along the keys: the whole part names a segment, the rest is
            // the blend. Grey has 13 shades and 5 keys, so shade 1 gives t = 1 / 12 * 4 = 0.33, a
            // third of the way from the first key to the second: (31, 33, 39) in entry 3. A ramp
            // of a single shade would divide by zero here.
            float t = (float)s / (float)(r.count - 1) * (float)(k.count - 1);
            int seg = (int)t;
            // The last shade lands exactly on the last key, which has no segment after it. It is
            // taken as the end of the previous segment, with a blend of 1, so nothing past the
            // last key is read.
            if (seg >= k.count - 1)
                seg = k.count - 2;
            out[r.first + s] = Mix(k.keys[seg], k.keys[seg + 1], t - (float)seg);
        }
    }
    for (int s = 0; s < RAMP_FIRE.count; s++)
        out[RAMP_FIRE.first + s] = fire_shades[s];

    // Written after the ramps, so a fixed colour wins wherever it shares an entry with one.
    out[PAL_CLEAR] = {0, 0, 0};
    out[PAL_MESSAGE] = {218, 230, 242};  // the pale steel of the station's hull
    out[PAL_TIME_PIP] = {0, 255, 0};   // the game's "plenty of time" green
    out[PAL_AIR_PIP] = {0, 0, 178};    // the game's "plenty of air" blue
    out[PAL_CUE] = {255, 0, 0};        // glooms remain
    out[PAL_BORDER] = {52, 58, 112};
}

int Gen_Write_Palette_File(const std::string& path, const Rgb palette[256])
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return 0;
    for (int i = 0; i < 256; i++)
        std::fprintf(f, "%d %d %d %d\n", palette[i].r, palette[i].g, palette[i].b, 0);
    // Buffered text may only reach the disk on closing, so the result of fclose decides success.
    return std::fclose(f) == 0;
}

// Returns null for an index between ramps, such as 15 or 255, so callers must be ready for that.
const Ramp* Gen_Ramp_Of(int index)
{
    for (const Ramp* r : all_ramps)
        if (index >= r->first && index < r->first + r->count)
            return r;
    return nullptr;
}

uint8_t Ramp_Shade(const Ramp& ramp, int k)
{
    // Clamping lets callers add or subtract shades freely without sliding into a neighbouring
    // ramp: shade 20 of grey gives entry 14, its lightest.
    if (k < 0)
        k = 0;
    if (k >= ramp.count)
        k = ramp.count - 1;
    return (uint8_t)(ramp.first + k);
}

static const uint8_t bayer4[4][4] = {
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
};

uint8_t Ramp_Dither(const Ramp& ramp, float value, int x, int y)
{
    // Written as a negated test so that a NaN also becomes 0.
    if (!(value > 0.0f))
        value = 0.0f;
    if (value > 1.0f)
        value = 1.0f;
    float t = value * (float)(ramp.count - 1);
    int base = (int)t;
    float frac = t - (float)base;
    // The pixel's place in the 4 x 4 table sets how large the fraction must be to round up. On a
    // 16-shade ramp a value of 0.5 gives t = 7.5, so the eight cells below 8 take shade 8 and the
    // others shade 7. The half keeps thresholds strictly between 0 and 1, so an exact shade stays
    // flat.
    float threshold = ((float)bayer4[y & 3][x & 3] + 0.5f) / 16.0f;
    return Ramp_Shade(ramp, base + (frac > threshold ? 1 : 0));
}

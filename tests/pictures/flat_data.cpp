// The flat data set: every sprite frame a rectangle of its own palette entry with a
// transparent notch in its top-left corner (so the colour key and the frame's
// orientation show), cut from the places the catalogue reads.
#include "pictures/flat_data.h"

#include <cstdio>
#include <functional>

#include "support/test_support.h"

namespace {

// A palette entry set by hand. The row is used in both directions: Build_Palette writes its colour
// into the entry, and Flat_Colour_Name goes back from that colour to the name. Two rows with one
// colour would therefore both be reported under the first row's name.
struct Named {
    uint8_t index;
    PALETTEENTRY colour;
    const char* name;
};

// The entries that cover large areas get colours a reviewer can tell apart at a glance;
// the frames get the spread of Spread().
const Named FIXED[] = {
    {FLAT_CLEAR, {0, 0, 0, 0}, "black (nothing drawn, or the outline of a text)"},
    {FLAT_MESSAGE, {255, 250, 170, 0}, "the message colour"},
    {FLAT_COUNTERS, {1, 0, 0, 0}, "the lives and score colour"},
    {FLAT_TIME_PIP, {15, 15, 15, 0}, "the time pips before play"},
    {FLAT_WORLD, {170, 190, 170, 0}, "the world"},
    {FLAT_WORLD_MARK, {120, 140, 120, 0}, "the world's corner mark"},
    {FLAT_SPLASH, {40, 60, 140, 0}, "the splash"},
    {FLAT_SPLASH_MARK, {230, 200, 40, 0}, "the splash's corner mark"},
    {FLAT_HELP, {60, 140, 60, 0}, "the help picture"},
    {FLAT_OPTIONS, {140, 60, 60, 0}, "the options picture"},
    {FLAT_MENU, {90, 50, 120, 0}, "the menu picture"},
    {FLAT_FRAMES_SHEET, {30, 30, 30, 0}, "the intro file around its frames"},
    {FLAT_AIR_PIP, {31, 31, 31, 0}, "the air pips before play"},
    {FLAT_ANSWER, {255, 120, 0, 0}, "the Y/N colour"},
    {FLAT_ENEMY_CUE, {47, 47, 47, 0}, "the enemy cue before play"},
    {FLAT_METER_0, {10, 10, 90, 0}, "the meter sprite's unused frame"},
    {FLAT_REFILL, {250, 0, 250, 0}, "the refill item"},
    {FLAT_RAIL, {250, 250, 250, 0}, "a rail"},
    {FLAT_HAZARD, {200, 100, 0, 0}, "the hazard block"},
    {FLAT_SHEET, {100, 100, 100, 0}, "the sprite sheet between its sprites"},
    {FLAT_INFO_FILL, {0, 40, 40, 0}, "the fill behind help and options"},
};

// A run of consecutive entries, one per frame, named as what plus the frame number. Each count has
// to match the frames drawn from that base: ten intro frames in Flat_Write_Data, the others in
// Write_Sheet.
struct Range {
    uint8_t first;
    int count;
    const char* what;
};

const Range RANGES[] = {
    {FLAT_INTRO, 10, "intro frame"},
    {FLAT_PLAYER, 32, "player frame"},
    {FLAT_TREAT, 56, "treat frame"},
    {FLAT_ENEMY, 8, "enemy frame"},
    {FLAT_FLOOD_LEFT, 5, "flood, left part, layer"},
    {FLAT_FLOOD_RIGHT, 5, "flood, right part, layer"},
    {FLAT_SHOT, 8, "shot frame"},
    {FLAT_AMMO, 2, "shots-left icon frame"},
};

// Distinct for every index: the red channel alone is a permutation of 0..255.
PALETTEENTRY Spread(int i)
{
    // The casts keep the low byte of each product. For i = 64 red is 4288 mod 256 = 192, green
    // 8444 mod 256 = 252 and blue 2488 mod 256 = 184. Red repeats no value because 67 is odd; an
    // even factor would break that.
    return PALETTEENTRY{(uint8_t)(i * 67), (uint8_t)(i * 131 + 60), (uint8_t)(i * 37 + 120), 0};
}

// Colours that are absent from the palette as built, so these rows carry no index and serve only
// for naming a colour seen on screen.
struct PlayColour {
    PALETTEENTRY colour;
    const char* name;
};

// The colours the play frame writes into entries 15, 31 and 47.
const PlayColour PLAY_COLOURS[] = {
    {{0, 255, 0, 0}, "the time pips (green)"},
    {{255, 255, 0, 0}, "the time pips (yellow)"},
    {{255, 0, 0, 0}, "red (the time pips or the enemy cue)"},
    {{0, 0, 178, 0}, "the air pips (dark blue)"},
    {{0, 0, 255, 0}, "the air pips (blue)"},
    {{147, 206, 255, 0}, "the air pips (light blue)"},
    {{255, 255, 255, 0}, "white (the enemy cue with no enemy left)"},
};

const PALETTEENTRY* Build_Palette(void)
{
    // Static storage, so the pointer handed out stays valid and every caller reads the same table.
    static PALETTEENTRY palette[256];
    static int built;
    if (!built) {
        for (int i = 0; i < 256; i++)
            palette[i] = Spread(i);
        // This has to follow the Spread loop, which fills all 256 entries and would otherwise
        // overwrite the hand-picked colours.
        for (const Named& n : FIXED)
            palette[n.index] = n.colour;
        built = 1;
    }
    return palette;
}

// Appends v as n little-endian bytes (byte by byte: g++ 12 warns falsely on inserts).
void Put_Le(std::vector<uint8_t>& b, uint32_t v, int n)
{
    // The lowest byte goes first: 0x4D42 with n = 2 gives 0x42, 0x4D, the letters BM. n may be at
    // most 4, since a 32-bit value cannot be shifted by 32.
    for (int i = 0; i < n; i++)
        b.push_back((uint8_t)(v >> (8 * i)));
}

// An 8-bit BMP with the data set's palette; widths are multiples of 4, so rows need no padding.
std::vector<uint8_t> Bmp(int width, int height, const std::function<uint8_t(int, int)>& pixel)
{
    std::vector<uint8_t> b;
    auto put = [&b](uint32_t v, int n) { Put_Le(b, v, n); };
    // The colour table is 256 entries of 4 bytes. Pixels thus start at 14 + 40 + 1024 = 1078, and
    // a 640 x 480 picture makes a file of 1078 + 307200 = 308278 bytes.
    const uint32_t table = 1024, data = (uint32_t)(width * height);
    put(0x4D42, 2);
    put(14 + 40 + table + data, 4);
    put(0, 4);
    put(14 + 40 + table, 4);
    put(40, 4);
    put((uint32_t)width, 4);
    put((uint32_t)height, 4);
    put(1, 2);
    put(8, 2);
    put(0, 4);
    put(data, 4);
    put(2835, 4);
    put(2835, 4);
    put(256, 4);
    put(0, 4);
    const PALETTEENTRY* p = Flat_Palette();
    // BMP colour tables store blue, green, red and a zero byte, the reverse of the PALETTEENTRY
    // order.
    for (int i = 0; i < 256; i++) {
        b.push_back(p[i].peBlue);
        b.push_back(p[i].peGreen);
        b.push_back(p[i].peRed);
        b.push_back(0);
    }
    // A positive height in the header means bottom-up rows, so the last row is written first while
    // pixel still counts y from the top.
    for (int y = height - 1; y >= 0; y--)
        for (int x = 0; x < width; x++)
            b.push_back(pixel(x, y));
    return b;
}

// A picture being drawn: a background and flat rectangles with a notch.
struct Canvas {
    int width, height;
    // Palette indices, top row first, at y * width + x with no padding.
    std::vector<uint8_t> pixels;
    Canvas(int w, int h, uint8_t background) : width(w), height(h), pixels((size_t)(w * h), background) {}
    // Nothing is clipped: the rectangle must lie inside the canvas. One that ran past the right
    // edge would land at the start of the next row.
    void Rect(int x, int y, int w, int h, uint8_t colour)
    {
        for (int r = y; r < y + h; r++)
            for (int c = x; c < x + w; c++)
                pixels[(size_t)(r * width + c)] = colour;
    }
    // A frame: the rectangle with its top-left notch transparent.
    void Frame(int x, int y, int w, int h, uint8_t colour, int notch)
    {
        // The full rectangle comes first, as it would paint over a notch drawn before it.
        Rect(x, y, w, h, colour);
        Rect(x, y, notch, notch, FLAT_CLEAR);
    }
    void Write(const std::string& path) const
    {
        Test_Write_File(path, Bmp(width, height, [this](int x, int y) { return pixels[(size_t)(y * width + x)]; }));
    }
};

void Write_Sheet(const std::string& path)
{
    // Sprites are set one pixel or more apart on this background, so a cut that is off by one
    // picks up FLAT_SHEET along an edge.
    Canvas c(640, 480, FLAT_SHEET);
    // Eight frames to a row, 30 pixels plus a gap of 1. Frame 16 is column 0, row 2, at (1, 63);
    // the last, frame 55, ends at y 216, just above the player rows that start at 218.
    for (int f = 0; f < 56; f++)
        c.Frame(1 + 31 * (f % 8), 1 + 31 * (f / 8), 30, 30, (uint8_t)(FLAT_TREAT + f), 4);
    for (int f = 0; f < 32; f++)
        c.Frame(1 + 31 * (f % 8), 218 + 31 * (f / 8), 30, 30, (uint8_t)(FLAT_PLAYER + f), 4);
    for (int f = 0; f < 8; f++)
        c.Frame(1 + 31 * f, 342, 30, 30, (uint8_t)(FLAT_ENEMY + f), 4);
    c.Frame(269, 235, 7, 7, FLAT_REFILL, 1);
    // A plain rectangle with no notch: at 2 pixels wide, the rail is solid over its whole height.
    c.Rect(637, 1, 2, 209, FLAT_RAIL);
    c.Frame(510, 1, 126, 204, FLAT_HAZARD, 8);
    const uint8_t meter[3] = {FLAT_METER_0, FLAT_TIME_PIP, FLAT_AIR_PIP};
    for (int f = 0; f < 3; f++)
        c.Frame(277 + 7 * f, 235, 6, 7, meter[f], 1);
    for (int f = 0; f < 2; f++)
        c.Frame(269 + 8 * f, 243, 7, 33, (uint8_t)(FLAT_AMMO + f), 2);
    // Layers are stacked upwards: layer 0 is at y 235 + 196 = 431 and layer 4 at y 235. Both parts
    // of a layer share its y, and each has its own entry, so left and right can be told apart.
    for (int f = 0; f < 5; f++) {
        c.Frame(298, 235 + 49 * (4 - f), 189, 48, (uint8_t)(FLAT_FLOOD_LEFT + f), 6);
        c.Frame(488, 235 + 49 * (4 - f), 151, 48, (uint8_t)(FLAT_FLOOD_RIGHT + f), 6);
    }
    for (int f = 0; f < 8; f++)
        c.Frame(568 + 9 * f, 226, 8, 8, (uint8_t)(FLAT_SHOT + f), 2);
    c.Write(path);
}

// A square wave of the given length and amplitude, 8-bit mono at 11025 Hz.
std::vector<uint8_t> Wav(uint32_t samples, uint8_t amplitude)
{
    std::vector<uint8_t> b;
    auto tag = [&b](const char* t) {
        for (int i = 0; i < 4; i++)
            b.push_back((uint8_t)t[i]);
    };
    auto put = [&b](uint32_t v, int n) { Put_Le(b, v, n); };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 36 + samples, for a file of 44 + samples
    // bytes.
    put(4 + 8 + 16 + 8 + samples, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(11025, 4);
    put(11025, 4);
    put(1, 2);
    put(8, 2);
    tag("data");
    put(samples, 4);
    // Unsigned 8-bit samples centre on 128. Amplitude 10 alternates eight samples of 118 with
    // eight of 138; an amplitude above 127 would wrap.
    for (uint32_t i = 0; i < samples; i++)
        b.push_back((uint8_t)((i / 8) % 2 ? 128 + amplitude : 128 - amplitude));
    return b;
}

}  // namespace

// Every sound has its own amplitude, 10 to 21, and its own length, so the sample data alone tells
// which one it is.
const std::vector<FlatSound>& Flat_Sounds(void)
{
    // Lengths in samples: 11025 is one second.
    static const std::vector<FlatSound> sounds = {
        {"ZKSOUND/zkSplash.WAV", "SND_SPLASH", 3308, 10},        // 300 ms
        {"ZKSOUND/zkBoogie.WAV", "SND_BOOGIE", 5513, 11},        // 500 ms, outlasts the first step
        {"ZKSOUND/zkBubbles.WAV", "SND_BUBBLES", 1103, 12},      // 100 ms
        {"ZKSOUND/zkChestPains.WAV", "SND_CHEST_PAINS", 1213, 13},
        {"ZKSOUND/zkDoh.WAV", "SND_DOH", 2205, 14},              // 200 ms
        {"ZKSOUND/zkMmmBurger.WAV", "SND_MMM_BURGER", 1323, 15},
        {"ZKSOUND/zkMmmSprinkles.WAV", "SND_MMM_SPRINKLES", 1433, 16},
        {"ZKSOUND/zkOutAHere.WAV", "SND_OUT_A_HERE", 4410, 17},  // 400 ms
        {"ZKSOUND/zkPop.WAV", "SND_POP", 882, 18},               // 80 ms
        {"ZKSOUND/zkWooHoo.WAV", "SND_WOO_HOO", 2756, 19},       // 250 ms
        {"ZKSOUND/STARSNG.WAV", "SND_STAR_SONG", 6615, 20},      // 600 ms, looped
        {"ZKSOUND/EMPTY.WAV", "SND_EMPTY", 992, 21},             // 90 ms
    };
    return sounds;
}

const PALETTEENTRY* Flat_Palette(void)
{
    return Build_Palette();
}

std::string Flat_Colour_Name(uint8_t r, uint8_t g, uint8_t b)
{
    // Flags are left out of the comparison, as callers pass just the three channels.
    auto same = [&](const PALETTEENTRY& e) { return e.peRed == r && e.peGreen == g && e.peBlue == b; };
    // The first match wins, so hand-set names come before play colours, and both before the frame
    // ranges.
    for (const Named& n : FIXED)
        if (same(n.colour))
            return n.name;
    for (const PlayColour& p : PLAY_COLOURS)
        if (same(p.colour))
            return p.name;
    const PALETTEENTRY* palette = Flat_Palette();
    for (const Range& range : RANGES)
        for (int f = 0; f < range.count; f++)
            if (same(palette[range.first + f]))
                return std::string(range.what) + " " + std::to_string(f);
    // The longest text, rgb(255,255,255), takes 17 bytes with its terminator. Colours that match
    // no row or range end here, such as many in-between shades of a fade.
    char text[32];
    snprintf(text, sizeof text, "rgb(%d,%d,%d)", r, g, b);
    return text;
}

void Flat_Write_Data(const std::string& dir)
{
    for (const FlatSound& s : Flat_Sounds())
        Test_Write_File(dir + "/" + s.file, Wav(s.samples, s.amplitude));

    Canvas splash(640, 480, FLAT_SPLASH);
    // The mark sits in one corner, so a picture drawn upside down or mirrored shows it in the
    // wrong place. Help and options reuse this entry, so Flat_Colour_Name calls their mark the
    // splash's too.
    splash.Rect(0, 0, 64, 48, FLAT_SPLASH_MARK);
    splash.Write(dir + "/ZKART/ZONKARSPLASH.BMP");
    Canvas help(640, 480, FLAT_HELP);
    help.Rect(0, 0, 64, 48, FLAT_SPLASH_MARK);
    help.Write(dir + "/ZKART/zkHelpMenu.BMP");
    Canvas options(640, 480, FLAT_OPTIONS);
    options.Rect(0, 0, 64, 48, FLAT_SPLASH_MARK);
    options.Write(dir + "/ZKART/zkOptionsMenu.BMP");

    // The menu picture with a transparent window, where the fill behind it shows.
    Canvas menu(300, 479, FLAT_SHEET);
    // Starts at (1, 1), leaving row 0 and column 0 in the sheet colour as a border outside the
    // picture.
    menu.Frame(1, 1, 299, 478, FLAT_MENU, 12);
    menu.Rect(100, 200, 100, 60, FLAT_CLEAR);
    menu.Write(dir + "/ZKART/zkBlinzoMenu.BMP");

    Canvas world(640, 480, FLAT_WORLD);
    world.Rect(0, 0, 16, 16, FLAT_WORLD_MARK);
    // A patch in the enemy cue's entry: when play rewrites that entry, the patch changes colour
    // with no pixel redrawn.
    world.Rect(560, 60, 60, 40, FLAT_ENEMY_CUE);
    world.Write(dir + "/ZKART/zkWorld.BMP");

    // Two frames per file, in consecutive entries: file 3 holds FLAT_INTRO + 4 on the left and
    // FLAT_INTRO + 5 on the right. Column 304 separates them.
    for (int k = 1; k <= 5; k++) {
        Canvas frames(608, 405, FLAT_FRAMES_SHEET);
        frames.Frame(1, 1, 303, 404, (uint8_t)(FLAT_INTRO + 2 * (k - 1)), 20);
        frames.Frame(305, 1, 303, 404, (uint8_t)(FLAT_INTRO + 2 * (k - 1) + 1), 20);
        frames.Write(dir + "/ZKART/ZonkarAnimFrames" + std::to_string(k) + ".BMP");
    }
    Write_Sheet(dir + "/ZKART/zkMisc.BMP");
}

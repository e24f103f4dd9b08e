// Blocking screen transitions: palette fades step by step, wipes from the edges to the
// middle, a random dissolve, and the clipped pixel runs they are built on.
#include "graphics/transition.h"

#include <cstring>

#include "core/frame_clock.h"
#include "graphics/display.h"
#include "platform/random.h"

// Runs one screen effect to its end before returning. Screen_Transition sends fades to a loop that
// reads the palette, shifts it and loads it back, and sends wipes and the dissolve to code that
// writes colour 0 into the caller's pixel memory. Wipes go through the fill functions, which obey
// the display's clip rectangle, while the dissolve plots pixels with no clipping. Fades and wipes
// pause at each step; the dissolve does not.
enum { STEP_MS = 12 };
enum { FADE_BLACK_STEPS = 80, FADE_STEPS = 64 };

static void Pause_Step(void)
{
    Clock_Start();
    Clock_Wait(STEP_MS);
}

// The sum is formed as int, so it can pass 255 before it is capped: 253 + 4 gives 255, not a
// wrapped 1.
static uint8_t Rise(uint8_t v, int by)
{
    return (uint8_t)(v + by > 255 ? 255 : v + by);
}

// The difference can go below zero as an int and is then held at 0: 3 - 4 gives 0, not 255.
static uint8_t Drop(uint8_t v, int by)
{
    return (uint8_t)(v - by < 0 ? 0 : v - by);
}

// Toward black: a channel of 4 or less goes to 0, any other drops by 3; entry 0 stays.
static void Step_Black(PALETTEENTRY* p)
{
    for (int i = 1; i < 256; i++) {
        uint8_t* channel[3] = {&p[i].peRed, &p[i].peGreen, &p[i].peBlue};
        for (uint8_t* c : channel)
            *c = *c <= 4 ? 0 : (uint8_t)(*c - 3);
    }
}

// Entry 0 is included here, unlike in the fade to black. A channel at 0 needs 64 steps of 4 to
// reach 255, which is FADE_STEPS.
static void Step_White(PALETTEENTRY* p)
{
    for (int i = 0; i < 256; i++) {
        p[i].peRed = Rise(p[i].peRed, 4);
        p[i].peGreen = Rise(p[i].peGreen, 4);
        p[i].peBlue = Rise(p[i].peBlue, 4);
    }
}

// Toward one primary colour: it rises by 6, the other two drop by 4.
static void Step_Toward(PALETTEENTRY* p, int rising)
{
    for (int i = 0; i < 256; i++) {
        uint8_t* channel[3] = {&p[i].peRed, &p[i].peGreen, &p[i].peBlue};
        // The index follows the order of the array above: 0 red, 1 green, 2 blue. Over 64 steps a
        // falling channel loses up to 256 and so ends at 0, and a rising one is full after at most
        // 43.
        for (int c = 0; c < 3; c++)
            *channel[c] = c == rising ? Rise(*channel[c], 6) : Drop(*channel[c], 4);
    }
}

static void Fade(int effect)
{
    const int steps = effect == TRANSITION_FADE_BLACK ? FADE_BLACK_STEPS : FADE_STEPS;
    for (int step = 0; step < steps; step++) {
        PALETTEENTRY work[256];
        // The palette is read afresh at each step, so the changes add up from one step to the
        // next. Only the three colour channels are altered before it is loaded again.
        Palette_Save(work);
        switch (effect) {
        case TRANSITION_FADE_BLACK: Step_Black(work); break;
        case TRANSITION_FADE_WHITE: Step_White(work); break;
        case TRANSITION_FADE_RED: Step_Toward(work, 0); break;
        case TRANSITION_FADE_GREEN: Step_Toward(work, 1); break;
        case TRANSITION_FADE_BLUE: Step_Toward(work, 2); break;
        }
        Palette_Load(work);
        Pause_Step();
    }
}

// A full-height column or full-width row in colour 0, at the display's depth.
static void Black_Column(int x, uint8_t* memory, int32_t pitch)
{
    if (display.screen_bpp == 8)
        Fill_Column_8(0, display.screen_height - 1, x, 0, memory, pitch);
    else if (display.screen_bpp == 16)
        Fill_Column_16(0, display.screen_height - 1, x, 0, memory, pitch);
}

static void Black_Row(int y, uint8_t* memory, int32_t pitch)
{
    if (display.screen_bpp == 8)
        Fill_Row_8(0, display.screen_width - 1, y, 0, memory, pitch);
    else if (display.screen_bpp == 16)
        Fill_Row_16(0, display.screen_width - 1, y, 0, memory, pitch);
}

// Blackens two columns at each side, which is why the wipe advances i by 2. With a width of 640, i
// = 0 covers 0, 1, 638 and 639, and i = 318 covers 318 to 321, closing the middle.
static void Black_Edge_Columns(int i, uint8_t* memory, int32_t pitch)
{
    const int w = display.screen_width;
    Black_Column(w - 1 - i, memory, pitch);
    Black_Column(i, memory, pitch);
    Black_Column(w - 2 - i, memory, pitch);
    Black_Column(i + 1, memory, pitch);
}

static void Black_Edge_Rows(int i, uint8_t* memory, int32_t pitch)
{
    const int h = display.screen_height;
    Black_Row(h - 1 - i, memory, pitch);
    Black_Row(i, memory, pitch);
    Black_Row(h - 2 - i, memory, pitch);
    Black_Row(i + 1, memory, pitch);
}

// Without memory the wipes pace their steps and draw nothing.
static void Wipe(int effect, uint8_t* memory, int32_t pitch)
{
    const int w = display.screen_width, h = display.screen_height;
    // Rows need only half the height; both other wipes run for half the width. On 640x480 that is
    // 240 against 320, taken two at a time.
    const int limit = effect == TRANSITION_WIPE_ROWS ? h / 2 : w / 2;
    for (int i = 0; i < limit; i += 2) {
        Pause_Step();
        if (!memory)
            continue;
        if (effect == TRANSITION_WIPE_COLUMNS) {
            Black_Edge_Columns(i, memory, pitch);
        } else if (effect == TRANSITION_WIPE_ROWS) {
            Black_Edge_Rows(i, memory, pitch);
        } else {
            // The rows start over at the edges once they have met in the middle.
            Black_Edge_Rows(h / 2 > 0 ? i % (h / 2) : 0, memory, pitch);
            // Columns use i itself, as the limit is already half the width. On 640x480 the rows
            // wrap at i = 240, back to row 0, while the columns go on to the middle.
            Black_Edge_Columns(i, memory, pitch);
        }
    }
}

static void Dissolve(uint8_t* memory, int32_t pitch)
{
    const int w = display.screen_width, h = display.screen_height;
    if (!memory || w <= 0 || h <= 0)
        return;
    // Widened before multiplying, so a large screen cannot overflow an int. 640x480 gives 1228800,
    // about four plots for each pixel; positions may repeat, so some pixels can stay untouched.
    const int64_t n = (int64_t)h * w * 4;
    for (int64_t k = 0; k <= n; k++) {
        // The remainders keep the position on the screen, which matters because the plot functions
        // check nothing.
        int y = Plat_Rand() % h;
        int x = Plat_Rand() % w;
        if (display.screen_bpp == 8)
            Plot_Pixel_8(x, y, 0, memory, pitch);
        else if (display.screen_bpp == 16)
            Plot_Pixel_16(x, y, 0, memory, pitch);
    }
}

// Fades ignore memory and pitch, and an unknown effect returns at once. The wipes and the dissolve
// need memory laid out at the display's depth.
void Screen_Transition(int effect, uint8_t* memory, int32_t pitch)
{
    switch (effect) {
    case TRANSITION_FADE_BLACK:
    case TRANSITION_FADE_WHITE:
    case TRANSITION_FADE_BLUE:
    case TRANSITION_FADE_RED:
    case TRANSITION_FADE_GREEN:
        Fade(effect);
        break;
    case TRANSITION_WIPE_COLUMNS:
    case TRANSITION_WIPE_ROWS:
    case TRANSITION_WIPE_BOTH:
        Wipe(effect, memory, pitch);
        break;
    case TRANSITION_DISSOLVE:
        Dissolve(memory, pitch);
        break;
    default:
        break;
    }
}

// No clipping and no null check: the caller must keep x and y inside the memory. The offset is
// computed in 64 bits.
int Plot_Pixel_8(int x, int y, uint8_t colour, uint8_t* memory, int32_t pitch)
{
    memory[(int64_t)y * pitch + x] = colour;
    return 1;
}

int Plot_Pixel_16(int x, int y, uint16_t colour, uint8_t* memory, int32_t pitch)
{
    uint16_t* words = (uint16_t*)memory;
    // The pitch is in bytes but the pointer steps in 16-bit words, hence the halving. With a pitch
    // of 1280, x = 3 and y = 2 give word 1283.
    words[(int64_t)y * (pitch / 2) + x] = colour;
    return 1;
}

// Orders a run's ends and cuts them to [min, max]; 0 when nothing is left.
static int Clip_Run(int fixed, int fixed_min, int fixed_max, int* a, int* b, int min, int max)
{
    // The fixed coordinate is the row of a horizontal run or the column of a vertical one; outside
    // its own limits the whole run is dropped.
    if (fixed > fixed_max || fixed < fixed_min)
        return 0;
    if (*a > *b) {
        int t = *a;
        *a = *b;
        *b = t;
    }
    // This test must come after the swap. Both ends are inclusive: 700 to -5 within 0 to 639
    // becomes -5 to 700, then 0 to 639.
    if (*a > max || *b < min)
        return 0;
    if (*a < min)
        *a = min;
    if (*b > max)
        *b = max;
    return 1;
}

void Fill_Row_8(int x1, int x2, int y, int colour, uint8_t* memory, int32_t pitch)
{
    if (!Clip_Run(y, display.min_clip_y, display.max_clip_y, &x1, &x2, display.min_clip_x, display.max_clip_x))
        return;
    // The ends are inclusive, so the length needs the extra 1: 10 to 12 is three bytes. Only the
    // low byte of colour is used.
    memset(memory + (int64_t)y * pitch + x1, (uint8_t)colour, (size_t)(x2 - x1 + 1));
}

void Fill_Column_8(int y1, int y2, int x, uint8_t colour, uint8_t* memory, int32_t pitch)
{
    if (!Clip_Run(x, display.min_clip_x, display.max_clip_x, &y1, &y2, display.min_clip_y, display.max_clip_y))
        return;
    // Computed from the clipped y1, so no address above the clip rectangle is written.
    uint8_t* p = memory + (int64_t)y1 * pitch + x;
    for (int y = y1; y <= y2; y++, p += pitch)
        *p = colour;
}

void Fill_Row_16(int x1, int x2, int y, uint16_t colour, uint8_t* memory, int32_t pitch)
{
    if (!Clip_Run(y, display.min_clip_y, display.max_clip_y, &x1, &x2, display.min_clip_x, display.max_clip_x))
        return;
    uint16_t* p = (uint16_t*)memory + (int64_t)y * (pitch / 2) + x1;
    for (int x = x1; x <= x2; x++)
        *p++ = colour;
}

void Fill_Column_16(int y1, int y2, int x, uint16_t colour, uint8_t* memory, int32_t pitch)
{
    if (!Clip_Run(x, display.min_clip_x, display.max_clip_x, &y1, &y2, display.min_clip_y, display.max_clip_y))
        return;
    uint16_t* p = (uint16_t*)memory + (int64_t)y1 * (pitch / 2) + x;
    // Moves down one row in words, half the byte pitch.
    for (int y = y1; y <= y2; y++, p += pitch / 2)
        *p = colour;
}

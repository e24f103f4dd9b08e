// The intro animation: Zonkar falls in, bounces on the station, spins and strikes a
// pose with a wink. Ten 303 x 404 frames, two to a file, over the pale fill.
#include <cmath>

#include "tools/gen/gen.h"

static const float PI = 3.14159265f;

enum { FRAME_W = 303, FRAME_H = 404 };

static const float DECK_Y = 338.0f;  // where his feet land
static const float SIZE = 54.0f;

struct IntroFrame {
    float cy;          // body centre
    float squash;
    float arm_left, arm_right;
    float turn, facing;
    float sway;
    EyeLook eye;
    int extras;        // speed lines, dust, sparkles
};

enum { FX_NONE = 0, FX_SPEED = 1, FX_DUST = 2, FX_SPARKLE = 4, FX_SPIN = 8 };

static const IntroFrame frames[10] = {
    {128, 1.18f, 1.9f, 1.9f, 0.0f, 1, 0.8f, EYE_OPEN, FX_SPEED},
    {190, 1.22f, 1.95f, 1.95f, 0.0f, 1, 1.0f, EYE_OPEN, FX_SPEED},
    {250, 1.26f, 2.0f, 2.0f, 0.0f, 1, 1.0f, EYE_SHUT, FX_SPEED},
    {0, 0.66f, 1.1f, 1.1f, 0.0f, 1, -0.6f, EYE_SHUT, FX_DUST},
    {196, 1.12f, 1.8f, 1.8f, 0.0f, 1, -0.9f, EYE_HAPPY, FX_NONE},
    {222, 1.0f, 1.0f, 1.0f, 0.75f, 1, 0.6f, EYE_OPEN, FX_SPIN},
    {262, 1.0f, 1.0f, 1.0f, 0.75f, -1, -0.6f, EYE_OPEN, FX_SPIN},
    {0, 0.92f, 0.5f, 1.85f, 0.0f, 1, 0.3f, EYE_OPEN, FX_NONE},
    {0, 1.0f, 0.5f, 1.45f, 0.0f, 1, -0.3f, EYE_OPEN, FX_NONE},
    {0, 1.04f, 0.4f, 2.0f, 0.0f, 1, 0.2f, EYE_WINK, FX_SPARKLE},
};

// The deck of the station he lands on: a curved slab of ring with lamps.
static void Deck(Canvas& c, int ox, int oy)
{
    const float cx = 151.5f, cy = DECK_Y + 20.0f, rx = 140.0f, ry = 30.0f;
    for (int y = (int)(DECK_Y - 14); y < FRAME_H - 2; y++)
        for (int x = 4; x < FRAME_W - 4; x++) {
            float dx = ((float)x + 0.5f - cx) / rx, dy = ((float)y + 0.5f - cy) / ry;
            float d = dx * dx + dy * dy;
            uint8_t v = 0;
            if (d < 1.0f) {
                // The deck's top face, lit from the top left.
                float val = 0.55f - 0.25f * dx - 0.2f * dy;
                v = Ramp_Dither(RAMP_STEEL, val, x, y);
                if (d > 0.88f)
                    v = Ramp_Shade(RAMP_STEEL, dy < 0 ? 13 : 3);
                float groove = std::fmod((dx + 2.0f) * 6.0f, 1.0f);
                if (groove < 0.04f && d < 0.88f)
                    v = Ramp_Shade(RAMP_STEEL, 4);
            } else {
                // Its front face below.
                float dyb = ((float)y + 0.5f - cy - 22.0f) / ry;
                if (dx * dx + dyb * dyb < 1.0f && dy > 0) {
                    v = Ramp_Dither(RAMP_STEEL, 0.3f - 0.15f * dx, x, y);
                    if (std::fmod((float)x, 28.0f) < 7.0f && dyb > -0.1f && dyb < 0.5f && std::fabs(dx) < 0.9f)
                        v = Ramp_Shade(RAMP_CHERRY, 11);  // running lights
                }
            }
            if (v)
                Canvas_Put(c, ox + x, oy + y, v);
        }
}

static void Shadow_On_Deck(Canvas& c, int ox, int oy, float width)
{
    for (int y = (int)DECK_Y - 5; y < (int)DECK_Y + 6; y++)
        for (int x = 0; x < FRAME_W; x++) {
            float dx = ((float)x + 0.5f - 151.5f) / width, dy = ((float)y + 0.5f - DECK_Y) / (width * 0.18f);
            if (dx * dx + dy * dy < 1.0f && ((x + y) & 1) == 0)
                Canvas_Put(c, ox + x, oy + y, Ramp_Shade(RAMP_STEEL, 2));
        }
}

static void Draw_Frame_Content(Canvas& c, int ox, int oy, int index)
{
    const IntroFrame& f = frames[index];
    Deck(c, ox, oy);

    ZonkarPose z;
    z.size = SIZE;
    z.squash = f.squash;
    z.arm_left = f.arm_left;
    z.arm_right = f.arm_right;
    z.turn = f.turn;
    z.facing = f.facing;
    z.antenna_sway = f.sway;
    z.eye = f.eye;
    z.cx = 151.5f;
    // Standing frames rest on the deck: feet bottom at 1.2 body radii below the centre.
    float stand_cy = DECK_Y - SIZE * f.squash * 1.2f;
    z.cy = f.cy > 0 ? f.cy : stand_cy;
    float height = stand_cy - z.cy;  // how far above the deck
    Shadow_On_Deck(c, ox, oy, SIZE * (1.1f - std::fmin(0.6f, height / 500.0f)));

    Canvas fig = Canvas_Make(FRAME_W, FRAME_H, 0);
    Draw_Zonkar(fig, z);
    if (f.extras & FX_SPEED) {
        // Streaks above him, the way he came.
        for (int k = -2; k <= 2; k++) {
            int x = (int)(151.5f + (float)k * SIZE * 0.45f);
            int len = 40 + 16 * (2 - std::abs(k));
            int top = (int)(z.cy - SIZE * 2.4f) - len;
            for (int y = top; y < top + len; y++)
                if (y >= 2 && (y - top) % 9 < 6)
                    Canvas_Put(fig, x, y, Ramp_Shade(RAMP_CREAM, 7 + (y - top) * 5 / len));
        }
    }
    if (f.extras & FX_DUST) {
        // Puffs thrown out by the landing.
        for (int k = 0; k < 6; k++) {
            float side = k < 3 ? -1.0f : 1.0f;
            float dx = side * (SIZE * 1.3f + 16.0f * (float)(k % 3));
            float r = 9.0f - 2.0f * (float)(k % 3);
            Draw_Disc(fig, 151.5f + dx, DECK_Y - 8.0f - 6.0f * (float)(k % 3), r, Ramp_Shade(RAMP_CREAM, 9));
            Draw_Disc(fig, 151.5f + dx - 2.0f, DECK_Y - 10.0f - 6.0f * (float)(k % 3), r * 0.6f, Ramp_Shade(RAMP_CREAM, 13));
        }
    }
    if (f.extras & FX_SPIN) {
        // Whirl lines around the spin.
        for (int k = 0; k < 2; k++) {
            float rr = SIZE * (1.6f + 0.2f * (float)k);
            float start = f.facing > 0 ? 0.2f : PI + 0.2f;
            for (float a = start; a < start + 1.4f; a += 0.01f)
                Canvas_Put(fig, (int)(151.5f + std::cos(a) * rr), (int)(z.cy + std::sin(a) * rr * 0.35f + 10.0f),
                           Ramp_Shade(RAMP_CREAM, 8 - 2 * k));
        }
    }
    if (f.extras & FX_SPARKLE) {
        // Twinkles around the wink.
        Draw_Twinkle(fig, 232.0f, 112.0f, 14.0f);
        Draw_Twinkle(fig, 258.0f, 160.0f, 8.0f);
        Draw_Twinkle(fig, 64.0f, 140.0f, 10.0f);
        Draw_Twinkle(fig, 90.0f, 96.0f, 6.0f);
    }
    // Keep the frame's outer ring clear.
    Draw_Frame(fig, 0, 0, FRAME_W, FRAME_H, 0);
    Canvas_Blit(c, fig, ox, oy, true);
}

Canvas Gen_Intro_File(int file_index)
{
    Canvas c = Canvas_Make(612, 406, 0);
    Draw_Frame_Content(c, 1, 1, 2 * file_index);
    Draw_Frame_Content(c, 305, 1, 2 * file_index + 1);
    return c;
}

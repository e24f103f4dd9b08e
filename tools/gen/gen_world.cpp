// The play field: deep space, the two coolant basins, the column between the rails,
// the vent shaft, three metal rings with their sector marks, the core with its warning
// lamps, and the status furniture around it (top strip, shots panel, meter rows).
#include <algorithm>
#include <cmath>

#include "tools/gen/gen.h"

static const float PI = 3.14159265f;
static const float CENTRE = 238.0f;                 // sprite centres circle around this point
static const float RING_RADIUS[3] = {73, 123, 173};
static const float RING_HALF = 14.0f;               // half the band's width
static const float CORE_RADIUS = 45.0f;

enum {
    FIELD_RIGHT = 440,    // the play field ends here; the panel starts
    STRIP_BOTTOM = 22,    // the cream strip of lives and score
    PANEL_TOP = 442,      // the meter rows
    BASIN_TOP = 38,
    BASIN_FLOOR = 240,
};

// The two coolant basins: the rails are their inner walls; the outer walls stand at the
// screen's left edge and against the panel, on a floor rim at the field's middle height.
static void Basins(Canvas& w)
{
    struct Box { int x0, x1, wall; } boxes[2] = {{0, 188, 0}, {289, 439, 435}};
    for (const Box& b : boxes) {
        // A faint tint of old coolant on the glass.
        for (int y = BASIN_TOP; y < BASIN_FLOOR; y++)
            for (int x = b.x0; x <= b.x1; x++)
                if (((x + y) & 1) == 0 && ((x ^ y) & 2) && y > BASIN_FLOOR - 40 + ((x * 7) % 13))
                    Canvas_Put(w, x, y, Ramp_Shade(RAMP_COOLANT, 1));
        // The outer wall: a steel post with a lit edge, bolted at every flood height.
        for (int y = BASIN_TOP - 4; y < BASIN_FLOOR + 4; y++)
            for (int i = 0; i < 5; i++) {
                static const int shade[5] = {11, 8, 6, 4, 2};
                Canvas_Put(w, b.wall + i, y, Ramp_Shade(RAMP_STEEL, shade[i]));
            }
        Draw_Rect(w, b.wall - 1, BASIN_TOP - 6, 7, 2, Ramp_Shade(RAMP_STEEL, 12));
        // The floor rim.
        for (int x = b.x0; x <= b.x1; x++) {
            Canvas_Put(w, x, BASIN_FLOOR, Ramp_Shade(RAMP_STEEL, 12));
            Canvas_Put(w, x, BASIN_FLOOR + 1, Ramp_Shade(RAMP_STEEL, 7));
            Canvas_Put(w, x, BASIN_FLOOR + 2, Ramp_Shade(RAMP_STEEL, 3));
        }
        // Level marks for the five flood heights, on both walls.
        for (int k = 0; k < 5; k++) {
            int y = 192 - 38 * k;
            int inner = b.x0 == 0 ? b.x1 - 1 : b.x0 + 1;
            int dir = b.x0 == 0 ? -1 : 1;
            for (int i = 0; i < 5; i++)
                Canvas_Put(w, inner + dir * i, y, Ramp_Shade(RAMP_COOLANT, i < 2 ? 11 : 6));
            int out = b.x0 == 0 ? b.wall + 5 : b.wall - 1;
            int odir = b.x0 == 0 ? 1 : -1;
            for (int i = 0; i < 4; i++)
                Canvas_Put(w, out + odir * i, y, Ramp_Shade(RAMP_COOLANT, i < 2 ? 11 : 6));
            Canvas_Put(w, b.wall + 2, y, Ramp_Shade(RAMP_STEEL, 14));
        }
    }
}

// Between the rails: a shaft of faint light that the coolant never enters.
static void Column(Canvas& w)
{
    for (int y = 31; y < 240; y++)
        for (int x = 191; x < 287; x++) {
            float across = std::fabs((float)x + 0.5f - 239.0f) / 48.0f;
            float glow = 0.16f * (1.0f - across * across);
            if (glow > 0.03f && ((x * 3 + y) % 4 == 0))
                Canvas_Put(w, x, y, Ramp_Dither(RAMP_CYAN, glow + 0.05f, x, y));
        }
    // Pylon feet where the rails meet the top.
    for (int px : {189, 287}) {
        Draw_Rect(w, px - 3, 25, 8, 6, Ramp_Shade(RAMP_STEEL, 5));
        Draw_Rect(w, px - 3, 25, 8, 1, Ramp_Shade(RAMP_STEEL, 11));
        Draw_Rect(w, px - 3, 30, 8, 1, Ramp_Shade(RAMP_STEEL, 1));
    }
}

// The shaft under the core, where the vent stands; only seen when play is halted:
// ribbed walls going down into a glow.
static void Vent_Shaft(Canvas& w)
{
    for (int y = 237; y < 442; y++)
        for (int x = 176; x < 302; x++) {
            float across = ((float)x - 176.0f) / 125.0f;
            float depth = ((float)y - 237.0f) / 204.0f;
            float glow = depth * depth * 0.42f;
            uint8_t v;
            if (x < 182 || x > 295) {
                v = Ramp_Shade(RAMP_STEEL, x < 179 ? 7 : (x < 182 ? 4 : (x < 299 ? 3 : 1)));
            } else if ((y - 250) % 24 < 3) {
                v = Ramp_Shade(RAMP_STEEL, (y - 250) % 24 == 0 ? 8 : 2);  // a rib
            } else {
                // The glow rises in the middle; the sides, seen beside the vent, stay dark.
                bool middle = x >= 192 && x < 286;
                v = (glow > 0.12f && middle) ? Ramp_Dither(RAMP_FIRE, glow - 0.05f * std::fabs(across - 0.5f), x, y)
                                             : Ramp_Dither(RAMP_STEEL, 0.12f - 0.06f * across, x, y);
                // Grating bars in front of the glow, lit on their left edge.
                if (middle && glow > 0.08f && (x - 192) % 9 < 2)
                    v = Ramp_Shade(RAMP_STEEL, (x - 192) % 9 == 0 ? 5 : 1);
            }
            Canvas_Put(w, x, y, v);
        }
}

static void Rings(Canvas& w)
{
    for (int y = 0; y < PANEL_TOP; y++)
        for (int x = 0; x < FIELD_RIGHT; x++) {
            float dx = (float)x + 0.5f - CENTRE, dy = (float)y + 0.5f - CENTRE;
            float r = std::sqrt(dx * dx + dy * dy);
            for (int k = 0; k < 3; k++) {
                float t = (r - RING_RADIUS[k]) / RING_HALF;  // -1 inner edge .. 1 outer edge
                if (std::fabs(t) >= 1.0f)
                    continue;
                float ux = dx / r, uy = dy / r;
                float val;
                float at = std::fabs(t);
                if (at > 0.70f) {
                    // Raised lips on both edges, shaded as half tubes.
                    float lt = (at - 0.85f) / 0.15f * (t > 0 ? 1.0f : -1.0f);
                    float nz = std::sqrt(std::max(0.0f, 1.0f - lt * lt));
                    val = 0.15f + 0.85f * Light_Sphere(ux * lt, uy * lt, nz);
                } else {
                    // The track: a flat dark plate with a faint sheen.
                    val = 0.24f + 0.06f * (-(ux * 0.55f + uy * 0.65f)) * at;
                }
                // Sector marks: a groove across the band at every sector boundary.
                float a = std::atan2(-dy, dx);  // counter-clockwise from the right, as on screen
                float sector = a / (2 * PI / 16) + 16.5f;
                float frac = sector - std::floor(sector);  // 0 at a boundary
                float along = frac * (2 * PI / 16) * r;    // pixels past the boundary
                float back = (1.0f - frac) * (2 * PI / 16) * r;
                if (along < 1.2f)
                    val = 0.05f;
                else if (back < 1.0f)
                    val = at > 0.7f ? 0.9f : 0.5f;
                // A rivet in the middle of each sector on the outer lip.
                float mid = std::fabs(frac - 0.5f) * (2 * PI / 16) * r;
                if (mid < 1.1f && t > 0.78f && t < 0.95f)
                    val = 1.0f;
                Canvas_Put(w, x, y, Ramp_Dither(RAMP_STEEL, val, x, y));
            }
        }
}

static void Core(Canvas& w)
{
    for (int y = (int)(CENTRE - CORE_RADIUS) - 1; y <= (int)(CENTRE + CORE_RADIUS) + 1; y++)
        for (int x = (int)(CENTRE - CORE_RADIUS) - 1; x <= (int)(CENTRE + CORE_RADIUS) + 1; x++) {
            float dx = (float)x + 0.5f - CENTRE, dy = (float)y + 0.5f - CENTRE;
            float r = std::sqrt(dx * dx + dy * dy);
            if (r > CORE_RADIUS)
                continue;
            uint8_t v;
            if (r > CORE_RADIUS - 7.0f) {
                // The armoured rim.
                float t = (r - (CORE_RADIUS - 3.5f)) / 3.5f;
                float nz = std::sqrt(std::max(0.0f, 1.0f - t * t));
                v = Ramp_Dither(RAMP_STEEL, 0.1f + 0.9f * Light_Sphere(dx / r * t, dy / r * t, nz), x, y);
            } else if (r > CORE_RADIUS - 9.0f) {
                v = Ramp_Shade(RAMP_STEEL, 0);
            } else {
                // The heart: a dark glass dome over swirling energy, so whoever stands on
                // the centre stands out against it.
                float nx = dx / (CORE_RADIUS - 9.0f), ny = dy / (CORE_RADIUS - 9.0f);
                float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
                float swirl = std::sin(std::atan2(dy, dx) * 3.0f + r * 0.28f);
                float val = 0.12f + 0.32f * Light_Sphere(nx, ny, nz) + 0.06f * swirl * (r / CORE_RADIUS);
                v = Ramp_Dither(RAMP_VIOLET, val, x, y);
                // A curved glint on the glass at the top left.
                float gr = std::sqrt((nx + 0.1f) * (nx + 0.1f) + (ny + 0.1f) * (ny + 0.1f));
                float ga = std::atan2(ny + 0.1f, nx + 0.1f);
                if (std::fabs(gr - 0.72f) < 0.05f && ga < -1.7f && ga > -2.9f)
                    v = Ramp_Shade(RAMP_VIOLET, 13);
                else if (swirl > 0.97f && r < CORE_RADIUS - 14.0f && r > 8.0f)
                    v = Ramp_Shade(RAMP_CYAN, 7);
            }
            Canvas_Put(w, x, y, v);
        }
    // The warning lamps around the rim, in the cue colour: red while glooms remain.
    for (int k = 0; k < 12; k++) {
        float a = ((float)k + 0.5f) * 2 * PI / 12;
        float lx = CENTRE + std::cos(a) * (CORE_RADIUS - 3.5f), ly = CENTRE - std::sin(a) * (CORE_RADIUS - 3.5f);
        Draw_Disc(w, lx, ly, 2.6f, Ramp_Shade(RAMP_STEEL, 0));
        Draw_Disc(w, lx, ly, 1.8f, PAL_CUE);
        Canvas_Put(w, (int)std::floor(lx - 0.5f), (int)std::floor(ly - 0.5f), Ramp_Shade(RAMP_GREY, 12));
    }
}

static void Top_Strip(Canvas& w)
{
    Draw_Gradient(w, 0, 0, SCREEN_W, STRIP_BOTTOM, RAMP_CREAM, 0.98f, 0.78f);
    Draw_Rect(w, 0, 0, SCREEN_W, 1, Ramp_Shade(RAMP_CREAM, 15));
    Draw_Rect(w, 0, STRIP_BOTTOM - 2, SCREEN_W, 1, Ramp_Shade(RAMP_CREAM, 7));
    Draw_Rect(w, 0, STRIP_BOTTOM - 1, SCREEN_W, 1, Ramp_Shade(RAMP_CREAM, 2));
    const uint8_t label = Ramp_Shade(RAMP_CREAM, 3);
    // A tiny Zonkar head left of the lives, the labels beside the numbers.
    ZonkarPose head;
    head.cx = 17.0f;
    head.cy = 12.5f;
    head.size = 5.5f;
    head.feet = false;
    head.arm_left = head.arm_right = 0.0f;
    Draw_Zonkar(w, head);
    Draw_Text(w, 64, 3, "LIVES", label);
    Draw_Text(w, 475 - 8 - Text_Width("SCORE", 1), 3, "SCORE", label);
    Draw_Text_Centered(w, 260, 3, "ZONKAR  STATION", Ramp_Shade(RAMP_CREAM, 8), 0, 1);
    // Recessed wells where the numbers stand.
    for (int x : {31, 472}) {
        int width = x == 31 ? 30 : 62;
        Draw_Frame(w, x, 2, width, 18, Ramp_Shade(RAMP_CREAM, 9));
        Draw_Rect(w, x, 2, width, 1, Ramp_Shade(RAMP_CREAM, 6));
        Draw_Rect(w, x, 2, 1, 18, Ramp_Shade(RAMP_CREAM, 6));
    }
}

static void Right_Panel(Canvas& w)
{
    const int x0 = FIELD_RIGHT, y0 = STRIP_BOTTOM, pw = (int)SCREEN_W - (int)FIELD_RIGHT, ph = PANEL_TOP - STRIP_BOTTOM;
    for (int y = y0; y < y0 + ph; y++)
        for (int x = x0; x < x0 + pw; x++) {
            // Brushed dark metal.
            float streak = 0.02f * std::sin((float)y * 1.7f + std::sin((float)x * 0.05f) * 3.0f);
            Canvas_Put(w, x, y, Ramp_Dither(RAMP_STEEL, 0.2f + streak, x, y));
        }
    Draw_Rect(w, x0, y0, 2, ph, Ramp_Shade(RAMP_STEEL, 9));
    Draw_Rect(w, x0 + 2, y0, 1, ph, Ramp_Shade(RAMP_STEEL, 1));
    // Title plate.
    Draw_Bevel(w, x0 + 12, y0 + 8, pw - 24, 46, 2, Ramp_Shade(RAMP_STEEL, 2), Ramp_Shade(RAMP_STEEL, 8),
               Ramp_Shade(RAMP_STEEL, 0), false);
    TitleStyle ts;
    ts.fill = RAMP_GOLD;
    ts.top = 0.95f;
    ts.bottom = 0.45f;
    ts.outline = Ramp_Shade(RAMP_GOLD, 0);
    ts.shadow = Ramp_Shade(RAMP_STEEL, 0);
    ts.shadow_dx = ts.shadow_dy = 2;
    Mask title = Text_Mask("ZONKAR", 2, true);
    Draw_Title(w, x0 + (pw - title.width) / 2, y0 + 8 + 7, title, ts);

    // The gloom alert: a lamp in the cue colour.
    int ay = y0 + 60;
    Draw_Bevel(w, x0 + 12, ay, pw - 24, 40, 2, Ramp_Shade(RAMP_STEEL, 3), Ramp_Shade(RAMP_STEEL, 9),
               Ramp_Shade(RAMP_STEEL, 0), true);
    Draw_Text_Shadow(w, x0 + 22, ay + 12, "GLOOM ALERT", Ramp_Shade(RAMP_CREAM, 13), Ramp_Shade(RAMP_STEEL, 0));
    float lx = (float)(x0 + pw - 32), ly = (float)(ay + 20);
    Draw_Disc(w, lx, ly, 10.0f, Ramp_Shade(RAMP_STEEL, 0));
    Draw_Disc(w, lx, ly, 8.0f, Ramp_Shade(RAMP_STEEL, 10));
    Draw_Disc(w, lx + 0.5f, ly + 0.5f, 6.5f, PAL_CUE);
    Draw_Disc(w, lx - 2.5f, ly - 2.5f, 1.6f, Ramp_Shade(RAMP_GREY, 12));

    // A legend of what is on the rings.
    int ly0 = y0 + 106;
    Draw_Bevel(w, x0 + 12, ly0, pw - 24, 86, 1, Ramp_Shade(RAMP_STEEL, 1), Ramp_Shade(RAMP_STEEL, 0),
               Ramp_Shade(RAMP_STEEL, 6), true);
    Draw_Treat(w, (float)(x0 + 34), (float)(ly0 + 15), 3, 0, 0.8f);
    Draw_Text(w, x0 + 56, ly0 + 6, "SWEETS   100", Ramp_Shade(RAMP_CREAM, 13));
    Draw_Treat(w, (float)(x0 + 34), (float)(ly0 + 43), 6, 0, 0.8f);
    Draw_Text(w, x0 + 56, ly0 + 34, "SUPER 200-1600", Ramp_Shade(RAMP_GOLD, 13));
    Draw_Gloom(w, (float)(x0 + 34), (float)(ly0 + 71), 9.0f, 0.0f, false);
    Draw_Text(w, x0 + 56, ly0 + 62, "GLOOMS   500", Ramp_Shade(RAMP_GLOOM, 13));

    // The shots column: a recessed slot with its label.
    int sx = 535, sy = 240;
    Draw_Text_Centered(w, 543, sy - 21, "SHOTS", Ramp_Shade(RAMP_CYAN, 13), Ramp_Shade(RAMP_STEEL, 0), 1);
    Draw_Bevel(w, sx - 3, sy - 3, 23, 178, 2, Ramp_Shade(RAMP_STEEL, 5), Ramp_Shade(RAMP_STEEL, 10),
               Ramp_Shade(RAMP_STEEL, 1), true);
    Draw_Bevel(w, sx, sy, 17, 172, 1, Ramp_Shade(RAMP_SPACE, 1), Ramp_Shade(RAMP_STEEL, 0),
               Ramp_Shade(RAMP_STEEL, 8), true);
    for (int k = 0; k < 5; k++) {
        int y = 245 + 33 * k;
        // Socket marks at each cell's place.
        Draw_Rect(w, 539, y + 1, 9, 1, Ramp_Shade(RAMP_SPACE, 4));
        Draw_Rect(w, 539, y + 31, 9, 1, Ramp_Shade(RAMP_SPACE, 4));
    }
    // Gauges either side of the slot.
    for (int side = 0; side < 2; side++) {
        int gx = side == 0 ? 474 : 580;
        for (int k = 0; k < 8; k++) {
            int gy = 252 + k * 20;
            Draw_Rect(w, gx, gy, 26, 12, Ramp_Shade(RAMP_STEEL, 1));
            Draw_Rect(w, gx + 1, gy + 1, 24, 10, Ramp_Shade(RAMP_SPACE, 2));
            int lit = (k * 5 + side * 3) % 7 + 4;
            for (int i = 0; i < lit * 2 && i < 22; i += 2)
                Draw_Rect(w, gx + 2 + i, gy + 3, 1, 6, Ramp_Shade(side ? RAMP_COOLANT : RAMP_CYAN, 8 + (i % 4)));
        }
    }
}

static void Bottom_Panel(Canvas& w)
{
    for (int y = PANEL_TOP; y < SCREEN_H; y++)
        for (int x = 0; x < SCREEN_W; x++)
            Canvas_Put(w, x, y, Ramp_Dither(RAMP_STEEL, 0.16f + 0.04f * (float)(SCREEN_H - y) / 38.0f, x, y));
    Draw_Rect(w, 0, PANEL_TOP, SCREEN_W, 1, Ramp_Shade(RAMP_STEEL, 10));
    Draw_Rect(w, 0, PANEL_TOP + 1, SCREEN_W, 1, Ramp_Shade(RAMP_STEEL, 6));
    // Two troughs for the pips, 600 pixels of meter from x 29.
    for (int row = 0; row < 2; row++) {
        int y = row == 0 ? 450 : 465;
        Draw_Rect(w, 27, y - 2, 604, 11, Ramp_Shade(RAMP_STEEL, 0));
        Draw_Rect(w, 27, y + 9, 604, 1, Ramp_Shade(RAMP_STEEL, 7));
        Draw_Rect(w, 630, y - 2, 1, 12, Ramp_Shade(RAMP_STEEL, 7));
        for (int k = 0; k <= 10; k++)
            Canvas_Put(w, 29 + 60 * k - (k == 10 ? 1 : 0), y - 2, Ramp_Shade(RAMP_STEEL, 5));
    }
    Draw_Small_Caps(w, 2, 450, "TIME", Ramp_Shade(RAMP_GOLD, 12));
    Draw_Small_Caps(w, 6, 465, "AIR", Ramp_Shade(RAMP_CYAN, 12));
}

Canvas Gen_World(void)
{
    Canvas w = Canvas_Make(SCREEN_W, SCREEN_H, 0);
    Draw_Space(w, 0, 0, FIELD_RIGHT, PANEL_TOP, 7u, 420);
    Basins(w);
    Column(w);
    Vent_Shaft(w);
    Rings(w);
    Core(w);
    Top_Strip(w);
    Right_Panel(w);
    Bottom_Panel(w);
    return w;
}

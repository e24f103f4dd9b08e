// The play field: deep space, the two coolant tanks and the pool below them, the column
// between the rails, the reactor pit with a fire opening on each deadly cell, three metal
// rings with their sector marks, the core with its warning lamps, and the status
// furniture around it (top strip, shots panel and notes, meter rows). Where the rules
// put the flood and the vent is worked out here too, for the world and the sheet alike.
#include <algorithm>
#include <cmath>

#include "tools/gen/gen.h"

static const float PI = 3.14159265f;
static const float CENTRE = 238.0f;                 // sprite centres circle around this point
static const float RING_RADIUS[3] = {73, 123, 173};
static const float RING_HALF = 14.0f;               // half the band's width
static const float CORE_RADIUS = 45.0f;

enum {
    STRIP_BOTTOM = 22,    // the light strip of lives and score
    PANEL_TOP = FIELD_BOTTOM,
    TANK_TOP = 36,
    COLUMN_LEFT = 189,    // the rails stand at 189 and 287, two pixels each
    COLUMN_RIGHT = 288,
};

// ---- the rules' geometry ---------------------------------------------------------

// The game's angle step: pi rounded to single precision, over 180.
static const double DEGREE = 0.017453293005625408;

void Field_Cell_Corner(int ring, int sector, int* x, int* y)
{
    if (ring == 0) {
        *x = 224;
        *y = 207;
        return;
    }
    static const int radius[4] = {0, 73, 123, 173};
    double a = sector * 22.5 * DEGREE;
    *x = 223 + (int)(radius[ring] * (double)(float)std::cos(a));
    *y = 223 - (int)(radius[ring] * (double)(float)std::sin(a));
}

bool Field_Cell_Deadly(int ring, int sector)
{
    int x, y;
    Field_Cell_Corner(ring, sector, &x, &y);
    return ring > 0 && y > 244 && 183.0f < (float)x + 16.0f && (float)x + 16.0f < 295.0f;
}

int Flood_Layer_Top(int layer)
{
    return 192 - 38 * layer;
}

int Flood_Surface_Row(int level)
{
    // Under the flood when the corner is below these rows; the pool (level 0) lies
    // under layer 0 as if it were a layer of its own.
    static const int under_below[FLOOD_LEVELS + 1] = {240, 202, 164, 126, 78, 40};
    int top = Flood_Layer_Top(level - 1);
    return std::min(std::max(under_below[level], top + 1), top + 9);
}

bool Flood_Side(int x)
{
    // A corner at x 289 still stands in the column, so the right tank's coolant begins
    // two pixels past the rail: the pixel right of a flooded corner is always coolant.
    return x < COLUMN_LEFT || (x > COLUMN_RIGHT + 2 && x < FIELD_RIGHT);
}

float Vent_Distance(int x, int y)
{
    struct Centre { float x, y; };
    static Centre centres[48];
    static int count = -1;
    if (count < 0) {
        count = 0;
        for (int ring = 1; ring <= 3; ring++)
            for (int sector = 0; sector < 16; sector++)
                if (Field_Cell_Deadly(ring, sector)) {
                    int cx, cy;
                    Field_Cell_Corner(ring, sector, &cx, &cy);
                    centres[count++] = {(float)cx + 15.0f, (float)cy + 15.0f};
                }
    }
    float best = 1e9f;
    for (int i = 0; i < count; i++) {
        float dx = (float)x + 0.5f - centres[i].x, dy = (float)y + 0.5f - centres[i].y;
        best = std::min(best, dx * dx + dy * dy);
    }
    return std::sqrt(best);
}

// ---- coolant ----------------------------------------------------------------------

static float Entry_Brightness(uint8_t v)
{
    static Rgb palette[256];
    static bool built = false;
    if (!built) {
        Gen_Build_Palette(palette);
        built = true;
    }
    const Rgb& e = palette[v];
    return (0.30f * (float)e.r + 0.59f * (float)e.g + 0.11f * (float)e.b) / 255.0f;
}

uint8_t Coolant_Over(const Canvas& dry, int x, int y)
{
    // The field under it keeps its light and shade, lifted into the coolant's glow and
    // dimming toward the bottom; short glints and bubbles scattered by the screen
    // position, so layers and pool agree wherever they meet.
    auto hash = [](int a, int b) {
        uint32_t h = (uint32_t)a * 374761393u + (uint32_t)b * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return h ^ (h >> 16);
    };
    float under = Entry_Brightness(Canvas_Get(dry, x, y));
    float depth = (float)(y - 40) / 400.0f;
    float val = 0.20f + 0.62f * std::pow(under, 0.8f) - 0.10f * depth;
    if (hash(x / 5, y) % 53 == 0 && x % 5 < 4)
        val += 0.22f;  // a glint
    if (hash(x, y) % 661 == 0)
        return Ramp_Shade(RAMP_COOLANT, 13);  // a bubble
    return Ramp_Dither(RAMP_COOLANT, val, x, y);
}

uint8_t Coolant_Surface(int x)
{
    // A bright line with a glint every so often.
    return Ramp_Shade(RAMP_COOLANT, (x * 7) % 23 < 3 ? 15 : 13);
}

// ---- the dry field ------------------------------------------------------------------

// The two tanks the coolant fills: a steel post at each outer edge, with a mark at the
// height of each flood level's surface.
static void Tank_Walls(Canvas& w)
{
    struct Wall { int x, inward; } walls[2] = {{0, 1}, {435, -1}};
    for (const Wall& b : walls) {
        for (int y = TANK_TOP - 4; y < PANEL_TOP; y++)
            for (int i = 0; i < 5; i++) {
                static const int shade[5] = {11, 8, 6, 4, 2};
                Canvas_Put(w, b.x + i, y, Ramp_Shade(RAMP_STEEL, shade[i]));
            }
        Draw_Rect(w, b.x - 1, TANK_TOP - 6, 7, 2, Ramp_Shade(RAMP_STEEL, 12));
        for (int level = 1; level <= FLOOD_LEVELS; level++) {
            int y = Flood_Surface_Row(level);
            int from = b.inward > 0 ? b.x + 5 : b.x - 1;
            for (int i = 0; i < 4; i++)
                Canvas_Put(w, from + b.inward * i, y, Ramp_Shade(RAMP_GOLD, i < 2 ? 13 : 8));
            Canvas_Put(w, b.x + 2, y, Ramp_Shade(RAMP_GOLD, 14));
        }
    }
    // The same marks on the rails' side of each tank.
    for (int level = 1; level <= FLOOD_LEVELS; level++) {
        int y = Flood_Surface_Row(level);
        for (int i = 0; i < 3; i++) {
            Canvas_Put(w, COLUMN_LEFT - 1 - i, y, Ramp_Shade(RAMP_GOLD, i < 1 ? 13 : 8));
            Canvas_Put(w, COLUMN_RIGHT + 3 + i, y, Ramp_Shade(RAMP_GOLD, i < 1 ? 13 : 8));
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
    // The right tank's inner wall, beside its rail.
    for (int y = 31; y < 240; y++) {
        Canvas_Put(w, COLUMN_RIGHT + 1, y, Ramp_Shade(RAMP_STEEL, 4));
        Canvas_Put(w, COLUMN_RIGHT + 2, y, Ramp_Shade(RAMP_STEEL, 2));
    }
    // Pylon feet where the rails meet the top.
    for (int px : {189, 287}) {
        Draw_Rect(w, px - 3, 25, 8, 6, Ramp_Shade(RAMP_STEEL, 5));
        Draw_Rect(w, px - 3, 25, 8, 1, Ramp_Shade(RAMP_STEEL, 11));
        Draw_Rect(w, px - 3, 30, 8, 1, Ramp_Shade(RAMP_STEEL, 1));
    }
}

// Under the core, between the tanks: the reactor's pit, dark metal warmed from below,
// its walls carrying the rails down to the floor.
static void Reactor_Pit(Canvas& w)
{
    for (int y = 240; y < PANEL_TOP; y++)
        for (int x = COLUMN_LEFT; x <= COLUMN_RIGHT + 2; x++) {
            float warm = 0.5f - std::min(0.5f, (Vent_Distance(x, y) - VENT_RIM_R) / 40.0f);
            uint8_t v = Ramp_Dither(RAMP_STEEL, 0.10f + 0.05f * (float)((y - 240) % 24 < 2), x, y);
            if (warm > 0.1f && ((x + y) & 1))
                v = Ramp_Dither(RAMP_FIRE, warm * 0.5f, x, y);
            if (x < COLUMN_LEFT + 2 || x > COLUMN_RIGHT - 2)
                v = Ramp_Shade(RAMP_STEEL, (x == COLUMN_LEFT || x == COLUMN_RIGHT - 1) ? 11 : (x > COLUMN_RIGHT ? 3 : 5));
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

// Each deadly cell opens onto the fire: a hot disc in a steel rim, cut through the ring.
static void Vent_Fires(Canvas& w)
{
    for (int y = 240; y < PANEL_TOP; y++)
        for (int x = 150; x < 330; x++) {
            float d = Vent_Distance(x, y);
            if (d >= VENT_RIM_R + 2.0f)
                continue;
            uint8_t v;
            if (d < VENT_FIRE_R) {
                float heat = 1.0f - d / VENT_FIRE_R;
                float lick = 0.12f * std::sin((float)x * 0.9f + (float)y * 0.4f);
                v = Ramp_Dither(RAMP_FIRE, 0.35f + 0.65f * heat + lick, x, y);
            } else if (d < VENT_RIM_R) {
                v = Ramp_Shade(RAMP_STEEL, d < VENT_FIRE_R + 1.0f ? 1 : 4);
            } else {
                // A red glow on the metal around the rim.
                if (((x + y) & 1) == 0)
                    continue;
                v = Ramp_Shade(RAMP_FIRE, 3);
            }
            Canvas_Put(w, x, y, v);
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
    // Beside the slot, what the field's two dangers do, and the keys that leave play.
    struct Note {
        int x, y;
        const char* lines[3];
        uint8_t colour;
    } notes[] = {
        {448, 248, {"COOLANT", "AIR DRAINS", "NO THROWS"}, Ramp_Shade(RAMP_COOLANT, 13)},
        {448, 318, {"VENT", "DEADLY", nullptr}, Ramp_Shade(RAMP_FIRE, 10)},
        {562, 248, {"P", "PAUSE", nullptr}, Ramp_Shade(RAMP_CREAM, 13)},
        {562, 298, {"ESC", "MENU", nullptr}, Ramp_Shade(RAMP_CREAM, 13)},
    };
    for (const Note& n : notes) {
        int lines = n.lines[2] ? 3 : 2;
        int h = 6 + 10 * lines, wdt = n.x < 500 ? 78 : 68;
        Draw_Bevel(w, n.x - 4, n.y - 4, wdt, h, 1, Ramp_Shade(RAMP_STEEL, 1), Ramp_Shade(RAMP_STEEL, 0),
                   Ramp_Shade(RAMP_STEEL, 6), true);
        for (int k = 0; k < lines; k++)
            Draw_Small_Caps(w, n.x, n.y + 10 * k, n.lines[k], k == 0 ? n.colour : Ramp_Shade(RAMP_STEEL, 12));
    }
}

static void Bottom_Panel(Canvas& w)
{
    for (int y = PANEL_TOP; y < SCREEN_H; y++)
        for (int x = 0; x < SCREEN_W; x++)
            Canvas_Put(w, x, y, Ramp_Dither(RAMP_STEEL, 0.16f + 0.04f * (float)(SCREEN_H - y) / 38.0f, x, y));
    Draw_Rect(w, 0, PANEL_TOP, SCREEN_W, 1, Ramp_Shade(RAMP_STEEL, 10));
    Draw_Rect(w, 0, PANEL_TOP + 1, SCREEN_W, 1, Ramp_Shade(RAMP_STEEL, 6));
    // Two troughs for the pips, 600 pixels of meter from x 29: the time's dark, so its
    // green, yellow and red glow; the air's a light grey that its dark blue, blue and
    // light blue all stand out from.
    for (int row = 0; row < 2; row++) {
        int y = row == 0 ? 450 : 465;
        uint8_t face = row == 0 ? Ramp_Shade(RAMP_STEEL, 0) : Ramp_Shade(RAMP_GREY, 7);
        Draw_Rect(w, 27, y - 2, 604, 11, face);
        Draw_Rect(w, 27, y - 2, 604, 1, Ramp_Shade(RAMP_STEEL, row == 0 ? 0 : 3));
        Draw_Rect(w, 27, y + 9, 604, 1, Ramp_Shade(RAMP_STEEL, 7));
        Draw_Rect(w, 630, y - 2, 1, 12, Ramp_Shade(RAMP_STEEL, 7));
        for (int k = 0; k <= 10; k++)
            Canvas_Put(w, 29 + 60 * k - (k == 10 ? 1 : 0), y - 2, Ramp_Shade(RAMP_STEEL, 5));
    }
    Draw_Small_Caps(w, 2, 450, "TIME", Ramp_Shade(RAMP_GOLD, 12));
    Draw_Small_Caps(w, 6, 465, "AIR", Ramp_Shade(RAMP_CYAN, 12));
}

Canvas Gen_World_Dry(void)
{
    Canvas w = Canvas_Make(SCREEN_W, SCREEN_H, 0);
    Draw_Space(w, 0, 0, FIELD_RIGHT, PANEL_TOP, 7u, 420);
    Tank_Walls(w);
    Column(w);
    Reactor_Pit(w);
    Rings(w);
    Vent_Fires(w);
    Core(w);
    Top_Strip(w);
    Right_Panel(w);
    Bottom_Panel(w);
    return w;
}

// The lower half is the coolant's pool, the flood at level 0, left and right of the pit.
Canvas Gen_World(void)
{
    Canvas dry = Gen_World_Dry();
    Canvas w = dry;
    const int surface = Flood_Surface_Row(0);
    for (int y = surface; y < PANEL_TOP; y++)
        for (int x = 0; x < FIELD_RIGHT; x++) {
            if (!Flood_Side(x) || Vent_Distance(x, y) < VENT_RIM_R + 2.0f)
                continue;
            Canvas_Put(w, x, y, y == surface ? Coolant_Surface(x) : Coolant_Over(dry, x, y));
        }
    return w;
}

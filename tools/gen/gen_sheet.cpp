// The sprite sheet: treats, Zonkar's 32 frames, the glooms, the vent, the rail, the
// refill crystal, meter pips, shot cells, the shot and the five flood layers, each at
// the place the game cuts it from.
#include <cmath>

#include "tools/gen/gen.h"

static const float PI = 3.14159265f;

enum { CELL = 30, CELL_PITCH = 31 };

// The top-left pixel of a grid cell.
static int Cell_X(int col) { return 1 + CELL_PITCH * col; }
static int Cell_Y(int row) { return 1 + CELL_PITCH * row; }

// Keeps a cell's outermost ring of pixels clear, so nothing touches its neighbours.
static void Clear_Cell_Border(Canvas& c, int x, int y, int w, int h)
{
    Draw_Frame(c, x, y, w, h, 0);
}

static void Sheet_Treats(Canvas& sheet)
{
    for (int kind = 0; kind < 7; kind++)
        for (int frame = 0; frame < 8; frame++) {
            int x = Cell_X(frame), y = Cell_Y(kind);
            Canvas cell = Canvas_Make(CELL, CELL, 0);
            Draw_Treat(cell, 15.0f, 15.0f, kind, frame, 1.0f);
            Clear_Cell_Border(cell, 0, 0, CELL, CELL);
            Canvas_Blit(sheet, cell, x, y, false);
        }
}

// Pose p stands at the top (0), right (2), bottom (4) or left (6) of his ring, feet to
// the core; the light stays at the top left whichever way he is turned.
static void Sheet_Player(Canvas& sheet)
{
    for (int f = 0; f < 32; f++) {
        int pose = f % 8;
        bool ccw = (f / 8) % 2 == 1;
        bool dying = f >= 16;
        Canvas cell = Canvas_Make(CELL, CELL, 0);
        ZonkarPose p;
        p.size = 8.5f;
        p.facing = ccw ? -1.0f : 1.0f;
        p.angle = -(float)pose * PI / 4.0f;
        // The figure's middle sits below the body's centre: shift the body so the whole
        // of him is centred in the cell whatever the turn.
        float off = 0.30f * p.size;
        p.cx = 15.0f + off * std::sin(p.angle);
        p.cy = 15.0f + off * std::cos(p.angle);
        if (dying) {
            // Knocked out where he stands: crossed eye, a gasp, arms flung up, antennae
            // drooping, stars over his head.
            p.eye = EYE_CROSSED;
            p.gasp = true;
            p.stars = true;
            p.arm_left = 1.7f;
            p.arm_right = 1.7f;
            p.antenna_sway = ccw ? -0.9f : 0.9f;
            p.squash = 0.9f;
        } else {
            p.arm_left = ccw ? 0.9f : 0.35f;
            p.arm_right = ccw ? 0.35f : 0.9f;
            p.antenna_sway = ccw ? 0.4f : -0.4f;
        }
        Draw_Zonkar(cell, p);
        Clear_Cell_Border(cell, 0, 0, CELL, CELL);
        Canvas_Blit(sheet, cell, Cell_X(f % 8), Cell_Y(7 + f / 8), false);
    }
}

static void Sheet_Glooms(Canvas& sheet)
{
    for (int f = 0; f < 8; f++) {
        Canvas cell = Canvas_Make(CELL, CELL, 0);
        float radius = 10.4f + 0.8f * std::sin((float)f * 2 * PI / 8);
        Draw_Gloom(cell, 15.0f, 15.0f, radius, (float)f * 2.0f / 8.0f, f == 5);
        Clear_Cell_Border(cell, 0, 0, CELL, CELL);
        Canvas_Blit(sheet, cell, Cell_X(f), Cell_Y(11), false);
    }
}

// The vent: over each deadly cell a round grate on the fire the world shows there, a
// steel rim and a mesh of bars that the fire lights from below. It hides about half of
// whoever stands on such a cell and nothing of anyone beside it.
static Canvas Hazard_Block(void)
{
    Canvas b = Canvas_Make(HAZARD_W, HAZARD_H, 0);
    for (int j = 0; j < HAZARD_H; j++)
        for (int i = 0; i < HAZARD_W; i++) {
            const int X = HAZARD_X + i, Y = HAZARD_Y + j;
            float d = Vent_Distance(X, Y);
            if (d >= VENT_RIM_R)
                continue;
            uint8_t v = 0;
            if (d >= VENT_FIRE_R) {
                // The rim, lit from the top left.
                bool upper_left = Vent_Distance(X + 1, Y + 1) < d;
                v = Ramp_Shade(RAMP_STEEL, d > VENT_RIM_R - 1.2f ? (upper_left ? 11 : 1) : 6);
            } else {
                // One-pixel bars four apart, their crossings lit by the fire below.
                const int gx = X % 4, gy = Y % 4;
                if (gx == 0 && gy == 0)
                    v = Ramp_Shade(RAMP_FIRE, 4);
                else if (gx == 0 || gy == 0)
                    v = Ramp_Shade(RAMP_STEEL, 2);
            }
            Canvas_Put(b, i, j, v);
        }
    return b;
}

// One rail of the centre column: a lit edge and a shaded edge, with joints.
static Canvas Rail(void)
{
    Canvas r = Canvas_Make(2, 209, 0);
    for (int y = 0; y < 209; y++) {
        int joint = y % 19;
        uint8_t a = Ramp_Shade(RAMP_STEEL, 12), b = Ramp_Shade(RAMP_STEEL, 6);
        if (joint == 0) {
            a = Ramp_Shade(RAMP_STEEL, 4);
            b = Ramp_Shade(RAMP_STEEL, 2);
        } else if (joint == 1) {
            a = Ramp_Shade(RAMP_STEEL, 15);
            b = Ramp_Shade(RAMP_STEEL, 9);
        }
        if (y < 3 || y > 205) {
            a = Ramp_Shade(RAMP_GOLD, 12);
            b = Ramp_Shade(RAMP_GOLD, 6);
        }
        Canvas_Put(r, 0, y, a);
        Canvas_Put(r, 1, y, b);
    }
    return r;
}

// The refill crystal, pixel by pixel.
static void Refill_Crystal(Canvas& sheet, int x, int y)
{
    static const char* rows[7] = {
        "...o...",
        "..oHo..",
        ".oHLMo.",
        "oHLMMDo",
        ".oMMDo.",
        "..oDo..",
        "...o...",
    };
    for (int j = 0; j < 7; j++)
        for (int i = 0; i < 7; i++) {
            uint8_t v = 0;
            switch (rows[j][i]) {
            case 'o': v = Ramp_Shade(RAMP_COOLANT, 2); break;
            case 'H': v = Ramp_Shade(RAMP_COOLANT, 15); break;
            case 'L': v = Ramp_Shade(RAMP_COOLANT, 12); break;
            case 'M': v = Ramp_Shade(RAMP_COOLANT, 9); break;
            case 'D': v = Ramp_Shade(RAMP_COOLANT, 6); break;
            }
            Canvas_Put(sheet, x + i, y + j, v);
        }
}

// Meter pips: frame 0 an empty slot, frame 1 the time pip, frame 2 the air pip.
static void Meter_Pips(Canvas& sheet)
{
    for (int f = 0; f < 3; f++) {
        int x = 277 + 7 * f, y = 235;
        for (int j = 0; j < 7; j++)
            for (int i = 0; i < 5; i++) {
                uint8_t v;
                if (f == 0)
                    v = (i == 0 || j == 0 || i == 4 || j == 6) ? Ramp_Shade(RAMP_GREY, 3) : Ramp_Shade(RAMP_GREY, 1);
                else
                    v = f == 1 ? PAL_TIME_PIP : PAL_AIR_PIP;
                Canvas_Put(sheet, x + i, y + j, v);
            }
    }
}

// An energy cell for the shots column: 0 spent, 1 charged.
static void Shot_Cell(Canvas& sheet, int x, int y, bool charged)
{
    // 7 x 33: a clear row top and bottom so stacked cells stand apart.
    for (int j = 1; j < 32; j++)
        for (int i = 0; i < 7; i++) {
            bool corner = (j == 1 || j == 31) && (i == 0 || i == 6);
            if (corner)
                continue;
            uint8_t v;
            bool edge = i == 0 || i == 6 || j == 1 || j == 31;
            if (edge) {
                v = Ramp_Shade(RAMP_STEEL, 1);
            } else if (j < 5 || j > 27) {
                // Metal caps.
                v = Ramp_Shade(RAMP_STEEL, i == 1 ? 13 : (i == 5 ? 5 : 9));
                if (j == 4 || j == 28)
                    v = Ramp_Shade(RAMP_STEEL, 3);
            } else if (charged) {
                float glow = 1.0f - std::fabs((float)i - 2.5f) / 3.0f;
                float val = 0.45f + 0.45f * glow + ((j % 6) == 0 ? -0.15f : 0.0f);
                v = Ramp_Dither(RAMP_CYAN, val, x + i, y + j);
                if (i == 2 && j > 6 && j < 25)
                    v = Ramp_Shade(RAMP_CYAN, 15);
            } else {
                v = Ramp_Shade(RAMP_CYAN, i == 2 ? 3 : 1);
            }
            Canvas_Put(sheet, x + i, y + j, v);
        }
    // A spark mark on the charged cell.
    if (charged)
        for (int j = 13; j < 20; j++)
            Canvas_Put(sheet, x + 3 + (j < 16 ? (16 - j) / 2 : -(j - 16) / 2), y + j, Ramp_Shade(RAMP_GOLD, 14));
}

// The spinning energy star: a quarter turn in four shapes, then the same turn again
// with the glow flaring, so all eight frames differ.
static void Shots(Canvas& sheet)
{
    static const char* shapes[4][5] = {
        {"..m..", "..c..", "mcWcm", "..c..", "..m.."},
        {".m...", "..cm.", ".cWc.", ".mc..", "...m."},
        {"m...m", ".c.c.", "..W..", ".c.c.", "m...m"},
        {"...m.", ".mc..", ".cWc.", "..cm.", ".m..."},
    };
    for (int f = 0; f < 8; f++) {
        Canvas cell = Canvas_Make(8, 8, 0);
        bool flare = f >= 4;
        for (int j = 0; j < 5; j++)
            for (int i = 0; i < 5; i++) {
                uint8_t v = 0;
                switch (shapes[f % 4][j][i]) {
                case 'W': v = Ramp_Shade(RAMP_CYAN, 15); break;
                case 'c': v = Ramp_Shade(RAMP_CYAN, flare ? 14 : 12); break;
                case 'm': v = Ramp_Shade(RAMP_CYAN, flare ? 12 : 9); break;
                }
                Canvas_Put(cell, 1 + i, 1 + j, v);
            }
        Canvas_Outline(cell, 0, 0, 8, 8, Ramp_Shade(RAMP_CYAN, flare ? 5 : 2), false);
        Clear_Cell_Border(cell, 0, 0, 8, 8);
        Canvas_Blit(sheet, cell, 568 + 9 * f, 226, false);
    }
}

// The flood layers: layer f stands on the screen at y 192 - 38 f, the left part at x 0
// and the right part at x 289. Each is the coolant over the dry field at the very place
// it is drawn, so the field shows through and layers overlap without a seam; open above
// its surface line.
static void Flood_Layer(Canvas& sheet, const Canvas& dry, int sx, int sy, int width, int screen_x, int layer)
{
    const int top = Flood_Layer_Top(layer), surface = Flood_Surface_Row(layer + 1);
    for (int j = 0; j < FLOOD_LAYER_H; j++)
        for (int i = 0; i < width; i++) {
            const int X = screen_x + i, Y = top + j;
            if (Y < surface || !Flood_Side(X))
                continue;
            Canvas_Put(sheet, sx + i, sy + j, Y == surface ? Coolant_Surface(X) : Coolant_Over(dry, X, Y));
        }
}

Canvas Gen_Sheet(void)
{
    Canvas sheet = Canvas_Make(SCREEN_W, SCREEN_H, 0);
    Sheet_Treats(sheet);
    Sheet_Player(sheet);
    Sheet_Glooms(sheet);
    Canvas_Blit(sheet, Hazard_Block(), 510, 1, false);
    Canvas_Blit(sheet, Rail(), 637, 1, false);
    Refill_Crystal(sheet, 269, 235);
    Meter_Pips(sheet);
    Shot_Cell(sheet, 269, 243, false);
    Shot_Cell(sheet, 277, 243, true);
    Shots(sheet);
    const Canvas dry = Gen_World_Dry();
    for (int f = 0; f < FLOOD_LEVELS; f++) {
        int y = 235 + 49 * (4 - f);
        Flood_Layer(sheet, dry, 298, y, FLOOD_LEFT_W, 0, f);
        Flood_Layer(sheet, dry, 488, y, FLOOD_RIGHT_W, FLOOD_RIGHT_X, f);
    }
    return sheet;
}

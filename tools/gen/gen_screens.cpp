// The full-screen pictures: splash, help and options, and the menu panel.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/gen/gen.h"

// Composes the still screens as canvases of palette indexes, painting from back to front, so the
// order of the calls decides what covers what. The splash stands Zonkar on the station by using
// the height that the station drawing returns. Help and options share a frame, text helpers and a
// closing button, and must lay the frame first because it fills the whole canvas. The menu draws
// its small scene on a second canvas and copies over only the part seen through the porthole.
// Positions are fixed pixel numbers, so longer texts or extra rows have to be checked against the
// boxes around them.
static const float PI = 3.14159265f;

// The chrome gold titles of the splash, the menu and the info screens.
static TitleStyle Gold_Title_Style(uint8_t shadow, int depth, int outline_width, int bold, float bottom)
{
    TitleStyle ts;
    ts.fill = RAMP_GOLD;
    ts.top = 1.0f;
    ts.bottom = bottom;
    ts.outline = Ramp_Shade(RAMP_BROWN, 0);
    ts.outline_width = outline_width;
    ts.shadow = shadow;
    // One depth for both offsets throws the shadow diagonally, down and to the right.
    ts.shadow_dx = ts.shadow_dy = depth;
    ts.bold = bold;
    ts.chrome = true;
    return ts;
}

// Decides every pixel by asking whether its neighbours are still inside the rounded shape, so
// outline and bevel follow the corners without separate corner code. Pixels outside the shape are
// left alone and show what was there before.
void Draw_Panel(Canvas& c, int x, int y, int w, int h, int corner, const Ramp& ramp)
{
    auto inside = [&](int i, int j) {
        if (i < 0 || j < 0 || i >= w || j >= h)
            return false;
        // How far the pixel reaches into a corner zone, 0 along the straight part. With a corner
        // of 12, column 0 gives 12, so it is inside only where cy is 0, from row 12 down; the
        // mirrored formula gives the last column the same 12.
        int cx = i < corner ? corner - i : (i >= w - corner ? i - (w - 1 - corner) : 0);
        int cy = j < corner ? corner - j : (j >= h - corner ? j - (h - 1 - corner) : 0);
        return cx * cx + cy * cy <= corner * corner;
    };
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) {
            if (!inside(i, j))
                continue;
            uint8_t v;
            // The tests run from the outside in: a one-pixel outline, then two pixels of light
            // along the top and left, then two of dark along the bottom and right. Where both
            // bevels would meet, the light one wins because it is tested first.
            if (!inside(i - 1, j) || !inside(i + 1, j) || !inside(i, j - 1) || !inside(i, j + 1))
                v = Ramp_Shade(ramp, 0);
            else if (!inside(i - 3, j) || !inside(i, j - 3))
                v = Ramp_Shade(ramp, 8);
            else if (!inside(i + 3, j) || !inside(i, j + 3))
                v = Ramp_Shade(ramp, 1);
            else
                v = Ramp_Dither(ramp, 0.24f - 0.1f * (float)j / (float)h, x + i, y + j);
            // The dither above also uses canvas coordinates, so its pattern does not depend on
            // where the panel starts.
            Canvas_Put(c, x + i, y + j, v);
        }
}

// Draws the station around (cx, cy), with rx as the scale of its rings, and returns the y of the
// core's top so that a figure can be stood on it. The rings are painted in two halves with the
// core between them: the far half is hidden by the core and the near half passes in front.
float Draw_Station_View(Canvas& c, float cx, float cy, float rx)
{
    const float flat = 0.32f;
    const float radii[3] = {0.44f, 0.71f, 0.98f};
    const float band = 0.075f, side = rx * 0.035f;
    const float core_r = rx * 0.25f;
    const int x0 = (int)(cx - rx * 1.1f), x1 = (int)(cx + rx * 1.1f);
    const int y0 = (int)(cy - core_r * 1.2f - rx * 0.4f), y1 = (int)(cy + rx * flat * 1.1f + side + 2);

    // Finds the ring under a point. Dividing y by the flattened radius turns the ellipses back
    // into circles, so a plain distance can be compared with the ring radii. The bands, such as
    // 0.365 to 0.515 and 0.635 to 0.785, do not overlap, so the first match is the only one. t_out
    // runs from -1 at the inner edge to 1 at the outer; both outputs are set only on success.
    auto ring_at = [&](float x, float y, float* t_out, float* ang) {
        float u = (x - cx) / rx, v = (y - cy) / (rx * flat);
        float rho = std::sqrt(u * u + v * v);
        for (float R : radii)
            if (std::fabs(rho - R) < band) {
                *t_out = (rho - R) / band;
                *ang = std::atan2(v, u);
                return true;
            }
        return false;
    };
    // Returns the palette index for one half of the rings, or 0 for no ring here. That works as a
    // marker because the steel shades start at 160.
    auto ring_pixel = [&](int x, int y, bool front) -> uint8_t {
        float px = (float)x + 0.5f, py = (float)y + 0.5f;
        float t, a;
        // Canvas y grows downward, so a sine of 0 or more is the lower half on screen, the one
        // nearer to the viewer.
        if (ring_at(px, py, &t, &a) && ((std::sin(a) >= 0) == front)) {
            // Cuts the ring into 16 plates with a dark seam between them. Adding 1 keeps the value
            // positive for the negative angles of atan2, where fmod would otherwise return a
            // negative remainder and darken whole plates. The half shifts the seams, so angle 0
            // falls mid-plate.
            float groove = std::fmod((a / (2 * PI) + 1.0f) * 16.0f + 0.5f, 1.0f);
            float val = Light_Sphere(std::cos(a) * t * 0.6f, -0.55f + std::sin(a) * t * 0.3f, 0.75f);
            if (groove < 0.06f)
                val = 0.08f;
            return Ramp_Dither(RAMP_STEEL, 0.1f + 0.9f * val, x, y);
        }
        // The ring's side face, seen below the front half.
        if (front)
            for (float d = 1.0f; d <= side; d += 1.0f)
                if (ring_at(px, py - d, &t, &a) && std::sin(a) > 0)
                    return Ramp_Dither(RAMP_STEEL, 0.22f - 0.1f * (d / side), x, y);
        return 0;
    };
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (uint8_t v = ring_pixel(x, y, false))
                Canvas_Put(c, x, y, v);
    // The core: a glowing ball in an armoured cradle.
    for (int y = (int)(cy - core_r) - 1; y <= (int)(cy + core_r) + 1; y++)
        for (int x = (int)(cx - core_r) - 1; x <= (int)(cx + core_r) + 1; x++) {
            float dx = ((float)x + 0.5f - cx) / core_r, dy = ((float)y + 0.5f - cy) / core_r;
            float d = dx * dx + dy * dy;
            // Besides shaping the ball, this keeps the square root below from getting a negative
            // number.
            if (d > 1)
                continue;
            float nz = std::sqrt(1 - d);
            float val = Light_Sphere(dx, dy, nz);
            // Below the line at 0.15 the ball is the steel cradle, above it the violet glow. The
            // dark seam is set afterwards so that it covers the join of the two.
            uint8_t v = dy > 0.15f ? Ramp_Dither(RAMP_STEEL, 0.1f + 0.85f * val, x, y)
                                   : Ramp_Dither(RAMP_VIOLET, 0.15f + 0.75f * val, x, y);
            if (std::fabs(dy - 0.15f) < 0.05f)
                v = Ramp_Shade(RAMP_STEEL, 1);
            Canvas_Put(c, x, y, v);
        }
    for (int k = 0; k < 5; k++) {
        // Spreads five lamps from 27 to 153 degrees, with the middle one at 90. The sine is
        // positive throughout, so they all sit on the lower, cradle side. The smallest radius of
        // 1.2 keeps them visible on a tiny station.
        float a = PI * (0.15f + 0.7f * (float)k / 4.0f);
        float lx = cx + std::cos(a) * core_r * 0.78f, ly = cy + 0.15f * core_r + std::sin(a) * core_r * 0.45f;
        Draw_Disc(c, lx, ly, std::max(1.2f, core_r * 0.06f), Ramp_Shade(RAMP_CHERRY, 12));
    }
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (uint8_t v = ring_pixel(x, y, true))
                Canvas_Put(c, x, y, v);
    return cy - core_r;
}

// ---- splash -------------------------------------------------------------------

Canvas Gen_Splash(void)
{
    Canvas c = Canvas_Make(SCREEN_W, SCREEN_H, 0);
    Draw_Space(c, 0, 0, SCREEN_W, SCREEN_H, 3u, 700);
    // A far planet low on the left.
    for (int y = 300; y < SCREEN_H; y++)
        for (int x = 0; x < 260; x++) {
            // The planet is a ball of radius 170 around (60, 520), so its top is at y = 350 and
            // its right edge at x = 230. The loops start just outside that, and the canvas edge
            // cuts off the rest.
            float dx = ((float)x + 0.5f - 60.0f) / 170.0f, dy = ((float)y + 0.5f - 520.0f) / 170.0f;
            float d = dx * dx + dy * dy;
            if (d > 1)
                continue;
            float val = Light_Sphere(dx, dy, std::sqrt(1 - d));
            // A sine over the height makes the cloud bands, and the small share of dx tilts them.
            float band = 0.08f * std::sin(dy * 18.0f + dx * 3.0f);
            Canvas_Put(c, x, y, Ramp_Dither(RAMP_VIOLET, 0.08f + 0.6f * val + band, x, y));
        }

    // Sweets and glooms drifting around the station, behind it.
    Draw_Treat(c, 528.0f, 214.0f, 6, 1, 1.7f);
    Draw_Treat(c, 118.0f, 232.0f, 5, 2, 1.5f);
    Draw_Treat(c, 586.0f, 318.0f, 2, 0, 1.3f);
    Draw_Treat(c, 62.0f, 158.0f, 3, 3, 1.1f);
    Draw_Treat(c, 596.0f, 120.0f, 0, 4, 1.1f);
    Draw_Gloom(c, 204.0f, 222.0f, 15.0f, 0.4f, false);
    Draw_Gloom(c, 452.0f, 176.0f, 11.0f, 1.1f, false);

    float stand = Draw_Station_View(c, 320.0f, 380.0f, 262.0f);
    ZonkarPose z;
    z.size = 40.0f;
    z.cx = 320.0f;
    // The core's top is 380 - 262 * 0.25 = 314.5, and 1.05 sizes above it puts the centre at
    // 272.5. Moving or resizing the station therefore carries the figure along.
    z.cy = stand - z.size * 1.05f;
    z.arm_right = 1.85f;
    z.arm_left = 0.5f;
    z.antenna_sway = 0.4f;
    z.eye = EYE_OPEN;
    Draw_Zonkar(c, z);
    // Motion arcs beside the waving arm.
    for (int k = 0; k < 3; k++) {
        float r = z.size * (1.75f + 0.18f * (float)k);
        // The sine is subtracted because y grows downward, so the arcs lie up and to the right. On
        // the widest, of radius 84.4, a step of 0.01 moves less than a pixel and leaves no gaps.
        for (float a = 0.45f; a < 0.95f; a += 0.01f)
            Canvas_Put(c, (int)(z.cx + std::cos(a) * r), (int)(z.cy - std::sin(a) * r), Ramp_Shade(RAMP_CREAM, 14 - 2 * k));
    }
    Draw_Twinkle(c, 560.0f, 178.0f, 9.0f);
    Draw_Twinkle(c, 92.0f, 300.0f, 7.0f);
    Draw_Twinkle(c, 470.0f, 110.0f, 6.0f);
    Draw_Twinkle(c, 150.0f, 120.0f, 5.0f);

    TitleStyle ts = Gold_Title_Style(Ramp_Shade(RAMP_SPACE, 0), 6, 3, 2, 0.42f);
    Mask title = Text_Mask("ZONKAR", 6, true);
    // The title is centred by the width of its mask, and it comes after the scene so that nothing
    // covers it.
    Draw_Title(c, (SCREEN_W - title.width) / 2, 14, title, ts);

    TitleStyle by;
    by.fill = RAMP_CREAM;
    by.top = 1.0f;
    by.bottom = 0.7f;
    by.outline = Ramp_Shade(RAMP_SPACE, 0);
    by.outline_width = 1;
    by.shadow = Ramp_Shade(RAMP_SPACE, 0);
    by.shadow_dx = by.shadow_dy = 2;
    Mask author = Text_Mask("By Vantorel", 2, true);
    Draw_Title(c, (SCREEN_W - author.width) / 2, 122, author, by);
    return c;
}

// ---- help and options ----------------------------------------------------------

static void Info_Frame(Canvas& c, const char* title)
{
    // The border is the fill the game puts behind the picture, so nothing flashes.
    Draw_Rect(c, 0, 0, SCREEN_W, SCREEN_H, PAL_BORDER);
    // Starting 8 pixels in leaves a rim of the border colour, which also shows outside the rounded
    // corners.
    Draw_Panel(c, 8, 8, SCREEN_W - 16, SCREEN_H - 16, 12, RAMP_PANEL);
    TitleStyle ts = Gold_Title_Style(Ramp_Shade(RAMP_PANEL, 0), 3, 2, 0, 0.45f);
    Mask m = Text_Mask(title, 3, false);
    Draw_Title(c, (SCREEN_W - m.width) / 2, 16, m, ts);
}

static void Heading(Canvas& c, int x, int y, const char* text)
{
    Draw_Text_Shadow(c, x, y, text, Ramp_Shade(RAMP_GOLD, 12), Ramp_Shade(RAMP_PANEL, 0));
    // The underline takes its length from the text at the same scale of 1, so it fits any heading.
    Draw_Rect(c, x, y + 16, Text_Width(text, 1), 1, Ramp_Shade(RAMP_GOLD, 7));
}

static void Body(Canvas& c, int x, int y, const char* text)
{
    Draw_Text_Shadow(c, x, y, text, Ramp_Shade(RAMP_CREAM, 14), Ramp_Shade(RAMP_PANEL, 0));
}

// A key cap with its label, returns the x after it.
static int Key_Cap(Canvas& c, int x, int y, const char* label)
{
    // Four pixels of padding on either side of the label. The return value adds a gap of 4 more,
    // so caps can be chained: a label 40 wide gives a cap of 48, and the next one starts 52
    // further on.
    int w = Text_Width(label, 1) + 8;
    Draw_Bevel(c, x, y, w, 18, 1, Ramp_Shade(RAMP_CREAM, 12), Ramp_Shade(RAMP_CREAM, 15),
               Ramp_Shade(RAMP_CREAM, 6), true);
    Draw_Rect(c, x, y + 18, w, 1, Ramp_Shade(RAMP_PANEL, 0));
    Draw_Text(c, x + 4, y + 1, label, Ramp_Shade(RAMP_PANEL, 1));
    return x + w + 4;
}

static void Press_Enter(Canvas& c)
{
    const char* t = "Press Enter to return";
    int w = Text_Width(t, 1) + 24;
    // Starts at 438, below the help screen's boxes, which end at 66 + 364 = 430.
    Draw_Bevel(c, (SCREEN_W - w) / 2, 438, w, 24, 2, Ramp_Shade(RAMP_PANEL, 4), Ramp_Shade(RAMP_PANEL, 9),
               Ramp_Shade(RAMP_PANEL, 0), true);
    Draw_Text_Centered(c, SCREEN_W / 2, 442, t, Ramp_Shade(RAMP_GOLD, 14), Ramp_Shade(RAMP_PANEL, 0), 1);
}

// A sunken box that groups a column of the info screens.
static void Inset(Canvas& c, int x, int y, int w, int h)
{
    // Looks sunken because the dark and light edge shades are passed in the opposite order to the
    // raised button of Press_Enter.
    Draw_Bevel(c, x, y, w, h, 1, Ramp_Shade(RAMP_PANEL, 2), Ramp_Shade(RAMP_PANEL, 0),
               Ramp_Shade(RAMP_PANEL, 6), true);
}

// The small pictures beside the rules of the help screen, 30 x 28 from (x, y).
enum RulePicture { PIC_SWEET, PIC_STAR, PIC_GLOOM, PIC_CRYSTAL, PIC_COOLANT, PIC_METERS, PIC_VENT, PIC_RINGS };

static void Rule_Picture(Canvas& c, int x, int y, RulePicture picture)
{
    // Centre for the pictures built around a point; the others count from the corner (x, y).
    const float px = (float)x + 14.0f, py = (float)y + 14.0f;
    switch (picture) {
    case PIC_SWEET: Draw_Treat(c, px, py, 1, 0, 0.9f); break;
    case PIC_STAR: Draw_Treat(c, px, py, 6, 0, 0.9f); break;
    case PIC_GLOOM: Draw_Gloom(c, px, py, 10.0f, 0.3f, false); break;
    case PIC_CRYSTAL:
        for (int j = -9; j <= 9; j++)
            for (int i = -9; i <= 9; i++) {
                // The sum of the two distances gives a diamond instead of a circle. Its rim at 9
                // is dark, and the upper left half is five shades lighter than the other: (-3, -3)
                // has d = 6 and shade 11, its mirror (3, 3) shade 6.
                int d = std::abs(i) + std::abs(j);
                if (d > 9)
                    continue;
                uint8_t v = d == 9 ? Ramp_Shade(RAMP_COOLANT, 2)
                                   : Ramp_Shade(RAMP_COOLANT, (i + j < 0) ? 13 - d / 3 : 8 - d / 3);
                Canvas_Put(c, (int)px + i, (int)py + j, v);
            }
        break;
    case PIC_COOLANT:
        // A tank of coolant with a bubble, its surface line bright.
        for (int j = 8; j < 28; j++)
            for (int i = 0; i < 30; i++)
                Canvas_Put(c, x + i, y + j, j == 8 ? Ramp_Shade(RAMP_COOLANT, 14)
                                                   : Ramp_Dither(RAMP_COOLANT, 0.5f - 0.012f * (float)j, x + i, y + j));
        Draw_Ring(c, px + 3.0f, py + 4.0f, 2.0f, 3.2f, Ramp_Shade(RAMP_COOLANT, 14));
        break;
    case PIC_METERS:
        // Pips 5 wide at a pitch of 6 leave room for five in a bar of 30, so four lit above and
        // two below read as partly used meters.
        Draw_Rect(c, x, y + 6, 30, 7, Ramp_Shade(RAMP_PANEL, 0));
        for (int k = 0; k < 4; k++)
            Draw_Rect(c, x + 1 + 6 * k, y + 7, 5, 5, Ramp_Shade(RAMP_COOLANT, 10));
        Draw_Rect(c, x, y + 16, 30, 7, Ramp_Shade(RAMP_GREY, 6));
        for (int k = 0; k < 2; k++)
            Draw_Rect(c, x + 1 + 6 * k, y + 17, 5, 5, Ramp_Shade(RAMP_SPACE, 3));
        break;
    case PIC_VENT:
        // A fire grate as the field shows them.
        for (int j = 0; j < 28; j++)
            for (int i = 0; i < 28; i++) {
                float d = std::sqrt(((float)i - 13.5f) * ((float)i - 13.5f) + ((float)j - 13.5f) * ((float)j - 13.5f));
                if (d > 13.5f)
                    continue;
                // From the outside in: a dark rim, a lighter one, then bars two pixels wide in
                // every five. The 3 x 3 holes between them show fire that fades from the middle
                // outward.
                uint8_t v = d > 11.0f ? Ramp_Shade(RAMP_STEEL, d > 12.5f ? 2 : 7)
                                      : ((i % 5 < 2 || j % 5 < 2) ? Ramp_Shade(RAMP_STEEL, 2)
                                                                  : Ramp_Dither(RAMP_FIRE, 1.0f - d / 12.0f, i, j));
                Canvas_Put(c, x + 1 + i, y + j, v);
            }
        break;
    case PIC_RINGS:
        // A little turning arrow.
        for (float a = 0.3f; a < 2 * PI - 0.6f; a += 0.02f)
            for (float t = 8.0f; t < 11.0f; t += 0.5f)
                Canvas_Put(c, (int)(px + std::cos(a) * t), (int)(py - std::sin(a) * t), Ramp_Shade(RAMP_STEEL, 12));
        // Rows of 1, 3, 5, 7 and 9 pixels build the arrowhead with its tip upward.
        for (int k = 0; k < 5; k++)
            Draw_Rect(c, (int)px + 6 - k, (int)py - 13 + k, 1 + 2 * k, 1, Ramp_Shade(RAMP_STEEL, 12));
        break;
    }
}

Canvas Gen_Help(void)
{
    Canvas c = Canvas_Make(SCREEN_W, SCREEN_H, 0);
    Info_Frame(c, "HOW TO PLAY");
    Inset(c, 16, 66, 312, 364);
    Inset(c, 334, 66, 290, 364);

    // The keys, left column: what each does, and on which screen.
    int x = 26, y = 74;
    Heading(c, x, y, "THE KEYS");
    struct KeyLine {
        const char* caps[4];
        const char* what;
    } keys[] = {
        {{"<", ">"}, "step round the ring"},
        {{"^", "v"}, "step out or in a ring"},
        {{"Space", "C"}, "throw clockwise"},
        {{"Z", "Ctrl"}, "throw the other way"},
        {{"Q", "W", "E", "..."}, "refill at the crystal"},
        {{"P", "Pause"}, "pause; Esc plays on"},
        {{"Esc"}, "in play: to the menu"},
        {{"Enter"}, "leaves this screen"},
    };
    y += 24;
    for (const KeyLine& k : keys) {
        int kx = x;
        // Slots without a label are null and skipped, so a row may have from one to four caps.
        for (const char* cap : k.caps)
            if (cap)
                kx = Key_Cap(c, kx, y, cap);
        // The explanations line up at x + 114 unless a row's caps reach further, in which case the
        // text moves right. The extra 1 puts it level with the labels, which Key_Cap also draws
        // one pixel down.
        Body(c, std::max(kx + 4, x + 114), y + 1, k.what);
        y += 25;
    }
    y += 6;
    // The six lines start at 304, after eight key rows of 25, and the last begins at 389. The box
    // ends at 430, so there is room for about one more.
    const char* notes[] = {
        "From the centre you can step out",
        "only into the upper half.",
        "Refill: any of Q W E R T A S D F G.",
        "Hit all ten glooms to win a level,",
        "then Esc plays the next one.",
        "Other keys can be set: see Options.",
    };
    for (const char* line : notes) {
        Body(c, x, y, line);
        y += 17;
    }

    // The rules, right column, each beside a small picture.
    int rx = 344, ry = 74;
    Heading(c, rx, ry, "THE RULES");
    ry += 24;
    // These figures are plain text in a picture and are not read from the game, so a changed rule
    // has to be changed here by hand.
    struct Rule {
        RulePicture picture;
        const char* lines[2];
    } rules[] = {
        {PIC_SWEET, {"Sweets score 100 each:", "step onto one to eat it."}},
        {PIC_STAR, {"Eat the gold star: for 10 seconds", "sweets score 200, 400, 800, 1600."}},
        {PIC_GLOOM, {"Glooms kill on touch. A throw", "hits the next sector: 500."}},
        {PIC_CRYSTAL, {"The crystal gives 5 new shots", "and raises the coolant a level."}},
        {PIC_COOLANT, {"In the coolant your AIR runs", "out, and you cannot throw."}},
        {PIC_METERS, {"TIME runs out in about a minute.", "An empty meter costs a life."}},
        {PIC_VENT, {"The fire grates under the core", "kill whoever stands on them."}},
        {PIC_RINGS, {"The rings turn about every 1.7 s", "and carry you along."}},
    };
    for (const Rule& r : rules) {
        Rule_Picture(c, rx, ry + 4, r.picture);
        Body(c, rx + 36, ry, r.lines[0]);
        Body(c, rx + 36, ry + 16, r.lines[1]);
        // Eight rules of 40 pixels run from 98 to 418, which nearly fills the box; a ninth would
        // run into the button.
        ry += 40;
    }
    Press_Enter(c);
    return c;
}

Canvas Gen_Options(void)
{
    Canvas c = Canvas_Make(SCREEN_W, SCREEN_H, 0);
    Info_Frame(c, "OPTIONS");
    Body(c, 48, 74, "The rules are the same for every player; how the game");
    Body(c, 48, 90, "looks and sounds is yours to set:");
    struct Setting {
        const char* what;
        const char* how;
    } settings[] = {
        {"Alt+Enter", "full screen or a window, at any time"},
        {"--fullscreen", "start full screen"},
        {"--window", "start in a window"},
        {"--scale N", "the window N times 640 x 480"},
        {"--volume 0-100", "how loud the sound is"},
        {"--mute", "no sound at all"},
        {"--help", "every option, in the terminal"},
    };
    int y = 114;
    for (const Setting& st : settings) {
        Draw_Bevel(c, 40, y, 560, 30, 2, Ramp_Shade(RAMP_PANEL, 3), Ramp_Shade(RAMP_PANEL, 8),
                   Ramp_Shade(RAMP_PANEL, 0), true);
        // A leading dash marks a command-line option, shown as coloured text. Anything else is
        // drawn as a key cap.
        if (st.what[0] == '-')
            Draw_Text_Shadow(c, 56, y + 7, st.what, Ramp_Shade(RAMP_CYAN, 12), Ramp_Shade(RAMP_PANEL, 0));
        else
            Key_Cap(c, 54, y + 6, st.what);
        Body(c, 206, y + 7, st.how);
        // Bars 30 high at a pitch of 35. The seven of them end at y = 359, where the closing lines
        // begin, so another setting pushes those lines down toward the button.
        y += 35;
    }
    Body(c, 48, y, "The -- options follow the program's name: zonkar --scale 2");
    Body(c, 48, y + 17, "~/.config/zonkar/zonkar.ini keeps the screen, the scale, the");
    Body(c, 48, y + 34, "volume and the keys; Alt+Enter's choice is written back there.");
    ZonkarPose z;
    z.size = 16.0f;
    z.cx = 600.0f;
    z.cy = 86.0f;
    z.facing = -1;
    z.eye = EYE_HAPPY;
    z.arm_left = 1.2f;
    Draw_Zonkar(c, z);
    Press_Enter(c);
    return c;
}

// ---- the menu -----------------------------------------------------------------

Canvas Gen_Menu(void)
{
    // 300 x 479: the frame is cut from (1, 1), 299 x 478, and drawn at (170, 0).
    Canvas c = Canvas_Make(300, 479, 0);
    const int fx = 1, fy = 1, fw = 299, fh = 478;
    Draw_Panel(c, fx + 4, fy + 4, fw - 8, fh - 8, 18, RAMP_PANEL);

    TitleStyle ts = Gold_Title_Style(Ramp_Shade(RAMP_PANEL, 0), 3, 2, 1, 0.42f);
    Mask title = Text_Mask("ZONKAR", 4, true);
    Draw_Title(c, fx + (fw - title.width) / 2, fy + 22, title, ts);

    // A porthole onto space behind Zonkar and his sweets.
    int px = fx + 40, py = fy + 92, pw = fw - 80, ph = 74;
    Draw_Bevel(c, px - 3, py - 3, pw + 6, ph + 6, 3, Ramp_Shade(RAMP_PANEL, 4), Ramp_Shade(RAMP_PANEL, 0),
               Ramp_Shade(RAMP_PANEL, 9), true);
    Draw_Space(c, px, py, pw, ph, 11u, 60);
    // A second canvas of the same size, so positions need no conversion. It stands in for
    // clipping: figures may reach past the porthole here without touching the panel.
    Canvas scene = Canvas_Make(c.width, c.height, 0);
    ZonkarPose z;
    z.size = 19.0f;
    z.cx = (float)(fx + fw / 2);
    z.cy = (float)(py + 44);
    z.arm_right = 1.8f;
    z.eye = EYE_OPEN;
    Draw_Zonkar(scene, z);
    Draw_Treat(scene, (float)(px + 30), (float)(py + 42), 5, 1, 1.0f);
    Draw_Treat(scene, (float)(px + pw - 30), (float)(py + 40), 2, 3, 1.0f);
    Draw_Gloom(scene, (float)(px + pw - 62), (float)(py + 18), 8.0f, 0.5f, false);
    Draw_Twinkle(scene, (float)(px + 62), (float)(py + 16), 5.0f);
    // Only what falls inside the porthole.
    for (int y = py; y < py + ph; y++)
        for (int x = px; x < px + pw; x++)
            if (uint8_t v = Canvas_Get(scene, x, y))
                Canvas_Put(c, x, y, v);

    struct Choice {
        const char* key;
        const char* rest;
    } choices[] = {{"P", "Play"}, {"O", "Options"}, {"H", "Help"}, {"X", "Quit"}};
    int y = fy + 180;
    for (const Choice& ch : choices) {
        int x = fx + 52;
        // The key in a raised cap, the word beside it.
        Draw_Bevel(c, x, y, 30, 30, 2, Ramp_Shade(RAMP_GOLD, 9), Ramp_Shade(RAMP_GOLD, 14),
                   Ramp_Shade(RAMP_GOLD, 3), true);
        Draw_Rect(c, x + 1, y + 30, 30, 2, Ramp_Shade(RAMP_PANEL, 0));
        Draw_Text(c, x + 7, y - 1, ch.key, Ramp_Shade(RAMP_BROWN, 1), 2);
        Draw_Text_Shadow(c, x + 44, y - 1, ch.rest, Ramp_Shade(RAMP_CREAM, 14), Ramp_Shade(RAMP_PANEL, 0), 2);
        // Four choices from y = 181 end with the last cap and its shadow at 332, just above the
        // quit readout at 337.
        y += 40;
    }
    // The quit question's place: "Quit?" and the readout that "Y/N?" is written into
    // (screen 245, 345 is picture 76, 346).
    int wx = 66, wy = 337, ww = 74, wh = 34;
    // Right-aligned by its own width to end 8 pixels before the readout, and set 9 down so that it
    // shares a line with "Y/N?".
    Draw_Text_Shadow(c, wx - 8 - Text_Width("Quit?", 1), wy + 9, "Quit?", Ramp_Shade(RAMP_CREAM, 12),
                     Ramp_Shade(RAMP_PANEL, 0));
    Draw_Bevel(c, wx, wy, ww, wh, 2, Ramp_Shade(RAMP_SPACE, 1), Ramp_Shade(RAMP_PANEL, 0),
               Ramp_Shade(RAMP_PANEL, 8), true);
    // A dotted line near the bottom, below the start of the text; the rest of the readout is left
    // empty for the question.
    for (int i = wx + 3; i < wx + ww - 3; i += 3)
        Canvas_Put(c, i, wy + wh - 4, Ramp_Shade(RAMP_SPACE, 3));

    Draw_Text_Centered(c, fx + fw / 2, fy + 400, "By Vantorel", Ramp_Shade(RAMP_CREAM, 12), Ramp_Shade(RAMP_PANEL, 0), 1);
    Draw_Text_Centered(c, fx + fw / 2, fy + 424, "Eat sweets. Zap glooms.", Ramp_Shade(RAMP_PANEL, 10), 0, 1);
    Draw_Text_Centered(c, fx + fw / 2, fy + 440, "Mind the coolant.", Ramp_Shade(RAMP_PANEL, 10), 0, 1);
    return c;
}

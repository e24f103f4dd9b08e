// The 8-bit canvas and its primitives: shapes, bevels, gradients, outlines, text and titles.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/font.h"
#include "tools/gen/gen.h"

// Paints palette indices into 8-bit canvases, with index 0 standing for empty wherever pixels are
// overlaid or outlined. Solid shapes come down to clipped rectangles, while curved, shaded and
// copied ones go pixel by pixel through Canvas_Put. Text takes two routes from the same font walk:
// straight to scaled squares, or into a Mask that is enlarged, thickened and then dressed as a
// title. Later painting covers earlier painting, so the order of calls decides what shows. The
// random generator at the end keeps its whole state in the Rng passed in.
Canvas Canvas_Make(int width, int height, uint8_t fill)
{
    Canvas c;
    c.width = width;
    c.height = height;
    c.pixels.assign((size_t)width * (size_t)height, fill);
    return c;
}

// The loop bounds do the clipping, so the pixel write needs no test: x = -3 with w = 5 fills only
// columns 0 and 1. A zero or negative w or h leaves the loops empty.
void Draw_Rect(Canvas& c, int x, int y, int w, int h, uint8_t v)
{
    for (int j = std::max(0, y); j < std::min(c.height, y + h); j++)
        for (int i = std::max(0, x); i < std::min(c.width, x + w); i++)
            c.pixels[(size_t)j * c.width + i] = v;
}

// The four strips lie inside the w by h area and share their corner pixels. Both sides should be
// at least 1, because the side strips are one pixel wide whatever w is.
void Draw_Frame(Canvas& c, int x, int y, int w, int h, uint8_t v)
{
    Draw_Rect(c, x, y, w, 1, v);
    Draw_Rect(c, x, y + h - 1, w, 1, v);
    Draw_Rect(c, x, y, 1, h, v);
    Draw_Rect(c, x + w - 1, y, 1, h, v);
}

void Draw_Disc(Canvas& c, float cx, float cy, float r, uint8_t v)
{
    // A negative inner radius switches off the hole test in Draw_Ring, so the centre is filled
    // too.
    Draw_Ring(c, cx, cy, -1.0f, r, v);
}

void Draw_Ring(Canvas& c, float cx, float cy, float r_in, float r_out, uint8_t v)
{
    // The box is one pixel larger than the radius on each side, so rounding cannot cut the rim.
    int x0 = (int)std::floor(cx - r_out - 1), x1 = (int)std::ceil(cx + r_out + 1);
    int y0 = (int)std::floor(cy - r_out - 1), y1 = (int)std::ceil(cy + r_out + 1);
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            // The pixel's centre is tested, not its corner, against squared radii, which saves a
            // root. With cx = cy = 5 and r_out = 2, pixel (6, 5) gives 2.25 + 0.25 = 2.5 and is
            // drawn; pixel (7, 5) gives 6.5 and is not.
            float dx = (float)x + 0.5f - cx, dy = (float)y + 0.5f - cy;
            float d2 = dx * dx + dy * dy;
            if (d2 <= r_out * r_out && (r_in < 0 || d2 >= r_in * r_in))
                Canvas_Put(c, x, y, v);
        }
}

void Draw_Bevel(Canvas& c, int x, int y, int w, int h, int depth, uint8_t face, uint8_t light,
                uint8_t dark, bool raised)
{
    // A sunken bevel is the raised one with its two edge colours exchanged.
    uint8_t tl = raised ? light : dark, br = raised ? dark : light;
    Draw_Rect(c, x, y, w, h, face);
    // Each step draws a ring one pixel further in. The bottom and right strips come last, so they
    // own the top-right and bottom-left corners. Keep depth within half the shorter side, or
    // strips from opposite sides cross.
    for (int d = 0; d < depth; d++) {
        Draw_Rect(c, x + d, y + d, w - 2 * d, 1, tl);
        Draw_Rect(c, x + d, y + d, 1, h - 2 * d, tl);
        Draw_Rect(c, x + d, y + h - 1 - d, w - 2 * d, 1, br);
        Draw_Rect(c, x + w - 1 - d, y + d, 1, h - 2 * d, br);
    }
}

void Draw_Gradient(Canvas& c, int x, int y, int w, int h, const Ramp& ramp, float top, float bottom)
{
    for (int j = 0; j < h; j++) {
        // Dividing by h - 1 makes the last row reach bottom exactly: with h = 5, row 2 lies
        // halfway. A single row would divide by zero, so it takes top.
        float t = h > 1 ? (float)j / (float)(h - 1) : 0.0f;
        float v = top + (bottom - top) * t;
        for (int i = 0; i < w; i++)
            Canvas_Put(c, x + i, y + j, Ramp_Dither(ramp, v, x + i, y + j));
    }
}

void Canvas_Blit(Canvas& dst, const Canvas& src, int x, int y, bool transparent)
{
    for (int j = 0; j < src.height; j++)
        for (int i = 0; i < src.width; i++) {
            uint8_t v = src.pixels[(size_t)j * src.width + i];
            // Only a transparent copy skips index 0; otherwise empty source pixels erase what lies
            // beneath.
            if (!transparent || v)
                Canvas_Put(dst, x + i, y + j, v);
        }
}

Canvas Canvas_Crop(const Canvas& src, int x, int y, int w, int h)
{
    // Neither w nor h may be negative: Canvas_Make converts them to size_t, where one negative
    // side becomes a huge allocation.
    Canvas c = Canvas_Make(w, h, 0);
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++)
            c.pixels[(size_t)j * w + i] = Canvas_Get(src, x + i, y + j);
    return c;
}

static uint8_t Outline_Colour_For(uint8_t neighbour)
{
    const Ramp* r = Gen_Ramp_Of(neighbour);
    // The outline takes the first entry of the ramp its neighbour belongs to; an index outside the
    // known ramps falls back to grey.
    return r ? r->first : RAMP_GREY.first;
}

void Canvas_Outline(Canvas& c, int x, int y, int w, int h, uint8_t colour, bool diagonal)
{
    // Neighbours are read from this copy. Reading the live canvas would let freshly drawn outline
    // pixels count as ink, and the line would spread in scan direction. Only pixels inside the
    // area are written, so the shape needs an empty margin there.
    Canvas before = Canvas_Crop(c, x, y, w, h);
    // The four straight directions come first, so n = 4 simply stops before the diagonals. The
    // order also decides which neighbour gives the colour when several are inked.
    static const int dirs[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    int n = diagonal ? 8 : 4;
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) {
            if (before.pixels[(size_t)j * w + i])
                continue;
            for (int d = 0; d < n; d++) {
                uint8_t v = Canvas_Get(before, i + dirs[d][0], j + dirs[d][1]);
                if (v) {
                    // A colour of 0 asks for one derived from the neighbour found. The first hit
                    // settles the pixel.
                    Canvas_Put(c, x + i, y + j, colour ? colour : Outline_Colour_For(v));
                    break;
                }
            }
        }
}

// Brightness of a surface with unit normal (nx, ny, nz), where y grows downward and z points at
// the viewer. It adds a constant 0.10, a diffuse part and a narrow highlight.
float Light_Sphere(float nx, float ny, float nz)
{
    static const Light light;
    float ll = std::sqrt(light.x * light.x + light.y * light.y + light.z * light.z);
    float lx = light.x / ll, ly = light.y / ll, lz = light.z / ll;
    float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
    // Adding the view direction (0, 0, 1) to the light gives the half vector; the highlight peaks
    // where the normal meets it.
    float hx = lx, hy = ly, hz = lz + 1.0f;
    float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    float shine = std::max(0.0f, (nx * hx + ny * hy + nz * hz) / hl);
    // The high power keeps the highlight small: a cosine of 0.9 falls to about 0.05.
    shine = std::pow(shine, 28.0f);
    // The three parts can add up to 1.37, hence the cap; the result never drops below 0.10.
    return std::min(1.0f, 0.10f + 0.72f * diffuse + 0.55f * shine);
}

// ---- text -------------------------------------------------------------------

int Text_Width(const char* text, int scale)
{
    return Font_Line_Width(text, (int)std::strlen(text)) * scale;
}

// Calls put(column, row) for every ink pixel of the line, the first glyph's left at 0.
template <typename Put>
static void Each_Ink_Pixel(const char* text, Put put)
{
    int left = 0;
    for (int n = 0; text[n]; n++) {
        // The cast matters where char is signed: codes above 127 would otherwise reach the font as
        // negative numbers.
        const FontGlyph* g = Font_Glyph((unsigned char)text[n]);
        // The highest bit is the leftmost column, so a row value of 0xA0 puts ink in columns 0 and
        // 2.
        for (int row = 0; row < FONT_HEIGHT; row++)
            for (int col = 0; col < g->width; col++)
                if (g->rows[row] & (0x80 >> col))
                    put(left + col, row);
        left += Font_Advance((unsigned char)text[n]);
    }
}

void Draw_Text(Canvas& c, int x, int y, const char* text, uint8_t colour, int scale)
{
    // Each font pixel becomes a scale by scale square, clipped by Draw_Rect, so text may run off
    // the canvas.
    Each_Ink_Pixel(text, [&](int col, int row) {
        Draw_Rect(c, x + col * scale, y + row * scale, scale, scale, colour);
    });
}

void Draw_Text_Shadow(Canvas& c, int x, int y, const char* text, uint8_t colour, uint8_t shadow, int scale)
{
    // The shadow goes first so the letters cover it where they overlap; its offset is one enlarged
    // font pixel.
    Draw_Text(c, x + scale, y + scale, text, shadow, scale);
    Draw_Text(c, x, y, text, colour, scale);
}

void Draw_Text_Centered(Canvas& c, int cx, int y, const char* text, uint8_t colour, uint8_t shadow, int scale)
{
    // The halving drops the remainder, so a text 7 pixels wide starts 3 left of cx. A shadow of 0
    // means none.
    int x = cx - Text_Width(text, scale) / 2;
    if (shadow)
        Draw_Text_Shadow(c, x, y, text, colour, shadow, scale);
    else
        Draw_Text(c, x, y, text, colour, scale);
}

// One doubling that rounds the staircase of diagonals (the well-known "scale2x" rule).
static Mask Mask_Double_Smooth(const Mask& m)
{
    Mask out;
    out.width = m.width * 2;
    out.height = m.height * 2;
    out.bits.assign((size_t)out.width * out.height, 0);
    for (int y = 0; y < m.height; y++)
        for (int x = 0; x < m.width; x++) {
            // p is the source pixel, with a above, b right, cc left and d below.
            uint8_t p = m.at(x, y), a = m.at(x, y - 1), b = m.at(x + 1, y), cc = m.at(x - 1, y),
                    d = m.at(x, y + 1);
            // Each quarter takes the value of the two neighbours it touches if they agree and the
            // opposite ones differ; otherwise it keeps p. An empty pixel with ink only above and
            // left gets e0 = 1 and the rest 0, which fills a quarter of the step.
            uint8_t e0 = (cc == a && cc != d && a != b) ? a : p;
            uint8_t e1 = (a == b && a != cc && b != d) ? b : p;
            uint8_t e2 = (d == cc && d != b && cc != a) ? cc : p;
            uint8_t e3 = (b == d && b != a && d != cc) ? d : p;
            out.bits[(size_t)(2 * y) * out.width + 2 * x] = e0;
            out.bits[(size_t)(2 * y) * out.width + 2 * x + 1] = e1;
            out.bits[(size_t)(2 * y + 1) * out.width + 2 * x] = e2;
            out.bits[(size_t)(2 * y + 1) * out.width + 2 * x + 1] = e3;
        }
    return out;
}

Mask Text_Mask(const char* text, int scale, bool smooth)
{
    // The mask starts at one cell per font pixel. The scale must be at least 1: zero stays even
    // when halved, so the smoothing loop below would not end.
    Mask m;
    m.width = Text_Width(text, 1);
    m.height = FONT_HEIGHT;
    m.bits.assign((size_t)m.width * m.height, 0);
    Each_Ink_Pixel(text, [&](int col, int row) { m.bits[(size_t)row * m.width + col] = 1; });
    // Smooth doubling handles the factors of two. Scale 12 is doubled twice and leaves 3 for the
    // plain enlargement below.
    while (smooth && scale % 2 == 0) {
        m = Mask_Double_Smooth(m);
        scale /= 2;
    }
    // The remaining factor repeats cells as blocks: at scale 3, column 7 reads source column 7 / 3
    // = 2.
    if (scale > 1) {
        Mask big;
        big.width = m.width * scale;
        big.height = m.height * scale;
        big.bits.resize((size_t)big.width * big.height);
        for (int y = 0; y < big.height; y++)
            for (int x = 0; x < big.width; x++)
                big.bits[(size_t)y * big.width + x] = m.at(x / scale, y / scale);
        m = big;
    }
    return m;
}

static Mask Mask_Dilate(const Mask& m, int r)
{
    // Every inked cell stamps a disc. The limit r * r + r rounds it: r = 1 gives a full 3 by 3
    // square, r = 2 drops the four corners, and r = 0 is a plain copy. The result gains r cells on
    // each side, so callers must shift their origin back by r.
    Mask out = m;
    out.width = m.width + 2 * r;
    out.height = m.height + 2 * r;
    out.bits.assign((size_t)out.width * out.height, 0);
    for (int y = 0; y < m.height; y++)
        for (int x = 0; x < m.width; x++)
            if (m.at(x, y))
                for (int j = -r; j <= r; j++)
                    for (int i = -r; i <= r; i++)
                        if (i * i + j * j <= r * r + r)
                            out.bits[(size_t)(y + r + j) * out.width + (x + r + i)] = 1;
    return out;
}

void Draw_Title(Canvas& c, int x, int y, const Mask& source, const TitleStyle& s)
{
    Mask mask = source;
    if (s.bold > 0) {
        Mask grown = Mask_Dilate(source, s.bold);
        mask = grown;
        // The grown mask has a margin of s.bold cells, so moving the origin back thickens the
        // letters around their old place.
        x -= s.bold;
        y -= s.bold;
    }
    // The rows the ink actually covers, so the gradient spans the letters, not the cell.
    int top = mask.height, bottom = 0;
    for (int j = 0; j < mask.height; j++)
        for (int i = 0; i < mask.width; i++)
            if (mask.at(i, j)) {
                top = std::min(top, j);
                bottom = std::max(bottom, j);
            }
    // Without ink, top keeps the mask height and bottom stays 0, so there is nothing to paint.
    if (top > bottom)
        return;
    // One grown mask serves both shadow and outline. They are painted in that order and the
    // letters last, since each covers part of the one before. A colour of 0 leaves its layer out.
    Mask grown = Mask_Dilate(mask, s.outline_width);
    int r = s.outline_width;
    if (s.shadow)
        for (int j = 0; j < grown.height; j++)
            for (int i = 0; i < grown.width; i++)
                if (grown.at(i, j))
                    Canvas_Put(c, x - r + i + s.shadow_dx, y - r + j + s.shadow_dy, s.shadow);
    if (s.outline)
        for (int j = 0; j < grown.height; j++)
            for (int i = 0; i < grown.width; i++)
                if (grown.at(i, j))
                    Canvas_Put(c, x - r + i, y - r + j, s.outline);
    // The bevel widens with the letters: below 56 rows it is one pixel, from 56 to 83 it is two.
    int bevel = std::max(1, mask.height / 28);
    for (int j = 0; j < mask.height; j++)
        for (int i = 0; i < mask.width; i++) {
            if (!mask.at(i, j))
                continue;
            // t runs from 0 on the first inked row to 1 on the last; the max keeps one-row ink
            // from dividing by zero.
            float t = (float)(j - top) / (float)std::max(1, bottom - top);
            float v = s.top + (s.bottom - s.top) * t;
            // Chrome breaks the gradient at 52% of the height. With top 0.9 and bottom 0.2 it
            // falls to 0.2, jumps to 0.52 at the break and then sinks to 0.30.
            if (s.chrome)
                v = t < 0.52f ? s.top + (s.bottom - s.top) * (t / 0.52f)
                              : s.bottom + 0.32f - 0.22f * ((t - 0.52f) / 0.48f);
            bool lit = false, shaded = false;
            // Looking up to bevel cells away, a gap above or up-left marks a lit edge, and a gap
            // below or down-right a shaded one.
            for (int d = 1; d <= bevel; d++) {
                if (!mask.at(i - d, j - d) || !mask.at(i, j - d))
                    lit = true;
                if (!mask.at(i + d, j + d) || !mask.at(i, j + d))
                    shaded = true;
            }
            // A cell near both edges, as in a thin stroke, keeps the plain gradient value.
            if (lit && !shaded)
                v = std::min(1.0f, v + 0.32f);
            else if (shaded && !lit)
                v -= 0.28f;
            Canvas_Put(c, x + i, y + j, Ramp_Dither(s.fill, v, x + i, y + j));
        }
}

// ---- small capitals ------------------------------------------------------------

struct SmallGlyph {
    char c;
    // Seven rows from the top, '#' for ink. Each string needs at least five characters, because
    // the drawing loop reads columns 0 to 4 without checking the length.
    const char* rows[7];
};

// Only capitals and digits exist here, and the table is searched in order for each character.
static const SmallGlyph small_caps[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "#..#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
};

void Draw_Small_Caps(Canvas& c, int x, int y, const char* text, uint8_t colour)
{
    for (int n = 0; text[n]; n++) {
        if (text[n] == ' ') {
            // A space moves 4 pixels and a glyph 6, five of ink plus a gap: in "A B" the B starts
            // 10 pixels after the A.
            x += 4;
            continue;
        }
        for (const SmallGlyph& g : small_caps)
            if (g.c == text[n])
                for (int row = 0; row < 7; row++)
                    for (int col = 0; col < 5; col++)
                        if (g.rows[row][col] == '#')
                            Canvas_Put(c, x + col, y + row, colour);
        // The step is taken whether or not a glyph matched, so a character without one, such as a
        // lower-case letter, leaves a six-pixel gap.
        x += 6;
    }
}

// ---- randomness -------------------------------------------------------------

uint32_t Rng_Next(Rng& r)
{
    // Shifts and xors turn zero into zero, so a zero state is replaced by a constant first. From
    // there the state stays non-zero, and the same start gives the same sequence.
    uint32_t x = r.state ? r.state : 0x9E3779B9u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    r.state = x;
    return x;
}

int Rng_Range(Rng& r, int lo, int hi)
{
    // Both ends are included: 0 and 99 give the remainder of 100. hi must not be below lo, since
    // hi = lo - 1 would divide by zero.
    return lo + (int)(Rng_Next(r) % (uint32_t)(hi - lo + 1));
}

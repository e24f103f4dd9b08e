// The picture half of the asset generator: one palette, an 8-bit canvas with the
// drawing primitives every picture is made of, and the pictures themselves.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// ---- palette ----------------------------------------------------------------

// Entries whose meaning the game fixes.
enum {
    PAL_CLEAR    = 0,    // black, the transparent index of every sprite
    PAL_MESSAGE  = 1,    // the messages' pale steel, the fill behind the menu and intro
    PAL_TIME_PIP = 15,   // recoloured by the game every play frame
    PAL_AIR_PIP  = 31,   // likewise
    PAL_PROMPT   = 38,   // "Y/N?"
    PAL_CUE      = 47,   // the core lamps: red while glooms remain, white when cleared
    PAL_BORDER   = 255,  // the frame of the help and options pictures, and the fill behind them
};

// A run of shades, darkest first.
struct Ramp {
    uint8_t first;
    uint8_t count;
};

extern const Ramp RAMP_GREY, RAMP_SPACE, RAMP_FIRE, RAMP_TEAL, RAMP_GLOOM, RAMP_COOLANT,
    RAMP_PINK, RAMP_GOLD, RAMP_BROWN, RAMP_VIOLET, RAMP_STEEL, RAMP_CREAM, RAMP_CYAN,
    RAMP_CHERRY, RAMP_ORANGE, RAMP_PANEL;

struct Rgb {
    uint8_t r, g, b;
};

void Gen_Build_Palette(Rgb out[256]);
int Gen_Write_Palette_File(const std::string& path, const Rgb palette[256]);
// The ramp an entry belongs to, or null for the fixed entries.
const Ramp* Gen_Ramp_Of(int index);
// Shade k of a ramp, clamped into it.
uint8_t Ramp_Shade(const Ramp& ramp, int k);
// A shade picked by a value 0..1, ordered-dithered between neighbours at (x, y).
uint8_t Ramp_Dither(const Ramp& ramp, float value, int x, int y);

// ---- canvas -----------------------------------------------------------------

struct Canvas {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

Canvas Canvas_Make(int width, int height, uint8_t fill);
inline bool Canvas_Inside(const Canvas& c, int x, int y)
{
    return x >= 0 && y >= 0 && x < c.width && y < c.height;
}
inline uint8_t Canvas_Get(const Canvas& c, int x, int y)
{
    return Canvas_Inside(c, x, y) ? c.pixels[(size_t)y * c.width + x] : 0;
}
inline void Canvas_Put(Canvas& c, int x, int y, uint8_t v)
{
    if (Canvas_Inside(c, x, y))
        c.pixels[(size_t)y * c.width + x] = v;
}

void Draw_Rect(Canvas& c, int x, int y, int w, int h, uint8_t v);
void Draw_Frame(Canvas& c, int x, int y, int w, int h, uint8_t v);
void Draw_Disc(Canvas& c, float cx, float cy, float r, uint8_t v);
void Draw_Ring(Canvas& c, float cx, float cy, float r_in, float r_out, uint8_t v);
// A raised (or, with raised false, sunken) panel: face, light top-left edge, dark bottom-right.
void Draw_Bevel(Canvas& c, int x, int y, int w, int h, int depth, uint8_t face, uint8_t light,
                uint8_t dark, bool raised);
// A vertical ramp gradient over a rectangle, dithered.
void Draw_Gradient(Canvas& c, int x, int y, int w, int h, const Ramp& ramp, float top, float bottom);
// Copies src onto dst at (x, y); index 0 of src is skipped when transparent.
void Canvas_Blit(Canvas& dst, const Canvas& src, int x, int y, bool transparent);
Canvas Canvas_Crop(const Canvas& src, int x, int y, int w, int h);
// Every index-0 pixel of the rectangle next to a drawn one becomes the darkest shade of
// that neighbour's ramp (or `colour` when it is not 0). diagonal adds the corner neighbours.
void Canvas_Outline(Canvas& c, int x, int y, int w, int h, uint8_t colour, bool diagonal);

// The one light of every picture, from the top left and a little in front.
struct Light {
    float x = -0.55f, y = -0.65f, z = 0.52f;
};
// 0..1 brightness of a surface whose unit normal is (nx, ny, nz), screen y down.
float Light_Sphere(float nx, float ny, float nz);

// ---- text -------------------------------------------------------------------

// A coverage mask, one byte per pixel, 0 or 1.
struct Mask {
    int width = 0, height = 0;
    std::vector<uint8_t> bits;
    uint8_t at(int x, int y) const
    {
        return (x >= 0 && y >= 0 && x < width && y < height) ? bits[(size_t)y * width + x] : 0;
    }
};

int Text_Width(const char* text, int scale);
void Draw_Text(Canvas& c, int x, int y, const char* text, uint8_t colour, int scale = 1);
void Draw_Text_Shadow(Canvas& c, int x, int y, const char* text, uint8_t colour, uint8_t shadow,
                      int scale = 1);
void Draw_Text_Centered(Canvas& c, int cx, int y, const char* text, uint8_t colour, uint8_t shadow,
                        int scale = 1);
// Text as a mask at a scale; smooth rounds the diagonals (scale must be even then).
Mask Text_Mask(const char* text, int scale, bool smooth);
// A title: a ramp gradient from top to bottom, a bevel (light top-left, dark bottom-right),
// an outline and a drop shadow.
struct TitleStyle {
    Ramp fill;
    float top = 1.0f, bottom = 0.35f;
    uint8_t outline = 0;
    uint8_t shadow = 0;
    int shadow_dx = 3, shadow_dy = 3;
    int outline_width = 1;
    int bold = 0;          // grow the letters by this many pixels first
    bool chrome = false;   // a bright top, a dark horizon in the middle, a lighter bottom
};
void Draw_Title(Canvas& c, int x, int y, const Mask& mask, const TitleStyle& style);
// The small capitals of the status panel: 5x7 cells, A-Z and digits.
void Draw_Small_Caps(Canvas& c, int x, int y, const char* text, uint8_t colour);

// ---- randomness -------------------------------------------------------------

// A fixed-seed generator so that every run draws the same pictures.
struct Rng {
    uint32_t state;
};
uint32_t Rng_Next(Rng& r);
int Rng_Range(Rng& r, int lo, int hi);  // lo..hi inclusive

// ---- figures shared by several pictures --------------------------------------

// Zonkar: a pose for any size and rotation. `angle` turns him (radians, counter-clockwise
// on screen); his feet point away from his head along the rotated down direction.
enum EyeLook { EYE_OPEN, EYE_WINK, EYE_DIZZY, EYE_SHUT, EYE_HAPPY, EYE_CROSSED };
struct ZonkarPose {
    float cx = 0, cy = 0;        // centre of the body
    float size = 10;             // body radius in pixels
    float angle = 0;             // rotation
    float facing = 1;            // +1 looks right, -1 looks left (before rotation)
    float squash = 1;            // <1 flattens, >1 stretches
    float arm_left = 0.6f;       // arm angles, 0 down, 1 horizontal, 2 straight up
    float arm_right = 0.6f;
    float antenna_sway = 0;      // -1..1
    float turn = 0;              // 0 front, 1 seen from the side (a spin)
    bool feet = true;
    EyeLook eye = EYE_OPEN;
    float fade = 0;              // 0 solid, 1 gone (dithered away)
    bool pale = false;           // washed-out colours
    bool gasp = false;           // an open round mouth in place of the smile
    bool stars = false;          // dizzy stars over the head (always with EYE_DIZZY)
    bool outline = true;         // off when the figure is turned afterwards and outlined then
};
void Draw_Zonkar(Canvas& c, const ZonkarPose& pose);

// A gloom: purple spiky blob.
void Draw_Gloom(Canvas& c, float cx, float cy, float radius, float phase, bool blink);
// A treat of kind 0..6 at animation frame 0..7, centred.
void Draw_Treat(Canvas& c, float cx, float cy, int kind, int frame, float scale);
// A four-point twinkle of radius r, gold with a white heart, outlined.
void Draw_Twinkle(Canvas& c, float cx, float cy, float r);
// The starfield and nebula of deep space over a rectangle.
void Draw_Space(Canvas& c, int x, int y, int w, int h, uint32_t seed, int stars);
// The station seen from a little above: the core and its three rings, `rx` the outer
// ring's half width. Returns the y of the core's top, where someone can stand.
float Draw_Station_View(Canvas& c, float cx, float cy, float rx);
// A dark rounded panel with a bevelled rim.
void Draw_Panel(Canvas& c, int x, int y, int w, int h, int corner, const Ramp& ramp);

// ---- the play field as the rules have it ------------------------------------------

enum {
    FIELD_RIGHT = 440,     // the play field ends here; the panel starts
    FIELD_BOTTOM = 442,    // the meter rows start here
    CELL_SIZE = 30,        // the pictures of the things on the rings
    FLOOD_LEVELS = 5,
    FLOOD_LAYER_H = 48,
    FLOOD_LEFT_W = 189,    // the left layer covers x 0..188
    FLOOD_RIGHT_X = 289,   // the right layer covers x 289..439
    FLOOD_RIGHT_W = 151,
    HAZARD_X = 176, HAZARD_Y = 237, HAZARD_W = 126, HAZARD_H = 204,
};

// The top-left corner of the picture of a thing on a ring cell, as the game places it.
void Field_Cell_Corner(int ring, int sector, int* x, int* y);
// Whether standing on the cell kills: the cells over the vent.
bool Field_Cell_Deadly(int ring, int sector);
// The screen row where flood layer `layer` (0..4) is drawn.
int Flood_Layer_Top(int layer);
// The row of the coolant's surface line at a flood level (0, the pool, to 5): at the
// height where a player's top-left corner goes under, kept within the top 10 rows of
// its layer so the next layer covers it whole.
int Flood_Surface_Row(int level);
// Whether (x, y) lies left or right of the dry column between the rails.
bool Flood_Side(int x);
// The world picture before the coolant is poured in.
Canvas Gen_World_Dry(void);
// The coolant seen at (x, y) over the dry field: the field shows through, tinted.
uint8_t Coolant_Over(const Canvas& dry, int x, int y);
// The surface line's colour at x.
uint8_t Coolant_Surface(int x);
// Distance from (x, y) (pixel centre) to the middle of the nearest deadly cell.
float Vent_Distance(int x, int y);
// The vent over each deadly cell: fire inside the first radius, a rim out to the second.
constexpr float VENT_FIRE_R = 13.5f, VENT_RIM_R = 15.5f;

// ---- pictures -----------------------------------------------------------------

enum { SCREEN_W = 640, SCREEN_H = 480 };

Canvas Gen_World(void);
Canvas Gen_Sheet(void);
Canvas Gen_Splash(void);
Canvas Gen_Help(void);
Canvas Gen_Options(void);
Canvas Gen_Menu(void);
// The five intro files, two frames each.
Canvas Gen_Intro_File(int file_index);

// Writes an 8-bit BMP with the palette as its colour table. Width must be a multiple of 4.
int Gen_Write_Bmp(const std::string& path, const Canvas& c, const Rgb palette[256]);

// The desktop's icons at the hicolor sizes: DIR/NxN/apps/zonkar.png. 1 when all were written.
int Gen_Write_Icons(const std::string& dir, const Rgb palette[256]);

// The figures several pictures share: Zonkar in any pose, the glooms, the treats,
// the shot's star and the starfield. Each is evaluated pixel by pixel in its own
// coordinates, so it can be turned and scaled, and shaded with the one top-left light.
#include <algorithm>
#include <cmath>

#include "tools/gen/gen.h"

// Renders characters, treats and space backdrops as palette indices. A figure gets an empty canvas
// of its own around its centre, is filled by a sampler or a pixel loop, and then passes through
// Finish_Figure, which adds the outline and lays it over the target. Filling works in target
// coordinates, so fractional centres and dither patterns follow the target and not the small
// canvas. Draw_Space and the super treat's glow write to the target directly. Nothing is
// remembered between calls: pose, phase, frame and seed determine the picture.
static const float PI = 3.14159265f;

static float Clamp01(float v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Where a point lies in an ellipse: inside when d < 1, with the normal of the dome it makes.
struct Dome {
    // d is the squared distance from the centre measured in radii, so thresholds on it are squares
    // too: 0.81 means nine tenths of the way out.
    float d, nx, ny, nz;
};

static Dome Ellipse_Dome(float u, float v, float cx, float cy, float rx, float ry)
{
    Dome o;
    // With cx = 0, rx = 2 and u = 1 on the centre line, a is 0.5, d is 0.25 and nz about 0.87. The
    // normal is that of a unit ball, so a flattened ellipse is shaded like a sphere. Neither
    // radius may be zero.
    float a = (u - cx) / rx, b = (v - cy) / ry;
    o.d = a * a + b * b;
    float z2 = 1.0f - o.d;
    o.nx = a;
    o.ny = b;
    // Outside the ellipse the root would be of a negative number, so nz is 0 there and the normal
    // no longer has unit length.
    o.nz = z2 > 0 ? std::sqrt(z2) : 0.0f;
    return o;
}

// Distance from a point to the segment a-b.
static float Segment_Distance(float u, float v, float ax, float ay, float bx, float by)
{
    float dx = bx - ax, dy = by - ay;
    // t is the nearest point's position along the line, 0 at a and 1 at b. The tiny addend keeps a
    // segment of no length from dividing by zero; t is then 0 and the distance is to a.
    float t = ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy + 1e-9f);
    // Clamping keeps the nearest point on the segment, which gives strokes round ends.
    t = Clamp01(t);
    float px = ax + dx * t - u, py = ay + dy * t - v;
    return std::sqrt(px * px + py * py);
}

// A figure drawn into its own canvas, outlined and then laid over the target.
static void Finish_Figure(Canvas& target, Canvas& fig, int ox, int oy, int outline_passes)
{
    // Each pass adds one pixel to the straight sides, in a colour taken from the neighbouring ramp
    // because 0 is passed. The figure's canvas must have at least that many empty pixels around
    // the shape.
    for (int i = 0; i < outline_passes; i++)
        Canvas_Outline(fig, 0, 0, fig.width, fig.height, 0, false);
    Canvas_Blit(target, fig, ox, oy, true);
}

// Holds each threshold from 0 to 15 once. Indexing with the low two bits of the coordinates tiles
// it over the target, so comparing against n * 16 keeps or drops an evenly spread share of pixels.
static const uint8_t bayer4[4][4] = {
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
};

// Fills a figure canvas whose top-left pixel is (ox, oy) on the target: with ss 1 one
// sample per pixel; otherwise the commonest colour of ss x ss samples, left empty when
// less than two fifths of them hit, so thin parts and edges come out as clean pixels.
template <typename Sampler>
static void Fill_Sampled(Canvas& fig, int ox, int oy, int ss, Sampler sample)
{
    for (int j = 0; j < fig.height; j++)
        for (int i = 0; i < fig.width; i++) {
            // The sampler gets the target pixel as well as the exact sample point: the pixel for
            // dithering, the point for the shape.
            const int X = ox + i, Y = oy + j;
            uint8_t best = 0;
            if (ss == 1) {
                best = sample(X, Y, (float)X + 0.5f, (float)Y + 0.5f);
            } else {
                // Room for 16 different colours, the most that 4 x 4 samples can yield, so ss must
                // not exceed 4.
                uint8_t seen[16];
                int count[16], kinds = 0, filled = 0;
                for (int b = 0; b < ss; b++)
                    for (int a = 0; a < ss; a++) {
                        // Samples sit at the centres of the sub-cells: with ss = 4 at 0.125,
                        // 0.375, 0.625 and 0.875 of the pixel.
                        uint8_t v = sample(X, Y, (float)X + ((float)a + 0.5f) / (float)ss,
                                           (float)Y + ((float)b + 0.5f) / (float)ss);
                        if (!v)
                            continue;
                        filled++;
                        int k = 0;
                        // Colours are counted, not averaged, because palette indices have no
                        // meaningful mean.
                        while (k < kinds && seen[k] != v)
                            k++;
                        if (k == kinds) {
                            seen[kinds] = v;
                            count[kinds++] = 0;
                        }
                        count[k]++;
                    }
                // For ss = 4 this asks for filled * 5 >= 32, so 7 of the 16 samples must hit.
                if (filled * 5 >= ss * ss * 2) {
                    // On a tie the colour met first wins, as only a larger count replaces it.
                    int top = 0;
                    for (int k = 1; k < kinds; k++)
                        if (count[k] > count[top])
                            top = k;
                    best = seen[top];
                }
            }
            fig.pixels[(size_t)j * fig.width + i] = best;
        }
}

// ---- Zonkar -----------------------------------------------------------------

// A shade without dithering, in a few clear steps: small sprites read better that way.
static uint8_t Ramp_Crisp(const Ramp& r, float val)
{
    // Rounds to one of six levels, 0 to 1 in steps of 0.2: 0.47 becomes 0.4, which on a ramp of 16
    // shades picks shade 6.
    float q = std::floor(Clamp01(val) * 5.0f + 0.5f) / 5.0f;
    return Ramp_Shade(r, (int)std::floor(q * (float)(r.count - 1) + 0.5f));
}

void Draw_Zonkar(Canvas& c, const ZonkarPose& p)
{
    // s is the number of pixels in one body unit, about the body's radius. It must be above zero,
    // as both px1 and the sampler divide by it.
    const float s = p.size;
    const float ca = std::cos(p.angle), sa = std::sin(p.angle);
    // The box has to hold the antennae and stars at any angle, plus the outline. A size of 10
    // gives half = 29 and a canvas 59 pixels square.
    const int half = (int)std::ceil(s * 2.6f) + 3;
    // Only the canvas position is rounded; the sampler subtracts the exact centre, so movement by
    // part of a pixel still alters the picture.
    const int ox = (int)std::floor(p.cx) - half, oy = (int)std::floor(p.cy) - half;
    Canvas fig = Canvas_Make(2 * half + 1, 2 * half + 1, 0);

    // Small figures get stepped shades, 4 x 4 sampling and simpler parts, such as arms without
    // hands.
    const bool crisp = s < 14.0f;
    const float f = p.facing >= 0 ? 1.0f : -1.0f;
    // Lost height comes back partly as width: squash 0.8 gives ry = 0.8 and rx = 1.12, while a
    // value above 1 stretches and slims. squash must not be zero, since ry is a divisor.
    const float rx = 1.0f + (1.0f - p.squash) * 0.6f, ry = p.squash;
    const float px1 = 1.0f / s;  // one pixel in body units
    // Keeps stalks about a pixel thick at small sizes: at s = 5, px1 is 0.2 and thin becomes 0.11
    // instead of 0.075.
    const float thin = std::max(0.55f * px1, 0.075f);
    const float turn = Clamp01(p.turn);

    // Antennae: from the crown, bending outward, with glowing tips.
    float sway = p.antenna_sway * 0.3f;
    // v grows downward, so the crown lies at negative v and sinks with the body when it is
    // squashed.
    float ant_base_y = -0.80f * ry;
    float tip_y = ant_base_y - 0.80f - 0.1f * (ry - 1.0f);
    // Each row holds three points, base, bend and tip. Sway leaves the base fixed and moves the
    // tip 1.6 times as far as the bend, so the stalk whips.
    float ant[2][6] = {
        {-0.35f * rx, ant_base_y, -0.52f + sway, ant_base_y - 0.45f, -0.68f + sway * 1.6f, tip_y},
        {0.35f * rx, ant_base_y, 0.48f + sway, ant_base_y - 0.45f, 0.62f + sway * 1.6f, tip_y},
    };
    // Index 0 is the arm at negative u, index 1 the one at positive u, in body coordinates.
    const float arm_lift[2] = {p.arm_left, p.arm_right};
    const float arm_len = crisp ? 0.38f : 0.72f;
    const float tip_r = crisp ? std::max(0.2f, 1.1f * px1) : 0.2f + 0.4f * px1;

    // Dizzy stars: three small twinkles over the head, centred on pixels.
    float star[3][2];
    for (int k = 0; k < 3; k++) {
        // The stars stand 120 degrees apart on a flat ellipse, and antenna_sway also carries them
        // round it.
        float a = (float)k * 2.0f * PI / 3.0f + p.antenna_sway;
        float lu = std::cos(a) * 0.95f, lv = -1.45f + std::sin(a) * 0.25f;
        // Turns body coordinates into target pixels, the exact reverse of the u, v step in the
        // sampler. If one changes, the other must follow, or the stars leave the head.
        float sx = p.cx + lu * ca * s + lv * sa * s, sy = p.cy - lu * sa * s + lv * ca * s;
        star[k][0] = std::floor(sx) + 0.5f;
        star[k][1] = std::floor(sy) + 0.5f;
    }

    // One sample at (sx, sy) in the pixel (X, Y): the colour of the part hit there.
    auto sample = [&](int X, int Y, float sx, float sy) -> uint8_t {
            float x = sx - p.cx, y = sy - p.cy;
            // Undoes the pose's rotation and size, so the parts below can be described for an
            // upright body of unit radius.
            float u = (x * ca - y * sa) / s, v = (x * sa + y * ca) / s;
            // Normals are turned back to the screen before lighting, so the highlight stays at the
            // upper left while the figure rotates.
            auto light_of = [&](float nu, float nv, float nz) {
                float nx = nu * ca + nv * sa, ny = -nu * sa + nv * ca;
                return Light_Sphere(nx, ny, nz);
            };
            auto shade = [&](const Ramp& r, float val) {
                return crisp ? Ramp_Crisp(r, val) : Ramp_Dither(r, val, X, Y);
            };
            // The pale look squeezes brightness into the upper half of the same ramp: 0.1 becomes
            // 0.545 and 1 becomes 0.95.
            auto body_shade = [&](float val) {
                if (p.pale)
                    val = 0.5f + 0.45f * val;
                return shade(RAMP_TEAL, val);
            };
            // Zero also means that no part has been hit yet, and the later blocks test for it. The
            // order of the blocks is therefore the depth order, and a part must not use index 0 as
            // a colour.
            uint8_t out = 0;

            // Front to back: the first part hit gives the pixel.
            float ex = f * (0.24f + 0.50f * turn), ey = -0.10f * ry;
            // As turn goes from 0 to 1 the eye slides from 0.24 to 0.74 units toward the facing
            // side and narrows from 0.48 to 0.216, which reads as a turning head.
            float erx = 0.48f * (1.0f - 0.55f * turn), ery = 0.52f;
            Dome eye = Ellipse_Dome(u, v, ex, ey, erx, ery);
            Dome body = Ellipse_Dome(u, v, 0, 0, rx, ry);
            // Compared with a squared distance, so 0.80 puts the lid at the outer tenth or so of
            // the eye's radius.
            const float rim = crisp ? 0.78f : 0.80f;

            // The body test cuts off the part of the eye that would hang over the side when he
            // turns.
            if (body.d < 1.0f && eye.d < 1.0f) {
                if (p.eye == EYE_OPEN || p.eye == EYE_DIZZY || p.eye == EYE_CROSSED) {
                    if (eye.d > rim) {
                        out = Ramp_Shade(RAMP_TEAL, 1);  // the lid's edge
                    } else if (p.eye == EYE_CROSSED) {
                        // Knocked out: a dark X over the white, upright on the screen
                        // however he is turned.
                        float a0 = (u - ex) / erx, b0 = (v - ey) / ery;
                        // Works in eye radii and rotates the offsets back to the screen. The
                        // strokes of the X are the lines a = b and a = -b, each w wide on both
                        // sides.
                        float a = a0 * ca + b0 * sa, b = -a0 * sa + b0 * ca;
                        float w = crisp ? std::max(0.2f, 1.1f * px1 / erx) : 0.2f;
                        out = (std::fabs(a - b) < w || std::fabs(a + b) < w) ? Ramp_Shade(RAMP_SPACE, 1)
                                                                             : Ramp_Shade(RAMP_GREY, 12);
                    } else if (p.eye == EYE_DIZZY) {
                        // A spiral instead of a pupil.
                        float a = std::atan2(v - ey, (u - ex) * ery / erx);
                        float r = std::sqrt(eye.d);
                        // The radius adds turns and the angle joins them into one spiral. The 4
                        // keeps the argument positive, because fmod of a negative number is
                        // negative; 45% of each winding is dark.
                        float w = std::fmod(r * 2.2f - a / (2 * PI) + 4.0f, 1.0f);
                        out = (w < 0.45f) ? Ramp_Shade(RAMP_GLOOM, 2) : Ramp_Shade(RAMP_GREY, 12);
                    } else {
                        // Pupil width and offset shrink with the eye, down to k = 0.45 at full
                        // turn, so the pupil stays in proportion.
                        float k = erx / 0.48f;
                        float pxc = ex + f * 0.16f * k, pyc = ey + 0.05f;
                        float pr = crisp ? std::max(0.26f, 1.7f * px1) : 0.24f;
                        Dome pupil = Ellipse_Dome(u, v, pxc, pyc, pr * k, pr * 1.15f);
                        float gr = crisp ? 0.55f * px1 : 0.08f + 0.3f * px1;
                        // The glint sits up and to the left in either facing, and it is tested
                        // before the pupil so that it lies on top.
                        Dome glint = Ellipse_Dome(u, v, pxc - 0.5f * pr, pyc - 0.55f * pr, gr, gr);
                        if (glint.d < 1.0f)
                            out = Ramp_Shade(RAMP_GREY, 12);
                        else if (pupil.d < 1.0f)
                            out = Ramp_Shade(RAMP_SPACE, pupil.ny < -0.3f && !crisp ? 3 : 1);
                        else
                            out = shade(RAMP_GREY, 0.6f + 0.4f * light_of(eye.nx, eye.ny, eye.nz));
                    }
                } else {
                    // Closed: skin with a dark lash line; a wink or a grin curves up, shut curves down.
                    float curve = (p.eye == EYE_SHUT) ? 0.18f : -0.22f;
                    float a = (u - ex) / erx;
                    // A parabola over the eye's width. As v grows downward, the middle of a shut
                    // lid is 0.18 above the line's ends at a = -1 and 1; for the other closed eyes
                    // it is 0.22 below them.
                    float line_y = ey + 0.05f - curve * (1.0f - a * a);
                    if (std::fabs(v - line_y) < std::max(0.09f, 0.7f * px1) && std::fabs(a) < 0.9f)
                        out = Ramp_Shade(RAMP_TEAL, 0);
                    else
                        out = body_shade(light_of(body.nx, body.ny, body.nz) * 0.95f);
                }
            }
            // Mouth: a small smile under the eye, or a gasp.
            if (!out && body.d < 1.0f && turn < 0.8f && p.gasp) {
                // The mouth follows the eye toward the facing side and is left out from turn 0.8
                // on. Its lower part, where the normal points down, gets the cherry colour.
                float mx = f * (0.28f + 0.45f * turn), my = 0.50f * ry;
                float mr = crisp ? std::max(0.2f, 1.7f * px1) : 0.17f;
                Dome mouth = Ellipse_Dome(u, v, mx, my, mr, mr * 1.2f);
                if (mouth.d < 1.0f)
                    out = mouth.ny > 0.3f ? Ramp_Shade(RAMP_CHERRY, 8) : Ramp_Shade(RAMP_SPACE, 0);
            }
            if (!out && body.d < 1.0f && turn < 0.8f && !p.gasp) {
                float mx = f * (0.28f + 0.45f * turn), my = 0.52f * ry;
                float a = (u - mx) / 0.26f;
                // The middle lies 0.10 below the corners, which makes the smile; the stroke is at
                // least about a pixel high.
                float curve_y = my + 0.10f * (1 - a * a);
                if (std::fabs(a) < 1.0f && std::fabs(v - curve_y) < std::max(0.07f, 0.55f * px1))
                    out = Ramp_Shade(RAMP_TEAL, 1);
            }
            // Arms in front of the body: a tapering stub with a round hand; raised arms
            // swing out past the body so they read.
            if (!out)
                for (int side = 0; side < 2; side++) {
                    float sd = side == 0 ? -1.0f : 1.0f;
                    // Lift counts quarter turns: 0 hangs straight down, 1 points sideways and 2
                    // points up.
                    float lift = arm_lift[side] * PI / 2;
                    // The extra term acts only when the arm is above horizontal. At lift 2 the
                    // direction is (0.45, -1) before scaling, so the arm leans away from the head.
                    float dx = std::sin(lift) + 0.45f * std::max(0.0f, -std::cos(lift)), dy = std::cos(lift);
                    // Dividing by this length keeps the arm equally long at each lift, in spite of
                    // the outward push.
                    float dl = std::sqrt(dx * dx + dy * dy);
                    // The shoulder point. These names hide the sample position, which has already
                    // been turned into u and v.
                    float sx = sd * 0.82f * rx, sy = 0.12f * ry;
                    float exx = sx + sd * dx / dl * arm_len, eyy = sy + dy / dl * arm_len;
                    float hand = crisp ? 0.0f : 0.21f;
                    // The extra 0.01 keeps the radius above zero for small figures, whose hand is
                    // 0; the test below then skips the hand.
                    Dome h = Ellipse_Dome(u, v, exx, eyy, hand + 0.01f, hand + 0.01f);
                    if (hand > 0 && h.d < 1.0f) {
                        out = body_shade(0.2f + 0.8f * light_of(h.nx, h.ny, h.nz));
                        break;
                    }
                    float dist = Segment_Distance(u, v, sx, sy, exx, eyy);
                    if (dist < 0.15f + 0.3f * px1) {
                        // Brightness falls from the middle of the arm to its edge. One fixed
                        // normal serves the whole arm, which is too thin for a real curve.
                        float t = Clamp01(1.0f - dist / 0.18f);
                        out = body_shade(0.3f + 0.55f * t * light_of(-0.4f, -0.5f, 0.7f));
                        break;
                    }
                }
            if (!out && body.d < 1.0f) {
                float val = light_of(body.nx, body.ny, body.nz);
                // A paler belly patch low on the front.
                Dome belly = Ellipse_Dome(u, v, f * 0.15f * (1 - turn), 0.48f * ry, 0.52f, 0.36f);
                // The patch only lifts the brightness, so the body's shading carries on through
                // it.
                if (belly.d < 1.0f)
                    val = std::min(1.0f, val + 0.2f);
                out = body_shade(val);
            }
            // Feet under the body.
            if (!out && p.feet)
                for (int side = 0; side < 2; side++) {
                    float sd = side == 0 ? -1.0f : 1.0f;
                    // The feet overlap the bottom of the body, and being tested after it they show
                    // only where they stick out.
                    float fx = sd * 0.42f * rx + f * 0.12f, fy = 0.98f * ry;
                    Dome foot = Ellipse_Dome(u, v, fx, fy, 0.34f, 0.22f + 0.3f * px1);
                    if (foot.d < 1.0f) {
                        out = shade(RAMP_ORANGE, 0.25f + 0.75f * light_of(foot.nx, foot.ny, foot.nz));
                        break;
                    }
                }
            // Antennae behind.
            if (!out)
                for (auto& a : ant) {
                    // The tip is tested before the stalk, so the glowing ball covers the stalk's
                    // end.
                    Dome tip = Ellipse_Dome(u, v, a[4], a[5], tip_r, tip_r);
                    if (tip.d < 1.0f) {
                        out = shade(RAMP_GOLD, 0.3f + 0.75f * light_of(tip.nx, tip.ny, tip.nz));
                        break;
                    }
                    // Two straight pieces meet at the bend; taking the smaller distance joins them
                    // without a gap.
                    float d1 = Segment_Distance(u, v, a[0], a[1], a[2], a[3]);
                    float d2 = Segment_Distance(u, v, a[2], a[3], a[4], a[5]);
                    if (std::min(d1, d2) < thin) {
                        out = body_shade(0.5f);
                        break;
                    }
                }
            // Dizzy stars over the head.
            if (!out && (p.eye == EYE_DIZZY || p.stars))
                for (auto& st : star) {
                    // Measured from the pixel and not the sample, so all samples of one pixel
                    // agree and the cross stays sharp under 4 x 4 sampling.
                    float du = std::fabs((float)X + 0.5f - st[0]), dv = std::fabs((float)Y + 0.5f - st[1]);
                    float arm = crisp ? 1.0f : 0.2f * s;
                    if ((du < 0.5f && dv <= arm) || (dv < 0.5f && du <= arm)) {
                        // Only the central pixel has du + dv below 0.5, and it gets the brighter
                        // shade.
                        out = Ramp_Shade(RAMP_GOLD, du + dv < 0.5f ? 15 : 11);
                        break;
                    }
                }
            // Removes a patterned share of pixels: a fade of 0.5 drops the thresholds 0 to 7, half
            // of them, and a fade of 1 drops all.
            if (out && p.fade > 0 && (float)bayer4[Y & 3][X & 3] < p.fade * 16.0f)
                out = 0;
            return out;
    };
    Fill_Sampled(fig, ox, oy, crisp ? 4 : 1, sample);
    // Figures above size 22 get a second outline pass, so the line keeps its weight beside the
    // larger body.
    Finish_Figure(c, fig, ox, oy, p.outline ? (s > 22 ? 2 : 1) : 0);
}

// ---- glooms -----------------------------------------------------------------

void Draw_Gloom(Canvas& c, float cx, float cy, float radius, float phase, bool blink)
{
    // Spike points reach 1.02 radii, so 1.2 plus two pixels leaves room for the outline.
    const int half = (int)std::ceil(radius * 1.2f) + 2;
    const int ox = (int)std::floor(cx) - half, oy = (int)std::floor(cy) - half;
    Canvas fig = Canvas_Make(2 * half + 1, 2 * half + 1, 0);
    const int spikes = 9;
    const bool crisp = radius < 16.0f;
    auto shade = [&](const Ramp& r, float val, int X, int Y) {
        return crisp ? Ramp_Crisp(r, val) : Ramp_Dither(r, val, X, Y);
    };
    auto sample = [&](int X, int Y, float sx, float sy) -> uint8_t {
        float x = sx - cx, y = sy - cy;
        float r = std::sqrt(x * x + y * y);
        float a = std::atan2(y, x);
        // w runs from 0 to 1 across each of the nine spikes. Raising phase by 2 moves the ring on
        // by one spike, which looks the same again. The added 1 keeps the argument positive for a
        // phase of zero or more.
        float w = std::fmod((a / (2 * PI) + 1.0f) * spikes + phase * 0.5f, 1.0f);
        float tri = 1.0f - 2.0f * std::fabs(w - 0.5f);  // 1 at a spike's point
        // The cube makes the spikes slender: the edge is 0.74 radii between them and 1.02 at the
        // point, but halfway up tri it has only reached 0.775.
        float edge = radius * (0.74f + 0.28f * tri * tri * tri);
        if (r >= edge)
            return 0;
        // Slightly larger than the 0.74 of the valleys, so the ball reaches past the spikes' feet
        // and no gap opens between them.
        float core = radius * 0.76f;
        uint8_t out;
        if (r < core) {
            float nx = x / core, ny = y / core;
            float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
            out = shade(RAMP_GLOOM, 0.22f + 0.8f * Light_Sphere(nx, ny, nz), X, Y);
        } else {
            // Spikes: lit on the side facing the light.
            float lit = -(std::cos(a) * 0.55f + std::sin(a) * 0.65f);
            // y grows downward, so lit is positive toward the upper left; it ranges over about
            // 0.85 either way.
            out = shade(RAMP_GLOOM, 0.45f + 0.3f * lit, X, Y);
        }
        // Two mean slanted eyes, each cut by a brow that dips toward the middle.
        for (int side = -1; side <= 1; side += 2) {
            // Eye positions and sizes are fractions of the radius. The loop mirrors everything
            // through side.
            float ex = (float)side * radius * 0.30f, ey = -radius * 0.08f;
            float dx = (x - ex) / (radius * 0.24f), dy = (y - ey) / (radius * 0.22f);
            // Multiplying by side flips the slope, so each brow is lower at its inner end. Inside
            // the eye, whatever lies above this line is painted as brow.
            float brow = ey - radius * 0.10f + (float)side * (x - ex) * -0.55f;
            // A blink replaces the eye with a flat dark bar as wide as the open one.
            if (blink) {
                if (std::fabs(y - ey - radius * 0.04f) < 0.09f * radius && std::fabs(x - ex) < radius * 0.24f)
                    out = Ramp_Shade(RAMP_GLOOM, 1);
            } else if (dx * dx + dy * dy < 1.0f) {
                if (y < brow)
                    out = Ramp_Shade(RAMP_GLOOM, 2);  // the brow
                else {
                    float px = ex - (float)side * radius * 0.05f, py = ey + radius * 0.06f;
                    // Squared distance in radii, so the limit 0.011 is a pupil of about 0.105
                    // radii. It sits slightly inward and down, which adds to the scowl.
                    float pd = ((x - px) * (x - px) + (y - py) * (y - py)) / (radius * radius);
                    out = pd < 0.011f ? Ramp_Shade(RAMP_GLOOM, 0) : Ramp_Shade(RAMP_GOLD, 13);
                }
            }
        }
        // A jagged grin: dark mouth, pale teeth along its top.
        float my = radius * 0.36f;
        if (std::fabs(x) < radius * 0.36f) {
            float bend = 0.10f * radius * (1.0f - (x / (radius * 0.36f)) * (x / (radius * 0.36f)));
            // In the middle the upper edge rises by half of bend and the lower drops by all of it:
            // the mouth spans 0.25 to 0.58 radii there, but 0.30 to 0.48 at the corners.
            float top = my - radius * 0.06f + bend * -0.5f, bottom = my + radius * 0.12f + bend;
            if (y > top && y < bottom) {
                // A zigzag that repeats every 0.12 radii. It is 0 at x = 0, so one full-length
                // tooth stands in the centre, and at 0.5 the teeth shrink to nothing.
                float tooth = std::fabs(std::fmod(std::fabs(x) / (radius * 0.12f) + 0.5f, 1.0f) - 0.5f);
                out = (y < top + radius * 0.10f * (1.0f - 2.0f * tooth)) ? Ramp_Shade(RAMP_GREY, 12)
                                                                        : Ramp_Shade(RAMP_GLOOM, 0);
            }
        }
        return out;
    };
    Fill_Sampled(fig, ox, oy, crisp ? 4 : 1, sample);
    Finish_Figure(c, fig, ox, oy, 1);
}

// ---- treats -----------------------------------------------------------------

// A star of n points: the radius at angle a.
static float Star_Radius(float a, int n, float inner, float outer, float turn)
{
    // The 8 keeps the value positive for fmod. w is 0 where a equals turn, so one point lies
    // exactly there, and the others follow every 2 * PI / n.
    float w = std::fmod(((a - turn) / (2 * PI) + 8.0f) * n, 1.0f);
    float tri = std::fabs(w - 0.5f) * 2.0f;  // 1 at a point, 0 between
    return inner + (outer - inner) * tri;
}

static void Treat_Star_Cookie(Canvas& fig, float cx, float cy, float s, int frame, int ox, int oy)
{
    // Minus a quarter turn sets one point upright at frame 0. Each frame adds an eighth of the 72
    // degrees between points, so the outline repeats after eight frames.
    float turn = (float)frame * (2 * PI / 5) / 8.0f - PI / 2;
    for (int j = 0; j < fig.height; j++)
        for (int i = 0; i < fig.width; i++) {
            float x = (float)(ox + i) + 0.5f - cx, y = (float)(oy + j) + 0.5f - cy;
            float r = std::sqrt(x * x + y * y), a = std::atan2(y, x);
            float edge = Star_Radius(a, 5, 0.52f * s, 1.0f * s, turn);
            if (r >= edge)
                continue;
            // Measured along the ray from the centre. The outer 0.14 is lit by direction, and the
            // inside darkens gently toward the edge.
            float depth = (edge - r) / s;  // bevel near the edge
            float lit = -(std::cos(a) * 0.55f + std::sin(a) * 0.65f);
            float val = depth < 0.14f ? 0.58f + 0.35f * lit : 0.74f - 0.12f * (r / s);
            uint8_t out = Ramp_Dither(RAMP_BROWN, val, ox + i, oy + j);
            // Icing in the middle with sprinkles that turn with the cookie.
            if (r < 0.42f * s) {
                out = Ramp_Dither(RAMP_PINK, 0.7f + 0.25f * (-(x + y) / (s * 0.6f)), ox + i, oy + j);
                for (int k = 0; k < 5; k++) {
                    float sa = turn + (float)k * 2 * PI / 5 + 0.6f;
                    // Sprinkle positions grow with s, but the test below is in pixels, so the
                    // sprinkles keep their size at each scale.
                    float sx = std::cos(sa) * 0.25f * s, sy = std::sin(sa) * 0.25f * s;
                    if (std::fabs(x - sx) < 0.8f && std::fabs(y - sy) < 0.8f)
                        out = Ramp_Shade(k % 2 ? RAMP_CYAN : RAMP_GOLD, 11);
                }
            }
            fig.pixels[(size_t)j * fig.width + i] = out;
        }
}

static void Treat_Ring_Cake(Canvas& fig, float cx, float cy, float s, int frame, int ox, int oy)
{
    // Eight frames turn the ring by 45 degrees, the spacing of the sprinkles.
    float turn = (float)frame * (2 * PI / 8) / 8.0f;
    for (int j = 0; j < fig.height; j++)
        for (int i = 0; i < fig.width; i++) {
            // Dividing by 0.82 lets a circle test produce a flattened ring, as if seen at a slant.
            float x = (float)(ox + i) + 0.5f - cx, y = ((float)(oy + j) + 0.5f - cy) / 0.82f;
            float r = std::sqrt(x * x + y * y) / s, a = std::atan2(y, x);
            if (r > 1.0f || r < 0.36f)
                continue;
            // The torus' tube: its normal across the ring.
            float t = (r - 0.68f) / 0.32f;
            float nz = std::sqrt(std::max(0.0f, 1 - t * t));
            // The sign of t turns the normal outward on the outer half and toward the hole on the
            // inner half.
            float nx = std::cos(a) * t, ny = std::sin(a) * t * 0.82f;
            float val = Light_Sphere(nx, ny, nz);
            uint8_t out;
            // Icing on the upper half of the tube, dripping a little at the edge.
            float drip = 0.10f * std::sin(a * 7.0f + 1.0f);
            if (t < 0.55f + drip && t > -0.75f) {
                out = Ramp_Dither(RAMP_PINK, 0.25f + 0.8f * val, ox + i, oy + j);
                for (int k = 0; k < 8; k++) {
                    float sa = turn + (float)k * 2 * PI / 8;
                    float sr = (k % 2) ? 0.58f : 0.76f;
                    float sx = std::cos(sa) * sr * s, sy = std::sin(sa) * sr * s;
                    if (std::fabs(x - sx) < 0.75f && std::fabs(y - sy) < 0.9f)
                        out = Ramp_Shade(k % 3 == 0 ? RAMP_CYAN : (k % 3 == 1 ? RAMP_GOLD : RAMP_GREY), 11);
                }
            } else {
                out = Ramp_Dither(RAMP_BROWN, 0.2f + 0.7f * val, ox + i, oy + j);
            }
            fig.pixels[(size_t)j * fig.width + i] = out;
        }
}

static void Treat_Cupcake(Canvas& fig, float cx, float cy, float s, int frame, int ox, int oy)
{
    // One full wave in eight frames. Cherry and frosting share it and move together, while the cup
    // stays still.
    float bob = std::sin((float)frame * 2 * PI / 8) * 0.06f;
    float glint = (float)frame / 8.0f;
    for (int j = 0; j < fig.height; j++)
        for (int i = 0; i < fig.width; i++) {
            float x = ((float)(ox + i) + 0.5f - cx) / s, y = ((float)(oy + j) + 0.5f - cy) / s;
            uint8_t out = 0;
            // Cherry on top.
            Dome cherry = Ellipse_Dome(x, y, 0.08f, -0.78f + bob, 0.22f, 0.22f);
            // Frosting: three stacked swirls.
            Dome f1 = Ellipse_Dome(x, y, 0.0f, -0.05f + bob, 0.88f, 0.34f);
            Dome f2 = Ellipse_Dome(x, y, 0.0f, -0.32f + bob, 0.64f, 0.28f);
            Dome f3 = Ellipse_Dome(x, y, 0.02f, -0.55f + bob, 0.36f, 0.22f);
            if (cherry.d < 1) {
                out = Ramp_Dither(RAMP_CHERRY, 0.25f + 0.8f * Light_Sphere(cherry.nx, cherry.ny, cherry.nz), ox + i, oy + j);
            } else if (f3.d < 1 || f2.d < 1 || f1.d < 1) {
                // The swirls overlap, and the highest one that is hit supplies the normal, so each
                // seems to rest on the one below.
                const Dome& d = f3.d < 1 ? f3 : (f2.d < 1 ? f2 : f1);
                out = Ramp_Dither(RAMP_CREAM, 0.45f + 0.6f * Light_Sphere(d.nx, d.ny, d.nz), ox + i, oy + j);
                // A twinkle that walks across the frosting.
                float gx = -0.6f + 1.2f * glint, gy = -0.12f + bob;
                if (std::fabs(x - gx) < 0.05f + 0.5f / s && std::fabs(y - gy) < 0.2f)
                    out = Ramp_Shade(RAMP_GREY, 12);
                if (std::fabs(y - gy) < 0.05f + 0.5f / s && std::fabs(x - gx) < 0.2f)
                    out = Ramp_Shade(RAMP_GREY, 12);
            } else if (y > 0.15f && y < 0.95f) {
                // The paper cup, narrowing downward, pleated.
                float half = 0.78f - (y - 0.15f) * 0.3f;
                if (std::fabs(x) < half) {
                    // x / half spans -1 to 1, which becomes 0 to 7: seven pleats that narrow along
                    // with the cup. The half-width falls from 0.78 at the top to 0.54 at the
                    // bottom.
                    float pleat = std::fmod((x / half + 1.0f) * 3.5f, 1.0f);
                    float val = 0.35f + 0.35f * (pleat < 0.5f ? 1.0f : 0.4f) - 0.25f * (x / half);
                    out = Ramp_Dither(RAMP_CYAN, val, ox + i, oy + j);
                }
            }
            fig.pixels[(size_t)j * fig.width + i] = out;
        }
}

static void Treat_Candy_Orb(Canvas& fig, float cx, float cy, float s, int frame, int ox, int oy)
{
    float spin = (float)frame / 8.0f;
    for (int j = 0; j < fig.height; j++)
        for (int i = 0; i < fig.width; i++) {
            float x = ((float)(ox + i) + 0.5f - cx) / s, y = ((float)(oy + j) + 0.5f - cy) / s;
            uint8_t out = 0;
            // Twisted wrapper ends.
            float ax = std::fabs(x);
            // The ends fan outward from a half-height of 0.15 to 0.48. They begin inside the
            // ball's radius of 0.82, so the ball, painted afterwards, hides the join.
            if (ax > 0.74f && ax < 1.04f && std::fabs(y) < 0.15f + (ax - 0.74f) * 1.1f) {
                out = Ramp_Dither(RAMP_GOLD, 0.5f + 0.3f * (y < 0 ? 1.0f : -0.5f), ox + i, oy + j);
            }
            Dome ball = Ellipse_Dome(x, y, 0, 0, 0.82f, 0.82f);
            if (ball.d < 1) {
                float val = Light_Sphere(ball.nx, ball.ny, ball.nz);
                // Stripes wrapped around a turning ball.
                float lon = std::atan2(ball.nx, ball.nz) / (2 * PI);
                float stripe = std::fmod(lon * 4.0f + ball.ny * 0.9f + spin + 4.0f, 1.0f);
                out = stripe < 0.5f ? Ramp_Dither(RAMP_CHERRY, 0.2f + 0.8f * val, ox + i, oy + j)
                                    : Ramp_Dither(RAMP_GREY, 0.35f + 0.7f * val, ox + i, oy + j);
            }
            fig.pixels[(size_t)j * fig.width + i] = out;
        }
}

static void Treat_Jelly_Moon(Canvas& fig, float cx, float cy, float s, int frame, int ox, int oy)
{
    float wob = std::sin((float)frame * 2 * PI / 8);
    for (int j = 0; j < fig.height; j++)
        for (int i = 0; i < fig.width; i++) {
            float x = ((float)(ox + i) + 0.5f - cx) / s, y = ((float)(oy + j) + 0.5f - cy) / s;
            // Width and height change in opposite directions, 1.0 by 0.9 at one extreme and 0.9 by
            // 1.0 at the other, which gives the wobble.
            Dome outer = Ellipse_Dome(x, y, 0, 0, 0.95f + 0.05f * wob, 0.95f - 0.05f * wob);
            // An offset circle is cut out of the body to leave the crescent.
            Dome bite = Ellipse_Dome(x, y, 0.42f, -0.28f, 0.70f, 0.70f);
            if (outer.d >= 1 || bite.d < 1)
                continue;
            float val = Light_Sphere(outer.nx, outer.ny, outer.nz);
            // Jelly: light inside near the far rim, as if lit through.
            float glow = Clamp01(1.0f - bite.d * 0.5f) * 0.3f;
            uint8_t out = Ramp_Dither(RAMP_ORANGE, 0.25f + 0.6f * val + glow, ox + i, oy + j);
            // Sugar crystals.
            int gx = (int)std::floor((x + 2) * 5), gy = (int)std::floor((y + 2) * 5);
            if (((gx * 7 + gy * 13 + frame) % 11) == 0 && outer.d < 0.8f)
                out = Ramp_Shade(RAMP_GREY, 12);
            fig.pixels[(size_t)j * fig.width + i] = out;
        }
}

static void Treat_Lollipop(Canvas& fig, float cx, float cy, float s, int frame, int ox, int oy)
{
    // One full turn in eight frames, so frame 8 would match frame 0.
    float turn = (float)frame * (2 * PI) / 8.0f;
    for (int j = 0; j < fig.height; j++)
        for (int i = 0; i < fig.width; i++) {
            float x = ((float)(ox + i) + 0.5f - cx) / s, y = ((float)(oy + j) + 0.5f - cy) / s;
            uint8_t out = 0;
            // The stick.
            if (std::fabs(x - y * 0.35f - 0.05f) < 0.09f + 0.3f / s && y > 0.3f && y < 1.15f)
                out = Ramp_Shade(RAMP_CREAM, std::fabs(x - y * 0.35f) < 0.04f ? 13 : 10);
            // Comes after the stick and overwrites it, so the stick appears to pass behind the
            // disc.
            Dome disc = Ellipse_Dome(x, y, 0, -0.22f, 0.72f, 0.72f);
            if (disc.d < 1) {
                float r = std::sqrt(disc.d);
                float a = std::atan2(disc.ny, disc.nx);
                // Radius plus angle gives a spiral whose halves alternate pink and grey. The 4
                // keeps the argument of fmod positive.
                float sw = std::fmod(r * 2.2f + (a + turn) / (2 * PI) + 4.0f, 1.0f);
                // Damping the sideways part and fixing the depth at 0.8 shades the sweet as a
                // nearly flat disc, not a ball.
                float val = 0.45f + 0.5f * Light_Sphere(disc.nx * 0.6f, disc.ny * 0.6f, 0.8f);
                out = sw < 0.5f ? Ramp_Dither(RAMP_PINK, val, ox + i, oy + j)
                                : Ramp_Dither(RAMP_GREY, val + 0.25f, ox + i, oy + j);
                if (disc.d > 0.86f)
                    out = Ramp_Shade(RAMP_PINK, 6);
            }
            fig.pixels[(size_t)j * fig.width + i] = out;
        }
}

static void Treat_Super(Canvas& fig, float cx, float cy, float s, int frame, int ox, int oy)
{
    float pulse = 0.5f + 0.5f * std::cos((float)frame * 2 * PI / 8);
    // Half the turning speed of the cookie: the points need sixteen frames to reach their
    // neighbours' places, while the pulse repeats every eight.
    float turn = -PI / 2 + (float)frame * (2 * PI / 5) / 16.0f;
    for (int j = 0; j < fig.height; j++)
        for (int i = 0; i < fig.width; i++) {
            float x = (float)(ox + i) + 0.5f - cx, y = (float)(oy + j) + 0.5f - cy;
            float r = std::sqrt(x * x + y * y), a = std::atan2(y, x);
            // The star stops at 0.84 of s, shorter than the cookie, which leaves room for the
            // glow.
            float edge = Star_Radius(a, 5, 0.46f * s, 0.84f * s, turn);
            if (r >= edge)
                continue;
            float depth = (edge - r) / s;
            float lit = -(std::cos(a) * 0.55f + std::sin(a) * 0.65f);
            float val = depth < 0.15f ? 0.55f + 0.4f * lit : 0.72f - 0.2f * (r / s);
            uint8_t out = Ramp_Dither(RAMP_GOLD, val + 0.12f * pulse, ox + i, oy + j);
            if (r < 0.2f * s)
                out = Ramp_Shade(RAMP_CHERRY, r < 0.1f * s ? 13 : 10);  // a cherry heart
            fig.pixels[(size_t)j * fig.width + i] = out;
        }
}

// The super treat's glow, laid around it after its outline: a halo whose reach pulses
// and four rays that grow and shrink with it.
static void Super_Glow(Canvas& c, float cx, float cy, float s, int frame)
{
    // Must match the pulse in Treat_Super, so the star brightens as its halo grows: full at frame
    // 0, least at frame 4.
    float pulse = 0.5f + 0.5f * std::cos((float)frame * 2 * PI / 8);
    int reach = (int)std::ceil(s * 1.1f);
    for (int y = (int)cy - reach; y <= (int)cy + reach; y++)
        for (int x = (int)cx - reach; x <= (int)cx + reach; x++) {
            // Only empty target pixels take the glow, so it neither covers the star nor its
            // outline, and it stays hidden over a background that is already painted.
            if (Canvas_Get(c, x, y) || !Canvas_Inside(c, x, y))
                continue;
            float dx = (float)x + 0.5f - cx, dy = (float)y + 0.5f - cy;
            float r = std::sqrt(dx * dx + dy * dy);
            // The smaller offset is the distance to the nearer axis; under 0.6 pixels it lies on
            // one of the four rays.
            float ray = std::min(std::fabs(dx), std::fabs(dy));
            if (ray < 0.6f && r < s * (0.86f + 0.16f * pulse)) {
                Canvas_Put(c, x, y, Ramp_Shade(RAMP_GOLD, r < s * 0.7f ? 15 : 13));
                continue;
            }
            // halo is 0 at 0.62 of s and 1 at the outer reach, which swings between 0.84 and 1.04
            // of s.
            float halo = (r - s * 0.62f) / (s * (0.22f + 0.2f * pulse));
            // The glow thins outward: twelve of sixteen thresholds pass near the star, and none
            // from halo 0.75 on.
            if (halo > 0 && halo < 1.0f && (float)bayer4[y & 3][x & 3] > halo * 16.0f + 3.0f)
                Canvas_Put(c, x, y, Ramp_Shade(RAMP_GOLD, halo < 0.4f ? 12 : 9));
        }
}

void Draw_Treat(Canvas& c, float cx, float cy, int kind, int frame, float scale)
{
    // A treat's nominal radius is 12 pixels at scale 1; the small factors below adjust each kind
    // from there.
    float s = 12.0f * scale;
    int half = (int)std::ceil(s * 1.3f) + 2;
    int ox = (int)std::floor(cx) - half, oy = (int)std::floor(cy) - half;
    Canvas fig = Canvas_Make(2 * half + 1, 2 * half + 1, 0);
    switch (kind) {
    case 0: Treat_Star_Cookie(fig, cx, cy, s, frame, ox, oy); break;
    case 1: Treat_Ring_Cake(fig, cx, cy, s * 1.02f, frame, ox, oy); break;
    case 2: Treat_Cupcake(fig, cx, cy, s * 0.95f, frame, ox, oy); break;
    case 3: Treat_Candy_Orb(fig, cx, cy, s * 0.98f, frame, ox, oy); break;
    case 4: Treat_Jelly_Moon(fig, cx, cy, s * 0.95f, frame, ox, oy); break;
    case 5: Treat_Lollipop(fig, cx, cy, s * 1.05f, frame, ox, oy); break;
    default: Treat_Super(fig, cx, cy, s * 1.0f, frame, ox, oy); break;
    }
    // The outline is finished before the glow is laid, so the glow itself gets none. Larger
    // pictures take two passes.
    Finish_Figure(c, fig, ox, oy, scale > 1.9f ? 2 : 1);
    // The switch draws any unlisted kind as the super treat, but only kind 6 gets the glow.
    if (kind == 6)
        Super_Glow(c, cx, cy, s, frame);
}

// ---- twinkles ----------------------------------------------------------------

void Draw_Twinkle(Canvas& c, float cx, float cy, float r)
{
    const int half = (int)std::ceil(r) + 2;
    const int ox = (int)std::floor(cx) - half, oy = (int)std::floor(cy) - half;
    Canvas fig = Canvas_Make(2 * half + 1, 2 * half + 1, 0);
    auto sample = [&](int, int, float sx, float sy) -> uint8_t {
        float x = std::fabs(sx - cx) / r, y = std::fabs(sy - cy) / r;
        // Concave arms, slimmer toward the points.
        float k = std::pow(x, 0.7f) + std::pow(y, 0.7f);
        if (k >= 1.0f)
            return 0;
        return Ramp_Shade(RAMP_GOLD, k < 0.45f ? 15 : (k < 0.7f ? 13 : 10));
    };
    Fill_Sampled(fig, ox, oy, 4, sample);
    Finish_Figure(c, fig, ox, oy, 1);
}

// ---- deep space -------------------------------------------------------------

static float Hash2(int x, int y, uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, so negative coordinates and large products are
    // fine, and one position and seed yield one value.
    uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits divided by 2 to the 24th give a value from 0 up to but not including 1,
    // which a float holds exactly.
    return (float)(h & 0xFFFFFF) / 16777216.0f;
}

// Smooth value noise, a few octaves.
static float Noise(float x, float y, uint32_t seed)
{
    float total = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < 4; o++) {
        // floor, unlike a plain cast, also rounds down below zero, so the grid continues evenly
        // across the axes.
        int xi = (int)std::floor(x), yi = (int)std::floor(y);
        float fx = x - (float)xi, fy = y - (float)yi;
        // Flattens the blend at both ends of a cell, so no creases show along the grid lines.
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        float a = Hash2(xi, yi, seed + o), b = Hash2(xi + 1, yi, seed + o);
        float c0 = Hash2(xi, yi + 1, seed + o), d = Hash2(xi + 1, yi + 1, seed + o);
        // Blends the four corner values: fx = fy = 0 gives a, and 1 and 1 give d.
        total += amp * (a + (b - a) * fx + (c0 - a) * fy + (a - b - c0 + d) * fx * fy);
        norm += amp;
        amp *= 0.5f;
        // Each octave is finer, half as strong and hashed with another seed. A factor not quite 2
        // keeps the grids from lining up.
        x *= 2.03f;
        y *= 2.03f;
    }
    // Dividing by the sum of the weights, 0.9375, brings the result back to the range 0 to 1.
    return total / norm;
}

void Draw_Space(Canvas& c, int x0, int y0, int w, int h, uint32_t seed, int stars)
{
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            // Noise depends on canvas coordinates, so neighbouring areas with one seed continue
            // each other's clouds, which are about 90 pixels across.
            float n = Noise((float)x / 90.0f, (float)y / 90.0f, seed);
            // Noise up to 0.52 leaves open sky; 0.72 gives 0.64. The sky's own brightness rises
            // slightly from the top of the area to its bottom.
            float neb = Clamp01((n - 0.52f) * 3.2f);
            float base = 0.06f + 0.10f * (float)(y - y0) / (float)h;
            uint8_t v;
            if (neb > 0.05f)
                v = Ramp_Dither(RAMP_VIOLET, 0.05f + neb * 0.30f, x, y);
            else
                v = Ramp_Dither(RAMP_SPACE, base, x, y);
            Canvas_Put(c, x, y, v);
        }
    // The stars get their own generator started from the seed, so the same call repeats the same
    // sky.
    Rng rng = {seed * 2654435761u + 17u};
    for (int k = 0; k < stars; k++) {
        // Column, row and kind are drawn in this order. An extra draw here would shift all later
        // stars. w and h must be at least 1 when stars are wanted.
        int sx = x0 + Rng_Range(rng, 0, w - 1), sy = y0 + Rng_Range(rng, 0, h - 1);
        int kind = Rng_Range(rng, 0, 99);
        // Of 100 values, 62 give faint stars, 30 brighter ones and 8 a star with a glow.
        if (kind < 62) {
            Canvas_Put(c, sx, sy, Ramp_Shade(RAMP_SPACE, 7 + Rng_Range(rng, 0, 2)));
        } else if (kind < 92) {
            Canvas_Put(c, sx, sy, Ramp_Shade(RAMP_SPACE, 12 + Rng_Range(rng, 0, 2)));
        } else {
            uint8_t glow = Ramp_Shade(RAMP_SPACE, 10);
            // The four glow pixels may fall one pixel outside the area when the star sits on its
            // border.
            Canvas_Put(c, sx - 1, sy, glow);
            Canvas_Put(c, sx + 1, sy, glow);
            Canvas_Put(c, sx, sy - 1, glow);
            Canvas_Put(c, sx, sy + 1, glow);
            Canvas_Put(c, sx, sy, Ramp_Shade(RAMP_GREY, 12));
        }
    }
}

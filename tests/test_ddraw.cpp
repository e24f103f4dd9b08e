// The display stand-in on its own: locks, flips, what the player sees, the palette,
// clippers, fills and blits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics_support.h"
#include "platform/ddraw.h"
#include "platform/headless/headless.h"
#include "platform/poll.h"

namespace {

// Handles to the one display that the tests share. Whatever a test does to them, such as a flip, a
// palette entry or pixels on the primary, is still there for the next, so tests write what they
// need or compare against values read at their start.
struct StandIn {
    DDObject* dd = nullptr;
    DDSurface* primary = nullptr;
    DDSurface* back = nullptr;
    DDPalette* palette = nullptr;
};

// One display per process: made once, shared by every test here.
StandIn& Stand_In()
{
    // Set up on first use and in this order: the object, its cooperative level, the mode, the
    // primary with its back buffer, then the palette. Later calls return the same handles without
    // touching the display.
    static StandIn s;
    if (!s.dd) {
        EXPECT_EQ(DD_Create(&s.dd), DD_OK);
        EXPECT_EQ(DD_Set_Cooperative_Level(s.dd, Graphics_Test_Window(),
                                           DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWREBOOT),
                  DD_OK);
        EXPECT_EQ(DD_Set_Display_Mode(s.dd, 640, 480, 8), DD_OK);
        EXPECT_EQ(DD_Create_Primary(s.dd, 1, &s.primary), DD_OK);
        EXPECT_EQ(DD_Get_Back_Buffer(s.primary, &s.back), DD_OK);
        // Grey ramp: entry i has i in all three channels, so every index starts with a colour of
        // its own.
        PALETTEENTRY grey[256];
        for (int i = 0; i < 256; i++)
            grey[i] = PALETTEENTRY{(uint8_t)i, (uint8_t)i, (uint8_t)i, 0};
        EXPECT_EQ(DD_Create_Palette(s.dd, DDPCAPS_8BIT | DDPCAPS_ALLOW256, grey, &s.palette), DD_OK);
        EXPECT_EQ(DD_Surface_Set_Palette(s.primary, s.palette), DD_OK);
    }
    return s;
}

// The new surface has no colour key and no clipper, and the caller gets the handle with no release
// arranged. A failed creation is recorded as a test failure here, not returned as a code.
DDSurface* Offscreen(int w, int h)
{
    DDSurface* s = nullptr;
    EXPECT_EQ(DD_Create_Offscreen(Stand_In().dd, w, h, DDSCAPS_SYSTEMMEMORY, &s), DD_OK);
    return s;
}

// A source picture whose bytes are not all alike: value at (x, y) from a small formula.
std::vector<uint8_t> Pattern(int w, int h, int seed)
{
    // In every run of five neighbouring pixels of a row one is forced to 0, because 7 steps
    // through all remainders of 5. The rest stay below 251. That gives key 0 something to hide in
    // any row of five or more.
    std::vector<uint8_t> v((size_t)w * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            v[(size_t)y * w + x] = (uint8_t)((x * 7 + y * 13 + seed) % 5 == 0 ? 0 : (x * 31 + y * 17 + seed) % 251);
    return v;
}

TEST(DisplayStandIn, PitchIsWiderThanTheRow)
{
    // Widths on both sides of a multiple of 64. With at least 64 spare bytes and a pitch that is a
    // multiple of 64, width 1 needs 128 or more, 64 needs 128 and 65 needs 192. Code that steps
    // rows by width instead of pitch therefore goes wrong at once.
    for (int w : {1, 30, 63, 64, 65, 640}) {
        DDSurface* s = Offscreen(w, 3);
        uint8_t* memory = nullptr;
        int32_t pitch = 0;
        ASSERT_EQ(DD_Surface_Lock(s, &memory, &pitch), DD_OK) << w;
        EXPECT_GE(pitch, w + 64) << w;
        EXPECT_EQ(pitch % 64, 0) << w;
        DD_Surface_Unlock(s);
    }
}

TEST(DisplayStandIn, RefusedSizes)
{
    DDSurface* s = nullptr;
    // Zero, negative and oversized. Only failure is required, not a particular code.
    for (auto wh : std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {-5, 10}, {10, -5}, {100000, 10}})
        EXPECT_NE(DD_Create_Offscreen(Stand_In().dd, wh.first, wh.second, 0, &s), DD_OK)
            << wh.first << "x" << wh.second;
}

TEST(DisplayStandIn, ALockedSurfaceRefusesEverythingButItsUnlock)
{
    StandIn& d = Stand_In();
    DDSurface* src = Offscreen(8, 8);
    DD_Surface_Set_Color_Key(src, 0);
    uint8_t* memory = nullptr;
    int32_t pitch = 0;

    // The surface to lock and the call to try meanwhile. The calls capture by reference, so they
    // are valid only inside this test.
    struct Case {
        const char* what;
        DDSurface* locked;
        std::function<int32_t()> call;
    };
    // A blit is refused whether its source or its destination is locked, and a flip whether the
    // back buffer or the primary is.
    std::vector<Case> cases = {
        {"second lock", d.back, [&] { uint8_t* m; int32_t p; return DD_Surface_Lock(d.back, &m, &p); }},
        {"fill", d.back, [&] { return DD_Surface_Fill(d.back, nullptr, 3); }},
        {"blit into it", d.back, [&] { return DD_Surface_Blt(d.back, nullptr, src, nullptr, DDBLT_WAIT); }},
        {"blit from it", src, [&] { return DD_Surface_Blt(d.back, nullptr, src, nullptr, DDBLT_WAIT); }},
        {"flip, back locked", d.back, [&] { return DD_Surface_Flip(d.primary); }},
        {"flip, primary locked", d.primary, [&] { return DD_Surface_Flip(d.primary); }},
        {"device context", d.back, [&] {
             DDContext* dc = nullptr;
             return DD_Surface_Get_DC(d.back, &dc);
         }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(DD_Surface_Lock(c.locked, &memory, &pitch), DD_OK) << c.what;
        EXPECT_EQ(c.call(), DDERR_SURFACEBUSY) << c.what;
        // That the unlock still works shows the refused call did not disturb the lock. The second
        // unlock must fail, which shows that the refused second lock was not counted as a nested
        // one.
        EXPECT_EQ(DD_Surface_Unlock(c.locked), DD_OK) << c.what;
        EXPECT_EQ(DD_Surface_Unlock(c.locked), DDERR_NOTLOCKED) << c.what;
    }
}

TEST(DisplayStandIn, FlipSwapsTheMemoryAndCountsAPresent)
{
    StandIn& d = Stand_In();
    uint8_t *front = nullptr, *back = nullptr;
    int32_t pitch = 0;
    // The primary is locked only to learn its address, and is released at once because a locked
    // surface would make the flip fail.
    ASSERT_EQ(DD_Surface_Lock(d.primary, &front, &pitch), DD_OK);
    DD_Surface_Unlock(d.primary);
    ASSERT_EQ(DD_Surface_Lock(d.back, &back, &pitch), DD_OK);
    // Clears pitch x 480 bytes, the spare bytes of each row included, so the marker at column 7 of
    // row 5 stands alone.
    memset(back, 0, (size_t)pitch * 480);
    back[5 * pitch + 7] = 99;
    DD_Surface_Unlock(d.back);

    // Read just before the flip, so the locks and unlocks above cannot be mistaken for its effect.
    uint32_t presents = Headless_Present_Count();
    uint32_t serial = DD_Visible_Serial();
    ASSERT_EQ(DD_Surface_Flip(d.primary), DD_OK);
    EXPECT_EQ(Headless_Present_Count(), presents + 1);
    EXPECT_NE(DD_Visible_Serial(), serial);

    const uint8_t* visible = nullptr;
    int32_t visible_pitch = 0;
    const PALETTEENTRY* palette = nullptr;
    ASSERT_TRUE(DD_Visible_Picture(&visible, &visible_pitch, &palette));
    EXPECT_EQ(visible, back);  // swapped, not copied
    EXPECT_EQ(visible[5 * visible_pitch + 7], 99);

    uint8_t* new_back = nullptr;
    ASSERT_EQ(DD_Surface_Lock(d.back, &new_back, &pitch), DD_OK);
    // The handle d.back is unchanged but now stands for the memory the primary had. Pointers from
    // an earlier lock therefore belong to the other surface after a flip.
    EXPECT_EQ(new_back, front);
    DD_Surface_Unlock(d.back);

    // An offscreen surface has no back buffer to swap with.
    DDSurface* plain = Offscreen(4, 4);
    EXPECT_EQ(DD_Surface_Flip(plain), DDERR_NOTFLIPPABLE);
}

TEST(DisplayStandIn, TheVisibleSerialMovesExactlyWhenThePictureCanChange)
{
    StandIn& d = Stand_In();
    DDSurface* src = Offscreen(8, 8);
    DD_Surface_Set_Color_Key(src, 0);
    // Attached to no surface, so changing its entries cannot alter what is visible.
    DDPalette* other = nullptr;
    PALETTEENTRY zero[256] = {};
    ASSERT_EQ(DD_Create_Palette(d.dd, DDPCAPS_8BIT, zero, &other), DD_OK);
    PALETTEENTRY red = {255, 0, 0, 0};
    RECT small = {0, 0, 8, 8};

    struct Case {
        const char* what;
        bool moves;
        std::function<void()> action;
    };
    // The order matters: the case that locks the primary leaves it locked and the next one unlocks
    // it, so the two must stay together. The lock does not move the serial, but the unlock does,
    // since the pixels may have been written in between. Setting the palette the primary already
    // has counts as a change too.
    std::vector<Case> cases = {
        {"fill of the primary", true, [&] { DD_Surface_Fill(d.primary, &small, 4); }},
        {"fill of the back buffer", false, [&] { DD_Surface_Fill(d.back, &small, 4); }},
        {"blit into the primary", true, [&] { DD_Surface_Blt(d.primary, &small, src, nullptr, DDBLT_WAIT); }},
        {"blit into the back buffer", false, [&] { DD_Surface_Blt(d.back, &small, src, nullptr, DDBLT_WAIT); }},
        {"lock of the primary", false, [&] { uint8_t* m; int32_t p; DD_Surface_Lock(d.primary, &m, &p); }},
        {"unlock of the primary", true, [&] { DD_Surface_Unlock(d.primary); }},
        {"lock and unlock of the back buffer", false, [&] {
             uint8_t* m;
             int32_t p;
             DD_Surface_Lock(d.back, &m, &p);
             DD_Surface_Unlock(d.back);
         }},
        {"entry of the primary's palette", true, [&] { DD_Palette_Set_Entries(d.palette, 9, 1, &red); }},
        {"entry of another palette", false, [&] { DD_Palette_Set_Entries(other, 9, 1, &red); }},
        {"palette set on the primary", true, [&] { DD_Surface_Set_Palette(d.primary, d.palette); }},
        {"flip", true, [&] { DD_Surface_Flip(d.primary); }},
    };
    for (const Case& c : cases) {
        uint32_t before = DD_Visible_Serial();
        c.action();
        // Compares only for equality, so a case passes however far the serial moves.
        EXPECT_EQ(DD_Visible_Serial() != before, c.moves) << c.what;
    }
}

// What the device was last handed, pixel (3, 2) of it.
std::vector<uint8_t> shown_pixels;
// Adds one byte for each picture shown, so the length of the list counts the pictures and its
// values tell which ones they were.
void Note_Shown(const uint8_t* pixels, int32_t pitch, const PALETTEENTRY palette[256])
{
    (void)palette;
    shown_pixels.push_back(pixels[2 * pitch + 3]);
}

// Changes one pixel, the one Note_Shown reads, and flips; the rest of the buffer keeps whatever it
// held. The assertions leave only this helper when they fail, not the test that called it.
void Flip_With_Pixel(StandIn& d, uint8_t value)
{
    uint8_t* back = nullptr;
    int32_t pitch = 0;
    ASSERT_EQ(DD_Surface_Lock(d.back, &back, &pitch), DD_OK);
    back[2 * pitch + 3] = value;
    DD_Surface_Unlock(d.back);
    ASSERT_EQ(DD_Surface_Flip(d.primary), DD_OK);
}

// A picture the device defers is offered at every poll until it is shown, then no more;
// what is shown then is the newest picture, not the one first refused.
TEST(DisplayStandIn, ADeferredPictureIsOfferedAgainUntilShown)
{
    StandIn& d = Stand_In();
    Headless_Reset(0);
    Plat_Poll();   // whatever an earlier test left is shown
    // Cleared after the poll and before the hook is set, so only pictures from this test are
    // recorded.
    shown_pixels.clear();
    Headless_Set_Show_Hook(Note_Shown);
    // The counters are never assumed to be zero; all checks are made relative to these values.
    const uint32_t offered = Headless_Offer_Count(), shown = Headless_Shown_Count();

    Flip_With_Pixel(d, 41);
    // The next two offers are turned down. The flip itself makes no offer, so the two polls
    // account for exactly offered + 2.
    Headless_Defer_Presents(2);
    Plat_Poll();
    Plat_Poll();
    EXPECT_EQ(Headless_Offer_Count(), offered + 2);
    EXPECT_EQ(Headless_Shown_Count(), shown) << "shown while the device deferred";
    Flip_With_Pixel(d, 42);   // a newer picture while the first waits
    Plat_Poll();
    // The third offer is accepted and brings 42. Picture 41 was replaced while it waited and is
    // never shown, which the one-element list below confirms.
    EXPECT_EQ(Headless_Offer_Count(), offered + 3);
    EXPECT_EQ(Headless_Shown_Count(), shown + 1);
    EXPECT_EQ(shown_pixels, std::vector<uint8_t>{42});
    for (int i = 0; i < 5; i++)
        Plat_Poll();
    EXPECT_EQ(Headless_Offer_Count(), offered + 3) << "an unchanged picture offered again";
    // Taken out so that pictures shown by later tests are not added to the list.
    Headless_Set_Show_Hook(nullptr);
}

TEST(DisplayStandIn, APaletteChangeRecoloursThePictureWithoutARedraw)
{
    StandIn& d = Stand_In();
    // Index 5 everywhere and index 6 in the top left pixel. From here on only the palette changes,
    // so any new colour must come from looking it up again.
    ASSERT_EQ(DD_Surface_Fill(d.primary, nullptr, 5), DD_OK);
    RECT corner = {0, 0, 1, 1};
    ASSERT_EQ(DD_Surface_Fill(d.primary, &corner, 6), DD_OK);
    std::vector<uint8_t> rgb(640 * 480 * 3);

    for (PALETTEENTRY e : {PALETTEENTRY{10, 20, 30, 0}, PALETTEENTRY{200, 0, 7, 4}}) {
        ASSERT_EQ(DD_Palette_Set_Entries(d.palette, 5, 1, &e), DD_OK);
        ASSERT_TRUE(DD_Visible_Rgb(rgb.data()));
        // The pixel next to the corner, the last one, and column 320 of row 240. Each takes three
        // bytes in the output, hence 3 * at.
        for (size_t at : {(size_t)1, (size_t)640 * 480 - 1, (size_t)640 * 240 + 320}) {
            EXPECT_EQ(rgb[3 * at], e.peRed);
            EXPECT_EQ(rgb[3 * at + 1], e.peGreen);
            EXPECT_EQ(rgb[3 * at + 2], e.peBlue);
        }
        // Reads entry 6 back instead of assuming the grey of the set-up, since the palette is
        // shared between tests.
        PALETTEENTRY six;
        DD_Palette_Get_Entries(d.palette, 6, 1, &six);
        EXPECT_EQ(rgb[0], six.peRed);  // the pixel of index 6 keeps its own colour
    }
    PALETTEENTRY e = {};
    // Entries 250 to 256 would run one past the end. A range that does not fit is refused as a
    // whole, as is a negative start.
    EXPECT_EQ(DD_Palette_Set_Entries(d.palette, 250, 7, &e), DDERR_INVALIDPARAMS);
    EXPECT_EQ(DD_Palette_Set_Entries(d.palette, -1, 1, &e), DDERR_INVALIDPARAMS);
}

// Fills and blits with and without a clipper: which pixels change.
TEST(DisplayStandIn, ClippersCutFillsAndBlitsToTheirRectangles)
{
    StandIn& d = Stand_In();
    DDSurface* dest = Offscreen(20, 10);
    DDSurface* src = Offscreen(6, 4);
    Graphics_Write_Surface(src, std::vector<uint8_t>(24, 9));
    // The blits below ask for keying, which fails without a key. No source pixel is 0, so nothing
    // is hidden and only the clipper decides what changes.
    DD_Surface_Set_Color_Key(src, 0);

    DDClipper* two = nullptr;
    ASSERT_EQ(DD_Create_Clipper(d.dd, &two), DD_OK);
    // The second rectangle reaches x = 30 on a surface 20 wide, so the surface's own edge has to
    // cut as well as the list.
    RECT rects[2] = {{0, 0, 5, 10}, {12, 2, 30, 4}};
    RECT bound = {0, 0, 30, 10};
    ASSERT_EQ(DD_Clipper_Set_Clip_List(two, rects, 2, &bound), DD_OK);

    // Right and bottom are exclusive, as in every RECT: {0, 0, 5, 10} covers columns 0 to 4.
    auto inside = [](const RECT& r, int x, int y) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    struct Case {
        const char* what;
        DDClipper* clipper;
        RECT target;
        bool blit;
        int32_t result;
    };
    // Without a clipper a rectangle that leaves the surface is refused outright, not trimmed; with
    // one it is cut. The blit to {16, 1, 22, 5} changes only columns 16 to 19 of rows 2 and 3,
    // eight pixels of its 24.
    std::vector<Case> cases = {
        {"fill inside, no clipper", nullptr, {2, 1, 8, 3}, false, DD_OK},
        {"fill leaving the surface, no clipper", nullptr, {15, 5, 25, 12}, false, DDERR_INVALIDRECT},
        {"fill inverted", nullptr, {8, 1, 2, 3}, false, DDERR_INVALIDRECT},
        {"fill cut by two rectangles", two, {-5, -5, 40, 40}, false, DD_OK},
        {"blit leaving the surface, no clipper", nullptr, {17, 0, 23, 4}, true, DDERR_INVALIDRECT},
        {"blit cut by two rectangles", two, {2, 1, 8, 5}, true, DD_OK},
        {"blit cut on the far edge", two, {16, 1, 22, 5}, true, DD_OK},
    };
    for (const Case& c : cases) {
        // The clipper comes off first so the background fill reaches every pixel; otherwise 9s
        // from the case before would survive outside the clip.
        DD_Surface_Set_Clipper(dest, nullptr);
        ASSERT_EQ(DD_Surface_Fill(dest, nullptr, 1), DD_OK);
        DD_Surface_Set_Clipper(dest, c.clipper);
        int32_t rc = c.blit ? DD_Surface_Blt(dest, &c.target, src, nullptr, DDBLT_WAIT | DDBLT_KEYSRC)
                            : DD_Surface_Fill(dest, &c.target, 9);
        EXPECT_EQ(rc, c.result) << c.what;
        std::vector<uint8_t> got = Graphics_Read_Surface(dest);
        for (int y = 0; y < 10; y++) {
            for (int x = 0; x < 20; x++) {
                // A refused call must change nothing, so then every pixel is expected to be the
                // background 1.
                bool hit = rc == DD_OK && inside(c.target, x, y);
                if (c.clipper)
                    hit = hit && (inside(rects[0], x, y) || inside(rects[1], x, y));
                EXPECT_EQ(got[(size_t)y * 20 + x], hit ? 9 : 1) << c.what << " at " << x << "," << y;
            }
        }
    }
    DD_Surface_Set_Clipper(dest, nullptr);
}

TEST(DisplayStandIn, ClipListReadsBackWithItsBound)
{
    DDClipper* c = nullptr;
    ASSERT_EQ(DD_Create_Clipper(Stand_In().dd, &c), DD_OK);
    // The rectangles overlap and must come back as two, in the order given, not merged. The bound
    // is the smallest rectangle around both: left 5, top 20, right 35, bottom 40.
    RECT rects[2] = {{10, 20, 30, 40}, {5, 25, 35, 38}};
    RECT bound = {5, 20, 35, 40};
    ASSERT_EQ(DD_Clipper_Set_Clip_List(c, rects, 2, &bound), DD_OK);
    // Room for four, so the count must come from the clipper and not from the size of the array.
    RECT got[4] = {};
    RECT got_bound = {};
    int count = 0;
    ASSERT_EQ(DD_Clipper_Get_Clip_List(c, got, 4, &count, &got_bound), DD_OK);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(memcmp(got, rects, sizeof(rects)), 0);
    EXPECT_EQ(memcmp(&got_bound, &bound, sizeof(bound)), 0);
}

// Keyed and opaque copies of the same size against a pixel-by-pixel model, over
// widths that exercise both the eight-at-a-time path and its tail.
TEST(DisplayStandIn, KeyedAndOpaqueCopiesMatchThePixelModel)
{
    struct Case {
        int w, h;
        uint32_t key;
        bool keyed;
    };
    // Widths 1 and 7 use only the tail, 8 and 64 only whole groups of eight, and 9, 13 and 30
    // both: 30 is three groups and six over.
    std::vector<Case> cases = {
        {1, 1, 0, true},   {7, 3, 0, true},    {8, 2, 0, true},   {9, 4, 0, true},
        {30, 30, 0, true}, {30, 30, 7, true},  {64, 5, 255, true}, {30, 30, 0, false},
        {13, 6, 300, true},  // a key no pixel holds hides nothing
    };
    for (const Case& c : cases) {
        DDSurface* src = Offscreen(c.w, c.h);
        DDSurface* dest = Offscreen(c.w + 10, c.h + 10);
        DD_Surface_Set_Color_Key(src, c.key);
        std::vector<uint8_t> s = Pattern(c.w, c.h, (int)c.key + c.w);
        // Every eleventh pixel, the first included, gets the key's low byte. For key 300 that is
        // 44, and those pixels must still be copied: comparing only the low byte of the key would
        // wrongly hide them.
        for (size_t i = 0; i < s.size(); i += 11)
            s[i] = (uint8_t)c.key;  // make sure the key turns up
        Graphics_Write_Surface(src, s);
        // Setting the lowest bit makes each background byte odd, so it is never 0. A source 0
        // copied where it should have been hidden is then always visible.
        std::vector<uint8_t> under = Pattern(c.w + 10, c.h + 10, 3);
        for (uint8_t& v : under)
            v = (uint8_t)(v | 1);
        Graphics_Write_Surface(dest, under);

        // Leaves a margin around the copy, 4 columns and 6 rows before it, 6 columns and 4 rows
        // after. As the whole destination is compared, a write past the tail of a row is caught.
        RECT at = {4, 6, 4 + c.w, 6 + c.h};
        ASSERT_EQ(DD_Surface_Blt(dest, &at, src, nullptr, DDBLT_WAIT | (c.keyed ? (uint32_t)DDBLT_KEYSRC : 0u)), DD_OK);

        std::vector<uint8_t> want = under;
        for (int y = 0; y < c.h; y++)
            for (int x = 0; x < c.w; x++) {
                uint8_t p = s[(size_t)y * c.w + x];
                // The model: a pixel is skipped only when keying is asked for and it equals a key
                // that fits a byte. In the unkeyed case the source still has a key set, and it
                // must be ignored.
                if (!c.keyed || c.key > 255 || p != c.key)
                    want[(size_t)(y + 6) * (c.w + 10) + x + 4] = p;
            }
        EXPECT_EQ(Graphics_Read_Surface(dest), want) << c.w << "x" << c.h << " key " << c.key;
    }
}

TEST(DisplayStandIn, KeyedBlitNeedsAColourKey)
{
    DDSurface* src = Offscreen(4, 4);
    DDSurface* dest = Offscreen(4, 4);
    // Fresh surfaces have no key, so asking for keying is an error; the same pair without the flag
    // copies normally.
    EXPECT_EQ(DD_Surface_Blt(dest, nullptr, src, nullptr, DDBLT_WAIT | DDBLT_KEYSRC), DDERR_NOCOLORKEY);
    EXPECT_EQ(DD_Surface_Blt(dest, nullptr, src, nullptr, DDBLT_WAIT), DD_OK);
}

// Stretched copies take for each destination pixel the source pixel nearest its centre.
TEST(DisplayStandIn, StretchedCopiesTakeTheNearestSourcePixel)
{
    StandIn& d = Stand_In();
    struct Case {
        int src_w, src_h;
        RECT dest;
        bool clipped;
    };
    // The target starting at -5 needs the clipper, as it would be refused without one. The clip
    // covers the whole 24x8 surface, so the only cut is at the surface's edges.
    std::vector<Case> cases = {
        {10, 1, {0, 0, 9, 1}, false},    // squeezed by one column
        {2, 2, {3, 3, 7, 7}, false},     // doubled
        {10, 3, {0, 0, 4, 3}, false},    // squeezed hard
        {10, 2, {-5, 0, 15, 4}, true},   // doubled, its left quarter cut by the clipper
        {5, 5, {30, 30, 50, 50}, true},  // wholly outside the clip: nothing
    };
    DDClipper* clip = nullptr;
    ASSERT_EQ(DD_Create_Clipper(d.dd, &clip), DD_OK);
    RECT all = {0, 0, 24, 8};
    ASSERT_EQ(DD_Clipper_Set_Clip_List(clip, &all, 1, &all), DD_OK);

    for (const Case& c : cases) {
        DDSurface* src = Offscreen(c.src_w, c.src_h);
        std::vector<uint8_t> s((size_t)c.src_w * c.src_h);
        // Holds 1 + x + 16 * y, so a copied byte names its source: (9, 1) is 26. No source is
        // wider than 16, which keeps this unambiguous, and no value is 0, which is left to mean
        // untouched.
        for (int y = 0; y < c.src_h; y++)
            for (int x = 0; x < c.src_w; x++)
                s[(size_t)y * c.src_w + x] = (uint8_t)(1 + x + 16 * y);  // encodes its position
        Graphics_Write_Surface(src, s);
        DDSurface* dest = Offscreen(24, 8);
        DD_Surface_Set_Clipper(dest, c.clipped ? clip : nullptr);
        ASSERT_EQ(DD_Surface_Blt(dest, &c.dest, src, nullptr, DDBLT_WAIT), DD_OK);

        std::vector<uint8_t> got = Graphics_Read_Surface(dest);
        // Source pixels per destination pixel, taken from the full target rectangle and not the
        // clipped part. Clipping must not shift or rescale the picture.
        const double sx = (double)c.src_w / (c.dest.right - c.dest.left);
        const double sy = (double)c.src_h / (c.dest.bottom - c.dest.top);
        for (int y = 0; y < 8; y++) {
            for (int x = 0; x < 24; x++) {
                uint8_t v = got[(size_t)y * 24 + x];
                bool in = x >= c.dest.left && x < c.dest.right && y >= c.dest.top && y < c.dest.bottom;
                // A new surface is expected to start as all zeros, so any other value here was
                // written outside the target.
                if (!in) {
                    EXPECT_EQ(v, 0) << "outside at " << x << "," << y;
                    continue;
                }
                // Undoes the encoding: 26 gives column 25 % 16 = 9 and row 25 / 16 = 1. A pixel
                // wrongly left at 0 gives column -1 and fails the distance check below.
                int src_x = (v - 1) % 16, src_y = (v - 1) / 16;
                // Squeezing 10 columns into 4, destination column 1 has its centre at 1.5 * 2.5 =
                // 3.75, so source column 3, centred on 3.5, is right. A centre exactly between two
                // source pixels accepts either.
                double centre_x = (x - c.dest.left + 0.5) * sx, centre_y = (y - c.dest.top + 0.5) * sy;
                EXPECT_LE(std::abs(src_x + 0.5 - centre_x), 0.5) << x << "," << y;
                EXPECT_LE(std::abs(src_y + 0.5 - centre_y), 0.5) << x << "," << y;
            }
        }
    }
}

TEST(DisplayStandIn, AReleasedSurfaceRefusesEveryUse)
{
    DDSurface* s = Offscreen(8, 8);
    DDSurface* dest = Offscreen(8, 8);
    ASSERT_EQ(DD_Surface_Release(s), DD_OK);
    uint8_t* m = nullptr;
    int32_t p = 0;
    // Only failure is required for a released surface, whether it is locked, filled, used as a
    // source or released again.
    EXPECT_NE(DD_Surface_Lock(s, &m, &p), DD_OK);
    EXPECT_NE(DD_Surface_Fill(s, nullptr, 1), DD_OK);
    EXPECT_NE(DD_Surface_Blt(dest, nullptr, s, nullptr, DDBLT_WAIT), DD_OK);
    EXPECT_NE(DD_Surface_Release(s), DD_OK);
    // The back buffer comes with the primary and cannot be released by itself. The refusal also
    // keeps the shared display whole for other tests.
    EXPECT_EQ(DD_Surface_Release(Stand_In().back), DDERR_UNSUPPORTED);
}

}  // namespace

// The SDL device's key table, its game controller layout, and where it puts the picture
// in the window.
#include <gtest/gtest.h>

#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_scancode.h>

#include <map>
#include <sstream>
#include <string>

#include "platform/devkit/devkit.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/sdl_keymap.h"
#include "platform/sdl/sdl_padmap.h"

namespace {

TEST(SdlKeyMap, EveryKeyTheGameReadsHasItsScanCode)
{
    // The scan codes of the keyboard the game was written for, by the key's place.
    struct Case {
        SDL_Scancode sdl;
        uint8_t scan_code;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11},
        {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13}, {SDL_SCANCODE_T, 0x14},
        {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19},
        {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D}, {SDL_SCANCODE_A, 0x1E},
        {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
        {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_Z, 0x2C},
        {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_N, 0x31},
        {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_PAUSE, 0xC5}, {SDL_SCANCODE_UP, 0xC8},
        {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_DOWN, 0xD0},
        // Keys the game leaves alone still get their own codes.
        {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_1, 0x02},
        {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F10, 0x44},
        {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58}, {SDL_SCANCODE_LSHIFT, 0x2A},
        {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_HOME, 0xC7},
        {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_PAGEDOWN, 0xD1},
        {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sdl_Scancode_To_Dik(c.sdl), c.scan_code) << "SDL scancode " << (int)c.sdl;
}

TEST(SdlKeyMap, NoTwoKeysShareACode)
{
    std::map<uint8_t, int> first_with;
    int mapped = 0;
    for (int s = 0; s < SDL_NUM_SCANCODES; s++) {
        uint8_t code = Sdl_Scancode_To_Dik(s);
        if (!code)
            continue;
        mapped++;
        auto [at, fresh] = first_with.emplace(code, s);
        EXPECT_TRUE(fresh) << "scancodes " << at->second << " and " << s << " both give " << (int)code;
    }
    EXPECT_GE(mapped, 100);
    EXPECT_NE(Sdl_Scancode_To_Dik(SDL_SCANCODE_RCTRL), Sdl_Scancode_To_Dik(SDL_SCANCODE_LCTRL));
}

TEST(SdlKeyMap, UnknownAndOutOfRangeScancodesGiveNothing)
{
    const int scancodes[] = {SDL_SCANCODE_UNKNOWN, -1, SDL_NUM_SCANCODES, 100000, SDL_SCANCODE_F24};
    for (int s : scancodes)
        EXPECT_EQ(Sdl_Scancode_To_Dik(s), 0) << s;
}

TEST(SdlPicturePlace, AspectKeptWholeMultiplesWhereTheyFillWell)
{
    struct Case {
        int out_w, out_h;
        DkRect expected;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},       // the window as made
        {1280, 960, {0, 0, 1280, 960}},     // exactly 2x
        {1920, 1080, {320, 60, 1280, 960}}, // 2x with bars all round
        {2560, 1440, {320, 0, 1920, 1440}}, // 3x fills the height
        {800, 600, {80, 60, 640, 480}},     // 1x fills 80% of the fit: kept whole
        {1280, 720, {160, 0, 960, 720}},    // 1x would fill 67%: stretched to the fit
        {854, 640, {107, 80, 640, 480}},    // 1x fills exactly 75% (480 of 640): kept whole
        {855, 641, {0, 0, 855, 641}},       // 480 of 641 is just under: stretched
        {1366, 768, {171, 0, 1024, 768}},
        {320, 240, {0, 0, 320, 240}},       // smaller than the picture
        {640, 100, {253, 0, 133, 100}},     // a thin strip: pillars
        {300, 1000, {0, 387, 300, 225}},    // a tall one: bars above and below
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        DkRect got;
        Dk_Fit_Picture(c.out_w, c.out_h, 640, 480, &got);
        SCOPED_TRACE(testing::Message() << c.out_w << "x" << c.out_h);
        EXPECT_EQ(got.x, c.expected.x);
        EXPECT_EQ(got.y, c.expected.y);
        EXPECT_EQ(got.w, c.expected.w);
        EXPECT_EQ(got.h, c.expected.h);
        // Whatever the output, the picture lies wholly inside it.
        EXPECT_GE(got.x, 0);
        EXPECT_GE(got.y, 0);
        EXPECT_LE(got.x + got.w, c.out_w);
        EXPECT_LE(got.y + got.h, c.out_h);
    }
}

// The window's scale on screens of several sizes: a scale that would not fit comes down
// to the largest that does, never below 1.
TEST(SdlPicturePlace, WindowScaleFitsTheScreen)
{
    struct Case {
        int asked, room_w, room_h, expected;
    };
    const Case cases[] = {
        {2, 1920, 1050, 2},  // 1280x960 fits
        {3, 1920, 1050, 2},  // 1920x1440 is too tall
        {2, 1366, 738, 1},   // a laptop's 768 rows less its panel
        {2, 1280, 960, 2},   // exactly
        {2, 1279, 960, 1},   // one column short
        {2, 1280, 959, 1},   // one row short
        {8, 5120, 3840, 8},
        {8, 5119, 3840, 7},
        {1, 320, 200, 1},    // never below 1, even on a screen smaller than the picture
        {0, 1920, 1080, 1},  // unset: its own size
        {-3, 1920, 1080, 1},
        {4, 0, 0, 4},        // the screen unknown: as asked
        {4, -1, 900, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dk_Fit_Scale(c.asked, 640, 480, c.room_w, c.room_h), c.expected)
            << c.asked << " on " << c.room_w << "x" << c.room_h;
}

// One controller through a run of changes: after each, the scan codes it holds.
// Codes: ESCAPE 1, Q 16, Y 21, O 24, P 25, RETURN 28, LCONTROL 29, H 35, Z 44, X 45,
// C 46, N 49, SPACE 57, UP 200, LEFT 203, RIGHT 205, DOWN 208.
TEST(SdlPadMap, ButtonsAndTheLeftStickHoldTheGamesKeys)
{
    struct Step {
        const char* change;   // "button N 0|1", "axis N value", or "" for none
        const char* held;
    };
    const Step steps[] = {
        {"", ""},
        {"button 0 1", "28 57"},                 // A: throw clockwise, and OK
        {"button 0 0", ""},
        {"button 1 1", "1 28 49"},               // B: Escape, RETURN, N: back everywhere
        {"button 1 0", ""},
        {"button 2 1", "44 45"},                 // X: throw counter-clockwise, and quit
        {"button 3 1", "16 21 44 45"},           // Y too: refill, and yes
        {"button 2 0", "16 21"},
        {"button 3 0", ""},
        {"button 6 1", "25"},                    // Start: play, pause
        {"button 6 0", ""},
        {"button 4 1", "35"},                    // Back: help
        {"button 4 0", ""},
        {"button 9 1", "29"},                    // left shoulder: throw counter-clockwise
        {"button 10 1", "24 29 46"},             // right shoulder: throw clockwise, options
        {"button 9 0", "24 46"},
        {"button 10 0", ""},
        {"button 13 1", "203"},                  // the D-pad
        {"button 14 1", "203 205"},
        {"button 11 1", "200 203 205"},
        {"button 12 1", "200 203 205 208"},
        {"button 13 0", "200 205 208"},
        {"button 14 0", "200 208"},
        {"button 11 0", "208"},
        {"button 12 0", ""},
        {"button 5 1", ""},                      // the guide button is the system's
        {"button 5 0", ""},
        {"axis 0 -15999", ""},                   // the left stick inside its dead zone
        {"axis 0 -16000", "203"},
        {"axis 0 -12000", "203"},                // held until back inside the release mark
        {"axis 0 -11999", ""},
        {"axis 0 -15000", ""},                   // and pressed again only past the press mark
        {"axis 0 32767", "205"},
        {"axis 0 0", ""},
        {"axis 1 -32768", "200"},                // up is negative
        {"axis 1 20000", "208"},
        {"axis 0 -32768", "203 208"},            // a diagonal holds both
        {"axis 0 0", "208"},
        {"axis 1 0", ""},
        {"axis 2 -32768", ""},                   // the right stick and the triggers do nothing
        {"axis 3 32767", ""},
        {"axis 4 32767", ""},
        {"axis 5 32767", ""},
        {"button 1 1", "1 28 49"},               // a button and the D-pad sharing nothing
        {"button 13 1", "1 28 49 203"},
    };
    PadInputs pad{};
    for (const Step& step : steps) {
        std::istringstream change(step.change);
        std::string kind;
        int index = 0, value = 0;
        if (change >> kind >> index >> value) {
            if (kind == "button")
                Sdl_Pad_Set_Button(&pad, index, value);
            else
                Sdl_Pad_Set_Axis(&pad, index, (int16_t)value);
        }
        uint8_t keys[256] = {};
        Pad_Map(&pad, keys);
        std::string held;
        for (int k = 0; k < 256; k++)
            if (keys[k])
                held += (held.empty() ? "" : " ") + std::to_string(k);
        EXPECT_EQ(held, step.held) << "after \"" << step.change << "\"";
    }
}

}  // namespace

// The browser device's picture: the 8-bit picture through its palette into RGBA bytes,
// put on a 640x480 canvas that the page's style sheet scales without smoothing; the
// canvas's place on the page is worked out here, with the same fit as every device.
#include <cstring>

#include "platform/devkit/devkit.h"
#include "platform/device.h"
#include "platform/web/web_device.h"

extern "C" {
void web_set_title(const char* title);
void web_show_cursor(int show);
void web_put_picture(const uint32_t* rgba, int width, int height);
int web_layout_take(int32_t out[2]);
int web_is_fullscreen(void);
void web_place_canvas(int x, int y, int width, int height);
}

enum { WEB_PICTURE_WIDTH = 640, WEB_PICTURE_HEIGHT = 480 };
// Two presents closer than this: the second is deferred and offered again by a later
// poll, so a fade's many palette changes cost one conversion each 4 ms.
static const double PRESENT_MIN_GAP_MS = 4.0;

static uint32_t rgba[WEB_PICTURE_WIDTH * WEB_PICTURE_HEIGHT];
static int window_open;
static int has_picture;
static double last_present_ms;
static void (*report_fullscreen)(int fullscreen);
static int fullscreen_seen;

int Dev_Open_Window(const char* title, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    web_set_title(title);
    window_open = 1;
    Web_Video_Follow_Layout();
    return 1;
}

// The page is the window: it fills the browser's viewport already, and full-screen is
// the player's to ask for (Alt+Enter or the page's button), as browsers allow it only
// in answer to a key or a click.
void Dev_Set_Fullscreen(int fullscreen)
{
    (void)fullscreen;
}

// The settings' screen choice cannot be acted on either; the player's own switch is
// reported back, to be kept as the other devices keep it.
void Dev_Set_Screen_Choices(int fullscreen, int scale, void (*chosen)(int fullscreen))
{
    (void)fullscreen;
    (void)scale;
    report_fullscreen = chosen;
}

// The page's program lives in no folder; its data is in the working directory.
const char* Dev_Program_Dir(void)
{
    return "";
}

void Dev_Show_Cursor(int show)
{
    web_show_cursor(show);
}

int Dev_Present(const uint8_t* pixels, int32_t pitch, int width, int height, const PALETTEENTRY palette[256])
{
    if (!window_open)
        return 1;
    double now = Web_Now_Ms();
    if (has_picture && now - last_present_ms < PRESENT_MIN_GAP_MS)
        return 0;
    // Canvas pixels are R, G, B, A bytes: the 0xAARRGGBB conversion through a palette
    // whose red and blue are swapped writes exactly those bytes on a little-endian machine.
    PALETTEENTRY swapped[256];
    for (int i = 0; i < 256; i++)
        swapped[i] = PALETTEENTRY{palette[i].peBlue, palette[i].peGreen, palette[i].peRed, palette[i].peFlags};
    int w = width < WEB_PICTURE_WIDTH ? width : WEB_PICTURE_WIDTH;
    int h = height < WEB_PICTURE_HEIGHT ? height : WEB_PICTURE_HEIGHT;
    Dk_Convert_Picture(pixels, pitch, w, h, swapped, rgba, WEB_PICTURE_WIDTH * (int32_t)sizeof(uint32_t));
    web_put_picture(rgba, WEB_PICTURE_WIDTH, WEB_PICTURE_HEIGHT);
    has_picture = 1;
    last_present_ms = now;
    Web_Frame_Log('S', nullptr);
    return 1;
}

double Web_Video_Last_Shown_Ms(void)
{
    return last_present_ms;
}

void Dev_Picture_Flipped(void)
{
    Web_Frame_Log('F', nullptr);
}

void Web_Video_Follow_Layout(void)
{
    int32_t size[2];
    if (!web_layout_take(size))
        return;
    int fullscreen = web_is_fullscreen();
    if (fullscreen != fullscreen_seen && report_fullscreen)
        report_fullscreen(fullscreen);
    fullscreen_seen = fullscreen;
    DkRect place;
    Dk_Fit_Picture(size[0], size[1], WEB_PICTURE_WIDTH, WEB_PICTURE_HEIGHT, &place);
    web_place_canvas(place.x, place.y, place.w, place.h);
}

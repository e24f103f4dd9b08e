// The SDL window: the 8-bit picture through its palette into a streaming texture,
// scaled to the output with its aspect kept. Presents never wait for the display.
#include <SDL2/SDL.h>
#include <cstdio>
#if ZONKAR_X11
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include "platform/device.h"
#include "platform/devkit/devkit.h"
#include "platform/sdl/sdl_device.h"

// Two presents closer than this: the second is deferred and offered again by a later poll.
enum { PRESENT_MIN_GAP_US = 4000 };
enum { WINDOW_MIN_WIDTH = 320, WINDOW_MIN_HEIGHT = 240 };

static SDL_Window* window;
static SDL_Renderer* renderer;
static SDL_Texture* texture;
static int picture_width;
static int picture_height;
static int fullscreen_on;
static int fullscreen_possible;
static int has_picture;
static int redraw_needed;
static uint64_t last_present_us;
static int chosen_fullscreen = -1;
static int chosen_scale;
static void (*report_fullscreen)(int fullscreen);

static void Render_Picture(void)
{
    int out_w = 0;
    int out_h = 0;
    if (SDL_GetRendererOutputSize(renderer, &out_w, &out_h) != 0)
        SDL_GetWindowSize(window, &out_w, &out_h);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (has_picture) {
        DkRect fit;
        Dk_Fit_Picture(out_w, out_h, picture_width, picture_height, &fit);
        SDL_Rect dest = {fit.x, fit.y, fit.w, fit.h};
        SDL_RenderCopy(renderer, texture, nullptr, &dest);
    }
    SDL_RenderPresent(renderer);
    redraw_needed = 0;
}

// Full-screen on the desktop is the window manager's doing. With none (a bare Xvfb)
// SDL would take the window for desktop-sized while it stays as it was, and show only
// a corner of the picture: there the window stays a window.
static int Window_Manager_Present(void)
{
#if ZONKAR_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 1;
    Display* x_display = info.info.x11.display;
    Atom check = XInternAtom(x_display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    int found = XGetWindowProperty(x_display, DefaultRootWindow(x_display), check, 0, 1, False, XA_WINDOW,
                                   &type, &format, &count, &after, &data) == Success && count == 1;
    if (data)
        XFree(data);
    return found;
#else
    return 1;
#endif
}

static void Apply_Fullscreen(void)
{
    if (!window || !fullscreen_possible)
        return;
    SDL_SetWindowFullscreen(window, fullscreen_on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    redraw_needed = 1;
}

int Dev_Open_Window(const char* title, int width, int height)
{
    if (window) {
        SDL_SetWindowTitle(window, title);
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fprintf(stderr, "zonkar: cannot open the display: %s\n", SDL_GetError());
        return 0;
    }
    // With no display at all SDL falls back on a driver that shows nothing, and the game
    // would run unseen; only a player who names such a driver gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && !SDL_getenv("SDL_VIDEODRIVER") &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        fprintf(stderr, "zonkar: cannot open the display: no display found (is DISPLAY set?)\n");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 0;
    }
    // The window's size is the player's, as far as the screen's free area takes it;
    // the picture stays width x height.
    SDL_Rect room = {0, 0, 0, 0};
    SDL_GetDisplayUsableBounds(0, &room);
    int scale = Dk_Fit_Scale(chosen_scale, width, height, room.w, room.h);
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale, height * scale,
                              SDL_WINDOW_RESIZABLE);
    if (window) {
        // The picture is made on the processor; SDL's software renderer only scales it
        // onto the window. A GL renderer brings its driver into the process (under
        // Xvfb's software rasteriser, 90 MB and a pool of threads, and five times the
        // processor in play). SDL_RENDER_DRIVER in the environment still picks another.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) {
            // No native window framebuffer (e.g. Wayland): let SDL choose.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
            renderer = SDL_CreateRenderer(window, -1, 0);
        }
    }
    if (renderer)
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) {
        fprintf(stderr, "zonkar: cannot make the window: %s\n", SDL_GetError());
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        renderer = nullptr;
        window = nullptr;
        return 0;
    }
    SDL_SetWindowMinimumSize(window, WINDOW_MIN_WIDTH, WINDOW_MIN_HEIGHT);
    picture_width = width;
    picture_height = height;
    fullscreen_possible = Window_Manager_Present();
    Apply_Fullscreen();
    Render_Picture();
    Sdl_Pad_Start();
    Sdl_Test_Pad_Start();
    return 1;
}

// The game asks for the whole screen; the player's choice, once made, wins.
void Dev_Set_Fullscreen(int fullscreen)
{
    fullscreen_on = chosen_fullscreen >= 0 ? chosen_fullscreen : fullscreen ? 1 : 0;
    Apply_Fullscreen();
}

void Dev_Set_Screen_Choices(int fullscreen, int scale, void (*chosen)(int fullscreen))
{
    chosen_fullscreen = fullscreen;
    chosen_scale = scale;
    report_fullscreen = chosen;
}

void Sdl_Video_Toggle_Fullscreen(void)
{
    fullscreen_on = !fullscreen_on;
    chosen_fullscreen = fullscreen_on;
    Apply_Fullscreen();
    if (report_fullscreen)
        report_fullscreen(fullscreen_on);
}

void Dev_Show_Cursor(int show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

int Dev_Present(const uint8_t* pixels, int32_t pitch, int width, int height, const PALETTEENTRY palette[256])
{
    // Nothing to show it on: count it as shown, so the poll does not offer it for ever.
    if (!texture)
        return 1;
    uint64_t now = Sdl_Now_Us();
    if (has_picture && now - last_present_us < PRESENT_MIN_GAP_US)
        return 0;
    void* memory = nullptr;
    int texture_pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &memory, &texture_pitch) != 0)
        return 1;
    int w = width < picture_width ? width : picture_width;
    int h = height < picture_height ? height : picture_height;
    Dk_Convert_Picture(pixels, pitch, w, h, palette, (uint32_t*)memory, texture_pitch);
    SDL_UnlockTexture(texture);
    has_picture = 1;
    last_present_us = now;
    Render_Picture();
    Sdl_Frame_Log('S');
    return 1;
}

void Dev_Picture_Flipped(void)
{
    Sdl_Frame_Log('F');
}

void Sdl_Video_Handle_Event(const SDL_Event* event)
{
    if (event->type != SDL_WINDOWEVENT)
        return;
    switch (event->window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        redraw_needed = 1;
        break;
    default:
        break;
    }
}

void Sdl_Video_Redraw_If_Needed(void)
{
    if (redraw_needed && renderer)
        Render_Picture();
}

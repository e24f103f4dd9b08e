// The Windows window: the 8-bit picture drawn through GDI from a DIB with the current
// colours, scaled with its aspect kept; keys by scan code while the window has the
// focus; Alt+Enter for a borderless full screen on the window's monitor; a close
// from the desktop only raises the request, the game takes its own way out.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/devkit/key_latch.h"
#include "platform/win32/win32_device.h"
#include "platform/win32/win32_keymap.h"

static const wchar_t WINDOW_CLASS[] = L"ZonkarWindow";
enum { WINDOW_MIN_WIDTH = 320, WINDOW_MIN_HEIGHT = 240 };
enum { PICTURE_MAX_WIDTH = 640, PICTURE_MAX_HEIGHT = 480 };

static HWND window;
static HDC window_dc;
static int close_requested;
static int cursor_shown = 1;

// The last picture, kept so that an exposed or resized window is drawn again.
static uint8_t picture[PICTURE_MAX_WIDTH * PICTURE_MAX_HEIGHT];
static int picture_width;
static int picture_height;
static int picture_stride;  // a DIB's rows start on 4-byte boundaries
static int has_picture;
static struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
} dib;

static KeyLatch keys;
static uint8_t keyboard_held[256];  // by the keyboard
static int focused;

static int fullscreen_on;
static WINDOWPLACEMENT windowed_placement;
static LONG windowed_style;
// The player's word: -1 leaves full screen to the game; the window's size in pictures.
static int chosen_fullscreen = -1;
static int chosen_scale;
static void (*report_fullscreen)(int fullscreen);

static void Apply_Fullscreen(int fullscreen);
static void Tell_Latch(void);

static void Paint_Bars(HDC dc, int out_w, int out_h, const W32Rect& dest)
{
    HBRUSH black = (HBRUSH)GetStockObject(BLACK_BRUSH);
    RECT bars[4] = {
        {0, 0, out_w, dest.y},
        {0, dest.y + dest.h, out_w, out_h},
        {0, dest.y, dest.x, dest.y + dest.h},
        {dest.x + dest.w, dest.y, out_w, dest.y + dest.h},
    };
    for (const RECT& bar : bars)
        if (bar.right > bar.left && bar.bottom > bar.top)
            FillRect(dc, &bar, black);
}

static void Draw_Picture(HDC dc)
{
    RECT client;
    GetClientRect(window, &client);
    int out_w = client.right - client.left;
    int out_h = client.bottom - client.top;
    if (!has_picture) {
        FillRect(dc, &client, (HBRUSH)GetStockObject(BLACK_BRUSH));
        return;
    }
    W32Rect dest;
    W32_Fit_Picture(out_w, out_h, picture_width, picture_height, &dest);
    Paint_Bars(dc, out_w, out_h, dest);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, dest.x, dest.y, dest.w, dest.h, 0, 0, picture_width, picture_height, picture,
                  (const BITMAPINFO*)&dib, DIB_RGB_COLORS, SRCCOPY);
}

// Alt+Enter: the player's choice from now on, and kept by whoever asked to hear of it.
static void Toggle_Fullscreen(void)
{
    chosen_fullscreen = !fullscreen_on;
    Apply_Fullscreen(chosen_fullscreen);
    if (report_fullscreen)
        report_fullscreen(fullscreen_on);
}

// Keys as the game reads them; Alt+Enter belongs to the window and never reaches the game.
static void Handle_Key(UINT message, WPARAM wparam, LPARAM lparam)
{
    int down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    int alt = (lparam >> 29) & 1;
    int repeat = (lparam >> 30) & 1;
    if (down && alt && wparam == VK_RETURN) {
        if (!repeat)
            Toggle_Fullscreen();
        return;
    }
    unsigned scan = (unsigned)(lparam >> 16) & 0xFFu;
    int extended = (lparam >> 24) & 1;
    uint8_t code = W32_Key_Code((unsigned)wparam, scan, extended, MapVirtualKeyW((UINT)wparam, MAPVK_VK_TO_VSC_EX));
    if (!code)
        return;
    keyboard_held[code] = (uint8_t)down;
    Tell_Latch();
}

// A pad and a key may hold the same code: it goes up when the last of them lets go.
static void Tell_Latch(void)
{
    for (int k = 1; k < 256; k++)
        Key_Latch_Hold(&keys, (uint8_t)k, keyboard_held[k] || W32_Pad_Holds((uint8_t)k));
}

void W32_Window_Pads_Changed(void)
{
    Tell_Latch();
}

int W32_Window_Focused(void)
{
    return focused;
}

static LRESULT CALLBACK Window_Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CLOSE:
        // The game closes itself: teardown, the log's end line, then the window goes.
        close_requested = 1;
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        Handle_Key(message, wparam, lparam);
        return 0;
    case WM_SYSKEYDOWN:
        if (wparam == VK_F4)
            break;  // Alt+F4: the system turns it into WM_CLOSE
        Handle_Key(message, wparam, lparam);
        return 0;
    case WM_SYSCOMMAND:
        // Alt or F10 alone would enter the menu loop, which stops the game until the next key.
        if ((wparam & 0xFFF0) == SC_KEYMENU)
            return 0;
        break;
    case WM_SETFOCUS:
        focused = 1;
        return 0;
    case WM_KILLFOCUS:
        // Keys are only ours while the window has focus; a key released elsewhere must not stick.
        focused = 0;
        memset(keyboard_held, 0, sizeof keyboard_held);
        W32_Pad_Forget();
        Key_Latch_Clear(&keys);
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lparam) == HTCLIENT && !cursor_shown) {
            SetCursor(nullptr);
            return TRUE;
        }
        break;
    case WM_GETMINMAXINFO: {
        RECT frame = {0, 0, WINDOW_MIN_WIDTH, WINDOW_MIN_HEIGHT};
        AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        MINMAXINFO* info = (MINMAXINFO*)lparam;
        info->ptMinTrackSize.x = frame.right - frame.left;
        info->ptMinTrackSize.y = frame.bottom - frame.top;
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        Draw_Picture(dc);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_SIZE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_DPICHANGED: {
        // Moved to a monitor of another scale: the size the system suggests for it.
        const RECT* r = (const RECT*)lparam;
        SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

// Pixels are the screen's own, not scaled by the system for its DPI setting, so the
// picture stays sharp: per-monitor where the system has it, system-wide before that.
static void Ask_For_Dpi_Awareness(void)
{
    HMODULE user = GetModuleHandleW(L"user32.dll");
    typedef BOOL(WINAPI * SetContext)(HANDLE);
    SetContext set_context = user ? (SetContext)(void*)GetProcAddress(user, "SetProcessDpiAwarenessContext") : nullptr;
    if (set_context && set_context((HANDLE)-4))  // per-monitor, version 2
        return;
    SetProcessDPIAware();
}

int W32_Window_Open(const char* title, int width, int height)
{
    wchar_t wide_title[128];
    if (!MultiByteToWideChar(CP_UTF8, 0, title, -1, wide_title, 128))
        wide_title[0] = 0;
    if (window) {
        SetWindowTextW(window, wide_title);
        return 1;
    }
    if (width <= 0 || height <= 0 || width > PICTURE_MAX_WIDTH || height > PICTURE_MAX_HEIGHT)
        return 0;
    Ask_For_Dpi_Awareness();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = Window_Proc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    if (!wc.hIcon)
        wc.hIcon = LoadIconW(nullptr, (LPCWSTR)IDI_APPLICATION);
    wc.hCursor = LoadCursorW(nullptr, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = nullptr;
    wc.lpszClassName = WINDOW_CLASS;
    if (!RegisterClassExW(&wc))
        return 0;
    DWORD style = WS_OVERLAPPEDWINDOW;
    // The window's size is the player's, as far as the main monitor's work area takes
    // it with the window's frame; the picture stays width x height.
    RECT border = {0, 0, 0, 0};
    AdjustWindowRectEx(&border, style, FALSE, 0);
    RECT work = {0, 0, 0, 0};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int scale = W32_Fit_Scale(chosen_scale, width, height, work.right - work.left - (border.right - border.left),
                             work.bottom - work.top - (border.bottom - border.top));
    RECT frame = {0, 0, width * scale, height * scale};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    // The picture centred on the work area, the frame kept inside it.
    int frame_w = frame.right - frame.left;
    int frame_h = frame.bottom - frame.top;
    int x = work.left + (work.right - work.left - width * scale) / 2 + frame.left;
    int y = work.top + (work.bottom - work.top - height * scale) / 2 + frame.top;
    window = CreateWindowExW(0, WINDOW_CLASS, wide_title, style, x > work.left ? x : work.left,
                             y > work.top ? y : work.top, frame_w, frame_h, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 0;
    window_dc = GetDC(window);
    picture_width = width;
    picture_height = height;
    picture_stride = (width + 3) & ~3;
    dib.header.biSize = sizeof dib.header;
    dib.header.biWidth = width;
    dib.header.biHeight = -height;  // top row first
    dib.header.biPlanes = 1;
    dib.header.biBitCount = 8;
    dib.header.biCompression = BI_RGB;
    dib.header.biClrUsed = 256;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    SetForegroundWindow(window);
    return 1;
}

void W32_Window_Set_Fullscreen(int fullscreen)
{
    Apply_Fullscreen(chosen_fullscreen >= 0 ? chosen_fullscreen : fullscreen);
}

void W32_Window_Set_Choices(int fullscreen, int scale, void (*chosen)(int fullscreen))
{
    chosen_fullscreen = fullscreen;
    chosen_scale = scale;
    report_fullscreen = chosen;
}

const char* W32_Program_Dir(void)
{
    static char dir[MAX_PATH * 3];
    static int asked;
    if (!asked) {
        asked = 1;
        wchar_t path[MAX_PATH];
        DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
        if (n == 0 || n >= MAX_PATH)
            return dir;
        wchar_t* slash = wcsrchr(path, L'\\');
        if (slash)
            *slash = 0;
        // In the system's code page, as the C library's file calls (fopen, stat) read names.
        if (!WideCharToMultiByte(CP_ACP, 0, path, -1, dir, (int)sizeof dir, nullptr, nullptr))
            dir[0] = 0;
    }
    return dir;
}

static void Apply_Fullscreen(int fullscreen)
{
    fullscreen = fullscreen ? 1 : 0;
    if (!window || fullscreen == fullscreen_on)
        return;
    if (fullscreen) {
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof monitor;
        windowed_placement.length = sizeof windowed_placement;
        if (!GetWindowPlacement(window, &windowed_placement) ||
            !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
            return;
        windowed_style = GetWindowLongW(window, GWL_STYLE);
        SetWindowLongW(window, GWL_STYLE, (windowed_style & ~WS_OVERLAPPEDWINDOW) | WS_POPUP);
        const RECT& r = monitor.rcMonitor;
        SetWindowPos(window, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    } else {
        SetWindowLongW(window, GWL_STYLE, windowed_style);
        SetWindowPlacement(window, &windowed_placement);
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    fullscreen_on = fullscreen;
    InvalidateRect(window, nullptr, FALSE);
}

void W32_Window_Show_Cursor(int show)
{
    cursor_shown = show ? 1 : 0;
    if (!cursor_shown && window) {
        POINT at;
        RECT client;
        if (GetCursorPos(&at) && ScreenToClient(window, &at) && GetClientRect(window, &client) &&
            PtInRect(&client, at))
            SetCursor(nullptr);
    }
}

void W32_Window_Pump(void)
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // No TranslateMessage: the game wants scan codes, not characters.
        DispatchMessageW(&message);
    }
}

int W32_Window_Close_Requested(void)
{
    return close_requested;
}

int W32_Window_Present(const uint8_t* pixels, int32_t pitch, int width, int height, const uint32_t colours[256])
{
    if (!window)
        return 1;
    int w = width < picture_width ? width : picture_width;
    int h = height < picture_height ? height : picture_height;
    for (int y = 0; y < h; y++)
        memcpy(picture + (size_t)y * (size_t)picture_stride, pixels + (ptrdiff_t)y * pitch, (size_t)w);
    memcpy(dib.colours, colours, sizeof dib.colours);
    has_picture = 1;
    Draw_Picture(window_dc);
    GdiFlush();
    W32_Frame_Log('S');
    return 1;
}

int W32_Window_Keys(uint8_t out[256])
{
    static uint8_t last_read[256];
    Key_Latch_Read(&keys, out);
    if (memcmp(last_read, out, sizeof last_read) != 0) {
        memcpy(last_read, out, sizeof last_read);
        char down[256 * 4 + 1];
        int n = 0;
        for (int k = 0; k < 256; k++)
            if (out[k])
                n += snprintf(down + n, sizeof down - (size_t)n, " %d", k);
        down[n] = 0;
        W32_Frame_Log_With('K', down);
        return 1;
    }
    return 0;
}

void W32_Window_Wait_For_Message(unsigned ms)
{
    MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

// message_box_text TITLE SECONDS
// Waits up to SECONDS for a shown message box titled TITLE in this Wine session and
// prints what it says: its icon (error, information, warning, question or none) on the
// first line, then its text, in UTF-8. It leaves the box open: the test closes it as a
// player would. Exits 1 when no such box came.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Box {
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK Look_At(HWND window, LPARAM param)
{
    Box* box = (Box*)param;
    wchar_t title[256];
    wchar_t kind[64];
    GetWindowTextW(window, title, 256);
    GetClassNameW(window, kind, 64);
    // #32770 is the class of every dialog, message boxes included.
    if (IsWindowVisible(window) && wcscmp(kind, L"#32770") == 0 && wcscmp(title, box->title) == 0) {
        box->found = window;
        return FALSE;
    }
    return TRUE;
}

struct Contents {
    HWND icon;
    std::wstring text;
};

BOOL CALLBACK Read_Child(HWND child, LPARAM param)
{
    Contents* contents = (Contents*)param;
    wchar_t kind[64];
    GetClassNameW(child, kind, 64);
    if (_wcsicmp(kind, L"Static") != 0)
        return TRUE;
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        contents->icon = child;
        return TRUE;
    }
    int length = GetWindowTextLengthW(child);
    if (length > 0) {
        std::wstring text((size_t)length + 1, L'\0');
        text.resize((size_t)GetWindowTextW(child, &text[0], length + 1));
        contents->text += text;
    }
    return TRUE;
}

// Pixels 0xRRGGBB of a size x size square: of the screen at x, y, or of an icon drawn on
// the colour given.
std::vector<uint32_t> Pixels(HDC from, int x, int y, int size, HICON icon, uint32_t background)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(from);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (icon) {
        HBRUSH brush = CreateSolidBrush(RGB(background >> 16, (background >> 8) & 0xff, background & 0xff));
        RECT all = {0, 0, size, size};
        FillRect(memory, &all, brush);
        DeleteObject(brush);
        DrawIconEx(memory, 0, 0, icon, size, size, 0, NULL, DI_NORMAL);
    } else {
        BitBlt(memory, 0, 0, size, size, from, x, y, SRCCOPY);
    }
    GdiFlush();
    std::vector<uint32_t> pixels((const uint32_t*)bits, (const uint32_t*)bits + size * size);
    for (uint32_t& p : pixels)
        p &= 0xffffff;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixels;
}

// Which of the system's icons the box shows: each drawn on the box's own background, the
// nearest to what the screen holds where the box's icon is. (Icon handles are the
// process's own, so the box's cannot be compared with ours.)
const char* Icon_Name(HWND icon_control)
{
    if (!icon_control)
        return "none";
    RECT place;
    GetWindowRect(icon_control, &place);
    int size = GetSystemMetrics(SM_CXICON);
    HDC screen = GetDC(NULL);
    std::vector<uint32_t> shown = Pixels(screen, place.left, place.top, size, NULL, 0);
    const struct {
        LPCWSTR id;
        const char* name;
    } icons[] = {{(LPCWSTR)IDI_ERROR, "error"}, {(LPCWSTR)IDI_INFORMATION, "information"},
                 {(LPCWSTR)IDI_WARNING, "warning"}, {(LPCWSTR)IDI_QUESTION, "question"}};
    const char* nearest = "unknown";
    long long best = -1;
    for (const auto& known : icons) {
        std::vector<uint32_t> drawn = Pixels(screen, 0, 0, size, LoadIconW(NULL, known.id), shown[0]);
        long long distance = 0;
        for (size_t i = 0; i < shown.size(); i++)
            for (int shift : {0, 8, 16})
                distance += std::abs((int)((shown[i] >> shift) & 0xff) - (int)((drawn[i] >> shift) & 0xff));
        if (best < 0 || distance < best) {
            best = distance;
            nearest = known.name;
        }
    }
    ReleaseDC(NULL, screen);
    // Another picture altogether (no icon where the box keeps it) is far from every one.
    return best <= (long long)size * size * 3 * 8 ? nearest : "unknown";
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: message_box_text TITLE SECONDS\n");
        return 2;
    }
    Box box = {argv[1], NULL};
    DWORD deadline = GetTickCount() + (DWORD)(_wtof(argv[2]) * 1000);
    while (EnumWindows(Look_At, (LPARAM)&box), !box.found) {
        if ((LONG)(GetTickCount() - deadline) >= 0) {
            fprintf(stderr, "message_box_text: no message box came\n");
            return 1;
        }
        Sleep(50);
    }
    // A box just shown may not be drawn yet: its icon is read again until it is one.
    Contents contents;
    const char* icon;
    do {
        contents = Contents{NULL, L""};
        EnumChildWindows(box.found, Read_Child, (LPARAM)&contents);
        icon = Icon_Name(contents.icon);
        if (strcmp(icon, "unknown") != 0 || (LONG)(GetTickCount() - deadline) >= 0)
            break;
        Sleep(50);
    } while (true);
    std::string out = std::string(icon) + "\n";
    int size = WideCharToMultiByte(CP_UTF8, 0, contents.text.data(), (int)contents.text.size(), NULL, 0, NULL, NULL);
    std::string text((size_t)size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, contents.text.data(), (int)contents.text.size(), &text[0], size, NULL, NULL);
    out += text + "\n";
    // Written as they are: the C library's text mode would add carriage returns.
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), (DWORD)out.size(), &written, NULL);
    return 0;
}

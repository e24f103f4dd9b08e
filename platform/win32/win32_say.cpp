// What the start says to the player. zonkar.exe is a windowed program: started from the
// desktop or a prompt it is given no standard output or error, and what it printed would
// vanish. A pipe or a file its starter gave it still gets the text as is.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win32/win32_device.h"

// Whether the program was given the stream: asked once, as the C runtime set its streams
// up at the start, before a console attached for a moment could change the answer.
static int Has_Stream(DWORD which)
{
    HANDLE handle = GetStdHandle(which);
    if (handle == NULL || handle == INVALID_HANDLE_VALUE)
        return 0;
    // A console's handle inherited without its console is no use either.
    SetLastError(NO_ERROR);
    return GetFileType(handle) != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR;
}

// The text is UTF-8, the paths in it in the program's code page (what fopen takes): UTF-8
// too, but on a system older than the manifest's choice. What is not UTF-8 is read in it.
static std::wstring Widen(const std::string& text)
{
    for (UINT page : {(UINT)CP_UTF8, (UINT)CP_ACP}) {
        DWORD flags = page == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
        int size = MultiByteToWideChar(page, flags, text.data(), (int)text.size(), NULL, 0);
        if (size <= 0)
            continue;
        std::wstring wide((size_t)size, L'\0');
        MultiByteToWideChar(page, flags, text.data(), (int)text.size(), &wide[0], size);
        return wide;
    }
    return std::wstring();
}

// Started from a console's prompt: the text goes there. The prompt does not wait for a
// windowed program and has printed itself again already, so the text starts on a line
// of its own. The console is let go at once: attached, its Ctrl+C would end the game.
static int Say_In_Parent_Console(const std::wstring& text)
{
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return 0;
    int said = 0;
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 NULL, OPEN_EXISTING, 0, NULL);
    if (console != INVALID_HANDLE_VALUE) {
        std::wstring lines = L"\n" + text;
        DWORD written = 0;
        said = WriteConsoleW(console, lines.data(), (DWORD)lines.size(), &written, NULL) && written == lines.size();
        CloseHandle(console);
    }
    FreeConsole();
    return said;
}

void W32_Say(W32SayKind kind, const char* text)
{
    static int has_stream[2] = {-1, -1};
    int err = kind != W32_SAY_ANSWER;
    if (has_stream[err] < 0)
        has_stream[err] = Has_Stream(err ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (has_stream[err]) {
        fputs(text, err ? stderr : stdout);
        return;
    }
    std::wstring wide = Widen(text);
    if (Say_In_Parent_Console(wide))
        return;
    // A warning leaves the game going on (the settings' defaults, say): a box before the
    // game would stop the player for what they did not ask about. Only a debugger sees it.
    if (kind == W32_SAY_WARNING) {
        OutputDebugStringW(wide.c_str());
        return;
    }
    while (!wide.empty() && wide.back() == L'\n')
        wide.pop_back();
    UINT icon = kind == W32_SAY_ERROR ? MB_ICONERROR : MB_ICONINFORMATION;
    MessageBoxW(NULL, wide.c_str(), L"Zonkar", MB_OK | icon | MB_SETFOREGROUND);
}

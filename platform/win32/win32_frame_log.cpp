// ZONKAR_FRAME_LOG=path: a line for every flip (F), every picture put on the screen (S)
// and every key reading that differs from the one before (K, with the scan codes down),
// each with the wall-clock microseconds, so the frame rhythm and a key's way to the
// screen can be measured from outside. Unset, it costs one look at the environment.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "platform/win32/win32_device.h"

static FILE* log_file;
static int looked;

void W32_Frame_Log(char kind)
{
    W32_Frame_Log_With(kind, "");
}

void W32_Frame_Log_With(char kind, const char* text)
{
    if (!looked) {
        looked = 1;
        const char* path = getenv("ZONKAR_FRAME_LOG");
        log_file = path && *path ? fopen(path, "wb") : nullptr;
    }
    if (!log_file)
        return;
    // 100 ns units since 1601; the Unix epoch in the same units, so the figures line up
    // with the clock of the tools that read the log.
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    uint64_t units = (uint64_t)now.dwHighDateTime << 32 | now.dwLowDateTime;
    const uint64_t UNIX_EPOCH_UNITS = 116444736000000000ull;
    fprintf(log_file, "%c %lld%s\n", kind, (long long)((units - UNIX_EPOCH_UNITS) / 10u), text);
    fflush(log_file);
}

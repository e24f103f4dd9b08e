// ZONKAR_FRAME_LOG=path: a line for every flip (F), every picture put on the screen (S)
// every key reading that differs from the one before (K, with the scan codes down) and
// every game controller opened or closed (P),
// each with the wall-clock microseconds, so the frame rhythm and a key's way to the screen can be measured
// from outside. Unset, it costs one getenv.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include "platform/sdl/sdl_device.h"

static int log_fd = -2;   // -2 not looked at yet, -1 off

void Sdl_Frame_Log(char kind)
{
    Sdl_Frame_Log_With(kind, "");
}

void Sdl_Frame_Log_With(char kind, const char* text)
{
    if (log_fd == -2) {
        const char* path = getenv("ZONKAR_FRAME_LOG");
        log_fd = path && *path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (log_fd < 0)
        return;
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    char line[1100];
    int n = snprintf(line, sizeof line, "%c %lld%s\n", kind,
                     (long long)ts.tv_sec * 1000000LL + ts.tv_nsec / 1000, text);
    if (n >= (int)sizeof line)
        n = (int)sizeof line - 1;
    if (write(log_fd, line, (size_t)n) < 0)
        log_fd = -1;
}

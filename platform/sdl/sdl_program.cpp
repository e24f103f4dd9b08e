// Where the program lives, for finding its data beside it or in ../share/zonkar; what
// its start says, on the streams.
#include <SDL2/SDL.h>
#include <cstdio>
#include <string>

#include "platform/device.h"

const char* Dev_Program_Dir(void)
{
    static std::string dir;
    static int asked;
    if (!asked) {
        asked = 1;
        // SDL reads /proc/self/exe on Linux (the real file, symbolic links followed).
        char* base = SDL_GetBasePath();
        if (base) {
            dir = base;
            SDL_free(base);
        }
        while (dir.size() > 1 && dir.back() == '/')
            dir.pop_back();
    }
    return dir.c_str();
}

void Dev_Say(int kind, const char* text)
{
    fputs(text, kind == DEV_SAY_ANSWER ? stdout : stderr);
}

// What the start says goes to the streams, which the page prints in the browser's console.
#include <cstdio>

#include "platform/device.h"

void Dev_Say(int kind, const char* text)
{
    fputs(text, kind == DEV_SAY_ANSWER ? stdout : stderr);
}

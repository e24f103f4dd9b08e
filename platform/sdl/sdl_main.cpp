// The game's entry point on the SDL device.
#include <cstdlib>

#include "app/shell.h"
#include "platform/sdl/sdl_device.h"
#include "platform/win.h"

int main()
{
    atexit(Sdl_Shutdown);
    return WinMain(Win_Instance(), nullptr, "", 1);
}

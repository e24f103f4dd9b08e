// The game's entry point on the Windows device: a GUI program, so no console opens.
#include <cstdlib>

#include "app/shell.h"
#include "platform/win.h"
#include "platform/win32/win32_device.h"

static void Shutdown(void)
{
    W32_Audio_Close();
}

int main()
{
    atexit(Shutdown);
    return WinMain(Win_Instance(), nullptr, "", 1);
}

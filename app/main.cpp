// The game's entry point on a device with a real screen. The headless runner has an
// entry of its own (tools/headless), which drives the same WinMain.
#include "app/shell.h"
#include "platform/win.h"

int main()
{
    return WinMain(Win_Instance(), nullptr, "", 1);
}

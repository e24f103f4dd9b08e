// The game's entry point on a device with a real screen. The headless runner has an
// entry of its own (tools/headless), which drives the same WinMain.
#include "app/shell.h"
#include "platform/launch.h"
#include "platform/win.h"

#ifndef ZONKAR_VERSION
#define ZONKAR_VERSION "unknown"
#endif

int main(int argc, char** argv)
{
    // The command line, the data and the settings are settled before any window opens.
    int code = Launch_Prepare(argc, argv, ZONKAR_VERSION);
    if (code != LAUNCH_GO_ON)
        return code;
    return WinMain(Win_Instance(), nullptr, "", 1);
}

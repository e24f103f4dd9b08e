// Fixtures for the shell's in-process tests: the program's window and devices on the
// headless device.
#pragma once
#include <sstream>

#include "shell/app_files.h"
#include "app/asset_catalogue.h"
#include "app/shell.h"
#include "graphics/display.h"
#include "input/keyboard.h"
#include "platform/headless/headless.h"
#include "platform/win.h"
#include "sound/sound.h"

// What WinMain does before the start-up: the window, main_window and app_instance.
inline void App_Make_Window(void)
{
    static int made;
    if (made)
        return;
    made = 1;
    WindowClass wc{};
    wc.proc = Window_Proc;
    wc.instance = Win_Instance();
    wc.class_name = "WINCLASS";
    Win_Register_Class(&wc);
    main_window = Win_Create_Window(0, "WINCLASS", "Zonkar By Vantorel", WS_POPUP | WS_VISIBLE,
                                    0, 0, 640, 480, nullptr, Win_Instance());
    app_instance = Win_Instance();
}

// The window, the display, the sound bank and the keyboard, once per test program.
inline void App_Open_Devices(void)
{
    static int opened;
    if (opened)
        return;
    opened = 1;
    App_Make_Window();
    DDraw_Open_Display(640, 480, 8, 0);
    Sound_Open();
    Input_Open();
    Keyboard_Open();
}


// The program's window and instance, set once by the entry point and read by every
// module that opens a device on the window's behalf (display, sound, keyboard).
#pragma once
#include "platform/win.h"

extern WindowHandle main_window;
extern InstanceHandle app_instance;

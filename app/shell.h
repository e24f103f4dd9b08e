// The top of the program: the entry point, the window procedure, start-up and
// shutdown. The window handle, the log and the frame clock they set up live in core/,
// the blocking waits in app/waits.h.
#pragma once
#include <cstdint>
#include "app/waits.h"
#include "core/frame_clock.h"
#include "core/handles.h"
#include "core/log.h"
#include "platform/win.h"

int WinMain(InstanceHandle instance, InstanceHandle previous, const char* command_line, int show);
intptr_t Window_Proc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
int Game_Startup(void);
int Game_Teardown(void);

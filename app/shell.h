// The top of the program: the entry point, the window procedure, start-up and
// shutdown, the game's log, the frame clock and the three blocking waits.
#pragma once
#include <cstdint>
#include <cstdio>
#include "platform/win.h"
#include "sound/sound.h"

extern WindowHandle main_window;
extern InstanceHandle app_instance;
extern FILE* ErrorLog;       // "Zonkar.err", null until start-up opens it
extern uint32_t FrameClock;  // the tick count of the last Clock_Start

#define ERROR_LOG_NAME "Zonkar.err"

int WinMain(InstanceHandle instance, InstanceHandle previous, const char* command_line, int show);
intptr_t Window_Proc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
int Game_Startup(void);
int Game_Teardown(void);

uint32_t Clock_Start(void);
void Clock_Wait(uint32_t ms);
void Wait_Ms_Or_Escape(uint32_t ms, int& flag);
int Wait_Sound_End(SoundId id);
int Wait_Sound_End_Or_Escape(SoundId id, int& flag);

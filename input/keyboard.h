// The polled keyboard: Keyboard_Read copies every key into KeyboardState,
// indexed by scan code (DIK_...), non-zero while held.
#pragma once
#include <cstdint>
#include "platform/dinput.h"

extern uint8_t KeyboardState[256];

int Input_Open(void);
int Keyboard_Open(void);
int Keyboard_Read(void);
void Keyboard_Close(void);

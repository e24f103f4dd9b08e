// Windows key messages to the keyboard scan codes the game indexes its keys by.
#pragma once
#include <cstdint>

// The game's scan code for a key message: the message's scan code with the extended
// bit as 0x80 (the arrows, right Ctrl, keypad Enter ...), Pause and Num Lock sorted
// out by their virtual keys, which share a scan code. scan 0 (a key sent by a program)
// is taken from vk_scan, the system's scan code for the virtual key. 0: no such key.
uint8_t W32_Key_Code(unsigned vk, unsigned scan, int extended, unsigned vk_scan);

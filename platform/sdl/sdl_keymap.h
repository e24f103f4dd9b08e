// SDL's physical key codes to the keyboard scan codes the game indexes its keys by.
#pragma once
#include <cstdint>

// The scan code for an SDL scancode, or 0 for a key the game has no code for.
uint8_t Sdl_Scancode_To_Dik(int sdl_scancode);

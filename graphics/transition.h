// Blocking full-screen transitions: palette fades, wipes and a dissolve, and the
// pixel primitives they are built on.
#pragma once
#include <cstdint>

// Values for Screen_Transition, which returns when the effect has ended. Fades change the palette
// alone; the others write through memory, with pitch given in bytes. The Fill functions take
// inclusive ends in either order and clip them, while the Plot functions expect coordinates
// already in range.
enum {
    TRANSITION_FADE_BLACK   = 0,
    TRANSITION_FADE_WHITE   = 1,
    TRANSITION_WIPE_COLUMNS = 2,
    TRANSITION_WIPE_ROWS    = 3,
    TRANSITION_DISSOLVE     = 4,
    TRANSITION_WIPE_BOTH    = 5,
    TRANSITION_FADE_BLUE    = 6,
    TRANSITION_FADE_RED     = 7,
    TRANSITION_FADE_GREEN   = 8,
};

void Screen_Transition(int effect, uint8_t* memory, int32_t pitch);
int Plot_Pixel_8(int x, int y, uint8_t colour, uint8_t* memory, int32_t pitch);
int Plot_Pixel_16(int x, int y, uint16_t colour, uint8_t* memory, int32_t pitch);
void Fill_Row_8(int x1, int x2, int y, int colour, uint8_t* memory, int32_t pitch);
void Fill_Column_8(int y1, int y2, int x, uint8_t colour, uint8_t* memory, int32_t pitch);
void Fill_Row_16(int x1, int x2, int y, uint16_t colour, uint8_t* memory, int32_t pitch);
void Fill_Column_16(int y1, int y2, int x, uint16_t colour, uint8_t* memory, int32_t pitch);

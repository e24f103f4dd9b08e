// The keys a device has seen, read so that no press is lost: a key that went down since
// the last read reads down once even if it is already up again. Every device feeds its
// key events (and SDL its controllers, as scan codes) into one latch and reads the game's
// keyboard snapshot from it.
#pragma once
#include <cstdint>

// Zero-initialised is empty: nothing held, nothing pending.
struct KeyLatch {
    uint8_t held[256];
    uint8_t pressed[256]; // went down since the last read
};

// A key went down. Another down while it is held (the system's auto-repeat) changes nothing.
void Key_Latch_Down(KeyLatch* latch, uint8_t scan);
void Key_Latch_Up(KeyLatch* latch, uint8_t scan);
// Down or Up as held says: for a device whose keyboard and controllers may hold the same
// code, which goes up only when the last of them lets go.
void Key_Latch_Hold(KeyLatch* latch, uint8_t scan, int held);
// Focus lost: nothing held, nothing pending.
void Key_Latch_Clear(KeyLatch* latch);
// Each key 0x80 if held now or pressed since the last read, else 0; then the presses are forgotten.
void Key_Latch_Read(KeyLatch* latch, uint8_t out[256]);

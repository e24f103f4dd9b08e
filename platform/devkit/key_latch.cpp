// The key latch: held keys and the presses not yet read.
#include "platform/devkit/key_latch.h"

#include <cstring>

// A down event sets both a held and a pending flag, an up event clears only held, and a read
// merges the two.
void Key_Latch_Down(KeyLatch* latch, uint8_t scan)
{
    // Without this, auto-repeat after a read would set pressed again, and a key since released
    // would read down once more.
    if (latch->held[scan])
        return;
    latch->held[scan] = 1;
    latch->pressed[scan] = 1;
}

void Key_Latch_Up(KeyLatch* latch, uint8_t scan)
{
    latch->held[scan] = 0;
}

void Key_Latch_Hold(KeyLatch* latch, uint8_t scan, int held)
{
    if (held)
        Key_Latch_Down(latch, scan);
    else
        Key_Latch_Up(latch, scan);
}

void Key_Latch_Clear(KeyLatch* latch)
{
    memset(latch, 0, sizeof *latch);
}

void Key_Latch_Read(KeyLatch* latch, uint8_t out[256])
{
    for (int i = 0; i < 256; i++)
        out[i] = latch->held[i] || latch->pressed[i] ? 0x80 : 0;
    memset(latch->pressed, 0, sizeof latch->pressed);
}

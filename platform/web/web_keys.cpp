// The browser device's keys: the page queues each key event as it comes, the poll takes
// them in order into the key latch, and the game's readings come from the latch, so a tap
// between two readings is still read once. The game controllers' keys join them there:
// a key is down while the keyboard or a controller holds it.
#include <cstdio>
#include <cstring>

#include "platform/device.h"
#include "platform/devkit/key_latch.h"
#include "platform/web/web_device.h"
#include "platform/web/web_keymap.h"
#include "platform/web/web_pad.h"

extern "C" {
void web_key_code_add(const char* code, int scan);
int web_keys_take(uint16_t* out, int max);
}

enum { KEY_EVENTS_AT_ONCE = 64 };
// The page's event for "the page lost the keyboard": nothing is held any more.
static const uint16_t KEYS_CLEARED = 0xFFFF;

static KeyLatch latch;
static uint8_t keyboard_held[256];
static int table_given;

static void Give_Key_Table(void)
{
    int count = 0;
    const WebKeyPair* pairs = Web_Key_Pairs(&count);
    for (int i = 0; i < count; i++)
        web_key_code_add(pairs[i].code, pairs[i].dik);
    table_given = 1;
}

static void Tell_Latch(int scan)
{
    Key_Latch_Hold(&latch, (uint8_t)scan, keyboard_held[scan] || Web_Pad_Holds((uint8_t)scan));
}

static void Clear_Keys(void)
{
    memset(keyboard_held, 0, sizeof keyboard_held);
    Web_Pads_Forget();
    Key_Latch_Clear(&latch);
}

void Web_Keys_Take_Events(void)
{
    if (!table_given)
        Give_Key_Table();
    uint16_t events[KEY_EVENTS_AT_ONCE];
    int count;
    while ((count = web_keys_take(events, KEY_EVENTS_AT_ONCE)) > 0) {
        for (int i = 0; i < count; i++) {
            uint8_t scan = (uint8_t)(events[i] & 0xFF);
            if (events[i] == KEYS_CLEARED) {
                Clear_Keys();
                continue;
            }
            keyboard_held[scan] = (uint8_t)(events[i] >> 8 ? 1 : 0);
            Tell_Latch(scan);
        }
    }
    if (Web_Pads_Poll())
        for (int k = 0; k < 256; k++)
            Tell_Latch(k);
}

// "cb,cd": the scan codes down in a reading, for the frame log.
static void Log_Keys_Down(const uint8_t keys[256])
{
    if (!Web_Frame_Log_On())
        return;
    char detail[256 * 3 + 1];
    int length = 0;
    for (int i = 0; i < 256; i++)
        if (keys[i])
            length += snprintf(detail + length, sizeof detail - (size_t)length, "%s%02x", length ? "," : "", i);
    detail[length] = 0;
    Web_Frame_Log('K', detail);
}

void Dev_Key_Snapshot(uint8_t out[256])
{
    static uint8_t last_read[256];
    Key_Latch_Read(&latch, out);
    if (memcmp(last_read, out, sizeof last_read) != 0) {
        memcpy(last_read, out, sizeof last_read);
        Log_Keys_Down(out);
    }
}

// The browser's game controllers, read through the page (web_pads_read in web_library.js).
#include "platform/web/web_pad.h"

#include <cstring>

#include "platform/web/web_device.h"

extern "C" {
int web_pads_read(WebPadReading* out, int max);
}

enum { PAD_SLOTS = 4 };   // navigator.getGamepads() has four in every browser

struct Pad {
    int connected;
    WebPadReading last;
    uint32_t ignored;     // buttons down when the focus went, until let go
    int stick_ignored;    // the stick off centre when the focus went, until back
    PadInputs inputs;
    uint8_t keys[256];
};

static Pad pads[PAD_SLOTS];
static WebPadReading readings[PAD_SLOTS];
// Starts at a value the clock will not show on the first poll, so that poll is not skipped.
static uint32_t last_read_ms = 0xFFFFFFFFu;

static int Stick_Centred(const WebPadReading& r)
{
    const float inside = (float)PAD_STICK_RELEASE / 32768.0f;
    return r.left_x < inside && r.left_x > -inside && r.left_y < inside && r.left_y > -inside;
}

static void Let_Go(Pad* p)
{
    p->inputs = PadInputs{};
    memset(p->keys, 0, sizeof p->keys);
}

int Web_Pads_Poll(void)
{
    uint32_t now = (uint32_t)(uint64_t)Web_Now_Ms();
    // Several polls within one millisecond read the controllers once; 0 tells the caller that no
    // key needs updating.
    if (now == last_read_ms)
        return 0;
    last_read_ms = now;
    int count = web_pads_read(readings, PAD_SLOTS);
    int changed = 0;
    for (int i = 0; i < PAD_SLOTS; i++) {
        Pad& p = pads[i];
        // Slots beyond the count become empty readings, so they are handled as unplugged.
        WebPadReading r = i < count ? readings[i] : WebPadReading{};
        if (!r.connected) {
            if (p.connected) {
                p = Pad{};
                changed = 1;   // whatever it held is let go
            }
            continue;
        }
        if (p.connected && memcmp(&r, &p.last, sizeof r) == 0)
            continue;
        p.connected = 1;
        // Kept before the masking below: Web_Pads_Forget needs the buttons really down, and the
        // comparison above needs the raw reading.
        p.last = r;
        // A button leaves the mask once it is up: ignored 6 with buttons 4 leaves 4, so button bit
        // 2 counts again at its next press.
        p.ignored &= r.buttons;
        if (p.stick_ignored && Stick_Centred(r))
            p.stick_ignored = 0;
        r.buttons &= ~p.ignored;
        if (p.stick_ignored)
            r.left_x = r.left_y = 0.0f;
        Web_Pad_Translate(r, &p.inputs);
        // Cleared so that no key of the previous reading carries over.
        memset(p.keys, 0, sizeof p.keys);
        Pad_Map(&p.inputs, p.keys);
        changed = 1;
    }
    return changed;
}

int Web_Pad_Holds(uint8_t scan)
{
    for (const Pad& p : pads)
        if (p.connected && p.keys[scan])
            return 1;
    return 0;
}

void Web_Pads_Forget(void)
{
    // The controller stays connected and keeps its last reading, so an unchanged one is skipped by
    // the next poll and its keys stay up.
    for (Pad& p : pads) {
        p.ignored = p.last.buttons;
        p.stick_ignored = !Stick_Centred(p.last);
        Let_Go(&p);
    }
}

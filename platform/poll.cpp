// The platform poll: the device runs, a changed picture (or a locked one, which may have
// changed) is shown, a close request is seen to.
#include "platform/poll.h"

#include "platform/ddraw.h"
#include "platform/device.h"
#include "platform/plat_private.h"

enum { POLL_SCREEN_WIDTH = 640, POLL_SCREEN_HEIGHT = 480 };

static int shown_any;
static uint32_t shown_serial;

static void Show_Changed_Picture(void)
{
    uint32_t serial = DD_Visible_Serial();
    if (shown_any && serial == shown_serial && !DD_Visible_Locked())
        return;
    const uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    const PALETTEENTRY* palette = nullptr;
    if (!DD_Visible_Picture(&pixels, &pitch, &palette) || !pixels || !palette)
        return;
    // A device that defers keeps the serial unshown, so a later poll offers it again.
    if (Dev_Present(pixels, pitch, POLL_SCREEN_WIDTH, POLL_SCREEN_HEIGHT, palette)) {
        shown_any = 1;
        shown_serial = serial;
    }
}

void Plat_Poll(void)
{
    Dev_Poll();
    Show_Changed_Picture();
    Win_Check_Close_Request(0);
}

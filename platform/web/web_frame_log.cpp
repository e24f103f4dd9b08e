// The frame log: with ?framelog in the page's address, the page keeps a line for every
// flip (F), every picture put on the canvas (S) and every key reading that differs from
// the one before (K, with the keys down), each with performance.now(), so the frame
// rhythm and the keys the game read can be measured from outside. Off, it costs a flag.
#include "platform/web/web_device.h"

extern "C" {
int web_frame_log_on(void);
void web_frame_log(int kind, const char* detail);
}

int Web_Frame_Log_On(void)
{
    static int on = -1;
    if (on < 0)
        on = web_frame_log_on();
    return on;
}

void Web_Frame_Log(char kind, const char* detail)
{
    if (Web_Frame_Log_On())
        web_frame_log(kind, detail);
}

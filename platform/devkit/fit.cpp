// Where the picture goes in the window: aspect kept, whole multiples preferred.
#include "platform/devkit/devkit.h"

// A whole-multiple scale is used when its picture is at least this share (in %) of the
// largest fit; otherwise (1x on a 1366x768 screen fills only 62%) the picture is stretched
// to the largest fit, still nearest-neighbour.
enum { INTEGER_SCALE_MIN_FILL = 75 };

void Dk_Fit_Picture(int out_w, int out_h, int pic_w, int pic_h, DkRect* dest)
{
    if (out_w <= 0 || out_h <= 0 || pic_w <= 0 || pic_h <= 0) {
        *dest = DkRect{0, 0, 0, 0};
        return;
    }
    // The largest rectangle of the picture's aspect inside the output.
    int fit_w = out_w;
    int fit_h = (int)((int64_t)out_w * pic_h / pic_w);
    if (fit_h > out_h) {
        fit_h = out_h;
        fit_w = (int)((int64_t)out_h * pic_w / pic_h);
    }
    int scale = out_w / pic_w < out_h / pic_h ? out_w / pic_w : out_h / pic_h;
    int w = fit_w;
    int h = fit_h;
    if (scale >= 1 && (int64_t)pic_h * scale * 100 >= (int64_t)fit_h * INTEGER_SCALE_MIN_FILL) {
        w = pic_w * scale;
        h = pic_h * scale;
    }
    *dest = DkRect{(out_w - w) / 2, (out_h - h) / 2, w, h};
}

int Dk_Fit_Scale(int asked, int pic_w, int pic_h, int room_w, int room_h)
{
    int scale = asked > 1 ? asked : 1;
    if (room_w <= 0 || room_h <= 0)
        return scale;
    while (scale > 1 && ((int64_t)pic_w * scale > room_w || (int64_t)pic_h * scale > room_h))
        scale--;
    return scale;
}

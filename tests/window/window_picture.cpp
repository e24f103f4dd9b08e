// window_picture CAPTURE PICTURE.png [--region X,Y,W,H] [--max-difference D]
// Says where the window capture shows the picture and how far it is from it; exits 0
// when the region matches within D (default 1.0 of 255) with only black around it,
// 1 when it does not, 2 on a usage or file error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "window/window_match.h"

namespace {

int Read_File(const char* path, std::vector<uint8_t>* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 0;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return 1;
}

int Load(const char* path, RgbImage* image)
{
    std::vector<uint8_t> bytes;
    std::string why;
    if (!Read_File(path, &bytes)) {
        fprintf(stderr, "window_picture: cannot read %s\n", path);
        return 0;
    }
    if (!Window_Load_Capture(bytes, image, &why)) {
        fprintf(stderr, "window_picture: %s: %s\n", path, why.c_str());
        return 0;
    }
    return 1;
}

int Usage(void)
{
    fprintf(stderr, "usage: window_picture CAPTURE PICTURE.png [--region X,Y,W,H] [--max-difference D]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    PictureRect region{0, 0, 640, 480};
    double max_difference = 1.0;
    for (int i = 3; i < argc; i++) {
        if (!strcmp(argv[i], "--region") && i + 1 < argc) {
            if (sscanf(argv[++i], "%d,%d,%d,%d", &region.x, &region.y, &region.w, &region.h) != 4)
                return Usage();
        } else if (!strcmp(argv[i], "--max-difference") && i + 1 < argc) {
            max_difference = atof(argv[++i]);
        } else {
            return Usage();
        }
    }
    RgbImage capture;
    RgbImage picture;
    if (!Load(argv[1], &capture) || !Load(argv[2], &picture))
        return 2;
    if (picture.width != 640 || picture.height != 480) {
        fprintf(stderr, "window_picture: %s is not a 640x480 picture\n", argv[2]);
        return 2;
    }
    PictureMatch m = Window_Match_Picture(capture, picture, region);
    if (!m.found) {
        printf("no place for a 640x480 picture in a %dx%d capture (or a bad region)\n", capture.width,
               capture.height);
        return 1;
    }
    printf("shown at %d,%d %dx%d in a %dx%d capture; mean difference %.3f; %.2f%% lit outside\n", m.place.x,
           m.place.y, m.place.w, m.place.h, capture.width, capture.height, m.mean_difference,
           m.outside_lit * 100.0);
    return Window_Picture_Shown(m, max_difference) ? 0 : 1;
}

// Finding the game's 640x480 picture inside a capture of its window and measuring how
// far what the window shows is from the picture the headless runner drew.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;   // width * height * 3
};

// An XWD file (xwd -id, xwd -root) of a true-colour visual, or a PNG. 0 with a reason
// in why when the bytes are neither or are cut short.
int Window_Load_Capture(const std::vector<uint8_t>& bytes, RgbImage* out, std::string* why);

struct PictureRect {
    int x, y, w, h;
};

struct PictureMatch {
    int found = 0;              // some placement was measured
    PictureRect place{};        // where in the capture the picture is shown
    double mean_difference = 0; // mean absolute difference per channel over the region, 0..255
    double outside_lit = 0;     // share of the capture outside the picture that is not black
};

// The picture is shown scaled (a whole multiple, or stretched to the largest 4:3 fit)
// and centred on black: every such placement is tried and the closest one kept.
// region is in the picture's own coordinates.
PictureMatch Window_Match_Picture(const RgbImage& capture, const RgbImage& picture, const PictureRect& region);

// The verdict: the region within max_difference, and (but for a stray pixel or two)
// nothing but black around the picture.
int Window_Picture_Shown(const PictureMatch& match, double max_difference);

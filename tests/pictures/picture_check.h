// Reference pictures: a screen the runner photographed, compared pixel for pixel with
// the PNG kept in tests/pictures/refs/. A mismatch writes the actual picture and a
// difference picture into the build tree and says what a player would see differ.
// ZONKAR_RENEW_PICTURES=1 (make references) writes the actual pictures as the new
// references instead; the tests never do that on their own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;   // 3 bytes a pixel, rows top first
};

int Picture_Read_Png(const std::string& path, Picture* out);
int Picture_Decode_Png(const std::vector<uint8_t>& bytes, Picture* out);
int Picture_Write_Png(const std::string& path, const Picture& picture);

// "" when the picture matches the reference named name; otherwise what differs.
std::string Picture_Check(const std::string& name, const Picture& actual);

// The palette entry's name of a pixel of the picture, as Flat_Colour_Name gives it.
std::string Picture_Colour_At(const Picture& picture, int x, int y);

// A palette text file for the display tests: entry i is (i, 255 - i, i / 2) with flags 4,
// except entry 3, written as 300 -1 256 4 (stored as their low bytes: 44 255 0 4).
#pragma once
#include <string>
#include <unistd.h>

#include "support/test_support.h"

inline std::string Graphics_Palette_Text(int entries)
{
    std::string text;
    for (int i = 0; i < entries; i++) {
        if (i == 3)
            text += "300 -1 256 4\n";
        else
            text += std::to_string(i) + " " + std::to_string(255 - i) + " " + std::to_string(i / 2) + " 4\n";
    }
    return text;
}

// Makes a fresh working directory holding the palette file and moves into it.
inline std::string Graphics_Enter_Palette_Dir(const char* tag)
{
    std::string dir = Test_Temp_Dir(tag);
    Test_Write_Text(dir + "/PALDATAZonkar.PAL", Graphics_Palette_Text(256));
    if (chdir(dir.c_str()) != 0)
        return "";
    return dir;
}

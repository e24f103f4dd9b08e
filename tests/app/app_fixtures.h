// Fixtures for the shell's in-process tests: the program's window and devices on the
// headless device, and small BMP and WAV files written by the tests themselves.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/asset_catalogue.h"
#include "app/shell.h"
#include "graphics/display.h"
#include "input/keyboard.h"
#include "platform/headless/headless.h"
#include "platform/win.h"
#include "sound/sound.h"
#include "support/test_support.h"

// What WinMain does before the start-up: the window, main_window and app_instance.
inline void App_Make_Window(void)
{
    static int made;
    if (made)
        return;
    made = 1;
    WindowClass wc{};
    wc.proc = Window_Proc;
    wc.instance = Win_Instance();
    wc.class_name = "WINCLASS";
    Win_Register_Class(&wc);
    main_window = Win_Create_Window(0, "WINCLASS", "Zonkar By Vantorel", WS_POPUP | WS_VISIBLE,
                                    0, 0, 640, 480, nullptr, Win_Instance());
    app_instance = Win_Instance();
}

// The window, the display, the sound bank and the keyboard, once per test program.
inline void App_Open_Devices(void)
{
    static int opened;
    if (opened)
        return;
    opened = 1;
    App_Make_Window();
    DDraw_Open_Display(640, 480, 8, 0);
    Sound_Open();
    Input_Open();
    Keyboard_Open();
}

inline void Put_U16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}

inline void Put_U32(std::vector<uint8_t>& b, uint32_t v)
{
    Put_U16(b, v & 0xFFFF);
    Put_U16(b, v >> 16);
}

// An 8-bit BMP, rows stored bottom-up; pixel(x, y) gives the index at (x, y) counted
// from the top. Widths are kept to multiples of 4, so rows carry no padding.
inline std::vector<uint8_t> Bmp8(int width, int height, const std::function<uint8_t(int, int)>& pixel)
{
    std::vector<uint8_t> b;
    const uint32_t table = 1024, data = (uint32_t)(width * height);
    Put_U16(b, 0x4D42);
    Put_U32(b, 14 + 40 + table + data);
    Put_U32(b, 0);
    Put_U32(b, 14 + 40 + table);
    Put_U32(b, 40);
    Put_U32(b, (uint32_t)width);
    Put_U32(b, (uint32_t)height);
    Put_U16(b, 1);
    Put_U16(b, 8);
    Put_U32(b, 0);
    Put_U32(b, data);
    Put_U32(b, 2835);
    Put_U32(b, 2835);
    Put_U32(b, 256);
    Put_U32(b, 0);
    for (int i = 0; i < 256; i++) {
        b.push_back((uint8_t)(255 - i));  // blue
        b.push_back((uint8_t)i);          // green
        b.push_back((uint8_t)(i * 7));    // red
        b.push_back(0);
    }
    for (int row = height - 1; row >= 0; row--)
        for (int x = 0; x < width; x++)
            b.push_back(pixel(x, row));
    return b;
}

// An 8-bit mono PCM WAV at 11025 Hz holding samples bytes of a square wave.
inline std::vector<uint8_t> Wav8(uint32_t samples)
{
    std::vector<uint8_t> b;
    auto tag = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    Put_U32(b, 4 + 8 + 16 + 8 + samples);
    tag("WAVE");
    tag("fmt ");
    Put_U32(b, 16);
    Put_U16(b, 1);
    Put_U16(b, 1);
    Put_U32(b, 11025);
    Put_U32(b, 11025);
    Put_U16(b, 1);
    Put_U16(b, 8);
    tag("data");
    Put_U32(b, samples);
    for (uint32_t i = 0; i < samples; i++)
        b.push_back((i / 16) % 2 ? 200 : 56);
    return b;
}

inline std::string Read_Text_File(const std::string& path)
{
    std::vector<uint8_t> b = Test_Read_File(path);
    return std::string(b.begin(), b.end());
}

// The number of the first line of a source file of ours that holds every one of the
// given pieces of text, or 0 when none does.
inline int Source_Line_With(const char* source, const std::vector<std::string>& pieces)
{
    std::ifstream in(std::string(ZONKAR_SOURCE_DIR) + "/" + source);
    std::string line;
    for (int n = 1; std::getline(in, line); n++) {
        size_t found = 0;
        for (const std::string& p : pieces)
            found += line.find(p) != std::string::npos;
        if (found == pieces.size())
            return n;
    }
    return 0;
}

// The three-line entry of a file that cannot be loaded.
inline std::string Cant_Open_Entry(const std::string& path, const char* source, int line)
{
    return "Can't open file: " + path + "\n" + source + "\n" + std::to_string(line) + "\n";
}

// The twelve sound files in load order.
inline const std::vector<std::string>& Sound_Files(void)
{
    static const std::vector<std::string> files = {
        "ZKSOUND/zkSplash.WAV", "ZKSOUND/zkBoogie.WAV", "ZKSOUND/zkBubbles.WAV",
        "ZKSOUND/zkChestPains.WAV", "ZKSOUND/zkDoh.WAV", "ZKSOUND/zkMmmBurger.WAV",
        "ZKSOUND/zkMmmSprinkles.WAV", "ZKSOUND/zkOutAHere.WAV", "ZKSOUND/zkPop.WAV",
        "ZKSOUND/zkWooHoo.WAV", "ZKSOUND/STARSNG.WAV", "ZKSOUND/EMPTY.WAV",
    };
    return files;
}

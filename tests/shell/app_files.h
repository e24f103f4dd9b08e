// Files the shell's tests write for themselves: small BMP and WAV files, a whole data
// set for the program, and the log entries to expect.
#pragma once
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/test_support.h"

// Non-zero everywhere, and different for nearby pixels, so a frame cut from the
// wrong place, or left unfilled, shows.
inline uint8_t Pattern(int x, int y)
{
    uint32_t h = (uint32_t)x * 73856093u ^ (uint32_t)y * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (uint8_t)(1 + h % 255);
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
    auto tag = [&b](const char* t) {
        for (int i = 0; i < 4; i++)
            b.push_back((uint8_t)t[i]);
    };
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

// Sound lengths of the data set below, in samples at 11025 Hz.
enum : uint32_t {
    DATA_SPLASH_SAMPLES = 11025,      // 1 s
    DATA_BOOGIE_SAMPLES = 5 * 11025,  // longer than the animation
    DATA_DOH_SAMPLES = 11025 / 2,
    DATA_SHORT_SAMPLES = 11025 / 10,
};

// A whole data set for the program in dir: every sound and picture it reads, each
// picture with a pattern of its own. The splash picture's palette is Bmp8's.
inline void Make_App_Data(const std::string& dir)
{
    const std::vector<std::string>& sounds = Sound_Files();
    for (size_t i = 0; i < sounds.size(); i++) {
        uint32_t samples = DATA_SHORT_SAMPLES;
        if (i == 0)
            samples = DATA_SPLASH_SAMPLES;
        else if (i == 1)
            samples = DATA_BOOGIE_SAMPLES;
        else if (i == 4)
            samples = DATA_DOH_SAMPLES;
        Test_Write_File(dir + "/" + sounds[i], Wav8(samples));
    }
    auto picture = [&dir](const std::string& name, int width, int height, int seed) {
        Test_Write_File(dir + "/ZKART/" + name,
                        Bmp8(width, height, [seed](int x, int y) { return Pattern(x + 1000 * seed, y); }));
    };
    picture("ZONKARSPLASH.BMP", 640, 480, 11);
    picture("zkHelpMenu.BMP", 640, 480, 12);
    picture("zkOptionsMenu.BMP", 640, 480, 13);
    picture("zkBlinzoMenu.BMP", 300, 479, 14);
    picture("zkWorld.BMP", 640, 480, 15);
    picture("zkMisc.BMP", 640, 480, 16);
    for (int k = 1; k <= 5; k++)
        picture("ZonkarAnimFrames" + std::to_string(k) + ".BMP", 608, 405, k);
}

// Writes the small seed files of the fuzz targets: a few well-formed pictures, sounds
// and palette files of each kind the readers know, and a few that are nearly right.
// The generated game data is added to the seeds beside these.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/wav_fixture.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// Makes the parent directories as needed and replaces a file already there. A failed open or a
// short write ends the program with status 1. Empty bytes still pass, since fwrite then returns 0,
// which equals the size.
void Write(const std::string& path, const Bytes& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = fopen(path.c_str(), "wb");
    if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    fclose(f);
}

// A BMP of the given depth whose pixel bytes count up; size_image -1 writes the true size.
Bytes Bmp(int width, int height, int bits, int64_t size_image = -1)
{
    // An 8-bit picture carries 256 palette entries of 4 bytes; at other depths the pixels follow
    // the headers directly.
    const uint32_t table = bits == 8 ? 1024 : 0;
    // Counts packed rows with no padding: 4x2 at 8 bits gives 8 bytes.
    const uint32_t data = (uint32_t)(width * height * (bits / 8));
    Bytes b;
    // The file header takes 14 bytes and the info header 40, hence the 54. For 4x2 at 8 bits the
    // file size is 54 + 1024 + 8 = 1086 and the pixels start at 1078.
    Fixture_Put_U16(b, 0x4D42);
    Fixture_Put_U32(b, 54 + table + data);
    Fixture_Put_U32(b, 0);
    Fixture_Put_U32(b, 54 + table);
    Fixture_Put_U32(b, 40);
    Fixture_Put_U32(b, (uint32_t)width);
    Fixture_Put_U32(b, (uint32_t)height);
    Fixture_Put_U16(b, 1);
    Fixture_Put_U16(b, (uint32_t)bits);
    Fixture_Put_U32(b, 0);
    // Just the stated size changes, not the bytes written: the 2x2 24-bit seed states 4000 over 12
    // real bytes.
    Fixture_Put_U32(b, size_image < 0 ? data : (uint32_t)size_image);
    for (int i = 0; i < 4; i++)
        Fixture_Put_U32(b, 0);
    for (uint32_t i = 0; i < table; i++)
        b.push_back((uint8_t)(i * 3));
    // The cast wraps at 256, and as 7 is odd the values run through all 256 before repeating.
    for (uint32_t i = 0; i < data; i++)
        b.push_back((uint8_t)(i * 7 + 1));
    return b;
}

// Gives one line of four numbers per entry. Palette_Text(3, 250) makes "250 255 0 4", "251 254 0
// 4" and "252 253 1 4".
std::string Palette_Text(int entries, int first)
{
    std::string text;
    for (int i = 0; i < entries; i++)
        text += std::to_string(first + i) + " " + std::to_string(255 - i) + " " + std::to_string(i / 2) + " 4\n";
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];

    Write(dir + "/bmp/8bit-4x2.bmp", Bmp(4, 2, 8));
    // BMP allows a stated size of 0 for uncompressed pixels, so a reader has to work it out from
    // the width, height and depth.
    Write(dir + "/bmp/8bit-size0.bmp", Bmp(8, 3, 8, 0));
    Write(dir + "/bmp/8bit-width6-padded.bmp", Bmp(6, 2, 8, 16));
    Write(dir + "/bmp/8bit-64x64.bmp", Bmp(64, 64, 8));
    Write(dir + "/bmp/16bit-3x3.bmp", Bmp(3, 3, 16));
    Write(dir + "/bmp/24bit-4x4.bmp", Bmp(4, 4, 24));
    Write(dir + "/bmp/24bit-big-size.bmp", Bmp(2, 2, 24, 4000));

    const Bytes samples = {128, 140, 150, 140, 128, 116, 106, 116, 128};
    const Bytes fmt = Fixture_Fmt(1, 1, 11025, 8);
    Write(dir + "/wav/plain.wav", Fixture_Wav(samples));
    // A reader has to step over LIST by its length to reach the format.
    Write(dir + "/wav/list-first.wav",
          Fixture_Riff("WAVE", {{"LIST", {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 2, 0, 0, 0, 'z', 0}},
                                {"fmt ", fmt}, {"data", samples}}));
    Write(dir + "/wav/fmt18.wav", Fixture_Riff("WAVE", {{"fmt ", Fixture_Fmt(1, 1, 11025, 8, 18)}, {"data", samples}}));
    Write(dir + "/wav/odd-chunk.wav", Fixture_Riff("WAVE", {{"junk", {1, 2, 3}}, {"fmt ", fmt}, {"data", samples}}));
    // Nine bytes at 4 per stereo 16-bit frame make two frames and one byte over.
    Write(dir + "/wav/stereo16.wav", Fixture_Riff("WAVE", {{"fmt ", Fixture_Fmt(1, 2, 44100, 16)}, {"data", samples}}));
    Write(dir + "/wav/long-data.wav", Fixture_Riff("WAVE", {{"fmt ", fmt}, {"data", samples, 5000}}));

    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    Write(dir + "/pal/full.pal", text(Palette_Text(256, 0)));
    Write(dir + "/pal/short.pal", text(Palette_Text(200, 0)));
    // The first line goes past both ends of a byte; cut to 8 bits, its numbers would be 44, 255, 0
    // and 127.
    Write(dir + "/pal/wide-numbers.pal", text("300 -1 65536 -129\n" + Palette_Text(3, 250)));
    // The word breaks off the second entry after two numbers.
    Write(dir + "/pal/words.pal", text("1 2 3 4\n5 6 seven 8\n"));

    Write(dir + "/ini/whole.ini", text("# mine\n[display]\nfullscreen = no\nscale = 3\n[sound]\nvolume = 40\n"
                                       "[keys]\nLEFT = A\nRIGHT = D\nSPACE = KP_ENTER\nESCAPE = F1\n"));
    // Mixes CRLF and LF line ends, and has a line without an equals sign.
    Write(dir + "/ini/bad-lines.ini", text("[display]\r\nscale = 9\r\n[cheats]\nx = 1\nno equals\n[keys]\nB = A\n"));
    return 0;
}

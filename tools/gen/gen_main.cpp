// zonkar-gen OUTDIR: draws every picture and synthesizes every sound of the game into
// OUTDIR/ZKART/, OUTDIR/ZKSOUND/ and OUTDIR/PALDATAZonkar.PAL. The same output every run.
// zonkar-gen --icons DIR: the desktop's icons, DIR/NxN/apps/zonkar.png.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/gen/gen.h"
#include "tools/gen/gen_sounds.h"

// Turns the command line into one of two jobs: writing the desktop icons, or filling an output
// folder with the palette file, the pictures and the sounds. The palette is built first, because
// the picture writer needs it to go with the canvas it saves. A write that fails is reported and
// remembered, but the remaining files are still attempted.
static int Write_Picture(const std::string& dir, const char* name, const Canvas& c, const Rgb palette[256])
{
    std::string path = dir + "/ZKART/" + name;
    if (!Gen_Write_Bmp(path, c, palette)) {
        std::fprintf(stderr, "zonkar-gen: cannot write %s\n", path.c_str());
        return 0;
    }
    return 1;
}

int main(int argc, char** argv)
{
    // Tested before the argument count below, which would answer these three arguments with the
    // usage text.
    if (argc == 3 && std::string(argv[1]) == "--icons") {
        Rgb palette[256];
        Gen_Build_Palette(palette);
        return Gen_Write_Icons(argv[2], palette) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: zonkar-gen OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir + "/ZKART", ec);
    std::filesystem::create_directories(dir + "/ZKSOUND", ec);
    if (ec) {
        std::fprintf(stderr, "zonkar-gen: cannot make the folders in %s\n", dir.c_str());
        return 1;
    }

    Rgb palette[256];
    Gen_Build_Palette(palette);
    // From here ok gathers results with a bitwise AND, which always evaluates its right side, so
    // one failure does not skip the later writers. Once it is 0 it stays 0.
    int ok = Gen_Write_Palette_File(dir + "/PALDATAZonkar.PAL", palette);
    ok &= Write_Picture(dir, "ZONKARSPLASH.BMP", Gen_Splash(), palette);
    ok &= Write_Picture(dir, "zkHelpMenu.BMP", Gen_Help(), palette);
    ok &= Write_Picture(dir, "zkOptionsMenu.BMP", Gen_Options(), palette);
    ok &= Write_Picture(dir, "zkBlinzoMenu.BMP", Gen_Menu(), palette);
    ok &= Write_Picture(dir, "zkWorld.BMP", Gen_World(), palette);
    ok &= Write_Picture(dir, "zkMisc.BMP", Gen_Sheet(), palette);
    for (int i = 0; i < 5; i++) {
        char name[32];
        // The file names count from 1 to 5, while Gen_Intro_File is asked for 0 to 4.
        std::snprintf(name, sizeof name, "ZonkarAnimFrames%d.BMP", i + 1);
        ok &= Write_Picture(dir, name, Gen_Intro_File(i), palette);
    }
    ok &= Gen_Write_Sounds(dir.c_str());
    if (!ok) {
        std::fprintf(stderr, "zonkar-gen: some files could not be written\n");
        return 1;
    }
    return 0;
}

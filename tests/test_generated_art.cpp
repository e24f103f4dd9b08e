// The generator's pictures, read back through the game's own BMP loader and palette
// reader: sizes and depths, one palette everywhere with its fixed entries, every cut-out
// where the game takes it with nothing else around it, the recoloured entries only where
// the game recolours them, readable messages, and the same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "game/actors.h"
#include "game/game_state.h"
#include "game/ring.h"
#include "graphics/bitmap.h"
#include "graphics/display.h"
#include "platform/font.h"
#include "support/test_support.h"

namespace {

struct Picture {
    int width = 0, height = 0, depth = 0;
    uint32_t size_image = 0;
    std::vector<uint8_t> pixels;  // top row first
    PALETTEENTRY palette[256] = {};
    uint8_t at(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

const char* const picture_files[] = {
    "ZONKARSPLASH.BMP", "zkHelpMenu.BMP", "zkOptionsMenu.BMP", "zkWorld.BMP", "zkBlinzoMenu.BMP",
    "zkMisc.BMP", "ZonkarAnimFrames1.BMP", "ZonkarAnimFrames2.BMP", "ZonkarAnimFrames3.BMP",
    "ZonkarAnimFrames4.BMP", "ZonkarAnimFrames5.BMP",
};

std::string Run_Generator(const char* tag)
{
    std::string dir = Test_Temp_Dir(tag);
    std::string command = std::string("\"") + ZONKAR_GEN + "\" \"" + dir + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return dir;
}

class GeneratedArt : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = Run_Generator("art");
        for (const char* name : picture_files) {
            BitmapFile bmp = {};
            Picture p;
            std::string path = dir + "/ZKART/" + name;
            if (Bitmap_Load_File(&bmp, path.c_str())) {
                p.width = bmp.info_header.biWidth;
                p.height = bmp.info_header.biHeight;
                p.depth = bmp.info_header.biBitCount;
                p.size_image = bmp.info_header.biSizeImage;
                if (p.depth == 8 && p.width > 0 && p.height > 0)
                    p.pixels.assign(bmp.pixels, bmp.pixels + (size_t)p.width * p.height);
                std::copy(bmp.palette, bmp.palette + 256, p.palette);
                Bitmap_Unload_File(&bmp);
            }
            pictures[name] = p;
        }
    }
    static const Picture& Get(const char* name) { return pictures[name]; }
    static std::string dir;
    static std::map<std::string, Picture> pictures;
};
std::string GeneratedArt::dir;
std::map<std::string, Picture> GeneratedArt::pictures;

// ---- what the game cuts from the pictures ------------------------------------

// Frame f of a strip at (x + (f % per_row) * dx, y + (f / per_row) * dy).
struct CutOut {
    const char* file;
    const char* name;
    int x, y, w, h;
    int frames, dx, dy, per_row;
    bool clear_border;  // its outermost pixels stay 0 so nothing touches the next cell
};

const CutOut cut_outs[] = {
    {"zkMisc.BMP", "treats", 1, 1, 30, 30, 56, 31, 31, 8, true},
    {"zkMisc.BMP", "player", 1, 218, 30, 30, 32, 31, 31, 8, true},
    {"zkMisc.BMP", "enemies", 1, 342, 30, 30, 8, 31, 0, 8, true},
    {"zkMisc.BMP", "refill", 269, 235, 7, 7, 1, 0, 0, 1, false},
    {"zkMisc.BMP", "rail", 637, 1, 2, 209, 1, 0, 0, 1, false},
    {"zkMisc.BMP", "hazard", 510, 1, 126, 204, 1, 0, 0, 1, false},
    {"zkMisc.BMP", "meter", 277, 235, 6, 7, 3, 7, 0, 3, false},
    {"zkMisc.BMP", "ammo", 269, 243, 7, 33, 2, 8, 0, 2, false},
    {"zkMisc.BMP", "flood left", 298, 431, 189, 48, 5, 0, -49, 1, false},
    {"zkMisc.BMP", "flood right", 488, 431, 151, 48, 5, 0, -49, 1, false},
    {"zkMisc.BMP", "shot", 568, 226, 8, 8, 8, 9, 0, 8, true},
    {"zkBlinzoMenu.BMP", "menu", 1, 1, 299, 478, 1, 0, 0, 1, false},
    {"ZonkarAnimFrames1.BMP", "intro 0-1", 1, 1, 303, 404, 2, 304, 0, 2, true},
    {"ZonkarAnimFrames2.BMP", "intro 2-3", 1, 1, 303, 404, 2, 304, 0, 2, true},
    {"ZonkarAnimFrames3.BMP", "intro 4-5", 1, 1, 303, 404, 2, 304, 0, 2, true},
    {"ZonkarAnimFrames4.BMP", "intro 6-7", 1, 1, 303, 404, 2, 304, 0, 2, true},
    {"ZonkarAnimFrames5.BMP", "intro 8-9", 1, 1, 303, 404, 2, 304, 0, 2, true},
};

struct Rect {
    int x, y, w, h;
};

Rect Frame_Rect(const CutOut& c, int f)
{
    return {c.x + (f % c.per_row) * c.dx, c.y + (f / c.per_row) * c.dy, c.w, c.h};
}

std::vector<uint8_t> Frame_Pixels(const Picture& p, const Rect& r)
{
    std::vector<uint8_t> out;
    for (int y = r.y; y < r.y + r.h; y++)
        for (int x = r.x; x < r.x + r.w; x++)
            out.push_back(p.at(x, y));
    return out;
}

bool Inside(const Rect& r, int x, int y)
{
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

// WCAG relative luminance of a palette entry.
double Luminance(const PALETTEENTRY& e)
{
    auto lin = [](int v) {
        double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(e.peRed) + 0.7152 * lin(e.peGreen) + 0.0722 * lin(e.peBlue);
}

double Contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The entry the text output picks for a plain colour: nearest, lowest index on a tie.
int Nearest_Entry(const PALETTEENTRY* pal, int r, int g, int b)
{
    int best = 0, best_d = 1 << 30;
    for (int i = 0; i < 256; i++) {
        int dr = pal[i].peRed - r, dg = pal[i].peGreen - g, db = pal[i].peBlue - b;
        int d = dr * dr + dg * dg + db * db;
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

// ---- the rules' zones in the pictures ---------------------------------------------

const int COOLANT_FIRST = 80, COOLANT_LAST = 95;  // the coolant's ramp in the palette

bool Is_Coolant(uint8_t v)
{
    return v >= COOLANT_FIRST && v <= COOLANT_LAST;
}

// A sprite frame laid over a picture as the game draws it: index 0 lets the picture show.
void Lay_Over(Picture& pic, const Picture& sheet, const Rect& from, int x, int y)
{
    for (int j = 0; j < from.h; j++)
        for (int i = 0; i < from.w; i++) {
            uint8_t v = sheet.at(from.x + i, from.y + j);
            if (v && x + i < pic.width && y + j < pic.height)
                pic.pixels[(size_t)(y + j) * pic.width + x + i] = v;
        }
}

// The world with the flood layers of a level drawn over it, as the play frame draws them.
Picture Flooded_World(const Picture& world, const Picture& sheet, int level)
{
    Picture pic = world;
    for (int layer = 0; layer < level; layer++) {
        int row = 235 + 49 * (4 - layer), y = 192 - 38 * layer;
        Lay_Over(pic, sheet, {298, row, 189, 48}, 0, y);
        Lay_Over(pic, sheet, {488, row, 151, 48}, 289, y);
    }
    return pic;
}

struct Cell {
    int ring, sector, x, y;
};

std::vector<Cell> Ring_Cells(void)
{
    Angle_Tables_Build();
    std::vector<Cell> cells;
    for (int ring = 1; ring <= 3; ring++)
        for (int sector = 0; sector < 16; sector++) {
            Cell c = {ring, sector, 0, 0};
            Ring_Position(ring, sector, 223, &c.x, &c.y);
            cells.push_back(c);
        }
    return cells;
}

int Rules_In_Flood(const Cell& c, int level)
{
    player_sprite.x = (float)c.x;
    player_sprite.y = (float)c.y;
    game_state.flood_level = level;
    return In_Flood();
}

// ---- tests --------------------------------------------------------------------

TEST_F(GeneratedArt, EveryPictureHasItsSizeAndDepth)
{
    struct Size {
        const char* file;
        int min_w, min_h;
        bool exact;
    } sizes[] = {
        {"ZONKARSPLASH.BMP", 640, 480, true},  {"zkHelpMenu.BMP", 640, 480, true},
        {"zkOptionsMenu.BMP", 640, 480, true}, {"zkWorld.BMP", 640, 480, true},
        {"zkMisc.BMP", 639, 479, false},       {"zkBlinzoMenu.BMP", 300, 479, false},
        {"ZonkarAnimFrames1.BMP", 608, 405, false}, {"ZonkarAnimFrames2.BMP", 608, 405, false},
        {"ZonkarAnimFrames3.BMP", 608, 405, false}, {"ZonkarAnimFrames4.BMP", 608, 405, false},
        {"ZonkarAnimFrames5.BMP", 608, 405, false},
    };
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.file);
        const Picture& p = Get(s.file);
        ASSERT_EQ(p.depth, 8);
        if (s.exact) {
            EXPECT_EQ(p.width, s.min_w);
            EXPECT_EQ(p.height, s.min_h);
        } else {
            EXPECT_GE(p.width, s.min_w);
            EXPECT_GE(p.height, s.min_h);
        }
        // The loader takes rows unpadded, so widths must need no padding.
        EXPECT_EQ(p.width % 4, 0);
        EXPECT_EQ(p.size_image, (uint32_t)(p.width * p.height));
    }
}

TEST_F(GeneratedArt, EveryColourTableIsThePaletteFile)
{
    PALETTEENTRY from_file[256] = {};
    ASSERT_EQ(Palette_Read_File((dir + "/PALDATAZonkar.PAL").c_str(), from_file), 1);
    for (const char* name : picture_files) {
        SCOPED_TRACE(name);
        const Picture& p = Get(name);
        for (int i = 0; i < 256; i++) {
            EXPECT_EQ(p.palette[i].peRed, from_file[i].peRed) << i;
            EXPECT_EQ(p.palette[i].peGreen, from_file[i].peGreen) << i;
            EXPECT_EQ(p.palette[i].peBlue, from_file[i].peBlue) << i;
        }
    }
    for (int i = 0; i < 256; i++)
        EXPECT_EQ(from_file[i].peFlags, 0) << i;
    // Exactly 256 entries of four numbers: a short file would leave the rest black unseen.
    FILE* f = std::fopen((dir + "/PALDATAZonkar.PAL").c_str(), "r");
    ASSERT_NE(f, nullptr);
    int numbers = 0, value = 0;
    while (std::fscanf(f, "%d", &value) == 1) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 255);
        numbers++;
    }
    std::fclose(f);
    EXPECT_EQ(numbers, 256 * 4);
}

TEST_F(GeneratedArt, FixedEntriesKeepTheirRoles)
{
    const PALETTEENTRY* pal = Get("ZONKARSPLASH.BMP").palette;
    EXPECT_EQ(pal[0].peRed + pal[0].peGreen + pal[0].peBlue, 0);
    // 1: light, and the cool pale steel of the station rather than a warm cream (blue
    // over green over red, none far apart, so it reads as metal, not as sky).
    EXPECT_GT(Luminance(pal[1]), 0.70);
    EXPECT_GT(pal[1].peBlue, pal[1].peGreen);
    EXPECT_GT(pal[1].peGreen, pal[1].peRed);
    EXPECT_LT(pal[1].peBlue - pal[1].peRed, 48);
    // 38: a hot orange-red.
    EXPECT_GT(pal[38].peRed, 200);
    EXPECT_LT(pal[38].peGreen, 130);
    EXPECT_LT(pal[38].peBlue, pal[38].peGreen);
    // The lives and score colour comes out as the darkest entry there is.
    int ink = Nearest_Entry(pal, 1, 0, 0);
    for (int i = 0; i < 256; i++)
        EXPECT_LE(Luminance(pal[ink]), Luminance(pal[i])) << i;
}

TEST_F(GeneratedArt, CutOutsLieInsideTheirPicturesAndApart)
{
    std::map<std::string, std::vector<std::pair<const char*, Rect>>> by_file;
    for (const CutOut& c : cut_outs) {
        const Picture& p = Get(c.file);
        for (int f = 0; f < c.frames; f++) {
            Rect r = Frame_Rect(c, f);
            SCOPED_TRACE(std::string(c.name) + " frame " + std::to_string(f));
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.w, p.width);
            EXPECT_LE(r.y + r.h, p.height);
            by_file[c.file].push_back({c.name, r});
        }
    }
    for (auto& [file, rects] : by_file)
        for (size_t i = 0; i < rects.size(); i++)
            for (size_t j = i + 1; j < rects.size(); j++) {
                const Rect &a = rects[i].second, &b = rects[j].second;
                bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
                EXPECT_FALSE(overlap) << file << ": " << rects[i].first << " and " << rects[j].first;
            }
}

TEST_F(GeneratedArt, NothingIsDrawnOutsideTheCutOuts)
{
    std::map<std::string, std::vector<Rect>> by_file;
    for (const CutOut& c : cut_outs)
        for (int f = 0; f < c.frames; f++)
            by_file[c.file].push_back(Frame_Rect(c, f));
    for (auto& [file, rects] : by_file) {
        const Picture& p = Get(file.c_str());
        int stray = 0;
        for (int y = 0; y < p.height; y++)
            for (int x = 0; x < p.width; x++) {
                bool covered = std::any_of(rects.begin(), rects.end(), [&](const Rect& r) { return Inside(r, x, y); });
                if (!covered && p.at(x, y) != 0)
                    stray++;
            }
        EXPECT_EQ(stray, 0) << file;
    }
}

TEST_F(GeneratedArt, SmallSpritesAndIntroFramesKeepAClearEdge)
{
    for (const CutOut& c : cut_outs) {
        if (!c.clear_border)
            continue;
        const Picture& p = Get(c.file);
        for (int f = 0; f < c.frames; f++) {
            Rect r = Frame_Rect(c, f);
            int touching = 0;
            for (int x = r.x; x < r.x + r.w; x++)
                touching += (p.at(x, r.y) != 0) + (p.at(x, r.y + r.h - 1) != 0);
            for (int y = r.y; y < r.y + r.h; y++)
                touching += (p.at(r.x, y) != 0) + (p.at(r.x + r.w - 1, y) != 0);
            EXPECT_EQ(touching, 0) << c.name << " frame " << f;
        }
    }
}

TEST_F(GeneratedArt, EveryFrameShowsSomethingAndAnimationsNeverRepeat)
{
    // Frames within one sprite: each drawn, no two the same.
    for (const CutOut& c : cut_outs) {
        const Picture& p = Get(c.file);
        std::vector<std::vector<uint8_t>> frames;
        for (int f = 0; f < c.frames; f++) {
            frames.push_back(Frame_Pixels(p, Frame_Rect(c, f)));
            size_t drawn = frames.back().size() - (size_t)std::count(frames.back().begin(), frames.back().end(), 0);
            EXPECT_GT(drawn, frames.back().size() / 10) << c.name << " frame " << f;
        }
        for (int a = 0; a < c.frames; a++)
            for (int b = a + 1; b < c.frames; b++)
                EXPECT_NE(frames[a], frames[b]) << c.name << " frames " << a << " and " << b;
    }
    // The intro's ten frames over all five files.
    std::set<std::vector<uint8_t>> intro;
    for (int file = 1; file <= 5; file++) {
        const Picture& p = Get(("ZonkarAnimFrames" + std::to_string(file) + ".BMP").c_str());
        intro.insert(Frame_Pixels(p, {1, 1, 303, 404}));
        intro.insert(Frame_Pixels(p, {305, 1, 303, 404}));
    }
    EXPECT_EQ(intro.size(), 10u);
}

TEST_F(GeneratedArt, RecolouredEntriesOnlyWhereTheGameRecoloursThem)
{
    // 15 and 31 change with the meters, 47 with the glooms left: anywhere else they
    // would flash green, blue or red in the middle of the picture.
    const Rect time_pip = {277 + 7, 235, 6, 7}, air_pip = {277 + 14, 235, 6, 7};
    int time_seen = 0, air_seen = 0, cue_seen = 0;
    for (const char* name : picture_files) {
        const Picture& p = Get(name);
        bool sheet = std::string(name) == "zkMisc.BMP", world = std::string(name) == "zkWorld.BMP";
        int misplaced = 0;
        for (int y = 0; y < p.height; y++)
            for (int x = 0; x < p.width; x++) {
                uint8_t v = p.at(x, y);
                if (v == 15) {
                    if (sheet && Inside(time_pip, x, y))
                        time_seen++;
                    else
                        misplaced++;
                } else if (v == 31) {
                    if (sheet && Inside(air_pip, x, y))
                        air_seen++;
                    else
                        misplaced++;
                } else if (v == 47) {
                    if (world)
                        cue_seen++;
                    else
                        misplaced++;
                }
            }
        EXPECT_EQ(misplaced, 0) << name;
    }
    EXPECT_GT(time_seen, 20);
    EXPECT_GT(air_seen, 20);
    EXPECT_GT(cue_seen, 20);
    // And the pips are nothing but their entry, so the whole pip changes colour.
    const Picture& sheet = Get("zkMisc.BMP");
    for (int y = time_pip.y; y < time_pip.y + time_pip.h; y++)
        for (int x = time_pip.x; x < time_pip.x + time_pip.w; x++) {
            EXPECT_TRUE(sheet.at(x, y) == 15 || sheet.at(x, y) == 0) << x << "," << y;
            EXPECT_TRUE(sheet.at(x + 7, y) == 31 || sheet.at(x + 7, y) == 0) << x + 7 << "," << y;
        }
}

// Each layer's coolant begins within its top 10 rows, which the next layer covers, and runs
// unbroken to its bottom row: the field shows through by its tint, never through holes,
// so no dry stripe opens where two layers meet. Its top row stays open, so the layer
// below shows through there, and a column is open all the way only beside the rails.
TEST_F(GeneratedArt, FloodLayersBeginHighAndHaveNoHoles)
{
    const Picture& sheet = Get("zkMisc.BMP");
    for (int right = 0; right < 2; right++)
        for (int f = 0; f < 5; f++) {
            const Rect r = {right ? 488 : 298, 235 + 49 * (4 - f), right ? 151 : 189, 48};
            SCOPED_TRACE(std::string(right ? "right" : "left") + " layer " + std::to_string(f));
            int open_columns = 0;
            for (int x = r.x; x < r.x + r.w; x++) {
                EXPECT_EQ(sheet.at(x, r.y), 0) << x;
                int y = r.y;
                while (y < r.y + r.h && sheet.at(x, y) == 0)
                    y++;
                if (y == r.y + r.h) {
                    open_columns++;
                    continue;
                }
                EXPECT_LT(y - r.y, 10) << x;
                for (; y < r.y + r.h; y++)
                    ASSERT_NE(sheet.at(x, y), 0) << x << "," << y;
            }
            EXPECT_LE(open_columns, right ? 2 : 0);
        }
}

TEST_F(GeneratedArt, MessagesStandOutWhereTheGameWritesThem)
{
    // The messages in entry 1 over the world and the vent, the lives and score in the
    // darkest entry over the top strip, "Y/N?" in entry 38 over the menu.
    struct Place {
        const char* file;
        const char* what;
        Rect area;
        int ink;
    };
    const Picture& world = Get("zkWorld.BMP");
    const int dark = Nearest_Entry(world.palette, 1, 0, 0);
    const Place places[] = {
        {"zkWorld.BMP", "pause and level-won line", {105, 254, 320, 12}, 1},
        {"zkWorld.BMP", "game-over line", {121, 254, 264, 12}, 1},
        {"zkWorld.BMP", "start banner", {186, 254, 112, 12}, 1},
        {"zkWorld.BMP", "super-mode line", {32, 428, 448, 12}, 1},
        {"play", "game-over line over the vent", {121, 254, 264, 12}, 1},
        {"zkWorld.BMP", "lives", {34, 5, 24, 12}, dark},
        {"zkWorld.BMP", "score", {475, 5, 56, 12}, dark},
        {"zkBlinzoMenu.BMP", "Y/N?", {76, 348, 32, 12}, 38},
    };
    // The play picture: the world with the vent drawn over it.
    Picture play = world;
    Lay_Over(play, Get("zkMisc.BMP"), {510, 1, 126, 204}, 176, 237);
    for (const Place& pl : places) {
        SCOPED_TRACE(pl.what);
        const Picture& p = std::string(pl.file) == "play" ? play : Get(pl.file);
        double sum = 0;
        int n = 0;
        for (int y = pl.area.y; y < pl.area.y + pl.area.h; y++)
            for (int x = pl.area.x; x < pl.area.x + pl.area.w; x++) {
                sum += Luminance(p.palette[p.at(x, y)]);
                n++;
            }
        ASSERT_GT(n, 0);
        EXPECT_GE(Contrast(sum / n, Luminance(p.palette[pl.ink])), 3.0);
    }
}

// The coolant is drawn where the rules flood: for a cell in the flood the pixel just right
// of and below its picture's corner is coolant; for a dry one the pixel just above it is
// not. Above y 240 at every level; below it for the cells that the rules flood or keep
// dry alike at every level (the pool), leaving the vent's cells to the vent.
TEST_F(GeneratedArt, CoolantStandsWhereTheRulesFlood)
{
    const Picture& world = Get("zkWorld.BMP");
    const Picture& sheet = Get("zkMisc.BMP");
    int wet_seen = 0, dry_seen = 0;
    for (int level = 0; level <= 5; level++) {
        Picture pic = Flooded_World(world, sheet, level);
        for (const Cell& c : Ring_Cells()) {
            SCOPED_TRACE("level " + std::to_string(level) + ", ring " + std::to_string(c.ring) + " sector " +
                         std::to_string(c.sector) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
            bool wet = Rules_In_Flood(c, level);
            if (c.y > 240) {
                bool same = true;
                for (int other = 0; other <= 5; other++)
                    same &= Rules_In_Flood(c, other) == (int)wet;
                player_sprite.x = (float)c.x;
                player_sprite.y = (float)c.y;
                if (!same || In_Hazard())
                    continue;
            }
            if (wet) {
                EXPECT_TRUE(Is_Coolant(pic.at(c.x + 1, c.y + 3))) << "under the coolant";
                wet_seen++;
            } else {
                EXPECT_FALSE(Is_Coolant(pic.at(c.x + 1, c.y - 2))) << "dry";
                dry_seen++;
            }
        }
    }
    EXPECT_GT(wet_seen, 60);
    EXPECT_GT(dry_seen, 60);
}

// The vent sprite, where the game draws it, over each cell its rectangle touches: a
// quarter to three quarters of a deadly cell's 30 x 30 picture still shows through it,
// at least 85 % of any other cell's.
TEST_F(GeneratedArt, TheVentCoversTheDeadlyCellsAsAGrate)
{
    const Picture& sheet = Get("zkMisc.BMP");
    const Rect vent = {176, 237, 126, 204};
    int deadly = 0, beside = 0;
    for (const Cell& c : Ring_Cells()) {
        const Rect cell = {c.x, c.y, 30, 30};
        bool touches = cell.x < vent.x + vent.w && vent.x < cell.x + cell.w && cell.y < vent.y + vent.h &&
                       vent.y < cell.y + cell.h;
        if (!touches)
            continue;
        int shows = 0;
        for (int y = cell.y; y < cell.y + cell.h; y++)
            for (int x = cell.x; x < cell.x + cell.w; x++)
                shows += !Inside(vent, x, y) || sheet.at(510 + x - vent.x, 1 + y - vent.y) == 0;
        double seen = shows / 900.0;
        player_sprite.x = (float)c.x;
        player_sprite.y = (float)c.y;
        SCOPED_TRACE("ring " + std::to_string(c.ring) + " sector " + std::to_string(c.sector));
        if (In_Hazard()) {
            EXPECT_GE(seen, 0.25);
            EXPECT_LE(seen, 0.75);
            deadly++;
        } else {
            EXPECT_GE(seen, 0.85);
            beside++;
        }
    }
    EXPECT_EQ(deadly, 9);
    EXPECT_GT(beside, 0);
}

// The troughs the meters' pips stand in, against every colour the game gives the pips:
// the time's green, yellow and red, the air's dark blue, blue and light blue.
TEST_F(GeneratedArt, MeterTroughsSetOffEveryPipColour)
{
    const Picture& world = Get("zkWorld.BMP");
    struct Row {
        const char* what;
        int y;
        PALETTEENTRY colours[3];
    } rows[] = {
        {"time", 450, {{0, 255, 0, 0}, {255, 255, 0, 0}, {255, 0, 0, 0}}},
        {"air", 465, {{0, 0, 178, 0}, {0, 0, 255, 0}, {147, 206, 255, 0}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The trough shows above and below the pips and in the column between two pips.
        double sum = 0;
        int n = 0;
        for (int x = 29; x < 629; x++)
            for (int y : {r.y - 1, r.y + 7, r.y + 8}) {
                sum += Luminance(world.palette[world.at(x, y)]);
                n++;
            }
        for (int x = 34; x < 629; x += 6)
            for (int y = r.y; y < r.y + 7; y++) {
                sum += Luminance(world.palette[world.at(x, y)]);
                n++;
            }
        for (const PALETTEENTRY& c : r.colours)
            EXPECT_GE(Contrast(sum / n, Luminance(c)), 2.2) << (int)c.peRed << "," << (int)c.peGreen << "," << (int)c.peBlue;
    }
}

TEST_F(GeneratedArt, EveryRingCellSitsOnItsRing)
{
    // Things on the rings are drawn 30 x 30 from (223 + R cos, 223 - R sin), truncated;
    // the middle of every such cell must fall on the metal of the ring in the picture:
    // dry steel, or under the pool's coolant a tint brighter than the open space 25
    // pixels further out, or on a deadly cell the vent's fire where the ring is cut open.
    const Picture& world = Get("zkWorld.BMP");
    const int radius[3] = {73, 123, 173};
    const int steel_first = 160, steel_last = 175, fire_first = 32, fire_last = 46;
    auto brightness = [&](int x, int y) {
        double sum = 0;
        for (int j = -1; j <= 1; j++)
            for (int i = -1; i <= 1; i++)
                sum += Luminance(world.palette[world.at(x + i, y + j)]);
        return sum / 9;
    };
    for (int ring = 0; ring < 3; ring++)
        for (int sector = 0; sector < 16; sector++) {
            double a = sector * 22.5 * 0.017453293005625408;
            int dx = (int)(radius[ring] * (float)std::cos(a)), dy = (int)(radius[ring] * (float)std::sin(a));
            int x = 223 + dx + 15, y = 223 - dy + 15;
            uint8_t v = world.at(x, y);
            SCOPED_TRACE("ring " + std::to_string(ring + 1) + " sector " + std::to_string(sector) + " at " +
                         std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(v));
            player_sprite.x = (float)(x - 15);
            player_sprite.y = (float)(y - 15);
            if (In_Hazard()) {
                EXPECT_TRUE(v >= fire_first && v <= fire_last);
            } else if (Is_Coolant(v)) {
                int ox = 238 + (int)((radius[ring] + 25) * std::cos(a)), oy = 238 - (int)((radius[ring] + 25) * std::sin(a));
                ASSERT_TRUE(Is_Coolant(world.at(ox, oy))) << ox << "," << oy;
                EXPECT_GT(brightness(x, y), brightness(ox, oy) * 1.3);
            } else {
                EXPECT_TRUE(v >= steel_first && v <= steel_last);
            }
        }
}

TEST_F(GeneratedArt, PromptPlaceOnTheMenuIsPlain)
{
    // The same picture serves the menu and the quit question: where "Y/N?" goes
    // there is nothing for it to cover.
    const Picture& menu = Get("zkBlinzoMenu.BMP");
    std::set<uint8_t> seen;
    for (int y = 346; y < 362; y++)
        for (int x = 76; x < 108; x++)
            seen.insert(menu.at(x, y));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.count(0), 0u);  // not a hole onto the cream fill
}

TEST_F(GeneratedArt, InfoScreensAreFramedInTheirFillColour)
{
    for (const char* name : {"zkHelpMenu.BMP", "zkOptionsMenu.BMP"}) {
        const Picture& p = Get(name);
        int other = 0;
        for (int y = 0; y < p.height; y++)
            for (int x = 0; x < p.width; x++) {
                bool edge = x < 4 || y < 4 || x >= p.width - 4 || y >= p.height - 4;
                if (edge && p.at(x, y) != 255)
                    other++;
            }
        EXPECT_EQ(other, 0) << name;
    }
}

// Every text the game draws, from its corner, outline included, stays inside the area of
// the picture it belongs to: the play field left of the panel and above the meters, the
// wells of the top strip, the menu's question box (screen coordinates).
TEST(GameTexts, EveryTextFitsItsArea)
{
    const Rect field = {0, 22, 440, 420}, lives_well = {32, 3, 28, 16}, score_well = {473, 3, 60, 16},
               question_box = {237, 338, 70, 30};
    struct Line {
        const char* text;
        int x, y;
        Rect area;
    } lines[] = {
        {"Beggining Game", 186, 252, field},
        {"GAME OVER. Hit ESC to go to menu.", 121, 252, field},
        {"Super Sprinkle Mode. Sprinkle Values 200, 400, 800, 1600", 32, 426, field},
        {"Game Paused - Hit Esc to return to game.", 105, 252, field},
        {"Level Won - Hit Esc to return to game.", 105, 252, field},
        {"Y/N?", 245, 345, question_box},
        {"000", 34, 3, lives_well},
        {"8888888", 475, 3, score_well},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.text);
        const int length = (int)std::string(l.text).size();
        int right = l.x + Font_Text_Extent(l.text, length);
        EXPECT_GE(l.x, l.area.x);
        EXPECT_LE(right, l.area.x + l.area.w);
        int top = FONT_HEIGHT, bottom = -1;
        for (int i = 0; i < length; i++)
            for (int row = 0; row < FONT_HEIGHT; row++)
                if (Font_Glyph((unsigned char)l.text[i])->rows[row]) {
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                }
        EXPECT_GE(l.y + top - FONT_OUTLINE, l.area.y);
        EXPECT_LE(l.y + bottom + FONT_OUTLINE + 1, l.area.y + l.area.h);
    }
}

TEST(GeneratedArtRuns, TwoRunsWriteTheSameBytes)
{
    std::string a = Run_Generator("art-a"), b = Run_Generator("art-b");
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::recursive_directory_iterator(a))
        if (entry.is_regular_file())
            names.push_back(std::filesystem::relative(entry.path(), a).string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names.size(), 1u + 11u + 12u);  // palette, pictures, sounds
    for (const std::string& n : names) {
        std::vector<uint8_t> first = Test_Read_File(a + "/" + n), second = Test_Read_File(b + "/" + n);
        EXPECT_FALSE(first.empty()) << n;
        EXPECT_TRUE(first == second) << n;
    }
    size_t in_b = 0;
    for (auto& entry : std::filesystem::recursive_directory_iterator(b))
        in_b += entry.is_regular_file();
    EXPECT_EQ(in_b, names.size());
}

}  // namespace

// Files that anyone can replace, replaced by bad ones. Each row of the table puts one
// bad file (or none) into a copy of the generated data and runs the whole program on
// it through the headless runner: the row says what the log must hold afterwards and
// whether the game goes on (a picture that fails is logged and left out) or ends at
// start-up (a sound that fails ends it). Built with the sanitizers, any read or write
// out of bounds ends the run with a report, which fails the row.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <cctype>
#include <sys/stat.h>
#include <unistd.h>

#include "game/flow_state.h"
#include "graphics/display.h"
#include "reliability/runs.h"
#include "support/test_support.h"
#include "support/wav_fixture.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// ---------------------------------------------------------------------------
// The generated files, taken apart and put together again with one thing wrong
// ---------------------------------------------------------------------------

uint32_t Get32(const Bytes& b, size_t at)
{
    return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

void Set16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
}

void Set32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = (uint8_t)(v >> (8 * i));
}

// An 8-bit picture: its colour table as stored and its rows top first.
struct Picture {
    int width = 0, height = 0;
    Bytes table;
    Bytes rows;
};

Picture Picture_Parse(const Bytes& file)
{
    Picture p;
    p.width = (int)Get32(file, 18);
    p.height = (int)Get32(file, 22);
    p.table.assign(file.begin() + 54, file.begin() + 54 + 1024);
    const size_t stride = (size_t)((p.width + 3) & ~3);
    const size_t data = Get32(file, 10);
    p.rows.resize((size_t)p.width * p.height);
    for (int y = 0; y < p.height; y++) {
        const uint8_t* src = file.data() + data + (size_t)(p.height - 1 - y) * stride;
        std::copy(src, src + p.width, p.rows.begin() + (size_t)y * p.width);
    }
    return p;
}

Picture Picture_Crop(const Picture& p, int width, int height)
{
    Picture c = p;
    c.width = width;
    c.height = height;
    c.rows.assign((size_t)width * height, 0);
    for (int y = 0; y < height && y < p.height; y++)
        for (int x = 0; x < width && x < p.width; x++)
            c.rows[(size_t)y * width + x] = p.rows[(size_t)y * p.width + x];
    return c;
}

struct BmpLayout {
    int bits = 8;                 // written into the header only; the data stays 8-bit
    int padded_rows = 1;          // rows padded to 4 bytes, as BMP files are
    int64_t size_image = -1;      // -1: the data's true length
    int top_first = 0;            // rows stored top first, with a negative height
    int32_t width_field = 0;      // non-zero: written instead of the true width
    int32_t height_field = 0;
};

Bytes Bmp_Encode(const Picture& p, const BmpLayout& layout = {})
{
    const size_t stride = layout.padded_rows ? (size_t)((p.width + 3) & ~3) : (size_t)p.width;
    Bytes data;
    for (int i = 0; i < p.height; i++) {
        int y = layout.top_first ? i : p.height - 1 - i;
        data.insert(data.end(), p.rows.begin() + (size_t)y * p.width, p.rows.begin() + (size_t)(y + 1) * p.width);
        data.resize(data.size() + stride - p.width, 0);
    }
    Bytes b(54, 0);
    Set16(b, 0, 0x4D42);
    Set32(b, 2, (uint32_t)(54 + 1024 + data.size()));
    Set32(b, 10, 54 + 1024);
    Set32(b, 14, 40);
    Set32(b, 18, (uint32_t)(layout.width_field ? layout.width_field : p.width));
    int32_t height = layout.height_field ? layout.height_field : (layout.top_first ? -p.height : p.height);
    Set32(b, 22, (uint32_t)height);
    Set16(b, 26, 1);
    Set16(b, 28, (uint32_t)layout.bits);
    Set32(b, 34, (uint32_t)(layout.size_image < 0 ? (int64_t)data.size() : layout.size_image));
    b.insert(b.end(), p.table.begin(), p.table.end());
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// The samples of a generated sound.
Bytes Wav_Samples(const Bytes& file)
{
    for (size_t at = 12; at + 8 <= file.size();) {
        uint32_t size = Get32(file, at + 4);
        if (memcmp(&file[at], "data", 4) == 0)
            return Bytes(file.begin() + at + 8, file.begin() + std::min(file.size(), at + 8 + size));
        at += 8 + size + (size & 1);
    }
    return {};
}

Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// ---------------------------------------------------------------------------
// What the log must hold
// ---------------------------------------------------------------------------

const char* const CATALOGUE = "app/asset_catalogue.cpp";
const char* const INTRO = "app/intro.cpp";

std::string Cant_Open(const std::string& path, const char* source, int line)
{
    return "Can't open file: " + path + "\n" + source + "\n" + std::to_string(line) + "\n";
}

std::string Sound_Entry(const std::string& file)
{
    return Cant_Open(file, CATALOGUE, Test_Source_Line_With(CATALOGUE, {"Load_Sound(", "\"" + file + "\""}));
}

// Pictures the catalogue loads at start-up, by their literal path in the source.
std::string Art_Entry(const std::string& file)
{
    return Cant_Open(file, CATALOGUE, Test_Source_Line_With(CATALOGUE, {"Load_Bitmap_Logged(\"" + file + "\""}));
}

std::string Animation_Entry(int number)
{
    return Cant_Open("ZKART/ZonkarAnimFrames" + std::to_string(number) + ".BMP", CATALOGUE,
                     Test_Source_Line_With(CATALOGUE, {"Load_Bitmap_Logged(path"}));
}

std::string Screen_Entry(const std::string& file)
{
    return Cant_Open(file, INTRO, Test_Source_Line_With(INTRO, {"(\"" + file + "\", __LINE__)"}));
}

// The intro's fill entry, where only the line of the fill may move: in a row's list of
// entries this marker stands for it.
const char* const FILL_ENTRY = "<fill entry>";

// Digits, then a line end; the length taken, or 0.
size_t Number_Line(const std::string& text, size_t at)
{
    size_t n = 0;
    while (at + n < text.size() && isdigit((unsigned char)text[at + n]))
        n++;
    return n > 0 && at + n < text.size() && text[at + n] == '\n' ? n + 1 : 0;
}

// The start line: the date as mm/dd/yy and the time as hh:mm:ss.
size_t Start_Line(const std::string& log)
{
    const std::string shape = "---START---99/99/99 99:99:99---\n";
    if (log.size() < shape.size())
        return 0;
    for (size_t i = 0; i < shape.size(); i++)
        if (shape[i] == '9' ? !isdigit((unsigned char)log[i]) : log[i] != shape[i])
            return 0;
    return shape.size();
}

// The log after its start line holds exactly these entries and the end line.
int Log_Holds(const std::string& text, const std::vector<std::string>& entries)
{
    const std::string fill = "\nResult of DDraw_Fill_Surface(lpddsprimary, ...)=0\n" + std::string(INTRO) + "\n";
    size_t at = 0;
    for (const std::string& e : entries) {
        if (e == FILL_ENTRY) {
            if (text.compare(at, fill.size(), fill) != 0)
                return 0;
            size_t n = Number_Line(text, at + fill.size());
            if (!n)
                return 0;
            at += fill.size() + n;
        } else {
            if (text.compare(at, e.size(), e) != 0)
                return 0;
            at += e.size();
        }
    }
    return text.substr(at) == "---END---\n";
}

std::string Entries_Text(const std::vector<std::string>& entries)
{
    std::string text;
    for (const std::string& e : entries)
        text += e == FILL_ENTRY ? "\nResult of DDraw_Fill_Surface(lpddsprimary, ...)=0\n" + std::string(INTRO) + "\n<line>\n" : e;
    return text + "---END---\n";
}

// ---------------------------------------------------------------------------
// The rows
// ---------------------------------------------------------------------------

enum Outcome {
    GAME_GOES_ON,    // the scripted visit runs to the end: menu, help, options, play, pause, quit
    STARTUP_ENDS,    // the program ends before its first picture
    NO_LOG,          // nothing can be written: the program ends at once and leaves no log
};

struct Row {
    std::string name;
    std::string file;                         // relative to the data directory
    std::optional<Bytes> bytes;               // none: the file is removed
    Outcome outcome;
    std::vector<std::string> log;             // the entries between the start and end lines
    std::function<void(const std::string& path)> loader_check;   // in-process, on the same file
    int read_only = 0;                        // the working directory cannot be written
};

struct Generated {
    std::string dir;
    Picture splash, sheet, world, help, options, menu, frames1;
    Bytes sound(const std::string& file) const { return Wav_Samples(Test_Read_File(dir + "/" + file)); }
};

// The menu's picture is the twelfth present after the full intro (eleven animation
// steps), the first when the splash cannot be shown.
uint32_t Menu_Present(const Row& row)
{
    return row.file == "ZKART/ZONKARSPLASH.BMP" ? 1 : 12;
}

// From the menu: help and options, each left with RETURN; play with a step, throws
// and a refill key; a pause left with Escape; Escape to the menu; X, then Y to quit.
std::string Visit_Script(uint32_t m)
{
    std::string s;
    auto at = [&s, m](uint32_t after_menu, const char* keys) {
        s += "p" + std::to_string(m + after_menu) + " " + keys + "\n";
    };
    at(0, "+H +RETURN");
    at(1, "-H -RETURN +O +RETURN");
    at(2, "-O -RETURN +P");
    at(3, "-P");
    at(7, "+UP");
    at(8, "-UP");
    at(11, "+SPACE");
    at(12, "-SPACE");
    at(15, "+Z");
    at(16, "-Z");
    at(19, "+Q");
    at(20, "-Q");
    at(27, "+PAUSE");
    at(28, "-PAUSE");
    at(29, "+ESCAPE");   // the pause screen's present
    at(30, "-ESCAPE");
    at(37, "+ESCAPE");
    at(39, "-ESCAPE +X");   // the menu again
    at(40, "-X +Y");        // the quit question
    return s;
}

// The flow of every present of that visit.
std::vector<int64_t> Visit_Flows(uint32_t m)
{
    const struct {
        uint32_t presents;
        int64_t flow;
    } stretches[] = {
        {m - 1, FLOW_START},      // the intro's animation
        {3, FLOW_MENU},           // the menu three times
        {26, FLOW_PLAY},          // play up to the frame that reads the pause key
        {1, FLOW_PAUSED},
        {9, FLOW_PLAY},           // play up to the frame that reads Escape
        {1, FLOW_MENU},
        {1, FLOW_CONFIRM_QUIT},
    };
    std::vector<int64_t> flows;
    for (const auto& stretch : stretches)
        for (uint32_t i = 0; i < stretch.presents; i++)
            flows.push_back(stretch.flow);
    return flows;
}

std::vector<Row> Bad_Input_Rows(const Generated& g)
{
    const std::string fill = FILL_ENTRY;
    const std::string splash = "ZKART/ZONKARSPLASH.BMP", sheet = "ZKART/zkMisc.BMP", world = "ZKART/zkWorld.BMP";
    const std::string menu = "ZKART/zkBlinzoMenu.BMP", help = "ZKART/zkHelpMenu.BMP",
                      options = "ZKART/zkOptionsMenu.BMP";
    auto bmp = [](const Picture& p, auto change) {
        BmpLayout layout;
        change(layout);
        return Bmp_Encode(p, layout);
    };
    auto cut = [](Bytes b, size_t n) {
        b.resize(n);
        return b;
    };
    Bytes wrong_magic = Bmp_Encode(g.sheet);
    wrong_magic[0] = 'M';
    wrong_magic[1] = 'B';
    // A sheet one pixel wider than a multiple of 4: stored rows carry three pad bytes
    // that the loader takes as pixels, so the picture comes out skewed but whole.
    const Picture wide_sheet = Picture_Crop(g.sheet, 641, 480);
    const Bytes world_file = Bmp_Encode(g.world);

    const Bytes fmt = Fixture_Fmt(1, 1, 11025, 8);
    const std::string boogie = "ZKSOUND/zkBoogie.WAV", bubbles = "ZKSOUND/zkBubbles.WAV",
                      chest = "ZKSOUND/zkChestPains.WAV", doh = "ZKSOUND/zkDoh.WAV",
                      burger = "ZKSOUND/zkMmmBurger.WAV", sprinkles = "ZKSOUND/zkMmmSprinkles.WAV",
                      out = "ZKSOUND/zkOutAHere.WAV", pop = "ZKSOUND/zkPop.WAV", woo = "ZKSOUND/zkWooHoo.WAV",
                      star = "ZKSOUND/STARSNG.WAV", empty = "ZKSOUND/EMPTY.WAV", jingle = "ZKSOUND/zkSplash.WAV";
    Bytes no_riff = Fixture_Wav(g.sound(boogie));
    memcpy(no_riff.data(), "RIFX", 4);
    const Bytes fmt_at_end = Fixture_Riff("WAVE", {{"fmt ", fmt}});
    const Bytes fmt_cut_short(fmt_at_end.begin(), fmt_at_end.end() - 2);
    const Bytes list = {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 6, 0, 0, 0, 'Z', 'o', 'n', 'k', 'a', 'r'};

    // The palette file only sets the palette until the splash's replaces it; what it
    // holds is checked on the reader, and the game must run as usual with it.
    auto palette_check = [](std::function<void(const PALETTEENTRY*)> expect, int opens = 1) {
        return [expect, opens](const std::string& path) {
            PALETTEENTRY entries[256];
            memset(entries, 0xA5, sizeof entries);
            EXPECT_EQ(Palette_Read_File(path.c_str(), entries), opens);
            expect(entries);
        };
    };
    auto entry_is = [](const PALETTEENTRY& e, int r, int g_, int b, int f) {
        return e.peRed == r && e.peGreen == g_ && e.peBlue == b && e.peFlags == f;
    };
    std::string palette_200, palette_wide;
    for (int i = 0; i < 200; i++)
        palette_200 += std::to_string(i) + " " + std::to_string(i) + " " + std::to_string(i) + " 4\n";
    palette_wide = "300 -1 44 4\n-1 300 256 -256\n";
    for (int i = 2; i < 256; i++)
        palette_wide += "1 2 3 4\n";

    return {
        // Pictures: each is logged where it fails and the game goes on without it.
        {"BMP missing: the world", world, std::nullopt, GAME_GOES_ON, {Art_Entry(world), fill}, {}},
        {"BMP with the wrong magic: the sheet", sheet, wrong_magic, GAME_GOES_ON, {fill, Art_Entry(sheet)}, {}},
        {"BMP cut inside its header: the menu", menu, cut(Bmp_Encode(g.menu), 30), GAME_GOES_ON,
         {Art_Entry(menu), fill}, {}},
        {"BMP of 1 bit: the first animation file", "ZKART/ZonkarAnimFrames1.BMP",
         bmp(g.frames1, [](BmpLayout& l) { l.bits = 1; }), GAME_GOES_ON, {Animation_Entry(1), fill}, {}},
        {"BMP of 4 bits: the third animation file", "ZKART/ZonkarAnimFrames3.BMP",
         bmp(g.frames1, [](BmpLayout& l) { l.bits = 4; }), GAME_GOES_ON, {Animation_Entry(3), fill}, {}},
        {"BMP of 32 bits: the world", world, bmp(g.world, [](BmpLayout& l) { l.bits = 32; }), GAME_GOES_ON,
         {Art_Entry(world), fill}, {}},
        {"BMP 641 wide with padded rows: the sheet loads", sheet, Bmp_Encode(wide_sheet), GAME_GOES_ON,
         {fill}, {}},
        {"BMP with biSizeImage 0: the world loads", world, bmp(g.world, [](BmpLayout& l) { l.size_image = 0; }),
         GAME_GOES_ON, {fill}, {}},
        {"BMP with biSizeImage one byte short: the world", world,
         bmp(g.world, [](BmpLayout& l) { l.size_image = 640 * 480 - 1; }), GAME_GOES_ON, {Art_Entry(world), fill}, {}},
        {"BMP with biSizeImage larger than the file: the world", world,
         bmp(g.world, [&world_file](BmpLayout& l) { l.size_image = (int64_t)world_file.size() + 1; }), GAME_GOES_ON,
         {Art_Entry(world), fill}, {}},
        {"BMP with a negative height: the sheet", sheet, bmp(g.sheet, [](BmpLayout& l) { l.top_first = 1; }),
         GAME_GOES_ON, {fill, Art_Entry(sheet)}, {}},
        {"BMP of 100000 x 100000: the world", world,
         bmp(g.world, [](BmpLayout& l) { l.width_field = 100000; l.height_field = 100000; }), GAME_GOES_ON,
         {Art_Entry(world), fill}, {}},
        {"BMP sheet of 320 x 240, smaller than its cut-outs: loads, the frames beyond stay empty", sheet,
         Bmp_Encode(Picture_Crop(g.sheet, 320, 240)), GAME_GOES_ON, {fill}, {}},
        {"BMP splash of 320 x 240: no intro", splash, Bmp_Encode(Picture_Crop(g.splash, 320, 240)), GAME_GOES_ON,
         {Screen_Entry(splash)}, {}},
        {"BMP help picture of 640 x 479", help, Bmp_Encode(Picture_Crop(g.help, 640, 479)), GAME_GOES_ON,
         {fill, Screen_Entry(help)}, {}},
        {"BMP options picture of 644 x 480", options, Bmp_Encode(Picture_Crop(g.options, 644, 480)), GAME_GOES_ON,
         {fill, Screen_Entry(options)}, {}},

        // Sounds: the first that fails is logged and the start-up ends there.
        {"WAV missing: the first sound", jingle, std::nullopt, STARTUP_ENDS, {Sound_Entry(jingle)}, {}},
        {"WAV missing: the last sound", empty, std::nullopt, STARTUP_ENDS, {Sound_Entry(empty)}, {}},
        {"WAV without RIFF", boogie, no_riff, STARTUP_ENDS, {Sound_Entry(boogie)}, {}},
        {"WAV of another RIFF form", bubbles, Fixture_Riff("AVI ", {{"fmt ", fmt}, {"data", g.sound(bubbles)}}),
         STARTUP_ENDS, {Sound_Entry(bubbles)}, {}},
        {"WAV without \"fmt \"", chest, Fixture_Riff("WAVE", {{"data", g.sound(chest)}}), STARTUP_ENDS,
         {Sound_Entry(chest)}, {}},
        {"WAV whose \"fmt \" ends the file 16 bytes in: fewer than 18 to read", doh, fmt_cut_short, STARTUP_ENDS,
         {Sound_Entry(doh)}, {}},
        {"WAV of format tag 2", burger,
         Fixture_Riff("WAVE", {{"fmt ", Fixture_Fmt(2, 1, 11025, 8)}, {"data", g.sound(burger)}}), STARTUP_ENDS,
         {Sound_Entry(burger)}, {}},
        {"WAV with \"data\" before \"fmt \"", sprinkles,
         Fixture_Riff("WAVE", {{"data", g.sound(sprinkles)}, {"fmt ", fmt}}), STARTUP_ENDS, {Sound_Entry(sprinkles)},
         {}},
        {"WAV whose data length no file could hold", pop,
         Fixture_Riff("WAVE", {{"fmt ", fmt}, {"data", g.sound(pop), 0xFFFFFF00}}), STARTUP_ENDS, {Sound_Entry(pop)},
         {}},
        {"WAV whose data length runs past the end: the samples there are played", out,
         Fixture_Riff("WAVE", {{"fmt ", fmt}, {"data", g.sound(out), (int64_t)g.sound(out).size() + 5000}}),
         GAME_GOES_ON, {fill}, {}},
        {"WAV with a LIST chunk before \"fmt \": loads", woo,
         Fixture_Riff("WAVE", {{"LIST", list}, {"fmt ", fmt}, {"data", g.sound(woo)}}), GAME_GOES_ON, {fill}, {}},
        {"WAV with a 14-byte \"fmt \": the 18 bytes run on into \"data\", and it loads", star,
         Fixture_Riff("WAVE", {{"fmt ", Fixture_Fmt(1, 1, 11025, 8, 14)}, {"data", g.sound(star)}}), GAME_GOES_ON,
         {fill}, {}},

        // The palette file: never logged; whatever it holds, the game runs as usual.
        {"palette missing", PALETTE_FILE_NAME, std::nullopt, GAME_GOES_ON, {fill},
         palette_check([](const PALETTEENTRY* e) { EXPECT_EQ(e[0].peRed, 0xA5); }, 0)},
        {"palette of 200 entries: the rest keep what they held", PALETTE_FILE_NAME, Text(palette_200), GAME_GOES_ON,
         {fill}, palette_check([entry_is](const PALETTEENTRY* e) {
             EXPECT_TRUE(entry_is(e[199], 199, 199, 199, 4));
             EXPECT_TRUE(entry_is(e[200], 0xA5, 0xA5, 0xA5, 0xA5));
             EXPECT_TRUE(entry_is(e[255], 0xA5, 0xA5, 0xA5, 0xA5));
         })},
        {"palette of words: reading stops at the first", PALETTE_FILE_NAME, Text("10 20 30 4\n40 50 sixty 4\n7 7 7 7\n"),
         GAME_GOES_ON, {fill}, palette_check([entry_is](const PALETTEENTRY* e) {
             EXPECT_TRUE(entry_is(e[0], 10, 20, 30, 4));
             EXPECT_TRUE(entry_is(e[1], 40, 50, 0xA5, 0xA5));
             EXPECT_TRUE(entry_is(e[2], 0xA5, 0xA5, 0xA5, 0xA5));
         })},
        {"palette with 300 and -1: their low bytes", PALETTE_FILE_NAME, Text(palette_wide), GAME_GOES_ON, {fill},
         palette_check([entry_is](const PALETTEENTRY* e) {
             EXPECT_TRUE(entry_is(e[0], 44, 255, 44, 4));
             EXPECT_TRUE(entry_is(e[1], 255, 44, 0, 0));
             EXPECT_TRUE(entry_is(e[255], 1, 2, 3, 4));
         })},

        // No log can be made: the program stops before the display, the sound or the keyboard.
        {"the working directory read-only", "", std::nullopt, NO_LOG, {}, {}, 1},
    };
}

struct RowRun {
    std::string base, data, outputs;
    RunnerCall call;
};

TEST(BadInputs, EachFileIsLoggedAndHandledAsItsKindMust)
{
    Generated g;
    g.dir = Test_Data_Dir();
    ASSERT_FALSE(g.dir.empty()) << "the generated data is missing";
    g.splash = Picture_Parse(Test_Read_File(g.dir + "/ZKART/ZONKARSPLASH.BMP"));
    g.sheet = Picture_Parse(Test_Read_File(g.dir + "/ZKART/zkMisc.BMP"));
    g.world = Picture_Parse(Test_Read_File(g.dir + "/ZKART/zkWorld.BMP"));
    g.help = Picture_Parse(Test_Read_File(g.dir + "/ZKART/zkHelpMenu.BMP"));
    g.options = Picture_Parse(Test_Read_File(g.dir + "/ZKART/zkOptionsMenu.BMP"));
    g.menu = Picture_Parse(Test_Read_File(g.dir + "/ZKART/zkBlinzoMenu.BMP"));
    g.frames1 = Picture_Parse(Test_Read_File(g.dir + "/ZKART/ZonkarAnimFrames1.BMP"));
    ASSERT_EQ(g.world.width, 640);
    ASSERT_EQ(g.world.height, 480);
    // The rebuilt world must hold the generated one's table and rows, or the rows below
    // test something else.
    const Bytes rebuilt = Bmp_Encode(g.world), original = Test_Read_File(g.dir + "/ZKART/zkWorld.BMP");
    ASSERT_EQ(Bytes(rebuilt.begin() + 54, rebuilt.end()), Bytes(original.begin() + 54, original.end()));

    const std::vector<Row> rows = Bad_Input_Rows(g);
    const int can_drop_root = geteuid() == 0;
    std::vector<RowRun> runs;
    for (const Row& row : rows) {
        RowRun r;
        r.base = Test_Shared_Temp_Dir("bad-input");
        const std::string& base = r.base;
        r.data = base + "/data";
        r.outputs = base + "/out";
        Copy_Tree(g.dir, r.data);
        std::filesystem::remove(r.data + "/.stamp");
        std::filesystem::remove(r.data + "/Zonkar.err");   // left by an earlier run in the data dir
        std::filesystem::create_directories(r.outputs);
        chmod(base.c_str(), 0755);
        chmod(r.outputs.c_str(), 0777);
        if (!row.file.empty()) {
            std::filesystem::remove(r.data + "/" + row.file);
            if (row.bytes)
                Test_Write_File(r.data + "/" + row.file, *row.bytes);
        }
        if (row.read_only && !can_drop_root)
            chmod(r.data.c_str(), 0555);
        Test_Write_Text(r.outputs + "/keys", Visit_Script(Menu_Present(row)));
        chmod((r.outputs + "/keys").c_str(), 0644);
        // The time limit only stops a run that hangs; every row's program ends by itself.
        r.call.args = {"--data", r.data, "--script", r.outputs + "/keys", "--trace", r.outputs + "/trace",
                       "--sounds", r.outputs + "/sounds", "--max-ms", "600000"};
        r.call.out_path = r.outputs + "/messages";
        r.call.as_nobody = row.read_only && can_drop_root;
        runs.push_back(r);
    }
    std::vector<RunnerCall> calls;
    for (const RowRun& r : runs)
        calls.push_back(r.call);
    const std::vector<int> codes = Runner_Run_All(calls, 4);

    for (size_t i = 0; i < rows.size(); i++) {
        const Row& row = rows[i];
        const RowRun& r = runs[i];
        SCOPED_TRACE(row.name);
        const std::string messages = Read_Text(r.call.out_path);
        EXPECT_FALSE(Has_Sanitizer_Report(messages)) << messages;
        EXPECT_EQ(codes[i], 0) << messages;

        const std::string log_path = r.data + "/" + "Zonkar.err";
        const std::vector<std::string> trace = Read_Lines(r.outputs + "/trace");
        const std::vector<std::string> sounds = Read_Lines(r.outputs + "/sounds");
        if (row.outcome == NO_LOG) {
            EXPECT_FALSE(std::filesystem::exists(log_path));
            EXPECT_TRUE(trace.empty());
            EXPECT_TRUE(sounds.empty());
            continue;
        }

        const std::string log = Read_Text(log_path);
        const size_t start = Start_Line(log);
        EXPECT_GT(start, 0u) << log;
        EXPECT_TRUE(start && Log_Holds(log.substr(start), row.log))
            << log << "\nafter the start line, expected:\n" << Entries_Text(row.log);

        int plays = 0;
        for (const std::string& s : sounds)
            plays += Line_Text(s, "op") == "play";
        if (row.outcome == STARTUP_ENDS) {
            EXPECT_TRUE(trace.empty()) << trace.size() << " pictures";
            EXPECT_EQ(plays, 0);
        } else {
            std::vector<int64_t> flows;
            for (const std::string& line : trace)
                flows.push_back(Line_Int(line, "flow"));
            EXPECT_EQ(flows, Visit_Flows(Menu_Present(row)));
            EXPECT_GT(plays, 0);
        }
        if (row.loader_check)
            row.loader_check(row.file.empty() ? "" : r.data + "/" + row.file);
    }
    // The copies stay for a look when something failed.
    if (!::testing::Test::HasFailure()) {
        for (const RowRun& r : runs) {
            chmod(r.data.c_str(), 0755);
            std::filesystem::remove_all(r.base);
        }
    }
}

}  // namespace

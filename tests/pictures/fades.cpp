// The two fades the player sees, read from the runner's log of the visible palette: the
// fade to white that ends the intro's splash and the fade to black on the way out. Every
// step is checked against channel values worked out by hand from the data set's colours.
#include <gtest/gtest.h>

#include <filesystem>

#include "pictures/flat_data.h"
#include "scenarios/json_lite.h"
#include "scenarios/scenario_support.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}

struct Shown {
    uint32_t tick;
    std::vector<Rgb> colours;   // 256
};

std::vector<Shown> Palettes(const RunResult& r)
{
    std::vector<JsonValue> lines;
    std::string error;
    EXPECT_TRUE(Json_Parse_Lines(r.palette_text, &lines, &error)) << error;
    std::vector<Shown> out;
    for (const JsonValue& line : lines) {
        Shown s{(uint32_t)line.Int("tick"), {}};
        const std::string& hex = line.Find("palette")->text;
        for (int i = 0; i < 256; i++) {
            int c[3];
            for (int k = 0; k < 3; k++)
                c[k] = std::stoi(hex.substr((size_t)(6 * i + 2 * k), 2), nullptr, 16);
            s.colours.push_back({c[0], c[1], c[2]});
        }
        out.push_back(s);
    }
    return out;
}

bool Is_Data_Palette(const Shown& s)
{
    const PALETTEENTRY* p = Flat_Palette();
    for (int i = 0; i < 256; i++)
        if (!(s.colours[(size_t)i] == Rgb{p[i].peRed, p[i].peGreen, p[i].peBlue}))
            return false;
    return true;
}

struct Fades : ::testing::Test {
    static std::string data;
    static void SetUpTestSuite()
    {
        data = Test_Temp_Dir("fades") + "/data";
        Flat_Write_Data(data);
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(fs::path(data).parent_path(), ec);
    }
    RunResult Run(const std::string& script, uint32_t max_presents)
    {
        RunSetup s;
        s.data_dir = data;
        s.script = script;
        s.max_presents = max_presents;
        s.max_ms = 60000;
        s.sounds = 0;
        s.palette_log = "palette";
        return Run_Game(s);
    }
};

std::string Fades::data;

// A palette entry at a step of a fade, worked out by hand.
struct StepColour {
    int step;   // 1 = the first changed palette the player sees
    int entry;
    Rgb colour;
};

// The steps of a fade as shown, from the first palette after `from`.
void Expect_Steps(const std::vector<Shown>& shown, size_t from, size_t steps, const std::vector<StepColour>& table,
                  const char* fade)
{
    ASSERT_GE(shown.size(), from + 1 + steps) << fade << ": the player sees only " << shown.size() - from - 1
                                              << " changes of colour where the fade should be, not " << steps;
    for (const StepColour& c : table)
        EXPECT_EQ(shown[from + (size_t)c.step].colours[(size_t)c.entry], c.colour)
            << fade << ", step " << c.step << ", palette entry " << c.entry << " ("
            << Flat_Colour_Name((uint8_t)c.colour.r, (uint8_t)c.colour.g, (uint8_t)c.colour.b) << " expected)";
    for (size_t k = from + 2; k <= from + steps; k++)
        EXPECT_GE(shown[k].tick - shown[k - 1].tick, 12u)
            << fade << ": step " << k - from - 1 << " shows for less than 12 ms";
}

}  // namespace

// The splash palette, 64 steps each 4 brighter up to white, then the splash palette
// again behind the first animation step.
TEST_F(Fades, TheIntroFadesToWhiteAfterTheSplash)
{
    RunResult r = Run("", 1);
    ASSERT_EQ(r.exit_code, 3) << r.err;
    std::vector<Shown> shown = Palettes(r);
    size_t splash = 0;
    while (splash < shown.size() && !Is_Data_Palette(shown[splash]))
        splash++;
    ASSERT_LT(splash, shown.size()) << "the splash picture's palette is never shown";
    // The splash (40,60,140), black, the message colour (255,250,170).
    const std::vector<StepColour> table = {
        {1, FLAT_SPLASH, {44, 64, 144}},   {2, FLAT_SPLASH, {48, 68, 148}},
        {28, FLAT_SPLASH, {152, 172, 252}}, {29, FLAT_SPLASH, {156, 176, 255}},
        {48, FLAT_SPLASH, {232, 252, 255}}, {49, FLAT_SPLASH, {236, 255, 255}},
        {53, FLAT_SPLASH, {252, 255, 255}}, {54, FLAT_SPLASH, {255, 255, 255}},
        {1, FLAT_CLEAR, {4, 4, 4}},         {63, FLAT_CLEAR, {252, 252, 252}},
        {64, FLAT_CLEAR, {255, 255, 255}},  {1, FLAT_MESSAGE, {255, 254, 174}},
        {2, FLAT_MESSAGE, {255, 255, 178}}, {21, FLAT_MESSAGE, {255, 255, 254}},
        {22, FLAT_MESSAGE, {255, 255, 255}},
    };
    Expect_Steps(shown, splash, 64, table, "the fade to white");
    ASSERT_GE(shown.size(), splash + 66) << "the fade to white shows fewer than 64 steps, or the splash palette "
                                            "is not back after it";
    for (int i = 0; i < 256; i++)
        ASSERT_EQ(shown[splash + 64].colours[(size_t)i], (Rgb{255, 255, 255}))
            << "the fade to white ends with entry " << i << " not white";
    EXPECT_TRUE(Is_Data_Palette(shown[splash + 65])) << "after the fade the splash palette is not back";
    EXPECT_EQ(shown.size(), splash + 66) << "more palette changes before the first animation step";
}

// Y in the quit question: the closing sound, then 80 steps each 3 darker (a channel of 4
// or less goes to 0; entry 0 stays), and the program ends on the last.
TEST_F(Fades, QuittingFadesToBlack)
{
    RunResult r = Run("t0 +ESCAPE\np1 -ESCAPE +X\np2 -X +Y\n", 0);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::vector<Shown> shown = Palettes(r);
    ASSERT_GE(shown.size(), 81u);
    size_t before = shown.size() - 81;
    ASSERT_TRUE(Is_Data_Palette(shown[before]))
        << "the palette before the last 80 changes is not the game's: the fade to black is not 80 steps";
    // The splash (40,60,140), a rail (250,250,250), the message colour (255,250,170).
    const std::vector<StepColour> table = {
        {1, FLAT_SPLASH, {37, 57, 137}},  {12, FLAT_SPLASH, {4, 24, 104}}, {13, FLAT_SPLASH, {0, 21, 101}},
        {19, FLAT_SPLASH, {0, 3, 83}},    {20, FLAT_SPLASH, {0, 0, 80}},   {46, FLAT_SPLASH, {0, 0, 2}},
        {47, FLAT_SPLASH, {0, 0, 0}},     {1, FLAT_RAIL, {247, 247, 247}}, {79, FLAT_RAIL, {13, 13, 13}},
        {80, FLAT_RAIL, {10, 10, 10}},    {56, FLAT_MESSAGE, {87, 82, 2}}, {57, FLAT_MESSAGE, {84, 79, 0}},
        {80, FLAT_MESSAGE, {15, 10, 0}},  {1, FLAT_CLEAR, {0, 0, 0}},      {80, FLAT_CLEAR, {0, 0, 0}},
    };
    Expect_Steps(shown, before, 80, table, "the fade to black");
}

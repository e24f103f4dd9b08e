// The start before the window over a scratch home: what the settings file and the
// command line say must reach the running game, the keys it reads and the loudness
// of what it plays.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/device.h"
#include "platform/dsound.h"
#include "platform/fileio.h"
#include "platform/headless/headless.h"
#include "platform/keymap.h"
#include "platform/launch.h"
#include "platform/paths.h"
#include "platform/scancodes.h"
#include "support/test_support.h"

namespace {

const WaveFormat FIXED_FORMAT = {WAVE_FORMAT_PCM, 1, DS_SAMPLE_RATE, DS_SAMPLE_RATE, 1, 8, 0};

// The output level of a constant 8-bit sample 192 once the start has set the volume.
int16_t Level_Of_A_Constant_Sound(DSDevice* device)
{
    SoundBufferDesc desc = {};
    desc.flags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE;
    desc.bytes = 50;
    desc.format = FIXED_FORMAT;
    DSBuffer* buffer = nullptr;
    if (DS_Create_Buffer(device, &desc, &buffer) != DS_OK)
        return -1;
    void* r1 = nullptr;
    void* r2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    DS_Buffer_Lock(buffer, 0, desc.bytes, &r1, &n1, &r2, &n2, 0);
    memset(r1, 192, n1);
    DS_Buffer_Unlock(buffer, r1, n1, r2, n2);
    DS_Buffer_Play(buffer, 0, 0, 0);
    std::vector<int16_t> out(400);
    DS_Mix(out.data(), (int)out.size());
    std::vector<int16_t> rest(2000);
    DS_Mix(rest.data(), (int)rest.size());   // the sound over and its fade gone
    DS_Buffer_Release(buffer);
    return out[100];
}

TEST(Launch, TheSettingsFileAndTheCommandLineReachTheGame)
{
    struct Row {
        const char* name;
        const char* settings;      // nullptr: no file yet
        std::vector<const char*> args;
        uint8_t press;             // the key the player presses
        const char* reads;         // the keys the game then reads as down
        int16_t level;             // 64 * 256 * volume^2 / 100^2, worked out by hand
    };
    const Row rows[] = {
        {"no settings file", nullptr, {}, DIK_X, "X", 16384},
        {"X bound to F10, volume 50", "[keys]\nX = F10\n[sound]\nvolume = 50\n", {}, DIK_F10, "X F10", 4096},
        {"the command line's volume wins", "[keys]\nX = F10\n[sound]\nvolume = 50\n", {"--volume", "10"}, DIK_F10,
         "X F10", 163},
        {"LEFT and A swapped", "[keys]\nLEFT = A\nA = LEFT\n", {"--mute"}, DIK_A, "LEFT", 0},
    };
    Keymap plain;
    Keymap_Default(&plain);
    Headless_Reset(0);
    DSDevice* device = nullptr;
    ASSERT_EQ(DS_Create(&device), DS_OK);
    ASSERT_EQ(DS_Set_Cooperative_Level(device, nullptr, DSSCL_NORMAL), DS_OK);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string dir = Test_Temp_Dir("launch");
        std::filesystem::create_directories(dir + "/data/ZKART");
        std::filesystem::create_directories(dir + "/data/ZKSOUND");
        PathFacts facts;
        facts.working_dir = dir;
        facts.home = dir;
        facts.config_home = dir + "/cfg";
        facts.state_home = dir + "/state";
        // Where the start looks for it (under Wine the scratch folder is no Unix path).
        std::string settings_file = Paths_Settings_File(facts);
        ASSERT_NE(settings_file, "");
        if (r.settings)
            Test_Write_Text(settings_file, r.settings);
        std::string data = dir + "/data";
        std::vector<const char*> argv = {"zonkar", "--data", data.c_str()};
        argv.insert(argv.end(), r.args.begin(), r.args.end());
        // Each start begins from what the game has before any start.
        Keymap_Activate(&plain);
        DS_Set_Master_Volume(100);
        ASSERT_EQ(Launch_Prepare_With((int)argv.size(), argv.data(), facts, "test"), LAUNCH_GO_ON);

        uint8_t in[256] = {};
        uint8_t out[256];
        in[r.press] = 0x80;
        Keymap_Apply(&keymap_active, in, out);
        std::string reads;
        for (int code = 0; code < 256; code++)
            if (out[code])
                reads += (reads.empty() ? "" : " ") + std::string(Keymap_Name((uint8_t)code));
        EXPECT_EQ(reads, r.reads) << "what the game reads while the player holds " << Keymap_Name(r.press);
        EXPECT_EQ(Level_Of_A_Constant_Sound(device), r.level) << "the game plays at the wrong loudness";
    }
    File_Set_Data_Dir("");
    File_Set_Write_Dir("");
    Keymap_Activate(&plain);
    DS_Set_Master_Volume(100);
    DS_Release(device);
}

// What the start said, as the device was handed it.
std::vector<std::pair<int, std::string>> said;
void Keep_Said(int kind, const char* text)
{
    said.emplace_back(kind, text);
}

// Each message goes to the device as what it is: an answer, an error that ends the start,
// or a warning the game goes on after (which a device without streams may keep to itself).
TEST(Launch, EachMessageIsSaidAsAnAnswerAnErrorOrAWarning)
{
    struct Row {
        const char* name;
        std::vector<const char*> args;  // after --data DIR
        const char* settings;           // nullptr: no file yet
        int code;
        int kind;                       // -1: nothing said
        const char* starts;             // the text's start
        const char* holds;              // and what else it holds
    };
    const Row rows[] = {
        {"--help", {"--help"}, nullptr, LAUNCH_EXIT_OK, DEV_SAY_ANSWER, "usage: zonkar", "The settings are kept in"},
        {"--version", {"--version"}, nullptr, LAUNCH_EXIT_OK, DEV_SAY_ANSWER, "zonkar test\n", ""},
        {"a bad option", {"--frobnicate"}, nullptr, LAUNCH_EXIT_USAGE, DEV_SAY_ERROR,
         "zonkar: unknown option --frobnicate\nusage: zonkar", ""},
        {"no data", {"--data", "missing"}, nullptr, LAUNCH_EXIT_NO_DATA, DEV_SAY_ERROR, "zonkar: no game data", "missing"},
        {"a bad settings line", {}, "[sound]\nvolume = loud\n", LAUNCH_GO_ON, DEV_SAY_WARNING, "zonkar: settings file",
         "loud"},
        {"a first start", {}, nullptr, LAUNCH_GO_ON, -1, "", ""},
        {"good settings", {}, "[sound]\nvolume = 50\n", LAUNCH_GO_ON, -1, "", ""},
    };
    Keymap plain;
    Keymap_Default(&plain);
    Headless_Reset(0);
    Headless_Set_Say_Hook(Keep_Said);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string dir = Test_Temp_Dir("launch-say");
        std::filesystem::create_directories(dir + "/data/ZKART");
        std::filesystem::create_directories(dir + "/data/ZKSOUND");
        PathFacts facts;
        facts.working_dir = dir;
        facts.home = dir;
        facts.config_home = dir + "/cfg";
        facts.state_home = dir + "/state";
        if (r.settings)
            Test_Write_Text(Paths_Settings_File(facts), r.settings);
        std::string data = dir + "/data";
        std::vector<const char*> argv = {"zonkar", "--data", data.c_str()};
        argv.insert(argv.end(), r.args.begin(), r.args.end());
        said.clear();
        EXPECT_EQ(Launch_Prepare_With((int)argv.size(), argv.data(), facts, "test"), r.code);
        if (r.kind < 0) {
            EXPECT_TRUE(said.empty()) << "said " << said[0].second;
            continue;
        }
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].first, r.kind) << said[0].second;
        const std::string& text = said[0].second;
        EXPECT_EQ(text.rfind(r.starts, 0), 0u) << text;
        EXPECT_NE(text.find(r.holds), std::string::npos) << text;
        EXPECT_EQ(text.back(), '\n') << "not a whole line: " << text;
    }
    Headless_Set_Say_Hook(nullptr);
    File_Set_Data_Dir("");
    File_Set_Write_Dir("");
    Keymap_Activate(&plain);
    DS_Set_Master_Volume(100);
}

}  // namespace

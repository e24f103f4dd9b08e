// The settings file: a round trip, bad files that keep every good line, files that are
// no files, writes that never leave half a file; and the key bindings on a snapshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dinput.h"
#include "platform/settings.h"
#include "support/test_support.h"

namespace {

// Settings_Parse changes only what the text names, so each test needs a filled-in starting point
// for the rest.
Settings Defaults()
{
    Settings s;
    Settings_Default(&s);
    return s;
}

// The values differ from the defaults, such as fullscreen 0 against 1 and scale 3 against 1, so a
// setting that was dropped on the way cannot pass unnoticed.
TEST(SettingsText, WhatIsWrittenIsReadBack)
{
    Settings s = Defaults();
    s.fullscreen = 0;
    s.scale = 3;
    s.volume = 7;
    // The index is the key the game asks for and the value is the key the player presses: here A
    // works as LEFT.
    s.keys.source[DIK_LEFT] = DIK_A;
    s.keys.source[DIK_SPACE] = DIK_NUMPADENTER;
    std::string text = Settings_Format(&s);
    Settings back = Defaults();
    std::vector<std::string> problems;
    Settings_Parse(text, &back, &problems);
    // The message is evaluated only when the check fails, so problems[0] exists whenever it is
    // read.
    EXPECT_TRUE(problems.empty()) << problems[0];
    EXPECT_EQ(back.fullscreen, 0);
    EXPECT_EQ(back.scale, 3);
    EXPECT_EQ(back.volume, 7);
    // Comparing the whole table also catches a binding that was changed without being asked for,
    // not only the two set above.
    EXPECT_EQ(0, memcmp(back.keys.source, s.keys.source, sizeof s.keys.source));
    // The file a player reads: the names, not numbers.
    EXPECT_NE(text.find("LEFT = A\n"), std::string::npos) << text;
    EXPECT_NE(text.find("SPACE = KP_ENTER\n"), std::string::npos) << text;
    EXPECT_NE(text.find("fullscreen = no\n"), std::string::npos) << text;
}

// Each file has one bad line among good ones: the good ones are all taken.
TEST(SettingsText, ABadLineCostsOnlyItsOwnSetting)
{
    const std::string good_before = "[display]\nfullscreen = no\n";
    const std::string good_after = "\n[sound]\nvolume = 30\n[keys]\nleft = d\n";
    struct Row {
        const char* name;
        std::string bad;
        const char* problem;
        int scale;   // the setting the bad line tried to change stays at its default
    };
    // The last two strings with odd bytes carry an explicit length, 11 and 12, because a plain
    // literal would end at the NUL and the parser would see a good "scale = 2". An empty problem
    // marks the one row whose line is good and must take effect.
    const Row rows[] = {
        {"scale out of range", "scale = 9", "line 3: scale '9' is not 1 to 8", 1},
        {"scale zero", "scale = 0", "scale '0'", 1},
        {"scale negative", "scale = -2", "scale '-2'", 1},
        {"scale with words", "scale = 2 times", "scale '2 times'", 1},
        {"scale empty", "scale =", "scale ''", 1},
        {"unknown setting", "colour = blue", "'colour' is no setting of [display]", 1},
        {"no equals", "scale 2", "has no '='", 1},
        {"a huge line", "scale = " + std::string(100000, '2'), "line 3: too long", 1},
        {"binary bytes", std::string("scale = 2\x01\xff", 11), "line 3: not text", 1},
        {"a NUL inside", std::string("scale = 2\0 3", 12), "line 3: not text", 1},
        {"the last good scale wins", "scale = 4", "", 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Settings s = Defaults();
        std::vector<std::string> problems;
        Settings_Parse(good_before + r.bad + good_after, &s, &problems);
        if (r.problem[0]) {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find(r.problem), std::string::npos) << problems[0];
            // Holds for the line of 100000 digits as well: a message must not repeat the whole of
            // what it complains about.
            EXPECT_LT(problems[0].size(), 120u);
        } else {
            EXPECT_TRUE(problems.empty());
        }
        EXPECT_EQ(s.scale, r.scale);
        EXPECT_EQ(s.fullscreen, 0);
        EXPECT_EQ(s.volume, 30);
        EXPECT_EQ(s.keys.source[DIK_LEFT], DIK_D);
    }
}

// Only the first problem is compared, since one mistake may lead to more. The unknown section
// shows why its lines must be dropped: volume = 5 under [cheats] must not be taken for the one in
// [sound].
TEST(SettingsText, BadSectionsAndKeys)
{
    struct Row {
        const char* name;
        const char* text;
        const char* problem;
    };
    const Row rows[] = {
        {"a line before any section", "volume = 5\n", "outside the sections"},
        {"an unknown section hides its lines", "[cheats]\nvolume = 5\n", "[cheats] is no section"},
        {"an unclosed section", "[sound\nvolume = 5\n", "is no section"},
        {"a key the game does not read", "[keys]\nB = A\n", "'B' is not one of the game's keys"},
        {"a key without a name", "[keys]\nLEFT = SUPERKEY\n", "'SUPERKEY' is not a key's name"},
        {"volume too loud", "[sound]\nvolume = 101\n", "volume '101' is not 0 to 100"},
        {"fullscreen maybe", "[display]\nfullscreen = maybe\n", "fullscreen 'maybe' is not yes or no"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Settings s = Defaults();
        std::vector<std::string> problems;
        Settings_Parse(r.text, &s, &problems);
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems[0].find(r.problem), std::string::npos) << problems[0];
        EXPECT_EQ(s.volume, SETTINGS_DEFAULT_VOLUME);
        EXPECT_EQ(s.fullscreen, 1);
        EXPECT_EQ(s.keys.source[DIK_LEFT], DIK_LEFT);
    }
}

// Names of sections, settings and keys match in any case, blanks around a name or value are cut,
// and the carriage return must not end up in the value, or "12" would be refused.
TEST(SettingsText, CommentsCaseAndWindowsLineEnds)
{
    Settings s = Defaults();
    std::vector<std::string> problems;
    Settings_Parse("# mine\r\n; also mine\r\n[Sound]\r\n  Volume\t=  12 \r\n[KEYS]\r\nEscape = f1\r\n", &s,
                   &problems);
    EXPECT_TRUE(problems.empty()) << problems[0];
    EXPECT_EQ(s.volume, 12);
    EXPECT_EQ(s.keys.source[DIK_ESCAPE], DIK_F1);
}

// Editors on Windows may save the file with a UTF-8 byte-order mark before its first line.
TEST(SettingsText, AByteOrderMarkBeforeTheFirstSection)
{
    Settings s = Defaults();
    std::vector<std::string> problems;
    // If the three mark bytes were kept, the first line would not be read as [display], and both
    // settings after it would fall outside the sections.
    Settings_Parse("\xEF\xBB\xBF[display]\r\nscale = 3\r\nfullscreen = no\r\n", &s, &problems);
    EXPECT_TRUE(problems.empty()) << problems[0];
    EXPECT_EQ(s.scale, 3);
    EXPECT_EQ(s.fullscreen, 0);
    // Only at the very start: further on the same bytes are no part of a setting's name.
    problems.clear();
    // Parsed into the same settings as before: scale stays at 3 from the first text, so a refused
    // line keeps the current value and does not go back to the default.
    Settings_Parse("[display]\n\xEF\xBB\xBFscale = 4\n", &s, &problems);
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(s.scale, 3);
}

// Gives each test its own scratch folder and a path two folders deeper. SetUp does not create
// those folders, so a test that saves first relies on Settings_Save to make them.
class SettingsFile : public ::testing::Test {
protected:
    std::string dir;
    std::string path;
    void SetUp() override
    {
        dir = Test_Temp_Dir("settings");
        path = dir + "/cfg/zonkar/zonkar.ini";
    }
};

TEST_F(SettingsFile, SavedWholeAndLoadedBack)
{
    Settings s = Defaults();
    s.fullscreen = 0;
    s.keys.source[DIK_X] = DIK_F10;
    std::string error;
    ASSERT_TRUE(Settings_Save(path, &s, &error)) << error;
    // The text goes to a file named .new first; once the save has succeeded that file must no
    // longer be there.
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    Settings back = Defaults();
    std::string problem;
    EXPECT_EQ(Settings_Load(path, &back, &problem), SETTINGS_READ);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(back.fullscreen, 0);
    EXPECT_EQ(back.keys.source[DIK_X], DIK_F10);
}

// Bad contents still count as SETTINGS_READ, with the complaint in the problem text.
// SETTINGS_UNREADABLE is for a path that is no file, and a missing file is no problem at all, as
// on a first start.
TEST_F(SettingsFile, FilesThatAreNoSettings)
{
    struct Row {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // path is handed in.
        void (*make)(const std::string& path);
        SettingsLoad load;
        const char* problem;
    };
    const Row rows[] = {
        {"missing", [](const std::string&) {}, SETTINGS_MISSING, ""},
        {"a directory in its place", [](const std::string& p) { std::filesystem::create_directories(p); },
         SETTINGS_UNREADABLE, "not a file; using the defaults"},
        {"a huge comment line", [](const std::string& p) { Test_Write_Text(p, "#" + std::string(200000, 'x')); },
         SETTINGS_READ, "line 1: too long"},
        {"empty", [](const std::string& p) { Test_Write_Text(p, ""); }, SETTINGS_READ, ""},
        {"random bytes", [](const std::string& p) { Test_Write_File(p, {0x89, 'P', 'N', 'G', 0, 0, 0xff, '\n'}); },
         SETTINGS_READ, "line 1: not text"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share one path, so the directory made by one row has to go before the next can
        // write a file there.
        std::filesystem::remove_all(dir + "/cfg");
        std::filesystem::create_directories(dir + "/cfg/zonkar");
        r.make(path);
        Settings s = Defaults();
        std::string problem;
        EXPECT_EQ(Settings_Load(path, &s, &problem), r.load);
        if (r.problem[0])
            EXPECT_NE(problem.find(r.problem), std::string::npos) << problem;
        else
            EXPECT_EQ(problem, "");
        // The problem has to fit on a single line, whatever the file held.
        EXPECT_EQ(problem.find('\n'), std::string::npos);
        EXPECT_EQ(s.volume, SETTINGS_DEFAULT_VOLUME);
    }
}

// Of a file far too large only the start is read: the settings there still count.
TEST_F(SettingsFile, OnlyTheStartOfAHugeFileIsRead)
{
    std::filesystem::create_directories(dir + "/cfg/zonkar");
    // Three megabytes of empty lines push the second section past the part that is read. The blank
    // lines are no errors themselves, so the complaint is about the size, and scale = 4 is never
    // seen.
    Test_Write_Text(path, "[sound]\nvolume = 5\n" + std::string(3 * 1024 * 1024, '\n') + "[display]\nscale = 4\n");
    Settings s = Defaults();
    std::string problem;
    EXPECT_EQ(Settings_Load(path, &s, &problem), SETTINGS_READ);
    EXPECT_NE(problem.find("too large"), std::string::npos) << problem;
    EXPECT_EQ(s.volume, 5);
    EXPECT_EQ(s.scale, SETTINGS_DEFAULT_SCALE);
}

TEST_F(SettingsFile, AFailedWriteLeavesTheOldFileWhole)
{
    Settings s = Defaults();
    std::string error;
    ASSERT_TRUE(Settings_Save(path, &s, &error)) << error;
    std::vector<uint8_t> before = Test_Read_File(path);
    // The temporary file's place is taken by a directory: nothing can be written.
    std::filesystem::create_directories(path + ".new/x");
    // The volume is changed so that the new text differs from the old; otherwise a file that had
    // been overwritten could still compare equal. The folder x inside .new keeps that directory
    // from being removed as an empty one.
    s.volume = 3;
    EXPECT_FALSE(Settings_Save(path, &s, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(Test_Read_File(path), before);
    // A folder where the file's folder should be.
    std::string blocked = dir + "/file";
    Test_Write_Text(blocked, "x");
    // The parent here is a regular file, so neither the folder nor the settings file can be made,
    // and the save must return false.
    EXPECT_FALSE(Settings_Save(blocked + "/zonkar.ini", &s, &error));
}

// Each game key looks up its own source, so one pressed key can serve several: A held down reads
// as both LEFT and SPACE.
TEST(KeyBindings, TheGameReadsTheBoundKeyUnderItsOwnCode)
{
    Keymap map;
    Keymap_Default(&map);
    map.source[DIK_LEFT] = DIK_A;     // LEFT moved to A
    map.source[DIK_A] = DIK_LEFT;     // and A to the arrow: a swap
    map.source[DIK_SPACE] = DIK_A;    // two game keys on one key
    uint8_t in[256] = {};
    uint8_t out[256];
    in[DIK_A] = 0x80;
    in[DIK_RIGHT] = 0x80;
    Keymap_Apply(&map, in, out);
    EXPECT_EQ(out[DIK_LEFT], 0x80);
    EXPECT_EQ(out[DIK_SPACE], 0x80);
    // A is held, but the game's A now listens to the left arrow, which is up. Passing the pressed
    // key through as well would make both halves of the swap fire.
    EXPECT_EQ(out[DIK_A], 0);
    EXPECT_EQ(out[DIK_RIGHT], 0x80);
    // LEFT, SPACE and RIGHT make three; a higher count would mean that some other code was set by
    // mistake.
    int held = 0;
    for (int code = 0; code < 256; code++)
        held += out[code] != 0;
    EXPECT_EQ(held, 3);
}

TEST(KeyBindings, NamesOfEveryGameKeyReadBack)
{
    for (int i = 0; i < Keymap_Game_Key_Count(); i++) {
        uint8_t key = Keymap_Game_Key(i);
        // A key without a name could not be written to the settings file and read back, so the
        // name is checked before the round trip.
        ASSERT_NE(Keymap_Name(key)[0], '\0') << (int)key;
        EXPECT_EQ(Keymap_Code(Keymap_Name(key)), key);
    }
    // Names are matched without regard to case and as a whole: LEFTX is not taken for LEFT. Code 0
    // means no such key.
    EXPECT_EQ(Keymap_Code("lctrl"), DIK_LCONTROL);
    EXPECT_EQ(Keymap_Code(""), 0);
    EXPECT_EQ(Keymap_Code("LEFTX"), 0);
}

} // namespace

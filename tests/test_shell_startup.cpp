// Start-up and shutdown as far as the log shows them: the start line, the entry of
// the first sound that fails, the lines for a display or keyboard that cannot be
// opened, and the end line. Each start-up runs in a child process of its own, since
// the display opens once per process.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/app_fixtures.h"

namespace {

enum Breakage { NOTHING_BROKEN, NO_KEYBOARD, NO_DISPLAY };

struct StartupRun {
    int startup_result = -1;
    int teardown_result = -1;
    std::vector<int> sound_ids;
    std::string log;
    time_t before = 0, after = 0;
};

SoundId* const SOUND_IDS[] = {
    &SND_SPLASH, &SND_BOOGIE, &SND_BUBBLES, &SND_CHEST_PAINS, &SND_DOH, &SND_MMM_BURGER,
    &SND_MMM_SPRINKLES, &SND_OUT_A_HERE, &SND_POP, &SND_WOO_HOO, &SND_STAR_SONG, &SND_EMPTY,
};

// Game_Startup and Game_Teardown in a child whose working directory is dir.
StartupRun Run_Startup(const std::string& dir, Breakage breakage)
{
    StartupRun run;
    run.before = time(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(10);
        Headless_Reset(0);
        App_Make_Window();
        if (breakage == NO_KEYBOARD)
            app_instance = nullptr;   // the input object cannot be made
        if (breakage == NO_DISPLAY)
            main_window = nullptr;    // full-screen needs a window
        int started = Game_Startup();
        std::string ids;
        for (SoundId* id : SOUND_IDS)
            ids += std::to_string(*id) + " ";
        int ended = Game_Teardown();
        Test_Write_Text(dir + "/result.txt", std::to_string(started) + " " + std::to_string(ended) + " " + ids);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.after = time(nullptr);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::istringstream result(Read_Text_File(dir + "/result.txt"));
    result >> run.startup_result >> run.teardown_result;
    int id;
    while (result >> id)
        run.sound_ids.push_back(id);
    run.log = Read_Text_File(dir + "/" ERROR_LOG_NAME);
    return run;
}

// The log's first line is the start line with the local date and time of the start.
void Expect_Start_Line(const StartupRun& run, std::string* rest)
{
    size_t end = run.log.find('\n');
    ASSERT_NE(end, std::string::npos);
    std::string line = run.log.substr(0, end);
    *rest = run.log.substr(end + 1);
    std::smatch m;
    std::regex format("---START---(\\d\\d)/(\\d\\d)/(\\d\\d) (\\d\\d):(\\d\\d):(\\d\\d)---");
    ASSERT_TRUE(std::regex_match(line, m, format)) << line;
    // Month first, two-digit year, 24-hour clock: the fields must be those of the local
    // time of some second between the moments before and after the run. Compared field
    // by field, so no conversion can move them by a summer-time hour.
    const int logged[6] = {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]),
                           std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6])};
    bool found = false;
    for (time_t second = run.before; second <= run.after && !found; second++) {
        struct tm t;
        localtime_r(&second, &t);
        const int fields[6] = {t.tm_mon + 1, t.tm_mday, t.tm_year % 100, t.tm_hour, t.tm_min, t.tm_sec};
        found = std::equal(fields, fields + 6, logged);
    }
    EXPECT_TRUE(found) << line << " is not the local time of the run";
}

int Sound_Load_Line(const std::string& file)
{
    return Test_Source_Line_With("app/asset_catalogue.cpp", {"Load_Sound(", "\"" + file + "\""});
}

struct StartupCase {
    const char* name;
    Breakage breakage;
    std::vector<std::string> sounds_present;   // the other sound files are missing
    std::string expected_after_start;          // the log between the start and end lines
    std::vector<int> expected_ids;
};

TEST(ShellStartup, LogAndResultOfAFailedStartup)
{
    const std::vector<std::string>& all = Sound_Files();
    std::vector<std::string> all_but_bubbles;
    for (const std::string& f : all)
        if (f != "ZKSOUND/zkBubbles.WAV")
            all_but_bubbles.push_back(f);

    const std::vector<int> none(12, -1);
    std::vector<int> first_two = none;
    first_two[0] = 0;
    first_two[1] = 1;

    const StartupCase cases[] = {
        {"nothing to load", NOTHING_BROKEN, {},
         Cant_Open_Entry("ZKSOUND/zkSplash.WAV", "app/asset_catalogue.cpp", Sound_Load_Line("ZKSOUND/zkSplash.WAV")),
         none},
        // No art exists either: an entry for it would show that art was tried.
        {"the third sound missing", NOTHING_BROKEN, all_but_bubbles,
         Cant_Open_Entry("ZKSOUND/zkBubbles.WAV", "app/asset_catalogue.cpp", Sound_Load_Line("ZKSOUND/zkBubbles.WAV")),
         first_two},
        {"no keyboard", NO_KEYBOARD, all, "Can't open the keyboard\n", none},
        {"no display", NO_DISPLAY, all, "Can't open the display: 640x480, 8 bits per pixel\n", none},
    };
    for (const StartupCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = Test_Temp_Dir("startup");
        for (const std::string& f : c.sounds_present)
            Test_Write_File(dir + "/" + f, Wav8(64));
        StartupRun run = Run_Startup(dir, c.breakage);
        EXPECT_EQ(run.startup_result, 0);
        EXPECT_EQ(run.teardown_result, 1);
        EXPECT_EQ(run.sound_ids, c.expected_ids);
        std::string rest;
        Expect_Start_Line(run, &rest);
        EXPECT_EQ(rest, c.expected_after_start + "---END---\n");
    }
}

TEST(ShellStartup, TeardownWithNoLogWritesNothing)
{
    std::string dir = Test_Temp_Dir("teardown");
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(10);
        _exit(Game_Teardown() == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(std::filesystem::exists(dir + "/" ERROR_LOG_NAME));
}

}  // namespace

// The start-up before the window, in the order a player meets it: the command line
// answered, the data found, the log given a folder it can be written in, the settings
// read, the command line laid over them for this run.
#include "platform/launch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>
#ifdef _WIN32
#include <direct.h>
#endif

#include "platform/device.h"
#include "platform/dsound.h"
#include "platform/fileio.h"
#include "platform/keymap.h"
#include "platform/options.h"
#include "platform/settings.h"

static const char* const PROBE_NAME = ".zonkar-write-probe";

// What the file holds (Alt+Enter's changes go there); the command line never does.
static Settings saved;
static std::string settings_path;

static int Is_Directory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Through stat, as the loaders open the files through fopen: on Windows both read the
// name in the system's code page, which std::filesystem's narrow names do not.
int Launch_Holds_Data(const std::string& dir)
{
    std::string base = dir.empty() ? std::string(".") : dir;
    return Is_Directory(Paths_Join(base, "ZKART", 0)) && Is_Directory(Paths_Join(base, "ZKSOUND", 0));
}

int Launch_Can_Write(const std::string& dir)
{
    std::string probe = Paths_Join(dir, PROBE_NAME, 0);
    FILE* file = fopen(probe.c_str(), "w");
    if (!file)
        return 0;
    fclose(file);
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    return 1;
}

static void Save_Fullscreen(int fullscreen)
{
    saved.fullscreen = fullscreen;
    std::string error;
    if (!settings_path.empty() && !Settings_Save(settings_path, &saved, &error))
        Dev_Say(DEV_SAY_WARNING, ("zonkar: the settings were not kept: " + error + "\n").c_str());
}

static std::string Log_Where(const PathFacts& facts)
{
    std::string state = Paths_State_Dir(facts);
    return "\nThe log, Zonkar.err, is written in the data folder when that can be written,\n"
           "otherwise in " + (state.empty() ? std::string("the state folder") : state) + ".\n"
           "The settings are kept in " + (settings_path.empty() ? std::string("no file (no home known)") : settings_path) +
           ".\n";
}

// The data folder, or "" for the working directory itself, so that names stay as the
// game gives them when it runs where its data is.
static std::string Data_Dir_For_Files(const DataSearch& search, const PathFacts& facts)
{
    if (search.found == facts.working_dir && facts.data_option.empty() && facts.data_env.empty())
        return "";
    return search.found;
}

// The log's folder: the data folder when it can be written, else the state folder
// (made when missing). When neither can be written the log's open fails in the start-up.
static std::string Log_Dir(const std::string& data_dir, const PathFacts& facts)
{
    if (Launch_Can_Write(data_dir.empty() ? "." : data_dir))
        return data_dir;
    std::string state = Paths_State_Dir(facts);
    if (state.empty())
        return data_dir;
    std::error_code ec;
    std::filesystem::create_directories(state, ec);
    return state;
}

static void Read_Settings(void)
{
    Settings_Default(&saved);
    if (settings_path.empty())
        return;
    std::string problem;
    SettingsLoad load = Settings_Load(settings_path, &saved, &problem);
    if (!problem.empty())
        Dev_Say(DEV_SAY_WARNING, (problem + "\n").c_str());
    // A first start leaves a file the player can find and edit.
    std::string error;
    if (load == SETTINGS_MISSING && !Settings_Save(settings_path, &saved, &error))
        Dev_Say(DEV_SAY_WARNING, ("zonkar: no settings file made: " + error + "\n").c_str());
}

int Launch_Prepare_With(int argc, const char* const* argv, PathFacts facts, const char* version)
{
    settings_path = Paths_Settings_File(facts);
    Options options;
    std::string error;
    OptionsAction action = Options_Parse(argc, argv, &options, &error);
    if (action == OPTIONS_BAD) {
        Dev_Say(DEV_SAY_ERROR, ("zonkar: " + error + "\n" + Options_Usage(Log_Where(facts))).c_str());
        return LAUNCH_EXIT_USAGE;
    }
    if (action == OPTIONS_HELP) {
        Dev_Say(DEV_SAY_ANSWER, Options_Usage(Log_Where(facts)).c_str());
        return LAUNCH_EXIT_OK;
    }
    if (action == OPTIONS_VERSION) {
        Dev_Say(DEV_SAY_ANSWER, ("zonkar " + std::string(version) + "\n").c_str());
        return LAUNCH_EXIT_OK;
    }

    facts.data_option = options.data_dir;
    DataSearch search = Paths_Find_Data(facts, Launch_Holds_Data);
    if (search.found.empty()) {
        Dev_Say(DEV_SAY_ERROR, (Paths_Not_Found_Line(search) + "\n").c_str());
        return LAUNCH_EXIT_NO_DATA;
    }
    std::string data_dir = Data_Dir_For_Files(search, facts);
    File_Set_Data_Dir(data_dir.c_str());
    File_Set_Write_Dir(Log_Dir(data_dir, facts).c_str());

    Read_Settings();
    Keymap_Activate(&saved.keys);
    DS_Set_Master_Volume(options.volume >= 0 ? options.volume : saved.volume);
    Dev_Set_Screen_Choices(options.fullscreen >= 0 ? options.fullscreen : saved.fullscreen,
                           options.scale >= 0 ? options.scale : saved.scale, Save_Fullscreen);
    return LAUNCH_GO_ON;
}

static std::string Environment(const char* name)
{
    const char* value = getenv(name);
    return value ? value : "";
}

PathFacts Launch_Facts(void)
{
    PathFacts facts;
    facts.data_env = Environment("ZONKAR_DATA");
    facts.exe_dir = Dev_Program_Dir();
#ifdef _WIN32
    // In the code page stat takes, as the program's folder is: std::filesystem's narrow
    // names are UTF-8, which that code page is only where the manifest's choice holds.
    if (char* cwd = _getcwd(nullptr, 0)) {
        facts.working_dir = cwd;
        free(cwd);
    }
    facts.windows = 1;
    facts.home = Environment("USERPROFILE");
    facts.state_home = Environment("LOCALAPPDATA");
    facts.config_home = Environment("APPDATA");
#else
    std::error_code ec;
    facts.working_dir = std::filesystem::current_path(ec).string();
    facts.home = Environment("HOME");
    facts.state_home = Environment("XDG_STATE_HOME");
    facts.config_home = Environment("XDG_CONFIG_HOME");
#endif
    return facts;
}

int Launch_Prepare(int argc, const char* const* argv, const char* version)
{
    return Launch_Prepare_With(argc, argv, Launch_Facts(), version);
}

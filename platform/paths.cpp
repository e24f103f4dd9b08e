// The choice of folders, over the facts alone: nothing here touches the disk.
#include "platform/paths.h"

// Builds folder names by text alone and leaves the one question for the disk to the holds_data
// callback. Paths_Find_Data lists the candidates and stops at the first that holds the data;
// Paths_Not_Found_Line words its failed search. The log's and the settings' folders both come from
// Program_Dir, where an empty string means that no folder is known.
static const char* const DATA_BESIDE_EXE = "data";
static const char* const SHARE_DIR = "share";
static const char* const PROGRAM_DIR = "zonkar";
static const char* const PROGRAM_DIR_WINDOWS = "Zonkar";
static const char* const SETTINGS_NAME = "zonkar.ini";

static int Is_Separator(char c, int windows)
{
    return c == '/' || (windows && c == '\\');
}

// XDG asks for absolute paths; a relative value is ignored as if unset.
static int Is_Absolute(const std::string& path, int windows)
{
    if (path.empty())
        return 0;
    if (path[0] == '/')
        return 1;
    // A drive letter counts only with a separator after it: "C:\x" is absolute, while "C:x"
    // depends on the drive's current folder and is not.
    return windows && (path[0] == '\\' || (path.size() > 2 && path[1] == ':' && Is_Separator(path[2], 1)));
}

std::string Paths_Join(const std::string& dir, const std::string& name, int windows)
{
    if (dir.empty())
        return name;
    // A separator already at the end is not doubled: "/" and "bin" give "/bin".
    if (Is_Separator(dir.back(), windows))
        return dir + name;
    return dir + (windows ? "\\" : "/") + name;
}

std::string Paths_Parent(const std::string& dir, int windows)
{
    // For "/opt/zonkar/bin/" end drops from 16 to 15, cut stops at 12, just after the separator
    // before "bin", and keep drops to 11, which leaves "/opt/zonkar". Stopping at 1 keeps a lone
    // "/" whole, so the root is its own parent.
    size_t end = dir.size();
    while (end > 1 && Is_Separator(dir[end - 1], windows))
        end--;
    size_t cut = end;
    while (cut > 0 && !Is_Separator(dir[cut - 1], windows))
        cut--;
    // A lone relative name ("bin") lies in the working directory.
    if (cut == 0)
        return ".";
    // Keep the root's separator: "/bin" gives "/".
    size_t keep = cut;
    while (keep > 1 && Is_Separator(dir[keep - 1], windows))
        keep--;
    return dir.substr(0, keep);
}

DataSearch Paths_Find_Data(const PathFacts& facts, HoldsDataFn holds_data)
{
    DataSearch search;
    const std::string* chosen = !facts.data_option.empty() ? &facts.data_option
                              : !facts.data_env.empty()    ? &facts.data_env
                                                           : nullptr;
    std::vector<std::string> candidates;
    if (chosen) {
        candidates.push_back(*chosen);
    } else {
        if (!facts.working_dir.empty())
            candidates.push_back(facts.working_dir);
        if (!facts.exe_dir.empty()) {
            candidates.push_back(Paths_Join(facts.exe_dir, DATA_BESIDE_EXE, facts.windows));
            // Goes up from the program's folder by name: "/usr/bin" leads to "/usr/share/zonkar".
            std::string share = Paths_Join(Paths_Parent(facts.exe_dir, facts.windows), SHARE_DIR, facts.windows);
            candidates.push_back(Paths_Join(share, PROGRAM_DIR, facts.windows));
        }
    }
    for (const std::string& dir : candidates) {
        // Noted before the test, so that a failed search can name each folder it tried.
        search.looked.push_back(dir);
        if (holds_data(dir)) {
            search.found = dir;
            break;
        }
    }
    return search;
}

std::string Paths_Not_Found_Line(const DataSearch& search)
{
    std::string line = "zonkar: no game data (ZKART/, ZKSOUND/) in ";
    // Happens only when no folder was chosen and both the working directory and the program's
    // folder are unknown.
    if (search.looked.empty())
        line += "any folder";
    for (size_t i = 0; i < search.looked.size(); i++) {
        if (i > 0)
            line += i + 1 == search.looked.size() ? " or " : ", ";
        line += search.looked[i];
    }
    return line + "; give the folder with --data DIR or ZONKAR_DATA";
}

// $VAR/zonkar when VAR is set, else HOME/fallback/zonkar (Windows: VAR\Zonkar only).
static std::string Program_Dir(const std::string& variable, const std::string& home,
                               const char* home_fallback, int windows)
{
    if (windows)
        return Is_Absolute(variable, 1) ? Paths_Join(variable, PROGRAM_DIR_WINDOWS, 1) : "";
    // A relative value falls through to the home folder: home "/home/player" with ".config" gives
    // "/home/player/.config/zonkar".
    if (Is_Absolute(variable, 0))
        return Paths_Join(variable, PROGRAM_DIR, 0);
    if (home.empty())
        return "";
    return Paths_Join(Paths_Join(home, home_fallback, 0), PROGRAM_DIR, 0);
}

std::string Paths_State_Dir(const PathFacts& facts)
{
    return Program_Dir(facts.state_home, facts.home, ".local/state", facts.windows);
}

std::string Paths_Settings_File(const PathFacts& facts)
{
    std::string dir = Program_Dir(facts.config_home, facts.home, ".config", facts.windows);
    // The empty case must be caught before the join, since joining to "" would give a bare
    // "zonkar.ini" in the working directory, where callers expect "" for no settings file.
    return dir.empty() ? "" : Paths_Join(dir, SETTINGS_NAME, facts.windows);
}

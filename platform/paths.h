// Where the game's files live: the data folder, the folder for the log, the settings
// file. Pure decisions over facts the device gathers (the executable's folder, the
// environment, the working directory), so every device shares them and a table tests them.
#pragma once
#include <string>
#include <vector>

// The facts one start of the program is made of. Empty means unknown or unset.
struct PathFacts {
    std::string data_option;     // --data DIR
    std::string data_env;        // $ZONKAR_DATA
    std::string working_dir;
    std::string exe_dir;         // the folder holding the executable
    std::string home;            // $HOME (Windows: %USERPROFILE%)
    std::string state_home;      // $XDG_STATE_HOME (Windows: %LOCALAPPDATA%)
    std::string config_home;     // $XDG_CONFIG_HOME (Windows: %APPDATA%)
    int windows = 0;             // Windows' folders and separator
};

struct DataSearch {
    std::string found;                  // empty when no candidate held the data
    std::vector<std::string> looked;    // every folder tried, in order
};

// Does this folder hold the game's data? Supplied by the caller (the disk, or a table).
typedef int (*HoldsDataFn)(const std::string& dir);

// The data folder: --data, else $ZONKAR_DATA (either one, once given, is the only
// choice: a wrong path is reported, not passed over), else the first of the working
// directory, data/ beside the executable and ../share/zonkar beside it that holds the data.
DataSearch Paths_Find_Data(const PathFacts& facts, HoldsDataFn holds_data);

// "zonkar: no game data in A, B or C; ..." for the one line on stderr.
std::string Paths_Not_Found_Line(const DataSearch& search);

// The folder for the log when the data folder cannot take it, and the settings file.
// Both empty when neither the variable nor a home is known.
std::string Paths_State_Dir(const PathFacts& facts);
std::string Paths_Settings_File(const PathFacts& facts);

// dir + separator + name; "" dir gives name.
std::string Paths_Join(const std::string& dir, const std::string& name, int windows);
// The folder above dir, lexically ("/opt/zonkar/bin" gives "/opt/zonkar").
std::string Paths_Parent(const std::string& dir, int windows);

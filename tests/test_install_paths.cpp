// Where the data, the log and the settings are found, from the facts of one start.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/paths.h"

namespace {

// The folders that hold the data in the case being run.
std::set<std::string> holding;

// Answers from the set above and not from the disk, so the cases need no real folders. The match
// is on the exact string: a path built with a doubled or trailing slash would count as not holding
// the data.
int Holds(const std::string& dir)
{
    return holding.count(dir) != 0;
}

// An empty option or env means it was not given, and an empty found means no folder held the data.
// The looked list is in search order and ends with the folder that was found, if there was one.
struct DataCase {
    const char* name;
    const char* option;
    const char* env;
    std::set<std::string> holding;
    const char* found;
    std::vector<std::string> looked;
};

// An option or a variable that is given becomes the only place searched, even when it is wrong.
// Without either, the search goes from the working directory to data beside the executable and
// then to share/zonkar beside the bin folder.
TEST(DataFolder, EachSourceInItsOrder)
{
    // The working directory /w, the executable in /opt/zk/bin.
    const DataCase cases[] = {
        {"working directory first", "", "", {"/w", "/opt/zk/bin/data", "/opt/zk/share/zonkar"}, "/w", {"/w"}},
        {"data beside the executable", "", "", {"/opt/zk/bin/data", "/opt/zk/share/zonkar"}, "/opt/zk/bin/data",
         {"/w", "/opt/zk/bin/data"}},
        {"installed share folder", "", "", {"/opt/zk/share/zonkar"}, "/opt/zk/share/zonkar",
         {"/w", "/opt/zk/bin/data", "/opt/zk/share/zonkar"}},
        {"none holds it", "", "", {}, "", {"/w", "/opt/zk/bin/data", "/opt/zk/share/zonkar"}},
        {"the variable wins over the working directory", "", "/env", {"/env", "/w"}, "/env", {"/env"}},
        {"the option wins over the variable", "/opt", "/env", {"/opt", "/env", "/w"}, "/opt", {"/opt"}},
        {"a wrong option is not passed over", "/nothing", "", {"/w"}, "", {"/nothing"}},
        {"a wrong variable is not passed over", "", "/nothing", {"/w"}, "", {"/nothing"}},
    };
    for (const DataCase& c : cases) {
        SCOPED_TRACE(c.name);
        PathFacts facts;
        facts.data_option = c.option;
        facts.data_env = c.env;
        facts.working_dir = "/w";
        facts.exe_dir = "/opt/zk/bin";
        // Has to be set before the search, since Holds receives only a folder name and reads the
        // set from the file's scope.
        holding = c.holding;
        DataSearch search = Paths_Find_Data(facts, Holds);
        EXPECT_EQ(search.found, c.found);
        EXPECT_EQ(search.looked, c.looked);
    }
}

// The last two places come from the executable's folder: /usr/games gives /usr/games/data, and its
// parent /usr gives /usr/share/zonkar.
TEST(DataFolder, TheLineNamesEveryPlaceLooked)
{
    PathFacts facts;
    facts.working_dir = "/home/p/Downloads";
    facts.exe_dir = "/usr/games";
    holding.clear();
    std::string line = Paths_Not_Found_Line(Paths_Find_Data(facts, Holds));
    EXPECT_NE(line.find("/home/p/Downloads, /usr/games/data or /usr/share/zonkar"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(DataFolder, ParentsAndJoins)
{
    struct Row {
        const char* dir;
        int windows;
        const char* parent;
    };
    const Row rows[] = {
        {"/usr/local/bin", 0, "/usr/local"}, {"/usr/local/bin/", 0, "/usr/local"}, {"/bin", 0, "/"},
        {"bin", 0, "."},                     {"C:\\Games\\Zonkar\\bin", 1, "C:\\Games\\Zonkar"},
        {"C:\\Games\\Zonkar\\bin", 0, "."},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Paths_Parent(r.dir, r.windows), r.parent) << r.dir;
    // A join adds a separator only where one is lacking, and an empty folder adds none, so "b"
    // stays relative and does not become "/b".
    EXPECT_EQ(Paths_Join("/a/", "b", 0), "/a/b");
    EXPECT_EQ(Paths_Join("", "b", 0), "b");
    EXPECT_EQ(Paths_Join("C:\\a", "b", 1), "C:\\a\\b");
}

TEST(StateAndSettings, FromTheVariablesElseTheHome)
{
    struct Row {
        const char* name;
        const char* home;
        const char* state;
        const char* config;
        int windows;
        const char* state_dir;
        const char* settings;
    };
    // A relative variable is passed over in favour of the home folder, as the XDG base directory
    // rules ask. On Windows there is no such fallback: without the variables both results are
    // empty, even though the home is known.
    const Row rows[] = {
        {"home only", "/home/p", "", "", 0, "/home/p/.local/state/zonkar", "/home/p/.config/zonkar/zonkar.ini"},
        {"both variables", "/home/p", "/s", "/c", 0, "/s/zonkar", "/c/zonkar/zonkar.ini"},
        {"relative variables are ignored", "/home/p", "state", "cfg", 0, "/home/p/.local/state/zonkar",
         "/home/p/.config/zonkar/zonkar.ini"},
        {"nothing known", "", "", "", 0, "", ""},
        {"windows", "C:\\Users\\p", "C:\\Users\\p\\AppData\\Local", "C:\\Users\\p\\AppData\\Roaming", 1,
         "C:\\Users\\p\\AppData\\Local\\Zonkar", "C:\\Users\\p\\AppData\\Roaming\\Zonkar\\zonkar.ini"},
        {"windows without its variables", "C:\\Users\\p", "", "", 1, "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PathFacts facts;
        facts.home = r.home;
        facts.state_home = r.state;
        facts.config_home = r.config;
        facts.windows = r.windows;
        EXPECT_EQ(Paths_State_Dir(facts), r.state_dir);
        EXPECT_EQ(Paths_Settings_File(facts), r.settings);
    }
}

} // namespace

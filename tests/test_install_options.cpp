// The command line: every option, both spellings of a value, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/options.h"

namespace {

// Gathers what one call of Options_Parse hands back, so that a table row can be checked against a
// single value.
struct Parsed {
    OptionsAction action;
    Options options;
    std::string error;
};

// The list is taken by value because the program's name is put in front of it, where argv[0]
// belongs. The options are not filled in beforehand, so the -1 values expected below are what a
// caller gets for options left out.
Parsed Parse(std::vector<const char*> args)
{
    args.insert(args.begin(), "zonkar");
    Parsed p;
    p.action = Options_Parse((int)args.size(), args.data(), &p.options, &p.error);
    return p;
}

// In the rows -1 means the option was not given. It has to differ from 0, which is a real choice
// for --window, --mute and --volume 0.
TEST(CommandLine, GoodLines)
{
    struct Row {
        std::vector<const char*> args;
        OptionsAction action;
        int fullscreen, scale, volume;
        const char* data;
    };
    // Where options conflict the later one wins: --window then --fullscreen gives 1, and --mute
    // then --volume 40 gives 40. --help is the exception, as it beats --version in either order.
    const Row rows[] = {
        {{}, OPTIONS_RUN, -1, -1, -1, ""},
        {{"--window"}, OPTIONS_RUN, 0, -1, -1, ""},
        {{"--fullscreen"}, OPTIONS_RUN, 1, -1, -1, ""},
        {{"--window", "--fullscreen"}, OPTIONS_RUN, 1, -1, -1, ""},
        {{"--scale", "3"}, OPTIONS_RUN, -1, 3, -1, ""},
        {{"--scale=8"}, OPTIONS_RUN, -1, 8, -1, ""},
        {{"--scale", "1"}, OPTIONS_RUN, -1, 1, -1, ""},
        {{"--volume", "0"}, OPTIONS_RUN, -1, -1, 0, ""},
        {{"--volume=100"}, OPTIONS_RUN, -1, -1, 100, ""},
        {{"--mute"}, OPTIONS_RUN, -1, -1, 0, ""},
        {{"--mute", "--volume", "40"}, OPTIONS_RUN, -1, -1, 40, ""},
        {{"--data", "/x y"}, OPTIONS_RUN, -1, -1, -1, "/x y"},
        {{"--data=rel"}, OPTIONS_RUN, -1, -1, -1, "rel"},
        {{"--version"}, OPTIONS_VERSION, -1, -1, -1, ""},
        {{"--help", "--version"}, OPTIONS_HELP, -1, -1, -1, ""},
        {{"--version", "--help"}, OPTIONS_HELP, -1, -1, -1, ""},
    };
    for (const Row& r : rows) {
        Parsed p = Parse(r.args);
        std::string line;
        for (const char* a : r.args)
            line += std::string(a) + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(p.action, r.action) << p.error;
        EXPECT_EQ(p.options.fullscreen, r.fullscreen);
        EXPECT_EQ(p.options.scale, r.scale);
        EXPECT_EQ(p.options.volume, r.volume);
        EXPECT_EQ(p.options.data_dir, r.data);
    }
}

TEST(CommandLine, BadLinesSayWhy)
{
    struct Row {
        std::vector<const char*> args;
        const char* reason;
    };
    // The numbers sit just outside the ranges (0 and 9 for scale, 101 for volume), and the whole
    // value must be digits, so '2x' and ' 5' are refused and quoted back as typed. 99999999999
    // does not fit 32 bits and must not wrap into the range. An empty value after '=' is told
    // apart from a missing one.
    const Row rows[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-h"}, "unknown option -h"},
        {{"--Window"}, "unknown option --Window"},
        {{"data"}, "unexpected argument 'data'"},
        {{"--scale"}, "--scale needs a value"},
        {{"--scale", "0"}, "1 to 8, not '0'"},
        {{"--scale", "9"}, "1 to 8, not '9'"},
        {{"--scale", "2x"}, "not '2x'"},
        {{"--scale", "-1"}, "not '-1'"},
        {{"--scale="}, "not ''"},
        {{"--scale", "99999999999"}, "not '99999999999'"},
        {{"--volume", "101"}, "0 to 100, not '101'"},
        {{"--volume", " 5"}, "not ' 5'"},
        {{"--volume"}, "--volume needs a value"},
        {{"--data"}, "--data needs a value"},
        {{"--data="}, "--data needs a folder"},
        {{"--mute=1"}, "--mute takes no value"},
        // A bad option after --help still refuses: the player mistyped something.
        {{"--help", "--nope"}, "unknown option --nope"},
    };
    for (const Row& r : rows) {
        Parsed p = Parse(r.args);
        // Only the first argument is traced; the error text printed by the last check shows the
        // rest.
        SCOPED_TRACE(r.args[0]);
        EXPECT_EQ(p.action, OPTIONS_BAD);
        EXPECT_NE(p.error.find(r.reason), std::string::npos) << p.error;
    }
}

// The caller's text about the log must appear in the usage unchanged, beside each option with its
// placeholder.
TEST(CommandLine, TheUsageListsEveryOptionAndTheLog)
{
    std::string usage = Options_Usage("The log: somewhere.\n");
    for (const char* name : {"--help", "--version", "--window", "--fullscreen", "--scale N", "--mute",
                             "--volume N", "--data DIR", "The log: somewhere."})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
}

} // namespace

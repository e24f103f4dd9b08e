// The game's command line: what the player asked for this run.
#pragma once
#include <string>

enum { OPTIONS_SCALE_MIN = 1, OPTIONS_SCALE_MAX = 8, OPTIONS_VOLUME_MAX = 100 };

enum OptionsAction { OPTIONS_RUN, OPTIONS_HELP, OPTIONS_VERSION, OPTIONS_BAD };

// Each value -1 when the command line leaves it to the settings.
struct Options {
    int fullscreen = -1;     // --fullscreen 1, --window 0
    int scale = -1;          // --scale N
    int volume = -1;         // --volume 0-100; --mute gives 0
    std::string data_dir;    // --data DIR
};

// Options as "--scale N" or "--scale=N"; a later one wins over an earlier one.
// OPTIONS_BAD leaves the reason in error ("unknown option --x").
OptionsAction Options_Parse(int argc, const char* const* argv, Options* out, std::string* error);

// A whole decimal number within lo..hi and nothing around it, as every option and
// setting takes its numbers. 0 when the text is anything else.
int Options_Whole_Number(const std::string& text, int lo, int hi, int* out);

// The usage text; log_where says where the log goes.
std::string Options_Usage(const std::string& log_where);

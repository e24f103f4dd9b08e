// Command-line parsing over argv alone: no output, no exit; the caller reports.
#include "platform/options.h"

#include <cstring>

// Turns argv into an Options and an action. Options_Parse splits each argument at its first '='
// and looks the name up in the table; a flag is set at once, while a value goes through
// Apply_Value, which checks numbers with Options_Whole_Number. The first bad argument ends the
// parse, so out may then already hold values from the arguments before it.
enum OptionKind { OPT_FLAG, OPT_NUMBER, OPT_PATH };

struct OptionRow {
    const char* name;
    OptionKind kind;
};

static const OptionRow OPTION_ROWS[] = {
    {"--help", OPT_FLAG},      {"--version", OPT_FLAG}, {"--window", OPT_FLAG},
    {"--fullscreen", OPT_FLAG}, {"--mute", OPT_FLAG},   {"--scale", OPT_NUMBER},
    {"--volume", OPT_NUMBER},  {"--data", OPT_PATH},
};

int Options_Whole_Number(const std::string& text, int lo, int hi, int* out)
{
    // Four characters at most keep value at 9999 or below, so the sum cannot overflow. Leading
    // zeros count towards the four: "0080" reads as 80, "00080" is refused. A sign is no digit, so
    // "-1" fails below.
    if (text.empty() || text.size() > 4)
        return 0;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    // out is written only once the range holds; on a refusal the caller's number stays as it was.
    if (value < lo || value > hi)
        return 0;
    *out = value;
    return 1;
}

static const OptionRow* Find_Row(const std::string& name)
{
    for (const OptionRow& row : OPTION_ROWS)
        if (name == row.name)
            return &row;
    return nullptr;
}

static int Apply_Value(const std::string& name, const std::string& value, Options* out, std::string* error)
{
    if (name == "--data") {
        if (value.empty()) {
            *error = "--data needs a folder";
            return 0;
        }
        out->data_dir = value;
        return 1;
    }
    // Whatever is neither --data nor --scale is taken as the volume here, so a new table row with
    // a value needs its own branch.
    int lo = name == "--scale" ? OPTIONS_SCALE_MIN : 0;
    int hi = name == "--scale" ? OPTIONS_SCALE_MAX : OPTIONS_VOLUME_MAX;
    int number = 0;
    if (!Options_Whole_Number(value, lo, hi, &number)) {
        *error = name + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                 ", not '" + value + "'";
        return 0;
    }
    if (name == "--scale")
        out->scale = number;
    else
        out->volume = number;
    return 1;
}

OptionsAction Options_Parse(int argc, const char* const* argv, Options* out, std::string* error)
{
    *out = Options{};
    int help = 0;
    int version = 0;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i] ? argv[i] : "";
        size_t equals = arg.find('=');
        // Without '=' equals is npos and substr takes the whole argument; "--scale=4" gives the
        // name "--scale".
        std::string name = arg.substr(0, equals);
        const OptionRow* row = arg.rfind("--", 0) == 0 ? Find_Row(name) : nullptr;
        if (!row) {
            *error = arg.rfind("-", 0) == 0 ? "unknown option " + name : "unexpected argument '" + arg + "'";
            return OPTIONS_BAD;
        }
        if (row->kind == OPT_FLAG) {
            // Tests for the '=' itself, so "--mute=" is refused although its value is empty.
            if (equals != std::string::npos) {
                *error = name + " takes no value";
                return OPTIONS_BAD;
            }
            // A flag's effect lives here and not in the table: a row without a line here would be
            // accepted and do nothing.
            if (name == "--help") help = 1;
            if (name == "--version") version = 1;
            if (name == "--window") out->fullscreen = 0;
            if (name == "--fullscreen") out->fullscreen = 1;
            if (name == "--mute") out->volume = 0;
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc && argv[i + 1]) {
            // The next argument is the value whatever it looks like, and ++i keeps the loop from
            // reading it again as an option.
            value = argv[++i];
        } else {
            *error = name + " needs a value";
            return OPTIONS_BAD;
        }
        if (!Apply_Value(name, value, out, error))
            return OPTIONS_BAD;
    }
    // Answered after the loop, so a bad argument anywhere wins over --help, and --help wins over
    // --version in either order.
    if (help)
        return OPTIONS_HELP;
    if (version)
        return OPTIONS_VERSION;
    return OPTIONS_RUN;
}

std::string Options_Usage(const std::string& log_where)
{
    return "usage: zonkar [OPTION]...\n"
           "Zonkar, an arcade game on a ring world.\n"
           "\n"
           "  --window        play in a window\n"
           "  --fullscreen    play on the whole screen (Alt+Enter switches while playing)\n"
           "  --scale N       the window's size: N times 640x480, N from 1 to 8\n"
           "  --volume N      the sound's volume, 0 to 100\n"
           "  --mute          no sound (the same as --volume 0)\n"
           "  --data DIR      the folder holding the game's pictures and sounds\n"
           "  --help          this text\n"
           "  --version       the game's version\n"
           "\n"
           "The options win over the settings file for this run only.\n" +
           log_where;
}

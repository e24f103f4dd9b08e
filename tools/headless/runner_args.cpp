// The runner's command line. Every option takes one value, given as the next argument.
#include "tools/headless/runner.h"

#include <algorithm>
#include <cstring>

// Turns the argument array into a RunnerOptions and refuses the whole command line at the first
// argument it can't use. Runner_Parse_Args looks an option up in OPTIONS, whose kind says how the
// next argument is checked, and Store puts the checked value into its field. Rules that join
// several options are tested after the loop, so the options may come in any order. The parser
// prints nothing: the caller gets 0 with a message in error.
const char* const RUNNER_USAGE =
    "usage: zonkar-headless --data DIR [--script FILE] [--start-tick N] [--max-ms N] [--max-presents N]\n"
    "                       [--trace FILE] [--sounds FILE] [--shots DIR] [--shot-at P1,P2,...] [--shot-ms T1,T2,...]\n"
    "                       [--audio-out FILE] [--palette-log FILE] [--close-ms N]\n"
    "\n"
    "The script (--script): one change of keys a line, \"WHEN KEY...\", # starts a comment.\n"
    "  WHEN  t<ms> after the start, or p<n> right after the n-th picture (from 1)\n"
    "  KEY   +NAME down, -NAME up; NAME as in DIK_NAME: ESCAPE, LEFT, SPACE, P, ...\n"
    "A key down across a keyboard read is held for it. \"+NAME -NAME\" on one line is a tap:\n"
    "the next read sees the key down once, the read after it up (pN +LEFT -LEFT is one frame's\n"
    "press of LEFT in the next play frame).\n";

// A decimal number of 0..4294967295, digits only.
static int Parse_U32(const char* text, uint32_t* out)
{
    if (!*text)
        return 0;
    uint64_t value = 0;
    for (const char* p = text; *p; p++) {
        if (*p < '0' || *p > '9')
            return 0;
        // The limit is tested after each digit, so value is at most 4294967295 before the next
        // multiplication and can't overflow 64 bits. 4294967296 is refused at its last digit.
        value = value * 10 + (uint64_t)(*p - '0');
        if (value > 0xffffffffull)
            return 0;
    }
    *out = (uint32_t)value;
    return 1;
}

// "N1,N2,..." of numbers from 1 up; sorted, repeats dropped.
static int Parse_List(const char* text, std::vector<uint32_t>* out)
{
    out->clear();
    std::string item;
    for (const char* p = text;; p++) {
        // The terminating zero closes the last item just as a comma does. An empty item fails in
        // Parse_U32, so an empty text, "5," and "5,,7" are all refused.
        if (*p == ',' || *p == 0) {
            uint32_t value;
            if (!Parse_U32(item.c_str(), &value) || value == 0)
                return 0;
            out->push_back(value);
            item.clear();
            if (*p == 0)
                break;
        } else {
            item += *p;
        }
    }
    std::sort(out->begin(), out->end());
    // unique drops only neighbouring repeats, so the sort must come first: "30,10,30" becomes 10,
    // 30. The session walks the list with an index that only moves forward, which needs this
    // ascending order.
    out->erase(std::unique(out->begin(), out->end()), out->end());
    return 1;
}

// OPT_NUMBER accepts 0. OPT_POSITIVE refuses it, because 0 in max_ms, max_presents or close_ms
// already means that there is no limit or no closing.
enum OptionKind { OPT_PATH, OPT_NUMBER, OPT_POSITIVE, OPT_LIST };

struct OptionRule {
    const char* name;
    OptionKind kind;
};

static const OptionRule OPTIONS[] = {
    {"--data", OPT_PATH},          {"--script", OPT_PATH},     {"--start-tick", OPT_NUMBER},
    {"--max-ms", OPT_POSITIVE},    {"--max-presents", OPT_POSITIVE},
    {"--trace", OPT_PATH},         {"--sounds", OPT_PATH},     {"--shots", OPT_PATH},
    {"--shot-at", OPT_LIST},       {"--shot-ms", OPT_LIST},    {"--audio-out", OPT_PATH},
    {"--palette-log", OPT_PATH},
    {"--close-ms", OPT_POSITIVE},
};

// A name added to OPTIONS needs a branch here too; without one its value would be checked and then
// silently dropped. The branch takes text, number or list to suit the option's kind.
static void Store(RunnerOptions* o, const char* name, const char* text, uint32_t number,
                  const std::vector<uint32_t>& list)
{
    std::string n = name;
    if (n == "--data") o->data_dir = text;
    else if (n == "--script") o->script_path = text;
    else if (n == "--start-tick") o->start_tick = number;
    else if (n == "--max-ms") o->max_ms = number;
    else if (n == "--max-presents") o->max_presents = number;
    else if (n == "--trace") o->trace_path = text;
    else if (n == "--sounds") o->sounds_path = text;
    else if (n == "--shots") o->shots_dir = text;
    else if (n == "--shot-at") o->shot_at = list;
    else if (n == "--shot-ms") o->shot_ms = list;
    else if (n == "--audio-out") o->audio_path = text;
    else if (n == "--palette-log") o->palette_log_path = text;
    else if (n == "--close-ms") o->close_ms = number;
}

int Runner_Parse_Args(int argc, const char* const* argv, RunnerOptions* options, std::string* error)
{
    *options = RunnerOptions{};
    std::vector<std::string> seen;
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        // Help ends the parsing at once, so it works without --data, but a bad argument ahead of
        // it is still an error.
        if (!strcmp(arg, "--help") || !strcmp(arg, "-h")) {
            options->show_help = 1;
            return 1;
        }
        const OptionRule* rule = nullptr;
        for (const OptionRule& s : OPTIONS)
            if (!strcmp(arg, s.name))
                rule = &s;
        if (!rule) {
            *error = std::string(arg[0] == '-' ? "unknown option " : "unexpected argument ") + arg;
            return 0;
        }
        if (std::find(seen.begin(), seen.end(), rule->name) != seen.end()) {
            *error = std::string(rule->name) + " given twice";
            return 0;
        }
        seen.push_back(rule->name);
        if (i + 1 >= argc) {
            *error = std::string(rule->name) + " needs a value";
            return 0;
        }
        // The next argument is taken as the value whatever it looks like, so one that starts with
        // a dash is not read as an option.
        const char* value = argv[++i];
        uint32_t number = 0;
        std::vector<uint32_t> list;
        switch (rule->kind) {
        case OPT_PATH:
            if (!*value) {
                *error = std::string(rule->name) + " needs a non-empty value";
                return 0;
            }
            break;
        case OPT_NUMBER:
        case OPT_POSITIVE:
            if (!Parse_U32(value, &number) || (rule->kind == OPT_POSITIVE && number == 0)) {
                *error = std::string(rule->name) + ": not a number" +
                         (rule->kind == OPT_POSITIVE ? " from 1 to 4294967295: " : " from 0 to 4294967295: ") + value;
                return 0;
            }
            break;
        case OPT_LIST:
            if (!Parse_List(value, &list)) {
                *error = std::string(rule->name) + ": not a list of numbers from 1 up: " + value;
                return 0;
            }
            break;
        }
        Store(options, rule->name, value, number, list);
    }
    if (options->data_dir.empty()) {
        *error = "--data DIR is required";
        return 0;
    }
    // Picture times need a directory, while --shots alone is accepted and takes no pictures.
    if ((!options->shot_at.empty() || !options->shot_ms.empty()) && options->shots_dir.empty()) {
        *error = "--shot-at and --shot-ms need --shots DIR";
        return 0;
    }
    return 1;
}

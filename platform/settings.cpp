// The settings file: parsing that keeps every good line, writing that is never half done.
#include "platform/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "platform/options.h"

// A settings file is a few hundred bytes: of a far larger one only the start is read.
enum { SETTINGS_MAX_BYTES = 1024 * 1024, SETTINGS_MAX_LINE = 256 };

// Settings_Parse lowers a header before comparing it with these, so a capital letter in one of
// them would never match.
static const char* const SECTION_DISPLAY = "display";
static const char* const SECTION_SOUND = "sound";
static const char* const SECTION_KEYS = "keys";

void Settings_Default(Settings* settings)
{
    settings->fullscreen = 1;
    settings->scale = SETTINGS_DEFAULT_SCALE;
    settings->volume = SETTINGS_DEFAULT_VOLUME;
    Keymap_Default(&settings->keys);
}

// Strips blanks at both ends and keeps those inside. The "\r" is in the set because lines are
// split at "\n" alone, so a file with Windows line ends gives "volume = 70\r", which becomes
// "volume = 70".
static std::string Trim(const std::string& text)
{
    size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos)
        return "";
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

// Works on its own copy and touches only A to Z, so the bytes of a UTF-8 letter pass through
// unchanged whatever the locale.
static std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    return text;
}

// On 0, *out is left untouched, so a bad word in the file keeps the value the setting already had.
static int Parse_Yes_No(const std::string& text, int* out)
{
    std::string word = Lower(text);
    if (word == "yes" || word == "true" || word == "on" || word == "1") {
        *out = 1;
        return 1;
    }
    if (word == "no" || word == "false" || word == "off" || word == "0") {
        *out = 0;
        return 1;
    }
    return 0;
}

// A line is shown in a problem as the player wrote it, but never long or unprintable.
static std::string Shown(const std::string& text)
{
    std::string shown;
    for (char c : text.substr(0, 32))
        shown += (c >= 0x20 && c < 0x7F) ? c : '?';
    return text.size() > 32 ? shown + "..." : shown;
}

// One "name = value" in a section; "" when taken, else what was wrong.
static std::string Apply_Entry(const std::string& section, const std::string& name,
                               const std::string& value, Settings* settings)
{
    std::string key = Lower(name);
    if (section == SECTION_DISPLAY && key == "fullscreen")
        return Parse_Yes_No(value, &settings->fullscreen) ? "" : "fullscreen '" + Shown(value) + "' is not yes or no";
    if (section == SECTION_DISPLAY && key == "scale")
        return Options_Whole_Number(value, OPTIONS_SCALE_MIN, OPTIONS_SCALE_MAX, &settings->scale)
                   ? ""
                   : "scale '" + Shown(value) + "' is not 1 to 8";
    if (section == SECTION_SOUND && key == "volume")
        return Options_Whole_Number(value, 0, OPTIONS_VOLUME_MAX, &settings->volume)
                   ? ""
                   : "volume '" + Shown(value) + "' is not 0 to 100";
    if (section == SECTION_KEYS) {
        // The left side names the game's key and the right side the key to press for it. Code 0
        // means the name is unknown, and a known key is still refused on the left unless the game
        // uses it.
        uint8_t game_key = Keymap_Code(name);
        if (!game_key || !Keymap_Is_Game_Key(game_key))
            return "'" + Shown(name) + "' is not one of the game's keys";
        uint8_t source = Keymap_Code(value);
        if (!source)
            return "'" + Shown(value) + "' is not a key's name";
        // Indexed by the game key's code, so a later line for the same key replaces the earlier
        // one.
        settings->keys.source[game_key] = source;
        return "";
    }
    // A known name in the wrong section ends here too: "volume" under [display] is reported as no
    // setting of [display].
    return "'" + Shown(name) + "' is no setting of [" + section + "]";
}

static int Printable_Line(const std::string& line)
{
    // The bytes are taken as unsigned because a signed char would make those from 0x80 up
    // negative, and a line with accented letters would be refused as a control character.
    for (unsigned char c : line)
        if (c < 0x20 && c != '\t' && c != '\r')
            return 0;
    return 1;
}

void Settings_Parse(const std::string& text, Settings* settings, std::vector<std::string>* problems)
{
    std::string section;
    // A byte-order mark, as some editors on Windows write before the first line.
    size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int number = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string raw = text.substr(at, end - at);
        at = end + 1;
        // Counted before any check can skip the line, so the numbers in the problems match those
        // an editor shows.
        number++;
        std::string where = "line " + std::to_string(number) + ": ";
        // Measured in bytes before trimming, so blanks and a "\r" count: 256 pass, 257 do not.
        if (raw.size() > SETTINGS_MAX_LINE) {
            problems->push_back(where + "too long");
            continue;
        }
        if (!Printable_Line(raw)) {
            problems->push_back(where + "not text");
            continue;
        }
        std::string line = Trim(raw);
        // Only a whole line can be a comment. In "volume = 70 # loud" the value is "70 # loud".
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line[0] == '[') {
            // A lone "[" is its own last character and is refused here, so the substr below has at
            // least two characters to work on.
            if (line.back() != ']') {
                problems->push_back(where + "'" + Shown(line) + "' is no section");
                // The section is forgotten so that the entries under a bad header are reported as
                // outside the sections, not applied to the section before it.
                section = "";
                continue;
            }
            section = Lower(Trim(line.substr(1, line.size() - 2)));
            if (section != SECTION_DISPLAY && section != SECTION_SOUND && section != SECTION_KEYS) {
                problems->push_back(where + "[" + Shown(section) + "] is no section of the game");
                section = "";
            }
            continue;
        }
        // Splits at the first '=', so a second one belongs to the value.
        size_t equals = line.find('=');
        if (equals == std::string::npos) {
            problems->push_back(where + "'" + Shown(line) + "' has no '='");
            continue;
        }
        if (section.empty()) {
            problems->push_back(where + "'" + Shown(line) + "' is outside the sections");
            continue;
        }
        std::string wrong = Apply_Entry(section, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), settings);
        if (!wrong.empty())
            problems->push_back(where + wrong);
    }
}

std::string Settings_Format(const Settings* settings)
{
    std::string text =
        "# Zonkar's settings. The game rewrites this file when Alt+Enter changes the screen.\n"
        "\n"
        "[display]\n"
        "# yes: the whole screen; no: a window\n"
        "fullscreen = " + std::string(settings->fullscreen ? "yes" : "no") + "\n"
        "# the window's size, 1 to 8 times 640x480\n"
        "scale = " + std::to_string(settings->scale) + "\n"
        "\n"
        "[sound]\n"
        "# 0 (silent) to 100\n"
        "volume = " + std::to_string(settings->volume) + "\n"
        "\n"
        "[keys]\n"
        "# the game's key = the key you press for it\n";
    // i is only the position in the list; the bindings are indexed by the key code found there.
    for (int i = 0; i < Keymap_Game_Key_Count(); i++) {
        uint8_t key = Keymap_Game_Key(i);
        text += std::string(Keymap_Name(key)) + " = " + Keymap_Name(settings->keys.source[key]) + "\n";
    }
    return text;
}

// The file, up to SETTINGS_MAX_BYTES (*cut set when there was more), or 0 with the
// reason: "missing", not a file, not readable.
static int Read_File(const std::string& path, std::string* text, int* cut, std::string* reason)
{
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        *reason = "missing";
        return 0;
    }
    // A folder must be stopped here: on some systems fopen opens one for reading and only the read
    // fails.
    if (!std::filesystem::is_regular_file(status)) {
        *reason = "not a file";
        return 0;
    }
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) {
        *reason = strerror(errno);
        return 0;
    }
    // The one byte beyond the limit tells a file of exactly the limit from a larger one: 1048576
    // bytes read is whole, 1048577 is cut.
    text->resize(SETTINGS_MAX_BYTES + 1);
    size_t got = fread(text->data(), 1, text->size(), file);
    // Taken before fclose, after which the stream may not be asked. A short count alone is no
    // error, only the end of the file.
    int failed = ferror(file);
    fclose(file);
    if (failed) {
        *reason = "cannot be read";
        return 0;
    }
    *cut = got > SETTINGS_MAX_BYTES;
    text->resize(*cut ? (size_t)SETTINGS_MAX_BYTES : got);
    return 1;
}

// Does not set the defaults itself: the caller fills settings first, and whatever the file does
// not give stays as it was.
SettingsLoad Settings_Load(const std::string& path, Settings* settings, std::string* problem)
{
    problem->clear();
    std::string text;
    std::string reason;
    int cut = 0;
    if (!Read_File(path, &text, &cut, &reason)) {
        // The reason's text doubles as the signal here, so it must stay the same word as in
        // Read_File.
        if (reason == "missing")
            return SETTINGS_MISSING;
        *problem = "zonkar: settings file " + path + ": " + reason + "; using the defaults";
        return SETTINGS_UNREADABLE;
    }
    std::vector<std::string> problems;
    Settings_Parse(text, settings, &problems);
    // Put first because only the first problem is quoted; the rest are just counted, so three
    // problems give "(and 2 more)".
    if (cut)
        problems.insert(problems.begin(), "too large, only its first megabyte read");
    if (!problems.empty()) {
        *problem = "zonkar: settings file " + path + ": " + problems[0];
        if (problems.size() > 1)
            *problem += " (and " + std::to_string(problems.size() - 1) + " more)";
        *problem += "; those settings are the defaults";
    }
    return SETTINGS_READ;
}

int Settings_Save(const std::string& path, const Settings* settings, std::string* error)
{
    std::error_code ec;
    std::filesystem::path target(path);
    // A bare file name has no folder to make. A folder that already exists is no error and leaves
    // ec clear.
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) {
        *error = "cannot make " + target.parent_path().string() + ": " + ec.message();
        return 0;
    }
    // Beside the target, so both are normally on one file system and the rename need not copy.
    std::string temp = path + ".new";
    FILE* file = fopen(temp.c_str(), "wb");
    if (!file) {
        *error = "cannot write " + temp + ": " + strerror(errno);
        return 0;
    }
    std::string text = Settings_Format(settings);
    int written = fwrite(text.data(), 1, text.size(), file) == text.size();
    // From here on the call stands before "&& written", so it runs even after an earlier failure
    // and the file is still closed. The flush comes first because fsync only covers what has left
    // the C library's buffer.
    written = fflush(file) == 0 && written;
#ifndef _WIN32
    // On the disk before the rename: after a crash the old file or the new one, whole.
    written = fsync(fileno(file)) == 0 && written;
#endif
    // Closed before the rename, since Windows does not normally rename an open file, and because
    // closing can still report a failed write.
    written = fclose(file) == 0 && written;
    if (written)
        std::filesystem::rename(temp, target, ec);
    if (!written || ec) {
        *error = "cannot write " + path + (ec ? ": " + ec.message() : "");
        // Reuses ec, so the error text has to be built before this.
        std::filesystem::remove(temp, ec);
        return 0;
    }
    return 1;
}

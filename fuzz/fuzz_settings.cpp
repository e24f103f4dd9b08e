// The settings file's reader on any bytes: every setting it takes is within its range
// and every key it binds has a name, and what it took is written out and read back
// as the same settings with no problem.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/options.h"
#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Settings read;
    Settings_Default(&read);
    std::vector<std::string> problems;
    Settings_Parse(std::string((const char*)data, size), &read, &problems);
    if (read.fullscreen != 0 && read.fullscreen != 1)
        abort();
    if (read.scale < OPTIONS_SCALE_MIN || read.scale > OPTIONS_SCALE_MAX)
        abort();
    if (read.volume < 0 || read.volume > OPTIONS_VOLUME_MAX)
        abort();
    for (int code = 0; code < KEYMAP_KEYS; code++) {
        uint8_t source = read.keys.source[code];
        if (source != code && (!Keymap_Is_Game_Key((uint8_t)code) || !Keymap_Name(source)[0]))
            abort();
    }
    for (const std::string& problem : problems)
        if (problem.size() > 200 || problem.find('\n') != std::string::npos)
            abort();

    Settings back;
    Settings_Default(&back);
    std::vector<std::string> again;
    Settings_Parse(Settings_Format(&read), &back, &again);
    if (!again.empty() || back.fullscreen != read.fullscreen || back.scale != read.scale ||
        back.volume != read.volume || memcmp(back.keys.source, read.keys.source, sizeof read.keys.source) != 0)
        abort();
    return 0;
}

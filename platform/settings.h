// The player's settings: window or full screen, the window's scale, the volume and the
// key bindings, kept in a plain INI file the player may edit.
#pragma once
#include <string>
#include <vector>
#include "platform/keymap.h"

enum { SETTINGS_DEFAULT_VOLUME = 100, SETTINGS_DEFAULT_SCALE = 1 };

struct Settings {
    int fullscreen;   // what Alt+Enter chose last; the game starts on the whole screen
    int scale;        // the window: this many times the picture
    int volume;       // 0..100
    Keymap keys;
};

void Settings_Default(Settings* settings);

// Reads INI text over the defaults: every good line is taken, every bad one leaves its
// setting at the default and adds one problem ("line 4: volume 'loud' is not 0 to 100").
void Settings_Parse(const std::string& text, Settings* settings, std::vector<std::string>* problems);
// The whole file, every setting written out.
std::string Settings_Format(const Settings* settings);

enum SettingsLoad { SETTINGS_MISSING, SETTINGS_READ, SETTINGS_UNREADABLE };

// The file at path over the defaults. A file that is there but cannot be read or is no
// file, a file holding bad lines, or one so large that only its start is read, leaves
// its one-line report in problem (else it is emptied).
SettingsLoad Settings_Load(const std::string& path, Settings* settings, std::string* problem);
// Writes the whole file through a temporary file beside it and a rename, creating the
// folder; the old file stays whole if anything fails. 0 with the reason on failure.
int Settings_Save(const std::string& path, const Settings* settings, std::string* error);

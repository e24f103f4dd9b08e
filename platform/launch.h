// The start of the program before its window: the command line, the data folder, the
// log's folder and the settings, over the facts the device gathered.
#pragma once
#include <string>
#include "platform/paths.h"

enum { LAUNCH_GO_ON = -1, LAUNCH_EXIT_OK = 0, LAUNCH_EXIT_NO_DATA = 1, LAUNCH_EXIT_USAGE = 2 };

// LAUNCH_GO_ON when the game should run (the file service, the volume, the key bindings
// and the device's screen choices are then set); otherwise the exit code, with --help,
// --version, a bad command line or missing data already told the player: on stdout or
// stderr, or the device's own way where the program has neither (Dev_Say).
int Launch_Prepare_With(int argc, const char* const* argv, PathFacts facts, const char* version);
// The same over this start's facts: the device's program folder, the working directory
// and the environment.
int Launch_Prepare(int argc, const char* const* argv, const char* version);
// This start's facts, as Launch_Prepare gathers them (data_option left empty).
PathFacts Launch_Facts(void);

// Does the folder hold the game's data (its ZKART/ and ZKSOUND/ folders)?
int Launch_Holds_Data(const std::string& dir);
// Can a new file be made in the folder? Tried for real: permission bits do not tell for
// every user, nor on a read-only mount.
int Launch_Can_Write(const std::string& dir);

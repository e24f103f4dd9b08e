// The game's text log, "Zonkar.err": opened and closed by the start-up and shutdown,
// written by them, the loaders and the intro.
#pragma once
#include <cstdio>

extern FILE* ErrorLog;       // null until start-up opens it

#define ERROR_LOG_NAME "Zonkar.err"

// The three-line entry for a file that cannot be loaded: the path, then the source
// file and line of the load that failed. Nothing when the log is not open.
void Log_Cant_Open(const char* path, const char* source_file, int source_line);

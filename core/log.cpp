// The game's text log and its load-failure entry.
#include "core/log.h"

FILE* ErrorLog;

void Log_Cant_Open(const char* path, const char* source_file, int source_line)
{
    if (!ErrorLog)
        return;
    fprintf(ErrorLog, "Can't open file: %s\n%s\n%d\n", path, source_file, source_line);
}

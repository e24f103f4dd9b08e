// The game's entry point on the browser device. The page preloads the game's data into
// the in-memory file system; the game runs there as in its own folder, and its log,
// which stays in memory, is printed to the browser's console when the program ends.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "app/shell.h"
#include "platform/web/web_device.h"
#include "platform/win.h"

extern "C" {
void web_program_ended(void);
}

// Where the page's file packager puts the data.
static const char* const WEB_DATA_DIR = "/zonkar";

static void Print_Log(void)
{
    FILE* log = fopen(ERROR_LOG_NAME, "r");
    if (!log) {
        printf("zonkar: no %s was written\n", ERROR_LOG_NAME);
        return;
    }
    char line[512];
    while (fgets(line, sizeof line, log))
        fputs(line, stdout);
    fclose(log);
    fflush(stdout);
}

static void Web_Shutdown(void)
{
    Print_Log();
    web_program_ended();
}

int main()
{
    if (chdir(WEB_DATA_DIR) != 0) {
        printf("zonkar: the page brought no data (%s)\n", WEB_DATA_DIR);
        return 1;
    }
    atexit(Web_Shutdown);
    // A main that has slept returns to no one: only exit ends the program for the page.
    exit(WinMain(Win_Instance(), nullptr, "", 1));
}

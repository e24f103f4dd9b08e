// zonkar-headless: the program on a virtual clock with scripted keys, for tests and
// for anyone who wants to replay a game, trace it or take pictures of it.
#include <cstdio>
#include <string>

#include "tools/headless/runner.h"

int main(int argc, char** argv)
{
    RunnerOptions options;
    std::string error;
    if (!Runner_Parse_Args(argc, argv, &options, &error)) {
        fprintf(stderr, "zonkar-headless: %s\n%s", error.c_str(), RUNNER_USAGE);
        return RUNNER_EXIT_USAGE;
    }
    if (options.show_help) {
        fputs(RUNNER_USAGE, stdout);
        return 0;
    }
    return Runner_Run(options);
}

// Whole-program runs for the reliability tests: starting build/zonkar-headless (as
// another user when asked), several at a time, and reading back its trace lines.
#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

struct RunnerCall {
    std::vector<std::string> args;   // after the program's name
    std::string out_path;            // its standard output and error go here
    int as_nobody = 0;               // run as user and group 65534
};

std::string Runner_Program(void);

// Starts the runner; the process id, or -1.
pid_t Runner_Start(const RunnerCall& call);
// Its exit code, or 128 + the signal that ended it.
int Runner_Wait(pid_t pid);
// Runs every call, at most `parallel` at once; the exit codes in call order.
std::vector<int> Runner_Run_All(const std::vector<RunnerCall>& calls, int parallel);

// A copy of a directory tree, readable by every user.
void Copy_Tree(const std::string& from, const std::string& to);
std::vector<std::string> Read_Lines(const std::string& path);
std::string Read_Text(const std::string& path);

// A whole-number field of a trace or sound-log line ("flow", "present"), or
// `missing` when the line has none.
int64_t Line_Int(const std::string& line, const char* key, int64_t missing = INT64_MIN);
// A text field ("op", "sound"), or "".
std::string Line_Text(const std::string& line, const char* key);

// The messages the sanitizers print when they find something.
int Has_Sanitizer_Report(const std::string& output);

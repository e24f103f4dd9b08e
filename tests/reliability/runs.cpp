/*
 * Runs the runner as child processes and picks results out of the text they leave. A call becomes
 * an argument list and a process id, and waiting turns that id into an exit code; the batch
 * function does both for many calls. A failed start travels as -1 through the wait into the codes,
 * so callers can test for it in one place. The line readers search for a quoted key instead of
 * parsing the whole line.
 */
#include "reliability/runs.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// ZONKAR_TEST_RUNNER names another build of the runner to drive (the Windows one
// under Wine); otherwise the one built beside the tests.
std::string Runner_Program(void)
{
    const char* other = getenv("ZONKAR_TEST_RUNNER");
    // A variable that is set but empty counts as unset.
    return other && *other ? other : ZONKAR_RUNNER;
}

pid_t Runner_Start(const RunnerCall& call)
{
    std::vector<std::string> argv_text;
    if (call.as_nobody) {
        // setpriv becomes the program started and the runner its argument, so the user and group
        // change before the runner begins.
        argv_text = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    argv_text.push_back(Runner_Program());
    argv_text.insert(argv_text.end(), call.args.begin(), call.args.end());
    // The pointers lead into argv_text, so they are taken once it has stopped growing; a later
    // push_back could move the strings.
    std::vector<char*> argv;
    for (std::string& a : argv_text)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!call.out_path.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, call.out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Error output shares the descriptor opened above, and with it the file position, so the
        // two streams don't overwrite each other.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = -1;
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

int Runner_Wait(pid_t pid)
{
    // waitpid would take -1 to mean any child and could collect another call's result.
    if (pid < 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A death by signal follows the shell's convention: signal 11 gives 139.
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Codes come back in the order of the calls, whatever order they finish in. parallel must be at
// least 1, or the wait below would find no running call.
std::vector<int> Runner_Run_All(const std::vector<RunnerCall>& calls, int parallel)
{
    std::vector<int> codes(calls.size(), -1);
    std::vector<std::pair<pid_t, size_t>> running;
    size_t next = 0;
    while (next < calls.size() || !running.empty()) {
        while (next < calls.size() && (int)running.size() < parallel) {
            running.push_back({Runner_Start(calls[next]), next});
            next++;
        }
        // Wait for the oldest; the others go on meanwhile.
        codes[running.front().second] = Runner_Wait(running.front().first);
        running.erase(running.begin());
    }
    return codes;
}

void Copy_Tree(const std::string& from, const std::string& to)
{
    namespace fs = std::filesystem;
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Copied files bring their source modes along; these let a runner under another user enter and
    // read the tree, with writing left to the owner.
    chmod(to.c_str(), 0755);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(to))
        chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
}

std::string Read_Text(const std::string& path)
{
    // Binary mode keeps the bytes unchanged. A file that can't be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Read_Lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

static size_t Value_Start(const std::string& line, const char* key)
{
    // The colon must follow the key directly, and the first match in the line wins: for "flow":5
    // the result is the position of the 5.
    std::string quoted = std::string("\"") + key + "\":";
    size_t at = line.find(quoted);
    return at == std::string::npos ? at : at + quoted.size();
}

int64_t Line_Int(const std::string& line, const char* key, int64_t missing)
{
    size_t at = Value_Start(line, key);
    if (at == std::string::npos)
        return missing;
    char* end = nullptr;
    long long v = strtoll(line.c_str() + at, &end, 10);
    // No digits read means missing, as for true or a quoted text; 12.7 gives 12.
    return end == line.c_str() + at ? missing : (int64_t)v;
}

std::string Line_Text(const std::string& line, const char* key)
{
    size_t at = Value_Start(line, key);
    if (at == std::string::npos || at >= line.size() || line[at] != '"')
        return "";
    size_t end = line.find('"', at + 1);
    // The value ends at the next quote, and backslash escapes are not interpreted.
    return end == std::string::npos ? "" : line.substr(at + 1, end - at - 1);
}

int Has_Sanitizer_Report(const std::string& output)
{
    return output.find("ERROR: AddressSanitizer") != std::string::npos ||
           output.find("ERROR: LeakSanitizer") != std::string::npos ||
           output.find("runtime error:") != std::string::npos;
}

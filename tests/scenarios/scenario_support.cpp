/*
 * Starts the runner as a child process in a scratch directory and gathers what it leaves there
 * into a RunResult. Run_Game builds the arguments from a RunSetup, while Run_Raw takes them nearly
 * as given; both then go through Spawn, which waits for the child, and Collect, which reads files
 * by fixed names. Those names tie the steps together: an output written under another name is not
 * picked up. The scratch directory may go only after Collect has run. The remaining functions help
 * tests search a trace, decode pictures and compare bytes by hash.
 */
#include "scenarios/scenario_support.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/test_support.h"

namespace fs = std::filesystem;

std::string Runner_Path(void)
{
    return ZONKAR_RUNNER;
}

std::string Generated_Data_Dir(void)
{
    return Test_Data_Dir();
}

static std::string Read_Text(const std::string& path)
{
    std::vector<uint8_t> b = Test_Read_File(path);
    return std::string(b.begin(), b.end());
}

// Returns the child's own exit code, or -1 when fork or waitpid fails. The child reports 126 when
// an output file cannot be opened and 127 when execv fails.
static int Spawn(const std::vector<std::string>& args, const std::string& out_path, const std::string& err_path)
{
    std::vector<char*> argv;
    std::string runner = Runner_Path();
    argv.push_back(runner.data());
    // argv holds pointers into these strings, so copy must not grow or change once they are taken.
    std::vector<std::string> copy = args;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0)
            _exit(126);
        dup2(out, 1);
        dup2(err, 2);
        execv(argv[0], argv.data());
        // _exit skips the exit handlers and stdio buffers inherited from the test process, which
        // would otherwise run or be flushed twice.
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A death by signal follows the shell's convention: signal 11 gives 139.
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// A working directory of the run's own (so its Zonkar.err is its own) holding the
// generated data through links.
static std::string Make_Run_Dir(std::string* data_dir, const std::string& source)
{
    std::string run = Test_Temp_Dir("run");
    *data_dir = run + "/data";
    fs::create_directories(*data_dir);
    for (const auto& entry : fs::directory_iterator(source)) {
        std::string name = entry.path().filename().string();
        // A linked Zonkar.err would let the run write through to the source's log, and Collect
        // would take old text for new.
        if (name == "Zonkar.err" || name[0] == '.')
            continue;
        // A relative source would break here, since a link's target is resolved from the link's
        // own directory.
        fs::create_symlink(entry.path(), fs::path(*data_dir) / name);
    }
    return run;
}

// Optional outputs that do not exist leave their fields empty. A parse failure is noted in
// parse_error and reading goes on, with the raw text kept.
static void Collect(const std::string& run, RunResult* r)
{
    r->out = Read_Text(run + "/stdout.txt");
    r->err = Read_Text(run + "/stderr.txt");
    if (fs::exists(run + "/trace.jsonl")) {
        r->trace_text = Read_Text(run + "/trace.jsonl");
        std::string e;
        if (!Json_Parse_Lines(r->trace_text, &r->trace, &e))
            r->parse_error += "trace: " + e + "\n";
    }
    if (fs::exists(run + "/sounds.jsonl")) {
        r->sounds_text = Read_Text(run + "/sounds.jsonl");
        std::string e;
        if (!Json_Parse_Lines(r->sounds_text, &r->sounds, &e))
            r->parse_error += "sounds: " + e + "\n";
    }
    if (fs::exists(run + "/data/Zonkar.err"))
        r->log_text = Read_Text(run + "/data/Zonkar.err");
    if (fs::exists(run + "/palette.txt"))
        r->palette_text = Read_Text(run + "/palette.txt");
    if (fs::exists(run + "/audio.wav"))
        r->audio = Test_Read_File(run + "/audio.wav");
    if (fs::is_directory(run + "/shots"))
        for (const auto& entry : fs::directory_iterator(run + "/shots"))
            r->shots[entry.path().filename().string()] = Test_Read_File(entry.path().string());
}

static std::string Join(const std::vector<uint32_t>& v)
{
    std::string s;
    for (size_t i = 0; i < v.size(); i++)
        s += (i ? "," : "") + std::to_string(v[i]);
    return s;
}

RunResult Run_Game(const RunSetup& setup)
{
    RunResult r;
    std::string source = setup.data_dir.empty() ? Generated_Data_Dir() : setup.data_dir;
    if (source.empty()) {
        r.err = "the generated data (build/data) is missing";
        return r;
    }
    std::string data;
    std::string run = Make_Run_Dir(&data, source);
    std::vector<std::string> args{"--data", data, "--start-tick", std::to_string(setup.start_tick)};
    if (!setup.script.empty()) {
        Test_Write_Text(run + "/script.txt", setup.script);
        args.insert(args.end(), {"--script", run + "/script.txt"});
    }
    // Zero leaves the option out.
    if (setup.max_ms)
        args.insert(args.end(), {"--max-ms", std::to_string(setup.max_ms)});
    if (setup.max_presents)
        args.insert(args.end(), {"--max-presents", std::to_string(setup.max_presents)});
    if (setup.trace)
        args.insert(args.end(), {"--trace", run + "/trace.jsonl"});
    if (setup.sounds)
        args.insert(args.end(), {"--sounds", run + "/sounds.jsonl"});
    if (setup.audio)
        args.insert(args.end(), {"--audio-out", run + "/audio.wav"});
    if (!setup.shot_at.empty() || !setup.shot_ms.empty())
        args.insert(args.end(), {"--shots", run + "/shots"});
    if (!setup.shot_at.empty())
        args.insert(args.end(), {"--shot-at", Join(setup.shot_at)});
    if (!setup.shot_ms.empty())
        args.insert(args.end(), {"--shot-ms", Join(setup.shot_ms)});
    // Only whether palette_log is empty counts; the log goes where Collect looks for it.
    if (!setup.palette_log.empty())
        args.insert(args.end(), {"--palette-log", run + "/palette.txt"});
    r.exit_code = Spawn(args, run + "/stdout.txt", run + "/stderr.txt");
    Collect(run, &r);
    // Any value of the variable, even an empty one, keeps the directory. remove_all deletes the
    // links, not the data they point to.
    if (!getenv("ZONKAR_KEEP_RUNS"))
        fs::remove_all(run);
    else
        r.err += "(kept in " + run + ")\n";
    return r;
}

RunResult Run_Raw(const std::vector<std::string>& args)
{
    RunResult r;
    std::string run = Test_Temp_Dir("raw");
    std::vector<std::string> a = args;
    for (std::string& s : a) {
        // DATA must be the whole argument, but SCRATCH is a prefix: SCRATCH/trace.jsonl becomes
        // trace.jsonl in the run directory.
        if (s == "DATA")
            s = Generated_Data_Dir();
        else if (s.rfind("SCRATCH", 0) == 0)
            s = run + s.substr(7);
    }
    r.exit_code = Spawn(a, run + "/stdout.txt", run + "/stderr.txt");
    Collect(run, &r);
    fs::remove_all(run);
    return r;
}

int Find_Flow(const std::vector<JsonValue>& trace, int flow, size_t from)
{
    for (size_t i = from; i < trace.size(); i++)
        if (trace[i].Int("flow") == flow)
            return (int)i;
    return -1;
}

uint32_t Elapsed(const JsonValue& line, uint32_t start_tick)
{
    // Unsigned subtraction survives a wrapped tick: 0x10 less a start of 0xFFFFFFF0 gives 32.
    return (uint32_t)line.Int("tick") - start_tick;
}

int Png_Decode_Rgb(const std::vector<uint8_t>& png, std::vector<uint8_t>* rgb)
{
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        return 0;
    if (image.width != 640 || image.height != 480) {
        // Needed only on this early return; png_image_finish_read frees the image itself.
        png_image_free(&image);
        return 0;
    }
    image.format = PNG_FORMAT_RGB;
    rgb->assign(PNG_IMAGE_SIZE(image), 0);
    return png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr) != 0;
}

uint64_t Fnv1a_64_Bytes(const std::vector<uint8_t>& bytes)
{
    // FNV-1a's starting value, and so the hash of empty input.
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string Hex16(uint64_t v)
{
    // Sixteen zero-padded digits and the terminator.
    char s[17];
    snprintf(s, sizeof s, "%016llx", (unsigned long long)v);
    return s;
}

// The soak: soak_bot plays a long seeded game and writes its keys as a script; the
// script is then replayed through zonkar-headless, and the replay must be that very
// game, picture for picture, with
//  - every picture's flow one of the flow's values, and no play frame without its
//    picture: play pictures follow each other one 33 ms frame wait apart, give or
//    take the few polls a frame makes before its picture, never two frames' worth;
//  - a log of exactly the start line, the intro's fill entry and the end line;
//  - resident memory flat after the first minute of game time: the runner's VmRSS is
//    read from /proc while it runs and paired with the game time of the trace's last
//    line, and may grow by at most the tolerance past that minute;
//  - no sanitizer report, and the program ending by itself when the player quits.
//
// usage: soak_check BOT DATA_DIR SEED PLAY_FRAMES WORK_DIR RSS_TOLERANCE_KB
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "game/flow_state.h"
#include "reliability/runs.h"

namespace {

int failures = 0;

void Fail(const std::string& what)
{
    fprintf(stderr, "soak: %s\n", what.c_str());
    failures++;
}

struct Seen {
    uint32_t present, ms;
    int flow, phase, score, lives, enemies_left;
};

std::vector<Seen> Read_Record(const std::string& path)
{
    std::vector<Seen> seen;
    std::ifstream in(path);
    Seen s;
    while (in >> s.present >> s.ms >> s.flow >> s.phase >> s.score >> s.lives >> s.enemies_left)
        seen.push_back(s);
    return seen;
}

// "name value" pairs of the bot's last line.
std::vector<std::pair<std::string, long>> Read_Stats(const std::string& text)
{
    std::vector<std::pair<std::string, long>> stats;
    std::istringstream in(text);
    std::string name;
    long value;
    while (in >> name >> value)
        stats.push_back({name, value});
    return stats;
}

long Stat(const std::vector<std::pair<std::string, long>>& stats, const char* name)
{
    for (const auto& s : stats)
        if (s.first == name)
            return s.second;
    return -1;
}

long Rss_Kb(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The tick of the last whole line the trace holds so far, or -1.
long Last_Tick(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return -1;
    char tail[8192];
    long size = 0;
    if (fseek(f, 0, SEEK_END) == 0)
        size = ftell(f);
    long from = size > (long)sizeof tail ? size - (long)sizeof tail : 0;
    fseek(f, from, SEEK_SET);
    size_t n = fread(tail, 1, sizeof tail, f);
    fclose(f);
    std::string text(tail, n);
    size_t end = text.rfind('\n');
    if (end == std::string::npos)
        return -1;
    size_t start = text.rfind('\n', end - 1);
    std::string line = text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
    return (long)Line_Int(line, "tick", -1);
}

// The start line, the intro's fill entry (whose line number may move) and the end line.
int Normal_Log(const std::string& log)
{
    const std::string start = "---START---", fill = "\nResult of DDraw_Fill_Surface(lpddsprimary, ...)=0\napp/intro.cpp\n";
    size_t first_end = log.find('\n');
    if (log.compare(0, start.size(), start) != 0 || first_end != start.size() + 20)
        return 0;
    size_t at = first_end + 1;
    if (log.compare(at, fill.size(), fill) != 0)
        return 0;
    at += fill.size();
    size_t digits = 0;
    while (at + digits < log.size() && isdigit((unsigned char)log[at + digits]))
        digits++;
    return digits > 0 && log.substr(at + digits) == "\n---END---\n";
}

struct RssSample {
    long tick, rss_kb;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        fprintf(stderr, "usage: soak_check BOT DATA_DIR SEED PLAY_FRAMES WORK_DIR RSS_TOLERANCE_KB\n");
        return 2;
    }
    const std::string bot = argv[1], data = argv[2], seed = argv[3], frames_text = argv[4], work = argv[5];
    const long play_frames = strtol(argv[4], nullptr, 10);
    const long tolerance_kb = strtol(argv[6], nullptr, 10);
    namespace fs = std::filesystem;
    fs::remove_all(work);
    fs::create_directories(work);
    Copy_Tree(data, work + "/bot-data");
    Copy_Tree(data, work + "/replay-data");
    fs::remove(work + "/replay-data/Zonkar.err");

    // The game as the bot plays it.
    {
        std::string command = "'" + bot + "' '" + work + "/bot-data' " + seed + " " + frames_text + " '" + work +
                              "/keys' '" + work + "/record' > '" + work + "/bot.out' 2>&1";
        int status = system(command.c_str());
        std::string out = Read_Text(work + "/bot.out");
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || Has_Sanitizer_Report(out)) {
            fprintf(stderr, "soak: the bot failed:\n%s", out.c_str());
            return 1;
        }
    }
    const std::string bot_out = Read_Text(work + "/bot.out");
    printf("soak: the bot's game: %s", bot_out.c_str());
    const auto stats = Read_Stats(bot_out.substr(bot_out.rfind('\n', bot_out.size() - 2) + 1));
    // The script must have led the game through all of these, or the soak tests less than it says.
    for (const char* what : {"level_wins", "games_lost", "deaths", "pauses", "menu_visits", "help_visits",
                             "options_visits", "quit_refusals", "throws", "refills", "moves"})
        if (Stat(stats, what) < 1)
            Fail(std::string("the game never had any ") + what);
    const std::vector<Seen> seen = Read_Record(work + "/record");
    if (seen.empty())
        return 1;

    // The replay, with its resident memory read while it runs. Freed blocks that the
    // address sanitizer holds back to catch late uses are capped, so that they cannot
    // pass for growth.
    const char* asan = getenv("ASAN_OPTIONS");
    std::string asan_options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "quarantine_size_mb=4";
    setenv("ASAN_OPTIONS", asan_options.c_str(), 1);
    const std::string trace = work + "/trace";
    RunnerCall call;
    call.args = {"--data", work + "/replay-data", "--script", work + "/keys", "--trace", trace,
                 "--max-presents", std::to_string(seen.size() + 100),
                 "--max-ms", std::to_string(seen.back().ms + 600000)};
    call.out_path = work + "/replay.out";
    pid_t pid = Runner_Start(call);
    if (pid < 0) {
        fprintf(stderr, "soak: cannot start %s\n", Runner_Program().c_str());
        return 1;
    }
    std::vector<RssSample> rss;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        long kb = Rss_Kb(pid), tick = Last_Tick(trace);
        if (kb > 0 && tick >= 0)
            rss.push_back({tick, kb});
        usleep(20000);
    }
    const int exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const std::string replay_out = Read_Text(call.out_path);
    if (exit_code != 0)
        Fail("the replay ended with " + std::to_string(exit_code) + ": " + replay_out);
    if (Has_Sanitizer_Report(replay_out))
        Fail("the sanitizers reported:\n" + replay_out);

    // Picture by picture.
    const std::set<int> flows = {FLOW_START, FLOW_MENU, FLOW_NEW_GAME, FLOW_NEXT_LEVEL, FLOW_PLAY,
                                 FLOW_HELP, FLOW_CONFIRM_QUIT, FLOW_EXIT, FLOW_IDLE, FLOW_PAUSED,
                                 FLOW_OPTIONS, FLOW_LEVEL_WON};
    std::ifstream in(trace);
    std::string line;
    size_t index = 0;
    long replay_play_frames = 0, last_play_tick = -1, widest_gap = 0, narrowest_gap = 1 << 30;
    int mismatches = 0, last_flow = -1;
    while (std::getline(in, line)) {
        const long present = (long)Line_Int(line, "present", -1), tick = (long)Line_Int(line, "tick", -1);
        const int flow = (int)Line_Int(line, "flow", -1);
        if (present != (long)index + 1) {
            Fail("picture " + std::to_string(index + 1) + " is numbered " + std::to_string(present));
            break;
        }
        if (!flows.count(flow))
            Fail("picture " + std::to_string(present) + " has the flow " + std::to_string(flow));
        if (index < seen.size()) {
            const Seen& s = seen[index];
            if ((long)s.ms != tick || s.flow != flow || s.phase != Line_Int(line, "phase") ||
                s.score != Line_Int(line, "score") || s.lives != Line_Int(line, "lives") ||
                s.enemies_left != Line_Int(line, "enemies_left")) {
                if (mismatches++ == 0)
                    Fail("picture " + std::to_string(present) + " differs from the bot's game: " + line.substr(0, 200));
            }
        }
        // The frame that wins a level shows the level-won flow already.
        if (flow == FLOW_PLAY || (flow == FLOW_LEVEL_WON && last_flow == FLOW_PLAY)) {
            replay_play_frames++;
            if (last_play_tick >= 0) {
                long gap = tick - last_play_tick;
                widest_gap = std::max(widest_gap, gap);
                narrowest_gap = std::min(narrowest_gap, gap);
            }
            last_play_tick = tick;
        } else {
            last_play_tick = -1;
        }
        last_flow = flow;
        index++;
    }
    if (index != seen.size())
        Fail("the replay drew " + std::to_string(index) + " pictures, the bot's game " + std::to_string(seen.size()));
    if (replay_play_frames < play_frames)
        Fail("only " + std::to_string(replay_play_frames) + " play frames");
    if (narrowest_gap < 33 - 8 || widest_gap >= 66)
        Fail("play pictures " + std::to_string(narrowest_gap) + " to " + std::to_string(widest_gap) +
             " ms apart: a frame without a picture, or one shorter than the frame wait");

    // The log: nothing but the normal run's three entries.
    const std::string log = Read_Text(work + "/replay-data/Zonkar.err");
    if (!Normal_Log(log))
        Fail("the log holds more than the normal run's entries:\n" + log);

    // Resident memory past the first minute of game time.
    const long minute = 60000;
    long base = -1, highest = -1, lowest = -1, last = -1, samples_after = 0;
    for (const RssSample& s : rss) {
        lowest = lowest < 0 ? s.rss_kb : std::min(lowest, s.rss_kb);
        if (s.tick < minute)
            continue;
        if (base < 0)
            base = s.rss_kb;
        highest = std::max(highest, s.rss_kb);
        last = s.rss_kb;
        samples_after++;
    }
    printf("soak: %zu pictures, %ld play frames, %.1f minutes of game time; play pictures %ld to %ld ms apart\n",
           index, replay_play_frames, seen.back().ms / 60000.0, narrowest_gap, widest_gap);
    printf("soak: resident memory %ld samples, lowest %ld kB; after the first minute %ld samples from %ld kB, "
           "highest %ld kB, last %ld kB (tolerance %ld kB)\n",
           rss.size(), lowest, samples_after, base, highest, last, tolerance_kb);
    if (samples_after < 10)
        Fail("too few memory samples after the first minute to judge");
    else if (highest - base > tolerance_kb)
        Fail("resident memory grew by " + std::to_string(highest - base) + " kB after the first minute");

    if (failures)
        return 1;
    printf("soak: passed\n");
    return 0;
}

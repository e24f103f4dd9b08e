// One run: the outputs, the script, the limits, and the device hooks that drive them.
// The hooks run inside the program's own calls, so they never poll the platform
// themselves (a tick read would move the virtual clock).
#include "tools/headless/runner.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "app/shell.h"
#include "platform/ddraw.h"
#include "platform/dsound.h"
#include "platform/headless/headless.h"
#include "platform/win.h"
#include "sound/sound.h"

// Runs the program once and records it through hooks. Runner_Run loads the script, opens the
// outputs, enters the data directory, installs the hooks and calls WinMain. While that runs,
// Poll_Hook acts on virtual time and Flip_Hook on present numbers: both apply the keys that are
// due, write the pictures that are due and stop at a limit. They share the session, whose next_
// indexes only move forward through ascending lists. Finish_Outputs closes the files whether the
// run returns, meets a limit or calls exit.
struct RunnerSession {
    RunnerOptions options;
    std::vector<ScriptEvent> ms_events;       // sorted by time
    std::vector<ScriptEvent> present_events;  // sorted by present
    size_t next_ms_event;
    size_t next_present_event;
    size_t next_shot_at;
    size_t next_shot_ms;
    uint32_t tick;   // start tick + elapsed, as of the last poll
    FILE* trace;
    FILE* sounds;
    FILE* palettes;
    PALETTEENTRY logged_palette[256];   // the last palette written to the palette log
    int palette_logged;
    WavWriter wav;
    int finished;
};

static RunnerSession session;
static uint8_t visible_rgb[RUNNER_SCREEN_WIDTH * RUNNER_SCREEN_HEIGHT * 3];
// Shared by the frame trace and the palette log. Each formats its line and writes it out before
// returning, so nothing in it has to last.
static char trace_line[8192];

// The visible picture into visible_rgb; black before the display exists.
static void Capture_Visible(void)
{
    if (!DD_Visible_Rgb(visible_rgb))
        memset(visible_rgb, 0, sizeof visible_rgb);
}

// Saves whatever visible_rgb holds, so Capture_Visible must run first. digits is a minimum width:
// "ms", 7 and 1500 give /ms-0001500.png, and longer numbers are not cut. A failed picture is
// reported but doesn't end the run.
static void Write_Shot(const char* prefix, int digits, uint32_t number)
{
    char name[64];
    snprintf(name, sizeof name, "/%s-%0*u.png", prefix, digits, number);
    std::string path = session.options.shots_dir + name;
    if (!Png_Write_Rgb(path.c_str(), visible_rgb, RUNNER_SCREEN_WIDTH, RUNNER_SCREEN_HEIGHT))
        fprintf(stderr, "zonkar-headless: cannot write %s\n", path.c_str());
}

static void Apply(const ScriptEvent& e)
{
    Headless_Set_Key(e.scan_code, e.down);
}

// Writes and closes every output. Safe to call more than once.
static void Finish_Outputs(void)
{
    if (session.finished)
        return;
    session.finished = 1;
    if (session.trace)
        fclose(session.trace);
    if (session.sounds)
        fclose(session.sounds);
    if (session.palettes)
        fclose(session.palettes);
    // Sound_Observer and the hooks test these pointers, so a call that comes after the close
    // writes nothing.
    session.trace = session.sounds = session.palettes = nullptr;
    if (session.wav.file && !Wav_Close(&session.wav, DS_MIX_RATE))
        fprintf(stderr, "zonkar-headless: cannot finish %s\n", session.options.audio_path.c_str());
    fflush(stdout);
    fflush(stderr);
}

// A hook runs deep inside the program's own calls and can't make WinMain return, so the process
// ends here. exit then calls Finish_Outputs again through atexit, which finds finished set.
static void Stop_At_Limit(void)
{
    Finish_Outputs();
    std::exit(RUNNER_EXIT_LIMIT);
}

// The palette of the visible picture, written whenever a poll finds it changed: a fade
// as the player sees it, step by step.
static void Log_Visible_Palette(void)
{
    const uint8_t* pixels;
    int32_t pitch;
    const PALETTEENTRY* palette;
    if (!DD_Visible_Picture(&pixels, &pitch, &palette) || !palette)
        return;
    // palette_logged makes sure the first palette is written even if it is all zeros, like the
    // cleared logged_palette.
    if (session.palette_logged && !memcmp(palette, session.logged_palette, sizeof session.logged_palette))
        return;
    memcpy(session.logged_palette, palette, sizeof session.logged_palette);
    session.palette_logged = 1;
    size_t n = Palette_Format_Line(trace_line, sizeof trace_line, session.tick, palette);
    fwrite(trace_line, 1, n, session.palettes);
}

static void Poll_Hook(uint32_t elapsed)
{
    // The tick is set first because the palette log and later trace and sound lines use it.
    session.tick = session.options.start_tick + elapsed;
    if (session.palettes)
        Log_Visible_Palette();
    // The clock may step over an event's time, hence <=: with polls at 10 and 30 ms, a key set for
    // 20 is applied at 30.
    while (session.next_ms_event < session.ms_events.size() &&
           session.ms_events[session.next_ms_event].when <= elapsed)
        Apply(session.ms_events[session.next_ms_event++]);

    const std::vector<uint32_t>& shot_ms = session.options.shot_ms;
    // One capture serves all the times that have come due. With polls at 90 and 130, shots for 100
    // and 120 get the same picture, each under the number asked for.
    if (session.next_shot_ms < shot_ms.size() && shot_ms[session.next_shot_ms] <= elapsed) {
        Capture_Visible();
        while (session.next_shot_ms < shot_ms.size() && shot_ms[session.next_shot_ms] <= elapsed)
            Write_Shot("ms", 7, shot_ms[session.next_shot_ms++]);
    }

    // The limit comes last, so keys and pictures due at this same moment are still handled.
    if (session.options.max_ms && elapsed >= session.options.max_ms)
        Stop_At_Limit();
}

static void Flip_Hook(uint32_t present)
{
    if (session.trace) {
        const uint8_t* pixels;
        int32_t pitch;
        const PALETTEENTRY* palette;
        // Without a visible picture the trace carries the bare starting value of the hash.
        uint64_t screen = FNV_OFFSET_BASIS;
        if (DD_Visible_Picture(&pixels, &pitch, &palette))
            screen = Picture_Hash(pixels, pitch, palette);
        size_t n = Trace_Format_Line(trace_line, sizeof trace_line, present, session.tick, screen);
        fwrite(trace_line, 1, n, session.trace);
    }
    const std::vector<uint32_t>& shot_at = session.options.shot_at;
    if (session.next_shot_at < shot_at.size() && shot_at[session.next_shot_at] <= present) {
        Capture_Visible();
        while (session.next_shot_at < shot_at.size() && shot_at[session.next_shot_at] <= present)
            Write_Shot("present", 5, shot_at[session.next_shot_at++]);
    }

    // Keys follow the trace and the pictures, so both show present n before the keys of pn take
    // effect.
    while (session.next_present_event < session.present_events.size() &&
           session.present_events[session.next_present_event].when <= present)
        Apply(session.present_events[session.next_present_event++]);

    if (session.options.max_presents && present >= session.options.max_presents)
        Stop_At_Limit();
}

static void Sound_Observer(const char* op, SoundId id, int looping)
{
    if (!session.sounds)
        return;
    char line[160];
    size_t n = Sound_Format_Line(line, sizeof line, session.tick, op, id, looping);
    fwrite(line, 1, n, session.sounds);
}

static void Audio_Sink(const int16_t* frames, int count)
{
    Wav_Append(&session.wav, frames, count);
}

// An empty path means the option wasn't given, so it must stay empty and not become the current
// directory.
static std::string Absolute(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

static FILE* Open_Output(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        fprintf(stderr, "zonkar-headless: cannot write %s: %s\n", path.c_str(), strerror(errno));
    return f;
}

static int Load_Script(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fprintf(stderr, "zonkar-headless: cannot read script %s\n", path.c_str());
        return 0;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<ScriptEvent> events;
    int line = 0;
    std::string error;
    if (!Script_Parse(text, &events, &line, &error)) {
        fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, error.c_str());
        return 0;
    }
    // Each queue keeps the sorted order of events, which the hooks rely on when they stop at the
    // first event not yet due.
    for (const ScriptEvent& e : events)
        (e.when_kind == SCRIPT_AT_MS ? session.ms_events : session.present_events).push_back(e);
    return 1;
}

int Runner_Run(const RunnerOptions& options)
{
    session = RunnerSession{};
    session.options = options;
    RunnerOptions& o = session.options;
    // These paths are made absolute before chdir below, or they would be looked up inside the data
    // directory. data_dir itself is used only by that chdir and can stay relative.
    o.script_path = Absolute(o.script_path);
    o.trace_path = Absolute(o.trace_path);
    o.sounds_path = Absolute(o.sounds_path);
    o.shots_dir = Absolute(o.shots_dir);
    o.audio_path = Absolute(o.audio_path);
    o.palette_log_path = Absolute(o.palette_log_path);

    if (!o.script_path.empty() && !Load_Script(o.script_path))
        return RUNNER_EXIT_USAGE;
    if (!o.shots_dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.shots_dir, ec);
        // The directory test decides, not ec, so a directory that already exists is fine.
        if (!std::filesystem::is_directory(o.shots_dir)) {
            fprintf(stderr, "zonkar-headless: cannot make the directory %s\n", o.shots_dir.c_str());
            return RUNNER_EXIT_USAGE;
        }
    }
    // The outputs open in turn and the chain stops at the first failure; Finish_Outputs then
    // closes those already open.
    if ((!o.trace_path.empty() && !(session.trace = Open_Output(o.trace_path))) ||
        (!o.sounds_path.empty() && !(session.sounds = Open_Output(o.sounds_path))) ||
        (!o.palette_log_path.empty() && !(session.palettes = Open_Output(o.palette_log_path))) ||
        (!o.audio_path.empty() && !Wav_Open(&session.wav, o.audio_path.c_str(), DS_MIX_RATE))) {
        if (!o.audio_path.empty() && !session.wav.file)
            fprintf(stderr, "zonkar-headless: cannot write %s\n", o.audio_path.c_str());
        Finish_Outputs();
        return RUNNER_EXIT_USAGE;
    }
    if (chdir(o.data_dir.c_str()) != 0) {
        fprintf(stderr, "zonkar-headless: cannot enter the data directory %s: %s\n", o.data_dir.c_str(),
                strerror(errno));
        Finish_Outputs();
        return RUNNER_EXIT_USAGE;
    }

    // Should the program end the process itself, the outputs are still completed.
    atexit(Finish_Outputs);
    Headless_Reset(o.start_tick);
    Headless_Request_Close_At(o.close_ms);
    // Sounds and presents that come before the first poll are logged with the start tick.
    session.tick = o.start_tick;
    Headless_Set_Poll_Hook(Poll_Hook);
    Headless_Set_Flip_Hook(Flip_Hook);
    if (session.wav.file)
        Headless_Set_Audio_Sink(Audio_Sink);
    Sound_Set_Observer(Sound_Observer);

    // Changes at t0 are in place before the program's first keyboard read.
    while (session.next_ms_event < session.ms_events.size() &&
           session.ms_events[session.next_ms_event].when == 0)
        Apply(session.ms_events[session.next_ms_event++]);

    // A run that meets a limit exits inside a hook and never gets back here, so result is the
    // program's own exit code.
    int result = WinMain(Win_Instance(), nullptr, "", 1);
    Finish_Outputs();
    return result;
}

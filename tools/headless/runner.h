// The headless runner: the program's own entry point on the headless device, driven
// by a key script, with a frame trace, a sound log, pictures and the mixed sound as
// outputs. The parts below are separate so the tests can drive each one alone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/plat_types.h"

enum { RUNNER_EXIT_USAGE = 2, RUNNER_EXIT_LIMIT = 3 };
enum { RUNNER_SCREEN_WIDTH = 640, RUNNER_SCREEN_HEIGHT = 480 };

// --- the command line ---
struct RunnerOptions {
    std::string data_dir;
    std::string script_path;
    uint32_t start_tick;
    uint32_t max_ms;        // 0: no limit
    uint32_t max_presents;  // 0: no limit
    std::string trace_path;
    std::string sounds_path;
    std::string shots_dir;
    std::vector<uint32_t> shot_at;   // present numbers, ascending
    std::vector<uint32_t> shot_ms;   // virtual ms after the start, ascending
    std::string audio_path;
    std::string palette_log_path;
    uint32_t close_ms;      // the desktop asks to close the window then; 0: never
    int show_help;
};

extern const char* const RUNNER_USAGE;

// 1 when the arguments are usable; otherwise 0 with the reason in error.
int Runner_Parse_Args(int argc, const char* const* argv, RunnerOptions* options, std::string* error);

// --- the key script ---
enum { SCRIPT_AT_MS = 0, SCRIPT_AT_PRESENT = 1 };

struct ScriptEvent {
    int when_kind;      // SCRIPT_AT_MS or SCRIPT_AT_PRESENT
    uint32_t when;      // ms after the start, or the present number
    uint8_t scan_code;
    uint8_t down;
    int line;           // where it was written, for messages and stable ordering
};

// The scan code of a key's name without its "DIK_" prefix; -1 for an unknown name.
int Key_Scan_Code(const char* name, size_t length);

// Parses a whole script. The events come back sorted by time, file order kept among
// equal times. On an error returns 0 with its line number and a message.
int Script_Parse(const std::string& text, std::vector<ScriptEvent>* events, int* error_line,
                 std::string* error);

// --- the frame trace ---
// 64-bit FNV-1a, continuing from hash (start with FNV_OFFSET_BASIS).
enum : uint64_t { FNV_OFFSET_BASIS = 0xcbf29ce484222325ull, FNV_PRIME = 0x100000001b3ull };
uint64_t Fnv1a_64(uint64_t hash, const uint8_t* bytes, size_t count);

// The hash of an 8-bit picture as 640x480 RGB bytes through its palette. Remembers
// the last picture, so an unchanged screen costs a comparison, not a hash.
uint64_t Picture_Hash(const uint8_t* pixels, int32_t pitch, const PALETTEENTRY palette[256]);

// One JSON object (with its newline) describing the game after a present. Returns the
// length written, or 0 when it did not fit.
size_t Trace_Format_Line(char* out, size_t capacity, uint32_t present, uint32_t tick, uint64_t screen);

// --- the sound log ---
// The catalogue's name of a sound id ("SND_POP"), or null when no catalogue id holds it.
const char* Sound_Catalogue_Name(int id);
size_t Sound_Format_Line(char* out, size_t capacity, uint32_t tick, const char* op, int id, int looping);

// --- the palette log ---
// One JSON object (with its newline): the tick and the 256 colours as "rrggbb..." hex.
// Returns the length written, or 0 when it did not fit.
size_t Palette_Format_Line(char* out, size_t capacity, uint32_t tick, const PALETTEENTRY palette[256]);

// --- pictures and sound files ---
// An RGB picture (3 bytes a pixel, rows top first) as a PNG file. 1 on success.
int Png_Write_Rgb(const char* path, const uint8_t* rgb, int width, int height);

struct WavWriter {
    FILE* file;
    uint32_t frames;
};
// A 16-bit mono WAV at rate; the sizes in its header are filled in by Wav_Close.
int Wav_Open(WavWriter* wav, const char* path, int rate);
void Wav_Append(WavWriter* wav, const int16_t* frames, int count);
int Wav_Close(WavWriter* wav, int rate);

// --- one run ---
// Runs the program as the options say and returns the runner's exit code. A limit
// ends the process from inside the device's hooks.
int Runner_Run(const RunnerOptions& options);

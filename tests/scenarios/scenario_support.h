// Runs build/zonkar-headless in a scratch directory of its own and reads back what it
// wrote: the exit code, its messages, the trace, the sound log, the game's log, the
// mixed sound and the pictures.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "scenarios/json_lite.h"

struct RunSetup {
    std::string script;          // the key script's text; none when empty
    uint32_t start_tick = 0;
    uint32_t max_ms = 0;         // 0: no limit
    uint32_t max_presents = 0;   // 0: no limit
    int trace = 1;
    int sounds = 1;
    int audio = 0;
    std::vector<uint32_t> shot_at;
    std::vector<uint32_t> shot_ms;
    std::string data_dir;        // "" for the generated data
    std::string palette_log;     // a file for the runner's palette log; none when empty
};

struct RunResult {
    int exit_code = -1;
    std::string out, err;
    std::string trace_text, sounds_text, log_text;
    std::vector<JsonValue> trace, sounds;
    std::vector<uint8_t> audio;                              // the WAV file's bytes
    std::map<std::string, std::vector<uint8_t>> shots;       // file name -> PNG bytes
    std::string parse_error;                                 // trace or sound lines that are no JSON
    std::string palette_text;                                // the palette log, when asked for
};

// The runner with the generated data; an empty result with exit code -1 and a message
// in err when the runner or the data are missing.
RunResult Run_Game(const RunSetup& setup);
// The runner with raw arguments (DATA in an argument becomes the generated data's
// directory, SCRATCH a fresh scratch directory).
RunResult Run_Raw(const std::vector<std::string>& args);

std::string Runner_Path(void);
std::string Generated_Data_Dir(void);

// The index of the first trace line at or after from with flow == f, or -1.
int Find_Flow(const std::vector<JsonValue>& trace, int flow, size_t from = 0);
// Elapsed virtual ms of a trace line in a run that started at start_tick.
uint32_t Elapsed(const JsonValue& line, uint32_t start_tick);

// Decodes a PNG into RGB bytes; 0 when it is no 640x480 picture.
int Png_Decode_Rgb(const std::vector<uint8_t>& png, std::vector<uint8_t>* rgb);
uint64_t Fnv1a_64_Bytes(const std::vector<uint8_t>& bytes);
std::string Hex16(uint64_t v);

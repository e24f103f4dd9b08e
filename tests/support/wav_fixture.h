// Small RIFF and WAV files built in memory, for the tests of the RIFF reader and
// the sound bank. Every length can be written wrong on purpose.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline void Fixture_Put_U16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
}

inline void Fixture_Put_U32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        out.push_back((uint8_t)(v >> (8 * i)));
}

inline void Fixture_Put_Id(std::vector<uint8_t>& out, const char* id)
{
    for (int i = 0; i < 4; i++)
        out.push_back((uint8_t)id[i]);
}

struct FixtureChunk {
    const char* id;
    std::vector<uint8_t> data;
    int64_t declared = -1;   // the length in the header; -1 writes the data's real length
};

// One chunk: identifier, length, data, and the pad byte after odd data.
inline std::vector<uint8_t> Fixture_Chunk(const FixtureChunk& chunk)
{
    std::vector<uint8_t> out;
    Fixture_Put_Id(out, chunk.id);
    Fixture_Put_U32(out, chunk.declared < 0 ? (uint32_t)chunk.data.size() : (uint32_t)chunk.declared);
    out.insert(out.end(), chunk.data.begin(), chunk.data.end());
    if (chunk.data.size() & 1)
        out.push_back(0);
    return out;
}

// A chunk with a form type (RIFF or LIST) holding the given sub-chunks.
inline std::vector<uint8_t> Fixture_Form(const char* id, const char* form, const std::vector<FixtureChunk>& chunks,
                                         int64_t declared = -1)
{
    std::vector<uint8_t> body;
    Fixture_Put_Id(body, form);
    for (const FixtureChunk& c : chunks) {
        std::vector<uint8_t> bytes = Fixture_Chunk(c);
        body.insert(body.end(), bytes.begin(), bytes.end());
    }
    std::vector<uint8_t> out;
    Fixture_Put_Id(out, id);
    Fixture_Put_U32(out, declared < 0 ? (uint32_t)body.size() : (uint32_t)declared);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline std::vector<uint8_t> Fixture_Riff(const char* form, const std::vector<FixtureChunk>& chunks, int64_t declared = -1)
{
    return Fixture_Form("RIFF", form, chunks, declared);
}

// The data of a "fmt " chunk, cut to length bytes (16 is the common one, 18 has cbSize).
inline std::vector<uint8_t> Fixture_Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t length = 16)
{
    std::vector<uint8_t> out;
    uint16_t align = (uint16_t)(channels * bits / 8);
    Fixture_Put_U16(out, tag);
    Fixture_Put_U16(out, channels);
    Fixture_Put_U32(out, rate);
    Fixture_Put_U32(out, rate * align);
    Fixture_Put_U16(out, align);
    Fixture_Put_U16(out, bits);
    Fixture_Put_U16(out, 0);
    out.resize(length, 0);
    return out;
}

// The game's own kind of sound file: 8-bit mono PCM at 11025 Hz.
inline std::vector<uint8_t> Fixture_Wav(const std::vector<uint8_t>& samples)
{
    return Fixture_Riff("WAVE", {{"fmt ", Fixture_Fmt(1, 1, 11025, 8)}, {"data", samples}});
}

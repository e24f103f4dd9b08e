// The WAV writer: RIFF "WAVE" with a 16-byte PCM "fmt " chunk ahead of "data".
#include "tools/gen/sfx_synth.h"

#include <cstdio>

static void Sfx_Put_U16(std::vector<uint8_t>* out, uint32_t v)
{
    out->push_back((uint8_t)(v & 0xFF));
    out->push_back((uint8_t)((v >> 8) & 0xFF));
}

static void Sfx_Put_U32(std::vector<uint8_t>* out, uint32_t v)
{
    Sfx_Put_U16(out, v & 0xFFFF);
    Sfx_Put_U16(out, v >> 16);
}

static void Sfx_Put_Id(std::vector<uint8_t>* out, const char* id)
{
    out->insert(out->end(), id, id + 4);
}

int Sfx_Write_Wav(const char* path, const std::vector<uint8_t>& samples)
{
    uint32_t data_length = (uint32_t)samples.size();
    uint32_t pad = data_length & 1;     // chunks are padded to an even length
    std::vector<uint8_t> file;
    file.reserve(44 + data_length + pad);
    Sfx_Put_Id(&file, "RIFF");
    Sfx_Put_U32(&file, 4 + (8 + 16) + (8 + data_length + pad));
    Sfx_Put_Id(&file, "WAVE");
    Sfx_Put_Id(&file, "fmt ");
    Sfx_Put_U32(&file, 16);
    Sfx_Put_U16(&file, 1);              // PCM
    Sfx_Put_U16(&file, 1);              // mono
    Sfx_Put_U32(&file, SFX_RATE);
    Sfx_Put_U32(&file, SFX_RATE);       // bytes a second
    Sfx_Put_U16(&file, 1);              // block alignment
    Sfx_Put_U16(&file, 8);              // bits a sample
    Sfx_Put_Id(&file, "data");
    Sfx_Put_U32(&file, data_length);
    file.insert(file.end(), samples.begin(), samples.end());
    if (pad)
        file.push_back(128);

    FILE* f = fopen(path, "wb");
    if (!f)
        return 0;
    size_t written = fwrite(file.data(), 1, file.size(), f);
    int closed = fclose(f);
    return written == file.size() && closed == 0;
}

// The mixed sound of a run as a 16-bit mono WAV file, streamed as it comes.
#include "tools/headless/runner.h"

#include <cstring>

// Streams 16-bit mono samples to disk without knowing the length in advance. Wav_Open writes a
// header for zero frames, Wav_Append adds samples and counts them in the WavWriter, and Wav_Close
// goes back to write the header again with the final count.
enum { WAV_HEADER_BYTES = 44 };

static void Put_U32(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

static void Put_U16(uint8_t* p, uint16_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

static void Wav_Header(uint8_t* h, int rate, uint32_t frames)
{
    uint32_t data_bytes = frames * 2;
    memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8 plus the
    // data: 1000 frames give 2036.
    Put_U32(h + 4, 36 + data_bytes);
    memcpy(h + 8, "WAVEfmt ", 8);
    Put_U32(h + 16, 16);
    Put_U16(h + 20, 1);                  // PCM
    Put_U16(h + 22, 1);                  // mono
    Put_U32(h + 24, (uint32_t)rate);
    Put_U32(h + 28, (uint32_t)rate * 2); // bytes a second
    Put_U16(h + 32, 2);                  // bytes a frame
    Put_U16(h + 34, 16);
    memcpy(h + 36, "data", 4);
    Put_U32(h + 40, data_bytes);
}

int Wav_Open(WavWriter* wav, const char* path, int rate)
{
    wav->frames = 0;
    wav->file = fopen(path, "wb");
    if (!wav->file)
        return 0;
    uint8_t header[WAV_HEADER_BYTES];
    Wav_Header(header, rate, 0);
    return fwrite(header, 1, sizeof header, wav->file) == sizeof header;
}

void Wav_Append(WavWriter* wav, const int16_t* frames, int count)
{
    if (!wav->file || count <= 0)
        return;
    uint8_t bytes[2 * 1024];
    while (count > 0) {
        int n = count < 1024 ? count : 1024;
        // Storing byte by byte keeps the samples little-endian on any host.
        for (int i = 0; i < n; i++)
            Put_U16(bytes + 2 * i, (uint16_t)frames[i]);
        fwrite(bytes, 2, (size_t)n, wav->file);
        wav->frames += (uint32_t)n;
        frames += n;
        count -= n;
    }
}

// Pass the same rate as to Wav_Open, since the whole header is replaced.
int Wav_Close(WavWriter* wav, int rate)
{
    if (!wav->file)
        return 0;
    uint8_t header[WAV_HEADER_BYTES];
    Wav_Header(header, rate, wav->frames);
    int ok = fseek(wav->file, 0, SEEK_SET) == 0 && fwrite(header, 1, sizeof header, wav->file) == sizeof header;
    // fclose comes first in the expression so that it runs even when the header rewrite failed.
    ok = (fclose(wav->file) == 0) && ok;
    wav->file = nullptr;
    return ok;
}

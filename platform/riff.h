// The RIFF file reader: open, find the RIFF chunk of a form type, find a sub-chunk
// by identifier within a parent, read, ascend out of a chunk, close.
#pragma once
#include <cstdint>

#define RIFF_FOURCC(a, b, c, d) \
    ((uint32_t)(uint8_t)(a) | ((uint32_t)(uint8_t)(b) << 8) | ((uint32_t)(uint8_t)(c) << 16) | ((uint32_t)(uint8_t)(d) << 24))

enum : uint32_t {
    RIFF_FIND_CHUNK = 0x10,   // find a sub-chunk with chunk->id
    RIFF_FIND_RIFF  = 0x20,   // find a RIFF chunk with chunk->form_type
};

// Results: RIFF_OK, or a nonzero error.
enum : int32_t { RIFF_OK = 0, RIFF_ERR_CHUNKNOTFOUND = 265, RIFF_ERR_READ = 266, RIFF_ERR_CANNOTSEEK = 267 };

// Longer chunks are refused as damaged.
enum : uint32_t { RIFF_MAX_CHUNK_BYTES = 64u << 20 };

struct RiffChunk {
    uint32_t id;
    uint32_t size;        // the data length the chunk header declares
    uint32_t form_type;   // RIFF and LIST chunks only
    uint32_t data_offset; // file offset of the chunk's data (after the form type for RIFF/LIST)
    uint32_t flags;
};

typedef struct RiffFile RiffFile;

RiffFile* Riff_Open(const char* path);   // null when the file cannot be opened
// Looks from the current position, within parent's data when parent is given.
// On success the file stands at the start of the found chunk's data.
int32_t Riff_Descend(RiffFile* file, RiffChunk* chunk, const RiffChunk* parent, uint32_t flags);
// Reads up to count bytes from the current position (a read may run on past the chunk,
// as the 18-byte format read does over a 16-byte "fmt " chunk). The count read, -1 on error.
int32_t Riff_Read(RiffFile* file, void* buffer, int32_t count);
// Moves to the end of chunk (past its pad byte).
int32_t Riff_Ascend(RiffFile* file, RiffChunk* chunk, uint32_t flags);
// Bytes from the current position to the end of the file.
int64_t Riff_Bytes_Left(RiffFile* file);
int32_t Riff_Close(RiffFile* file);

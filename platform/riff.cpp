// The RIFF reader. Chunk lengths come from the file, so every step is checked
// against the file's real size: nothing is read past its end, and lengths that
// could not be real are refused.
#include "platform/riff.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "platform/fileio.h"

// Walks the chunks of a RIFF file with a cursor, pos, kept apart from the stream's own position:
// every read seeks to an absolute offset first. A caller descends into a form chunk, passes it as
// the parent to search inside it, reads, then ascends to step over a chunk before the next search.
// The RiffChunk filled by a descent carries the bounds between these calls, so ascending and
// limiting a search both depend on its id, size and data_offset.
struct RiffFile {
    FILE* stream;
    int64_t size;
    int64_t pos;   // may stand past the end after an ascent; reads there deliver nothing
};

static const uint32_t RIFF_ID_RIFF = RIFF_FOURCC('R', 'I', 'F', 'F');
static const uint32_t RIFF_ID_LIST = RIFF_FOURCC('L', 'I', 'S', 'T');

RiffFile* Riff_Open(const char* path)
{
    if (!path)
        return nullptr;
    FILE* stream = File_Open_Stream(path, "rb");
    if (!stream)
        return nullptr;
    struct stat st;
    // Only a regular file has an st_size that can bound the reads, so directories and pipes are
    // turned away here.
    if (fstat(fileno(stream), &st) != 0 || !S_ISREG(st.st_mode)) {
        fclose(stream);
        return nullptr;
    }
    RiffFile* file = (RiffFile*)calloc(1, sizeof(RiffFile));
    if (!file) {
        fclose(stream);
        return nullptr;
    }
    file->stream = stream;
    file->size = (int64_t)st.st_size;
    return file;
}

// Reads at an absolute offset; the count delivered.
static int64_t Riff_Read_At(RiffFile* file, int64_t at, void* buffer, int64_t count)
{
    if (at < 0 || at >= file->size || count <= 0)
        return 0;
    // Comparing with the bytes left avoids summing at and count: 18 bytes asked for at offset 90
    // of a 100-byte file become 10.
    if (count > file->size - at)
        count = file->size - at;
    if (fseeko(file->stream, (off_t)at, SEEK_SET) != 0)
        return 0;
    return (int64_t)fread(buffer, 1, (size_t)count, file->stream);
}

static uint32_t Riff_U32(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// RIFF and LIST chunks begin their data with a form type.
static int Riff_Has_Form(uint32_t id, uint32_t size)
{
    return (id == RIFF_ID_RIFF || id == RIFF_ID_LIST) && size >= 4;
}

// Where a chunk's data ends, its pad byte not included.
static int64_t Riff_Chunk_End(const RiffChunk* chunk)
{
    // The size counts the four form bytes but data_offset stands after them. A RIFF chunk at 0
    // with size 36 has data_offset 12, so its data starts at 8 and ends at 44.
    int64_t start = (int64_t)chunk->data_offset - (Riff_Has_Form(chunk->id, chunk->size) ? 4 : 0);
    return start + (int64_t)chunk->size;
}

int32_t Riff_Descend(RiffFile* file, RiffChunk* chunk, const RiffChunk* parent, uint32_t flags)
{
    if (!file || !chunk)
        return RIFF_ERR_CHUNKNOTFOUND;
    int64_t limit = file->size < (int64_t)UINT32_MAX ? file->size : (int64_t)UINT32_MAX;
    if (parent) {
        int64_t parent_end = Riff_Chunk_End(parent);
        if (parent_end < limit)
            limit = parent_end;
    }
    int64_t at = file->pos;
    // Fewer than eight bytes before the limit cannot hold a header, so the search ends as not
    // found, not as a read error.
    while (at + 8 <= limit) {
        uint8_t header[12];
        if (Riff_Read_At(file, at, header, 8) != 8)
            return RIFF_ERR_READ;
        uint32_t id = Riff_U32(header);
        uint32_t size = Riff_U32(header + 4);
        if (size > RIFF_MAX_CHUNK_BYTES)
            return RIFF_ERR_READ;
        int has_form = Riff_Has_Form(id, size);
        uint32_t form = 0;
        if (has_form) {
            if (Riff_Read_At(file, at + 8, header + 8, 4) != 4)
                return RIFF_ERR_READ;
            form = Riff_U32(header + 8);
        }
        int match;
        // The chunk's form_type or id is the search key here and is overwritten on a match.
        // RIFF_FIND_RIFF wins if both flags are set; with neither, the first chunk matches.
        if (flags & RIFF_FIND_RIFF)
            match = id == RIFF_ID_RIFF && has_form && form == chunk->form_type;
        else if (flags & RIFF_FIND_CHUNK)
            match = id == chunk->id;
        else
            match = 1;
        if (match) {
            chunk->id = id;
            chunk->size = size;
            chunk->form_type = has_form ? form : 0;
            chunk->data_offset = (uint32_t)(at + (has_form ? 12 : 8));
            chunk->flags = 0;
            // The cursor moves only on a match, so a failed search can be repeated from the same
            // place with another id.
            file->pos = chunk->data_offset;
            return RIFF_OK;
        }
        // Odd-sized data is followed by a pad byte: a chunk at 12 with size 5 puts the next header
        // at 26.
        at += 8 + (int64_t)size + (size & 1);
    }
    return RIFF_ERR_CHUNKNOTFOUND;
}

int32_t Riff_Read(RiffFile* file, void* buffer, int32_t count)
{
    if (!file || !buffer || count < 0)
        return -1;
    int64_t got = Riff_Read_At(file, file->pos, buffer, count);
    file->pos += got;
    return (int32_t)got;
}

int32_t Riff_Ascend(RiffFile* file, RiffChunk* chunk, uint32_t flags)
{
    (void)flags;
    if (!file || !chunk || chunk->size > RIFF_MAX_CHUNK_BYTES)
        return RIFF_ERR_CANNOTSEEK;
    int64_t end = Riff_Chunk_End(chunk);
    if (end < 0)
        return RIFF_ERR_CANNOTSEEK;
    file->pos = end + (chunk->size & 1);
    return RIFF_OK;
}

int64_t Riff_Bytes_Left(RiffFile* file)
{
    if (!file || file->pos >= file->size)
        return 0;
    return file->size - file->pos;
}

int32_t Riff_Close(RiffFile* file)
{
    if (!file)
        return 0;
    fclose(file->stream);
    free(file);
    return 0;
}

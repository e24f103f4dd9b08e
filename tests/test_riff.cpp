// The RIFF reader over small files whose lengths are right, wrong or hostile.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/riff.h"
#include "support/test_support.h"
#include "support/wav_fixture.h"

namespace {

// Checks the RIFF reader by building small files in memory, writing them to a temporary directory
// and walking them through the reader's own calls. A search passes its target in the chunk struct,
// as a form type or an identifier, and a successful descend fills in that struct and leaves the
// file at the chunk's data. That filled struct then serves as the parent that bounds a deeper
// search, or as the argument to an ascend, so the outer chunk has to be entered first. Expected
// offsets count from the start of the file.
const uint32_t ID_WAVE = RIFF_FOURCC('W', 'A', 'V', 'E');
const uint32_t ID_FMT = RIFF_FOURCC('f', 'm', 't', ' ');
const uint32_t ID_DATA = RIFF_FOURCC('d', 'a', 't', 'a');
const uint32_t ID_LIST = RIFF_FOURCC('L', 'I', 'S', 'T');

// The directory is made once, on the first call, and the counter gives each call its own file
// name, so one case never overwrites the file of another.
std::string Write_Temp(const std::vector<uint8_t>& bytes)
{
    static std::string dir = Test_Temp_Dir("riff");
    static int n = 0;
    std::string path = dir + "/f" + std::to_string(n++) + ".wav";
    Test_Write_File(path, bytes);
    return path;
}

// The first vector is taken by value, so the caller's copy stays unchanged; the RIFF search test
// relies on this when it reuses its WAVE file after joining it to a junk chunk.
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Counts upward from the first value, so Bytes(4) is 1, 2, 3, 4 and a read from the wrong position
// shows up as a wrong value. The cast wraps the count past 255 back to 0.
std::vector<uint8_t> Bytes(size_t n, uint8_t first = 1)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; i++)
        v[i] = (uint8_t)(first + i);
    return v;
}

struct FindRiffCase {
    const char* name;
    std::vector<uint8_t> file;
    bool found;
    uint32_t data_offset;   // when found
};

// A null parent makes the search run at file level. The plain data offset of 12 is the 8-byte
// header plus the 4-byte form type. With the junk chunk ahead, its 8-byte header, 3 data bytes and
// 1 pad byte move everything on by 12, giving 24.
TEST(RiffReader, FindsTheRiffChunkOfTheFormTypeOnly)
{
    const std::vector<uint8_t> wav = Fixture_Wav(Bytes(4));
    std::vector<uint8_t> header_only = {'R', 'I', 'F', 'F', 4, 0, 0, 0};
    const FindRiffCase cases[] = {
        {"a WAVE file", wav, true, 12},
        {"another form type", Fixture_Riff("AVI ", {{"data", Bytes(4)}}), false, 0},
        {"not RIFF at all", {'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, 0},
        {"an empty file", {}, false, 0},
        {"a header cut before its form type", header_only, false, 0},
        {"a RIFF too short to hold a form type", {'R', 'I', 'F', 'F', 2, 0, 0, 0, 'W', 'A'}, false, 0},
        {"a chunk ahead of the RIFF is stepped over", Concat(Fixture_Chunk({"junk", Bytes(3)}), wav), true, 8 + 4 + 12},
        {"a length past the cap", Fixture_Riff("WAVE", {}, (int64_t)RIFF_MAX_CHUNK_BYTES + 1), false, 0},
        {"a length that would overflow", Fixture_Riff("WAVE", {}, 0xFFFFFFFF), false, 0},
    };
    for (const FindRiffCase& c : cases) {
        SCOPED_TRACE(c.name);
        RiffFile* file = Riff_Open(Write_Temp(c.file).c_str());
        ASSERT_NE(file, nullptr);
        RiffChunk riff = {};
        riff.form_type = ID_WAVE;
        int32_t result = Riff_Descend(file, &riff, nullptr, RIFF_FIND_RIFF);
        if (c.found) {
            EXPECT_EQ(result, RIFF_OK);
            EXPECT_EQ(riff.form_type, ID_WAVE);
            EXPECT_EQ(riff.data_offset, c.data_offset);
            // Bytes left are counted to the end of the file from the current position, so this
            // also shows that the descend stopped right at the data.
            EXPECT_EQ(Riff_Bytes_Left(file), (int64_t)c.file.size() - c.data_offset);
        } else {
            EXPECT_NE(result, RIFF_OK);
        }
        Riff_Close(file);
    }
}

// The size is the one declared in the chunk header, which can be larger than what the file holds.
struct FindChunkCase {
    const char* name;
    std::vector<uint8_t> file;
    bool found;
    uint32_t data_offset;
    uint32_t size;
};

TEST(RiffReader, FindsASubChunkByIdentifierWithinItsParent)
{
    // Offsets: RIFF header 12 bytes, then each chunk's 8-byte header and data.
    std::vector<uint8_t> past_parent = Fixture_Riff("WAVE", {{"fmt ", Bytes(16)}, {"data", Bytes(4)}}, 4 + 24);
    // The optional last argument of Fixture_Riff declares a length that differs from the real
    // contents. In past_parent it is 28, so the RIFF ends at 8 + 28 = 36, just where the "fmt "
    // chunk ends (12 + 8 + 16), and the "data" header there lies outside. In the LIST case the
    // outer "data" is expected at 42, not the one inside the LIST at 32.
    const FindChunkCase cases[] = {
        {"the first sub-chunk", Fixture_Riff("WAVE", {{"data", Bytes(6)}}), true, 20, 6},
        {"after another chunk", Fixture_Riff("WAVE", {{"fmt ", Bytes(16)}, {"data", Bytes(6)}}), true, 44, 6},
        {"after an odd chunk and its pad byte", Fixture_Riff("WAVE", {{"odd ", Bytes(5)}, {"data", Bytes(2)}}), true,
         12 + 8 + 6 + 8, 2},
        {"a LIST is stepped over, not entered",
         Concat(Fixture_Riff("WAVE", {}, 4 + (8 + 4 + 8 + 2) + (8 + 2)),
                Concat(Fixture_Form("LIST", "INFO", {{"data", Bytes(2)}}), Fixture_Chunk({"data", Bytes(2)}))),
         true, 12 + 8 + 4 + 8 + 2 + 8, 2},
        {"no such chunk", Fixture_Riff("WAVE", {{"fmt ", Bytes(16)}}), false, 0, 0},
        {"a chunk beyond the parent's end", past_parent, false, 0, 0},
        {"a chunk ahead whose length runs past the file", Fixture_Riff("WAVE", {{"fmt ", Bytes(4), 5000}, {"data", Bytes(2)}}),
         false, 0, 0},
        {"a chunk ahead whose length is past the cap",
         Fixture_Riff("WAVE", {{"fmt ", Bytes(4), (int64_t)RIFF_MAX_CHUNK_BYTES + 2}, {"data", Bytes(2)}}), false, 0, 0},
        {"the chunk itself runs past the file: found as declared", Fixture_Riff("WAVE", {{"data", Bytes(6), 1000}}), true,
         20, 1000},
        {"the chunk itself is longer than the cap", Fixture_Riff("WAVE", {{"data", Bytes(6), 0xFFFFFFF0}}), false, 0, 0},
        {"a header cut short at the end", Concat(Fixture_Riff("WAVE", {}, 4 + 6), {'d', 'a', 't', 'a', 6, 0}), false, 0, 0},
    };
    for (const FindChunkCase& c : cases) {
        SCOPED_TRACE(c.name);
        RiffFile* file = Riff_Open(Write_Temp(c.file).c_str());
        ASSERT_NE(file, nullptr);
        RiffChunk riff = {};
        riff.form_type = ID_WAVE;
        ASSERT_EQ(Riff_Descend(file, &riff, nullptr, RIFF_FIND_RIFF), RIFF_OK);
        RiffChunk chunk = {};
        chunk.id = ID_DATA;
        int32_t result = Riff_Descend(file, &chunk, &riff, RIFF_FIND_CHUNK);
        if (c.found) {
            ASSERT_EQ(result, RIFF_OK);
            EXPECT_EQ(chunk.id, ID_DATA);
            EXPECT_EQ(chunk.data_offset, c.data_offset);
            EXPECT_EQ(chunk.size, c.size);
            // With a declared size of 1000 and 6 real bytes this is still 6, so a caller must
            // check the chunk's size against the bytes left before relying on it.
            EXPECT_EQ(Riff_Bytes_Left(file), (int64_t)c.file.size() - c.data_offset);
            uint8_t first = 0;
            // Reading one byte proves that the file position, and not just the reported offset, is
            // at the chunk's data.
            ASSERT_EQ(Riff_Read(file, &first, 1), 1);
            EXPECT_EQ(first, c.file[c.data_offset]);
        } else {
            EXPECT_NE(result, RIFF_OK);
        }
        Riff_Close(file);
    }
}

// Riff_Read is bounded by the file and not by the chunk, so a caller that asks for 18 bytes of a
// 16-byte format chunk gets 2 bytes of whatever follows. The format data starts at 20 and ends at
// 36, where the "data" header begins.
TEST(RiffReader, TheFormatReadRunsOnPastAShortChunk)
{
    std::vector<uint8_t> fmt = Fixture_Fmt(1, 1, 11025, 8, 16);
    std::vector<uint8_t> wav = Fixture_Riff("WAVE", {{"fmt ", fmt}, {"data", Bytes(4)}});
    RiffFile* file = Riff_Open(Write_Temp(wav).c_str());
    ASSERT_NE(file, nullptr);
    RiffChunk riff = {};
    riff.form_type = ID_WAVE;
    ASSERT_EQ(Riff_Descend(file, &riff, nullptr, RIFF_FIND_RIFF), RIFF_OK);
    RiffChunk chunk = {};
    chunk.id = ID_FMT;
    ASSERT_EQ(Riff_Descend(file, &chunk, &riff, RIFF_FIND_CHUNK), RIFF_OK);
    uint8_t raw[18];
    ASSERT_EQ(Riff_Read(file, raw, 18), 18);
    EXPECT_EQ(memcmp(raw, fmt.data(), 16), 0);
    EXPECT_EQ(raw[16], 'd');   // the next chunk's identifier lands in the last two bytes
    EXPECT_EQ(raw[17], 'a');
    // Ascending goes back to the chunk's real end, so "data" is found next.
    ASSERT_EQ(Riff_Ascend(file, &chunk, 0), RIFF_OK);
    // The struct still describes the format chunk, so it is cleared and given the new identifier
    // before it is used for another search.
    chunk = {};
    chunk.id = ID_DATA;
    ASSERT_EQ(Riff_Descend(file, &chunk, &riff, RIFF_FIND_CHUNK), RIFF_OK);
    EXPECT_EQ(chunk.size, 4u);
    Riff_Close(file);
}

// The start must be at least 8, to leave room for the skipped chunk's header, and even, so that no
// pad byte shifts the bytes after it.
struct ReadCase {
    const char* name;
    size_t file_bytes;
    size_t start;
    int32_t asked;
    int32_t delivered;
};

TEST(RiffReader, ReadsStopAtTheEndOfTheFile)
{
    const ReadCase cases[] = {
        {"all there", 40, 20, 18, 18},
        {"cut by the end", 40, 30, 18, 10},
        {"at the end", 40, 40, 18, 0},
        {"nothing asked", 40, 20, 0, 0},
        {"a negative count", 40, 20, -5, -1},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A chunk to step over, then plain bytes up to the end of the file.
        std::vector<uint8_t> skip = Fixture_Chunk({"skip", Bytes(c.start - 8)});
        // The bytes after the skipped chunk start at 100, above any value inside it (at most 32),
        // so data from the wrong side of the boundary can't pass as correct.
        std::vector<uint8_t> bytes = Concat(skip, Bytes(c.file_bytes - c.start, 100));
        RiffFile* file = Riff_Open(Write_Temp(bytes).c_str());
        ASSERT_NE(file, nullptr);
        RiffChunk chunk = {};
        // With no flag and no parent, the descend takes the next chunk whatever its identifier is.
        ASSERT_EQ(Riff_Descend(file, &chunk, nullptr, 0), RIFF_OK);
        ASSERT_EQ(Riff_Ascend(file, &chunk, 0), RIFF_OK);
        EXPECT_EQ(Riff_Bytes_Left(file), (int64_t)(c.file_bytes - c.start));
        uint8_t buffer[64];
        // The bytes read are at most 100 + 17 = 117, so 0xEE can't be mistaken for file data.
        memset(buffer, 0xEE, sizeof buffer);
        EXPECT_EQ(Riff_Read(file, buffer, c.asked), c.delivered);
        for (int i = 0; i < c.delivered; i++)
            EXPECT_EQ(buffer[i], (uint8_t)(100 + i));
        // A delivered count of -1 is taken as 0 here; cast directly to size_t it would be huge and
        // the loop would check nothing.
        for (size_t i = c.delivered > 0 ? (size_t)c.delivered : 0; i < sizeof buffer; i++)
            EXPECT_EQ(buffer[i], 0xEE) << "written past what was read, at " << i;
        Riff_Close(file);
    }
}

// An odd length adds one pad byte that the chunk's size doesn't count. For 7 bytes the next
// chunk's data is at 8 + 7 + 1 + 8 = 24, and for 2 bytes at 8 + 2 + 0 + 8 = 18.
TEST(RiffReader, AscendingStepsOverThePadByte)
{
    const size_t lengths[] = {0, 1, 2, 7};
    for (size_t n : lengths) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> bytes = Concat(Fixture_Chunk({"odd ", Bytes(n)}), Fixture_Chunk({"next", Bytes(2)}));
        RiffFile* file = Riff_Open(Write_Temp(bytes).c_str());
        ASSERT_NE(file, nullptr);
        RiffChunk chunk = {};
        ASSERT_EQ(Riff_Descend(file, &chunk, nullptr, 0), RIFF_OK);
        EXPECT_EQ(chunk.size, n);
        ASSERT_EQ(Riff_Ascend(file, &chunk, 0), RIFF_OK);
        RiffChunk next = {};
        ASSERT_EQ(Riff_Descend(file, &next, nullptr, 0), RIFF_OK);
        EXPECT_EQ(next.id, RIFF_FOURCC('n', 'e', 'x', 't'));
        EXPECT_EQ(next.data_offset, 8 + n + (n & 1) + 8);
        Riff_Close(file);
    }
}

// Descending into a LIST stops after its form type, at 12, so a search with it as parent starts at
// its first sub-chunk. "INAM" takes 8 + 3 + 1 bytes up to 24, which puts the data of "ICMT" at 32.
TEST(RiffReader, AListChunkCanBeEnteredByDescendingWithItAsParent)
{
    std::vector<uint8_t> list = Fixture_Form("LIST", "INFO", {{"INAM", Bytes(3)}, {"ICMT", Bytes(2)}});
    RiffFile* file = Riff_Open(Write_Temp(list).c_str());
    ASSERT_NE(file, nullptr);
    RiffChunk outer = {};
    ASSERT_EQ(Riff_Descend(file, &outer, nullptr, 0), RIFF_OK);
    EXPECT_EQ(outer.id, ID_LIST);
    EXPECT_EQ(outer.form_type, RIFF_FOURCC('I', 'N', 'F', 'O'));
    EXPECT_EQ(outer.data_offset, 12u);
    RiffChunk inner = {};
    inner.id = RIFF_FOURCC('I', 'C', 'M', 'T');
    ASSERT_EQ(Riff_Descend(file, &inner, &outer, RIFF_FIND_CHUNK), RIFF_OK);
    EXPECT_EQ(inner.data_offset, 12u + 8 + 4 + 8);
    // Ascending out of the LIST lands at the end of the file.
    ASSERT_EQ(Riff_Ascend(file, &outer, 0), RIFF_OK);
    EXPECT_EQ(Riff_Bytes_Left(file), 0);
    Riff_Close(file);
}

// Failure is reported as a null pointer. The directory is a case of its own because some platforms
// let one be opened for reading and fail only at the first read.
TEST(RiffReader, OpenRefusesWhatIsNotAReadableFile)
{
    std::string dir = Test_Temp_Dir("riff-open");
    EXPECT_EQ(Riff_Open((dir + "/missing.wav").c_str()), nullptr);
    EXPECT_EQ(Riff_Open(dir.c_str()), nullptr);
    EXPECT_EQ(Riff_Open(nullptr), nullptr);
}

}  // namespace

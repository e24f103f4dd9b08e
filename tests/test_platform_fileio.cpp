// File reading: short reads at the end, seeks from every origin, and files that are not there.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/fileio.h"
#include "support/test_support.h"

namespace {

// Gives every test a file of ten bytes in which each byte equals its own position, so a byte read
// tells where the read began.
class FileReading : public ::testing::Test {
protected:
    std::string dir;
    std::string path;

    void SetUp() override
    {
        dir = Test_Temp_Dir("fileio");
        path = dir + "/ten.bin";
        Test_Write_File(path, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    }
};

// The steps run on one handle and build on each other: 4, 0 and 4 bytes lead to position 8, where
// asking for 4 gives the last 2, and asking again gives 0. A read of 0 bytes does not move the
// position.
TEST_F(FileReading, ReadsComeUpShortAtTheEnd)
{
    int h = File_Open_Read(path.c_str());
    ASSERT_GE(h, 0);
    struct Step {
        uint32_t ask;
        std::vector<uint8_t> got;
    };
    const Step steps[] = {{4, {0, 1, 2, 3}}, {0, {}}, {4, {4, 5, 6, 7}}, {4, {8, 9}}, {4, {}}};
    for (const Step& s : steps) {
        // 0xEE does not occur in the file, so a byte written beyond the count returned is noticed.
        uint8_t buffer[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        uint32_t n = File_Read(h, buffer, s.ask);
        ASSERT_EQ(n, s.got.size());
        EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + n), s.got);
        // Nothing past what was read is written.
        for (uint32_t i = n; i < 8; i++)
            EXPECT_EQ(buffer[i], 0xEE);
    }
    EXPECT_EQ(File_Close(h), 0);
}

// A target before the start is refused, but one past the end is allowed: 5 from the end lands at
// 15 and the next read gives nothing. A refused seek leaves the position at 2. INT64_MAX from the
// current position would overflow and is refused, as is the unknown origin 7.
TEST_F(FileReading, SeeksLandWhereAskedOrNowhere)
{
    struct Case {
        int64_t offset;
        int origin;
        int64_t result;    // -1: refused
        int64_t position;  // where the next read starts
    };
    // Each case starts from position 2.
    const Case cases[] = {
        {-3, FILE_FROM_END, 7, 7},
        {0, FILE_FROM_END, 10, 10},
        {-10, FILE_FROM_END, 0, 0},
        {-11, FILE_FROM_END, -1, 2},
        {5, FILE_FROM_END, 15, 15},
        {6, FILE_FROM_BEGIN, 6, 6},
        {-1, FILE_FROM_BEGIN, -1, 2},
        {3, FILE_FROM_CURRENT, 5, 5},
        {-2, FILE_FROM_CURRENT, 0, 0},
        {-3, FILE_FROM_CURRENT, -1, 2},
        {INT64_MAX, FILE_FROM_CURRENT, -1, 2},
        {0, 7, -1, 2},
    };
    int h = File_Open_Read(path.c_str());
    ASSERT_GE(h, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " from " << c.origin);
        // An absolute seek, so it works whatever position the previous case left, including one
        // past the end.
        ASSERT_EQ(File_Seek(h, 2, FILE_FROM_BEGIN), 2);
        EXPECT_EQ(File_Seek(h, c.offset, c.origin), c.result);
        uint8_t byte = 0xEE;
        uint32_t n = File_Read(h, &byte, 1);
        // The file ends at position 10; from there on a read returns 0 bytes.
        if (c.position < 10) {
            ASSERT_EQ(n, 1u);
            EXPECT_EQ(byte, (uint8_t)c.position);
        } else {
            EXPECT_EQ(n, 0u);
        }
    }
    File_Close(h);
}

TEST_F(FileReading, WhatCannotBeOpenedIsAnError)
{
    Test_Write_File(dir + "/empty.bin", {});
    const std::string missing = dir + "/nothing.bin";
    const std::string in_missing_dir = dir + "/no/such/dir.bin";
    // A missing file, a missing folder, a folder itself, an empty name and a null name all give
    // the same error value.
    EXPECT_EQ(File_Open_Read(missing.c_str()), FILE_ERROR);
    EXPECT_EQ(File_Open_Read(in_missing_dir.c_str()), FILE_ERROR);
    EXPECT_EQ(File_Open_Read(dir.c_str()), FILE_ERROR);
    EXPECT_EQ(File_Open_Read(""), FILE_ERROR);
    EXPECT_EQ(File_Open_Read(nullptr), FILE_ERROR);

    // An empty file opens and reads nothing.
    int h = File_Open_Read((dir + "/empty.bin").c_str());
    ASSERT_GE(h, 0);
    uint8_t byte;
    EXPECT_EQ(File_Read(h, &byte, 1), 0u);
    // In an empty file the end is position 0, so going back one byte from it is refused.
    EXPECT_EQ(File_Seek(h, 0, FILE_FROM_END), 0);
    EXPECT_EQ(File_Seek(h, -1, FILE_FROM_END), -1);
    File_Close(h);
}

// A closed handle, the error value, a number far too large and a negative one are treated alike:
// reads give 0 and leave the buffer alone, seeks give -1 and closing gives FILE_ERROR.
TEST_F(FileReading, HandlesThatAreNotOpenDoNothing)
{
    int closed = File_Open_Read(path.c_str());
    ASSERT_GE(closed, 0);
    ASSERT_EQ(File_Close(closed), 0);
    // Nothing may be opened between the close above and this loop, as a new open could get the
    // closed number again.
    const int handles[] = {closed, FILE_ERROR, 100000, -5};
    for (int h : handles) {
        uint8_t byte = 0xEE;
        EXPECT_EQ(File_Read(h, &byte, 1), 0u) << h;
        EXPECT_EQ(byte, 0xEE);
        EXPECT_EQ(File_Seek(h, 0, FILE_FROM_BEGIN), -1) << h;
        EXPECT_EQ(File_Close(h), FILE_ERROR) << h;
    }
}

// If closing did not free the handle, a table with fewer than 200 places would fill up before the
// loop ends.
TEST_F(FileReading, ClosingGivesTheHandleBack)
{
    for (int i = 0; i < 200; i++) {
        int h = File_Open_Read(path.c_str());
        ASSERT_GE(h, 0) << "open number " << i;
        ASSERT_EQ(File_Close(h), 0);
    }
}

// Moving one handle to the last byte must not move the other: the first reads 9, the second still
// reads 0.
TEST_F(FileReading, TwoOpenHandlesKeepTheirOwnPositions)
{
    int a = File_Open_Read(path.c_str());
    int b = File_Open_Read(path.c_str());
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_NE(a, b);
    File_Seek(a, -1, FILE_FROM_END);
    uint8_t x = 0, y = 0;
    File_Read(a, &x, 1);
    File_Read(b, &y, 1);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 0);
    File_Close(a);
    File_Close(b);
}

// The game's relative names are found in the data folder and the log goes to its own;
// whole paths and the start's working directory are left as they are.
TEST_F(FileReading, RelativeNamesResolveInTheDataAndWriteFolders)
{
    std::string writes = dir + "/state";
    Test_Write_Text(dir + "/ZKART.txt", "data");
    // Made before it is set as the write folder, so that the log can be created in it.
    ASSERT_EQ(mkdir(writes.c_str(), 0755), 0);
    File_Set_Data_Dir(dir.c_str());
    File_Set_Write_Dir(writes.c_str());
    int h = File_Open_Read("ten.bin");
    EXPECT_GE(h, 0);
    File_Close(h);
    FILE* read = File_Open_Stream("ZKART.txt", "r");
    EXPECT_NE(read, nullptr);
    // EXPECT lets the test go on after a failure, and fclose must not be given null.
    if (read)
        fclose(read);
    FILE* log = File_Open_Stream("Zonkar.err", "w");
    ASSERT_NE(log, nullptr);
    fclose(log);
    // The two checks together show that a stream opened for writing lands in the write folder and
    // not in the data folder as well.
    EXPECT_EQ(access((writes + "/Zonkar.err").c_str(), F_OK), 0);
    EXPECT_NE(access((dir + "/Zonkar.err").c_str(), F_OK), 0);
    h = File_Open_Read(path.c_str());
    EXPECT_GE(h, 0);
    File_Close(h);
    // Both folders are settings shared by the whole process, so they are put back before other
    // tests run.
    File_Set_Data_Dir("");
    File_Set_Write_Dir("");
    EXPECT_STREQ(File_Resolve("ZKART/a.bmp", 0), "ZKART/a.bmp");
    // The name that opened earlier no longer does, which shows that the data folder was what made
    // it work.
    EXPECT_LT(File_Open_Read("ten.bin"), 0);
}

}  // namespace

// Closing the sound bank ends it for the rest of the program, so it has a program
// of its own: every buffer still held is stopped and released, then the device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dsound.h"
#include "platform/headless/headless.h"
#include "sound/sound.h"
#include "support/test_support.h"
#include "support/wav_fixture.h"

namespace {

std::vector<std::string> ops;
void Record_Call(const char* op, SoundId, int)
{
    ops.push_back(op);
}

TEST(SoundClose, StopsAndReleasesWhatIsStillLoadedAndGoesQuiet)
{
    Headless_Reset(0);
    std::string dir = Test_Temp_Dir("sound-close");
    std::string path = dir + "/tone.wav";
    Test_Write_File(path, Fixture_Wav(std::vector<uint8_t>(3000, 230)));
    ASSERT_EQ(Sound_Open(), 1);
    SoundId looping = Sound_Load_Wav(path.c_str(), 0xE0);
    SoundId once = Sound_Load_Wav(path.c_str(), 0xE0);
    SoundId deleted = Sound_Load_Wav(path.c_str(), 0xE0);
    SoundId idle = Sound_Load_Wav(path.c_str(), 0xE0);
    ASSERT_EQ(idle, 3);
    Sound_Play(looping, DSBPLAY_LOOPING);
    Sound_Play(once, 0);
    Sound_Delete(deleted);
    std::vector<int16_t> out(2000);
    DS_Mix(out.data(), 1);
    ASSERT_NE(out[0], 0);

    Sound_Set_Observer(Record_Call);
    EXPECT_EQ(Sound_Close(), 1);
    Sound_Set_Observer(nullptr);
    EXPECT_EQ(ops, std::vector<std::string>(3, "stop"));   // the three that still hold a buffer
    DS_Mix(out.data(), 1000);
    DS_Mix(out.data(), 2000);
    for (int16_t v : out)
        ASSERT_EQ(v, 0);
}

}  // namespace

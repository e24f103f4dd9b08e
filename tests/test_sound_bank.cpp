// The sound bank over small WAV files written by the tests: what loads and what is
// refused, which slot a load takes, and how play, stop, status and delete behave.
// Time runs on the headless device: every status read is one virtual millisecond.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dsound.h"
#include "platform/headless/headless.h"
#include "platform/riff.h"
#include "sound/sound.h"
#include "support/test_support.h"
#include "support/wav_fixture.h"

namespace {

// Loads generated WAV files into the sound bank and checks the slot taken, the bytes heard and the
// calls reported. Sounds are judged in two ways: by mixing output and reading the samples back,
// and by counting status reads, which move the virtual clock. The bank, the mixer and the recorded
// calls are shared between tests, so the fixture reopens the bank, mixes away leftover sound and
// clears the record first. A load returns its slot number, so the expected ids depend on the loads
// made since the last Sound_Open.
const int STEPS = (int)DS_MIX_RATE / (int)DS_SAMPLE_RATE;
const uint32_t GAME_FLAGS = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

// Values climb by 7 and wrap at 256, so neighbours differ and nothing repeats within 256 samples;
// a shifted, dropped or doubled byte therefore shows. Ramp(20) runs from 40 to 173.
std::vector<uint8_t> Ramp(size_t n, uint8_t first = 40)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; i++)
        v[i] = (uint8_t)(first + 7 * i);
    return v;
}

// Mixing also moves the playing sounds forward, so calling it and dropping the result skips that
// stretch of output.
std::vector<int16_t> Mix(int frames)
{
    std::vector<int16_t> out((size_t)frames);
    DS_Mix(out.data(), frames);
    return out;
}

// The samples a slot's buffer holds, heard through the mixer: a lone sound is 256 output
// units for each step of its 8-bit samples.
std::vector<int> Heard_Samples(SoundId id, size_t count)
{
    Sound_Play(id, 0);
    // One sample lasts STEPS output frames, so reading the first frame of each group recovers the
    // bytes. A byte of 40 is mixed as (40 - 128) * 256 = -22528, and dividing by 256 and adding
    // 128 gives 40 again. Another sound playing at the same time would be added in and spoil the
    // result.
    std::vector<int16_t> out = Mix(STEPS * (int)count);
    std::vector<int> samples;
    for (size_t i = 0; i < count; i++)
        samples.push_back(out[i * STEPS] / 256 + 128);
    Sound_Stop(id);
    return samples;
}

// Status reads (virtual milliseconds) until a sound played once is over.
int Polls_Until_Silent(SoundId id)
{
    // The read that finds the sound over is not counted, which is why callers compare polls + 1
    // with a length. An empty slot answers -1, not 0, so it would run to the cap, which keeps a
    // sound that never ends from hanging the test.
    int polls = 0;
    while (Sound_Status(id) != 0 && polls < 100000)
        polls++;
    return polls;
}

// The operation is held as a std::string so that comparing two records compares the text and not
// the pointers.
struct Call {
    std::string op;
    SoundId id;
    int looping;
    bool operator==(const Call&) const = default;
};
// The observer is a plain function with no context argument, so it can only report through a
// global.
std::vector<Call> calls;

void Record_Call(const char* op, SoundId id, int looping)
{
    calls.push_back({op, id, looping});
}

class SoundBankTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        Headless_Reset(0);
        dir = Test_Temp_Dir("sound-bank");
        // Opening releases what earlier tests loaded and frees the slots, so the first load in a
        // test gets slot 0.
        ASSERT_EQ(Sound_Open(), 1);
        Mix(2000);   // whatever an earlier test cut off has faded
        calls.clear();
    }
    // The observer outlives the test object, so it is removed even when a test never set one.
    void TearDown() override { Sound_Set_Observer(nullptr); }

    // Writing the same name again replaces the file, which the load table relies on when it reuses
    // case.wav.
    std::string File(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::string path = dir + "/" + name;
        Test_Write_File(path, bytes);
        return path;
    }
    SoundId Load(const std::vector<uint8_t>& samples)
    {
        // The counter is static, so file names stay distinct across the tests of one run.
        static int n = 0;
        return Sound_Load_Wav(File("s" + std::to_string(n++) + ".wav", Fixture_Wav(samples)).c_str(), GAME_FLAGS);
    }
};

// One WAV file and what loading it must do. For a refused file only slot_taken matters; heard and
// rate are not looked at.
struct LoadCase {
    const char* name;
    std::vector<uint8_t> file;
    bool loads;
    std::vector<uint8_t> heard;   // the buffer's bytes, when it loads
    int32_t rate;
    bool slot_taken;              // a failure after the file was read keeps the slot
};

TEST_F(SoundBankTest, LoadsWhatTheGameCanPlayAndRefusesTheRest)
{
    const std::vector<uint8_t> samples = Ramp(20);
    const std::vector<uint8_t> fmt8 = Fixture_Fmt(1, 1, 11025, 8);
    // As 16-bit stereo these 24 bytes would be six frames, but the bank plays them as 24 separate
    // 8-bit samples.
    std::vector<uint8_t> stereo16 = Ramp(24, 3);
    // The third value is the length written in the chunk header: it claims 1000 bytes where 20
    // follow.
    std::vector<uint8_t> with_tail = Fixture_Riff("WAVE", {{"fmt ", fmt8}, {"data", samples, 1000}});
    // The file ends with its format chunk, so dropping the last two bytes in the table below cuts
    // into the format itself.
    std::vector<uint8_t> fmt_at_end = Fixture_Riff("WAVE", {{"fmt ", fmt8}});
    const LoadCase cases[] = {
        {"8-bit mono at 11025 Hz", Fixture_Wav(samples), true, samples, 11025, true},
        {"a LIST chunk ahead of the format",
         Fixture_Riff("WAVE", {{"LIST", {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 1, 0, 0, 0, 'x', 0}}, {"fmt ", fmt8}, {"data", samples}}),
         true, samples, 11025, true},
        {"an odd chunk and its pad byte ahead of the format",
         Fixture_Riff("WAVE", {{"junk", {1, 2, 3}}, {"fmt ", fmt8}, {"data", samples}}), true, samples, 11025, true},
        {"16-bit stereo at 44100 Hz, played as its bytes",
         Fixture_Riff("WAVE", {{"fmt ", Fixture_Fmt(1, 2, 44100, 16)}, {"data", stereo16}}), true, stereo16, 44100, true},
        {"an 18-byte format", Fixture_Riff("WAVE", {{"fmt ", Fixture_Fmt(1, 1, 11025, 8, 18)}, {"data", samples}}), true,
         samples, 11025, true},
        {"a 14-byte format: the read runs on into the next chunk",
         Fixture_Riff("WAVE", {{"fmt ", Fixture_Fmt(1, 1, 22050, 8, 14)}, {"data", samples}}), true, samples, 22050, true},
        {"a data length past the end of the file plays what is there", with_tail, true, samples, 11025, true},
        {"format tag 2", Fixture_Riff("WAVE", {{"fmt ", Fixture_Fmt(2, 1, 11025, 8)}, {"data", samples}}), false, {}, 0, false},
        {"format tag 3", Fixture_Riff("WAVE", {{"fmt ", Fixture_Fmt(3, 1, 11025, 32)}, {"data", samples}}), false, {}, 0,
         false},
        {"no data", Fixture_Riff("WAVE", {{"fmt ", fmt8}}), false, {}, 0, false},
        {"data before the format", Fixture_Riff("WAVE", {{"data", samples}, {"fmt ", fmt8}}), false, {}, 0, false},
        {"fewer than 18 bytes from the format's start", std::vector<uint8_t>(fmt_at_end.begin(), fmt_at_end.end() - 2),
         false, {}, 0, false},
        {"no format", Fixture_Riff("WAVE", {{"data", samples}}), false, {}, 0, false},
        {"a RIFF of another form", Fixture_Riff("AVI ", {{"fmt ", fmt8}, {"data", samples}}), false, {}, 0, false},
        {"not RIFF", std::vector<uint8_t>(64, 'x'), false, {}, 0, false},
        {"an empty file", {}, false, {}, 0, false},
        {"a data length past the cap",
         Fixture_Riff("WAVE", {{"fmt ", fmt8}, {"data", samples, (int64_t)RIFF_MAX_CHUNK_BYTES + 1}}), false, {}, 0, false},
        {"a data length that would overflow", Fixture_Riff("WAVE", {{"fmt ", fmt8}, {"data", samples, 0xFFFFFFFF}}), false,
         {}, 0, false},
        {"no samples at all", Fixture_Riff("WAVE", {{"fmt ", fmt8}, {"data", {}}}), false, {}, 0, true},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopening for each row empties the bank, so a row's id does not depend on the rows
        // before it.
        ASSERT_EQ(Sound_Open(), 1);
        SoundId id = Sound_Load_Wav(File("case.wav", c.file).c_str(), GAME_FLAGS);
        if (!c.loads) {
            EXPECT_EQ(id, -1);
            EXPECT_EQ(sound_bank.slots[0].buffer, nullptr);
            EXPECT_EQ(sound_bank.slots[0].state, c.slot_taken ? 1 : 0);
            // The next load shows whether the refused one kept its slot: it gets 1 if slot 0 is
            // still taken and 0 if not. Among the refused rows, just the file with no samples
            // keeps it.
            EXPECT_EQ(Load(samples), c.slot_taken ? 1 : 0);
            continue;
        }
        ASSERT_EQ(id, 0);
        const SoundSlot& slot = sound_bank.slots[0];
        EXPECT_EQ(slot.state, 1);
        EXPECT_EQ(slot.rate, c.rate);
        // The size is what was really read: 20 for the row whose header claims 1000.
        EXPECT_EQ(slot.size, (int32_t)c.heard.size());
        EXPECT_EQ(slot.id, 0);
        // The same STEPS frames per byte are expected for the 22050 and 44100 Hz rows, so the slot
        // records the file's rate while the buffer plays at the common one.
        std::vector<int> heard = Heard_Samples(id, c.heard.size());
        EXPECT_EQ(heard, std::vector<int>(c.heard.begin(), c.heard.end()));
        EXPECT_EQ(Load(samples), 1);
    }
}

TEST_F(SoundBankTest, LoadsTakeTheLowestFreeSlotInCallOrder)
{
    std::string bad = File("tag2.wav", Fixture_Riff("WAVE", {{"fmt ", Fixture_Fmt(2, 1, 11025, 8)}, {"data", Ramp(4)}}));
    EXPECT_EQ(Load(Ramp(4)), 0);
    EXPECT_EQ(Load(Ramp(5)), 1);
    EXPECT_EQ(Sound_Load_Wav(bad.c_str(), GAME_FLAGS), -1);
    EXPECT_EQ(Sound_Load_Wav((dir + "/missing.wav").c_str(), GAME_FLAGS), -1);
    EXPECT_EQ(Load(Ramp(6)), 2);
    // The files hold 4, 5 and 6 samples, so the sizes show which file sits in which slot, and that
    // the two failures between them used none.
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(sound_bank.slots[i].size, 4 + i);
}

TEST_F(SoundBankTest, WithAllSlotsTakenALoadFails)
{
    // One file serves all the loads: a path already loaded is not shared but takes a slot of its
    // own.
    std::string path = File("tiny.wav", Fixture_Wav({100, 150}));
    for (int i = 0; i < SOUND_SLOTS; i++)
        ASSERT_EQ(Sound_Load_Wav(path.c_str(), GAME_FLAGS), i);
    EXPECT_EQ(Sound_Load_Wav(path.c_str(), GAME_FLAGS), -1);
    // Deleting frees no slot; opening the bank again frees them all.
    Sound_Delete(7);
    EXPECT_EQ(Sound_Load_Wav(path.c_str(), GAME_FLAGS), -1);
    ASSERT_EQ(Sound_Open(), 1);
    EXPECT_EQ(Sound_Load_Wav(path.c_str(), GAME_FLAGS), 0);
}

TEST_F(SoundBankTest, ADeletedSoundIsSilentAndItsSlotStaysTaken)
{
    SoundId a = Load(std::vector<uint8_t>(500, 200));
    SoundId b = Load(Ramp(10));
    ASSERT_EQ(a, 0);
    ASSERT_EQ(b, 1);
    EXPECT_EQ(Sound_Play(a, DSBPLAY_LOOPING), 1);
    EXPECT_EQ(Sound_Delete(a), 1);
    EXPECT_EQ(Sound_Status(a), -1);
    // Playing a deleted sound still returns 1; only the status of -1 tells that there is no buffer
    // behind the id.
    EXPECT_EQ(Sound_Play(a, 0), 1);
    EXPECT_EQ(Sound_Status(a), -1);
    // A sound cut off fades out in the mixer, so this stretch is thrown away before silence is
    // demanded.
    Mix(500);
    std::vector<int16_t> out = Mix(2000);
    for (int16_t v : out)
        ASSERT_EQ(v, 0);
    EXPECT_EQ(Sound_Delete(a), 1);   // twice is harmless
    EXPECT_EQ(Load(Ramp(3)), 2);
    // Status 0 means loaded but not playing, unlike the -1 of a deleted sound.
    EXPECT_EQ(Sound_Status(b), 0);
}

TEST_F(SoundBankTest, PlayingAgainRestartsFromTheFirstSample)
{
    const int n = 1103;   // 100 ms
    SoundId id = Load(std::vector<uint8_t>(n, 190));
    ASSERT_EQ(Sound_Play(id, 0), 1);
    // Each read takes a millisecond, so after 60 the sound is a little over halfway and a restart
    // can be told from playing on.
    for (int ms = 0; ms < 60; ms++)
        ASSERT_EQ(Sound_Status(id), (int)DSBSTATUS_PLAYING);
    uint32_t at = 0;
    DS_Buffer_Get_Position(sound_bank.slots[id].buffer, &at);
    EXPECT_GT(at, 0u);
    Headless_Reset(0);
    ASSERT_EQ(Sound_Play(id, 0), 1);
    DS_Buffer_Get_Position(sound_bank.slots[id].buffer, &at);
    EXPECT_EQ(at, 0u);
    // It plays its whole length again from here.
    EXPECT_EQ(Polls_Until_Silent(id) + 1, (int)ceil(n * 1000.0 / (double)DS_SAMPLE_RATE));
}

TEST_F(SoundBankTest, StopRewindsSoTheNextPlayStartsFromTheTop)
{
    const int n = 1103;
    const uint32_t modes[] = {0, DSBPLAY_LOOPING};
    for (uint32_t mode : modes) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(Sound_Open(), 1);
        SoundId id = Load(std::vector<uint8_t>(n, 60));
        Sound_Play(id, mode);
        for (int ms = 0; ms < 40; ms++)
            Sound_Status(id);
        EXPECT_EQ(Sound_Stop(id), 1);
        EXPECT_EQ(Sound_Status(id), 0);
        // A nonzero start value, so the check cannot pass if the call writes nothing.
        uint32_t at = 99;
        DS_Buffer_Get_Position(sound_bank.slots[id].buffer, &at);
        EXPECT_EQ(at, 0u);
        Headless_Reset(0);
        // This play is never looping, so in the second round it also shows that the earlier
        // looping flag does not stick.
        Sound_Play(id, 0);
        EXPECT_EQ(Polls_Until_Silent(id) + 1, (int)ceil(n * 1000.0 / (double)DS_SAMPLE_RATE));
    }
}

TEST_F(SoundBankTest, ALoopingSoundPlaysUntilStopped)
{
    SoundId id = Load(Ramp(110));   // 10 ms a loop
    SoundId once = Load(Ramp(110));
    Sound_Play(id, DSBPLAY_LOOPING);
    Sound_Play(once, 0);
    // A thousand reads cover about a hundred loops, and the sound played once runs out on the same
    // clock meanwhile.
    for (int ms = 0; ms < 1000; ms++)
        ASSERT_EQ(Sound_Status(id), (int)(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING)) << "ms " << ms;
    EXPECT_EQ(Sound_Status(once), 0);
    Sound_Stop(id);
    EXPECT_EQ(Sound_Status(id), 0);
    // Played once after looping, it ends.
    Sound_Play(id, 0);
    EXPECT_EQ(Sound_Status(id), (int)DSBSTATUS_PLAYING);
    EXPECT_LT(Polls_Until_Silent(id), 20);
}

TEST_F(SoundBankTest, IdsOutsideTheTableAreEmptySlots)
{
    Sound_Set_Observer(Record_Call);
    ASSERT_EQ(Load(Ramp(10)), 0);
    // The last id, 1, is inside the table but was never loaded; it must behave just like the ids
    // outside. The extremes guard the range check against arithmetic that overflows.
    const SoundId ids[] = {-1, SOUND_SLOTS, SOUND_SLOTS + 1, 1000, INT_MIN, INT_MAX, 1};
    for (SoundId id : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Sound_Play(id, 0), 1);
        EXPECT_EQ(Sound_Play(id, DSBPLAY_LOOPING), 1);
        EXPECT_EQ(Sound_Stop(id), 1);
        EXPECT_EQ(Sound_Status(id), -1);
        EXPECT_EQ(Sound_Delete(id), 1);
    }
    // The observer was set before the load, so this also shows that loading is not reported.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Sound_Status(0), 0);
}

TEST_F(SoundBankTest, TheObserverHearsEachCallOnALoadedSoundOnce)
{
    SoundId a = Load(Ramp(50));
    SoundId b = Load(Ramp(50));
    SoundId c = Load(Ramp(50));
    Sound_Delete(c);
    Sound_Set_Observer(Record_Call);
    Sound_Play(a, DSBPLAY_LOOPING);
    Sound_Play(b, 0);
    Sound_Stop(a);
    Sound_Play(c, 0);    // deleted: nothing to hear
    Sound_Stop_All();
    Sound_Delete(a);
    Sound_Delete(a);
    Sound_Delete_All();
    // Sound_Stop_All reports a again although it had already stopped, because it still holds a
    // buffer; c does not appear. The second delete of a is silent, which leaves only b for
    // Sound_Delete_All.
    const std::vector<Call> expected = {
        {"play", a, 1}, {"play", b, 0}, {"stop", a, 0}, {"stop", a, 0}, {"stop", b, 0}, {"delete", a, 0}, {"delete", b, 0},
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(SoundBankTest, OpeningAgainReleasesEverySoundAndFreesEverySlot)
{
    SoundId a = Load(std::vector<uint8_t>(5000, 220));
    SoundId b = Load(Ramp(30));
    Sound_Play(a, DSBPLAY_LOOPING);
    ASSERT_EQ(Sound_Open(), 1);
    EXPECT_EQ(Sound_Status(a), -1);
    EXPECT_EQ(Sound_Status(b), -1);
    // Besides being free, a slot must carry its own index as its id again.
    for (int i = 0; i < SOUND_SLOTS; i++) {
        ASSERT_EQ(sound_bank.slots[i].state, 0);
        ASSERT_EQ(sound_bank.slots[i].id, i);
    }
    Mix(500);
    for (int16_t v : Mix(1000))
        ASSERT_EQ(v, 0);
    EXPECT_EQ(Load(Ramp(3)), 0);
}

TEST_F(SoundBankTest, WithoutASoundDeviceALoadFails)
{
    DSDevice* device = sound_bank.device;
    ASSERT_NE(device, nullptr);
    // The pointer is kept aside because the bank needs it back for the second load.
    sound_bank.device = nullptr;
    EXPECT_EQ(Load(Ramp(8)), -1);
    sound_bank.device = device;
    EXPECT_EQ(Load(Ramp(8)), 1);   // the failed load had read its file and kept its slot
}

}  // namespace

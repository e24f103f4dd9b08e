// The sound stand-in's buffers and the mixer, driven by calling the mixer directly
// and by the headless device's polls (1 ms of virtual time each).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/dsound.h"
#include "platform/headless/headless.h"

namespace {

// Shared by the whole suite: SetUpTestSuite creates it, Make_Buffer makes every helper-built
// buffer on it, TearDownTestSuite releases it. It cannot be created per test while another lives,
// since a second DS_Create is refused.
DSDevice* device;

// One channel of one byte a sample, so the bytes per second equal the sample rate and the block
// size is 1. The mixer takes this format alone; the format test derives its refused cases from it.
const WaveFormat FIXED_FORMAT = {WAVE_FORMAT_PCM, 1, DS_SAMPLE_RATE, DS_SAMPLE_RATE, 1, 8, 0};
// Output frames per buffer sample: 44100 / 11025 = 4. Frame STEPS * i is where sample i is heard
// at its exact level.
const int STEPS = (int)DS_MIX_RATE / (int)DS_SAMPLE_RATE;

// Goes through the same create, lock, copy and unlock sequence a caller would use. Returns null
// when creating or locking fails. The caller owns the result and must release it, or use
// Mixer::Buffer, which leaves that to TearDown.
DSBuffer* Make_Buffer(const std::vector<uint8_t>& samples)
{
    SoundBufferDesc desc = {};
    desc.flags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE;
    desc.bytes = (uint32_t)samples.size();
    desc.format = FIXED_FORMAT;
    DSBuffer* buffer = nullptr;
    if (DS_Create_Buffer(device, &desc, &buffer) != DS_OK)
        return nullptr;
    void* r1 = nullptr;
    void* r2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // Locking from offset 0 for the full length cannot wrap, so the first region holds everything
    // and the second needs no copy.
    if (DS_Buffer_Lock(buffer, 0, desc.bytes, &r1, &n1, &r2, &n2, 0) != DS_OK)
        return nullptr;
    memcpy(r1, samples.data(), n1);
    DS_Buffer_Unlock(buffer, r1, n1, r2, n2);
    return buffer;
}

// Mixing is also how time passes for the sounds: each call moves every playing buffer on by
// `frames`. Tests therefore call it and drop the result to let a sound or a fade run out.
std::vector<int16_t> Mix(int frames)
{
    std::vector<int16_t> out((size_t)frames);
    DS_Mix(out.data(), frames);
    return out;
}

// One 8-bit sample as the mixer puts it out alone: 256 output units a step, so that the
// loudest sample, 255, fills the 16-bit range and the quietest, 0, reaches -32768. A
// literal, not the mixer's own constant, so that a changed gain shows.
int32_t Level(int sample)
{
    return (sample - 128) * 256;
}

// Asking for the status is a poll of the headless device, so each call lets one virtual
// millisecond of sound be mixed. Loops over Status rely on this to make progress.
uint32_t Status(DSBuffer* buffer)
{
    // A start value that no test expects, so a call that reports success without writing the
    // status still shows up.
    uint32_t status = 0xDEAD;
    EXPECT_EQ(DS_Buffer_Get_Status(buffer, &status), DS_OK);
    return status;
}

// Gives the play position in bytes, which for 8-bit mono is also the index of the next sample.
uint32_t Position(DSBuffer* buffer)
{
    uint32_t at = 0xDEAD;
    EXPECT_EQ(DS_Buffer_Get_Position(buffer, &at), DS_OK);
    return at;
}

// Swings around 128, the silent level. The amplitude must stay below 128 or the cast to a byte
// wraps; 120 gives values from 8 to 248.
std::vector<uint8_t> Sine(int samples, double hz, double amplitude)
{
    std::vector<uint8_t> v((size_t)samples);
    for (int i = 0; i < samples; i++)
        v[(size_t)i] = (uint8_t)lround(128 + amplitude * sin(2 * std::numbers::pi * hz * i / (double)DS_SAMPLE_RATE));
    return v;
}

// The measure of a click: the biggest jump between neighbouring frames. The difference is taken in
// 32 bits because it can reach 65535. Fewer than two frames give 0.
int32_t Largest_Step(const std::vector<int16_t>& out)
{
    int32_t largest = 0;
    for (size_t k = 1; k < out.size(); k++)
        largest = std::max(largest, std::abs((int32_t)out[k] - out[k - 1]));
    return largest;
}

// Frames the headless device mixes over its polls, counted from a reset.
long sink_frames;
// The audio sink for tests that need to know how much was mixed, not what. The count is global, so
// a test sets it to 0 before installing the sink.
void Count_Frames(const int16_t*, int count)
{
    sink_frames += count;
}

// One device serves all tests, so mixer state outlives each of them. SetUp and TearDown keep the
// tests apart by resetting the clock, draining leftover sound, releasing buffers and removing the
// sink.
class Mixer : public ::testing::Test {
protected:
    // Buffers TearDown releases. A test that releases a buffer itself must get it from Make_Buffer
    // instead, or it would be released twice.
    std::vector<DSBuffer*> made;

    static void SetUpTestSuite()
    {
        Headless_Reset(0);
        ASSERT_EQ(DS_Create(&device), DS_OK);
        ASSERT_EQ(DS_Set_Cooperative_Level(device, nullptr, DSSCL_NORMAL), DS_OK);
    }
    static void TearDownTestSuite()
    {
        DS_Release(device);
        device = nullptr;
    }
    void SetUp() override
    {
        Headless_Reset(0);
        Mix(2000);   // let what an earlier test left fade away
    }
    void TearDown() override
    {
        for (DSBuffer* b : made)
            DS_Buffer_Release(b);
        // Also done here because a failed ASSERT leaves the test before it can remove its own
        // sink.
        Headless_Set_Audio_Sink(nullptr);
    }
    // Makes a buffer that lives until the end of the test. ASSERT cannot be used in a function
    // that returns a value, so a failure is recorded and null goes back to the caller; null is
    // kept out of the release list.
    DSBuffer* Buffer(const std::vector<uint8_t>& samples)
    {
        DSBuffer* b = Make_Buffer(samples);
        EXPECT_NE(b, nullptr);
        if (b)
            made.push_back(b);
        return b;
    }
};

// Each sample lasts four frames and the sound ends by sliding to zero. With two samples of 129,
// frames 0 to 4 are 256, frames 5 to 7 fall through 192, 128 and 64, and frame 8 on is silent.
TEST_F(Mixer, AConstantSoundComesOutFourTimesLongerAtItsLevel)
{
    const struct {
        int sample;
        int16_t out;
    } levels[] = {{129, 256}, {255, 32512}, {0, -32768}, {165, 9472}};
    const int lengths[] = {1, 2, 7, 300};
    for (auto level : levels) {
        for (int n : lengths) {
            SCOPED_TRACE(testing::Message() << "sample " << level.sample << ", " << n << " samples");
            DSBuffer* b = Buffer(std::vector<uint8_t>((size_t)n, (uint8_t)level.sample));
            ASSERT_EQ(DS_Buffer_Play(b, 0, 0, 0), DS_OK);
            // The 100 extra frames show that nothing is heard after the end.
            std::vector<int16_t> out = Mix(STEPS * n + 100);
            // Full level up to the last sample, which eases into silence over its own steps.
            for (int k = 0; k <= STEPS * (n - 1); k++)
                ASSERT_EQ(out[(size_t)k], level.out) << "frame " << k;
            for (int k = STEPS * (n - 1) + 1; k < STEPS * n; k++) {
                ASSERT_NE(out[(size_t)k], 0) << "frame " << k;
                // Strictly falling in size, which holds for levels on either side of zero.
                ASSERT_LT(std::abs(out[(size_t)k]), std::abs(out[(size_t)k - 1])) << "frame " << k;
            }
            for (size_t k = (size_t)(STEPS * n); k < out.size(); k++)
                ASSERT_EQ(out[k], 0) << "frame " << k;
            EXPECT_EQ(Status(b), 0u);
        }
    }
}

// Four output frames a sample at 44100 Hz: the sample's own level, then three frames a
// quarter, a half and three quarters of the way to the next.
TEST_F(Mixer, EverySampleIsHitExactlyAndTheFramesBetweenLieOnAStraightLine)
{
    // The last sample is 128, silence, so the seven rows below cover every slope between two
    // samples. Sample 64 to 255 goes from -16384 to 32512, a quarter step of 12224, hence -4160,
    // 8064 and 20288.
    const std::vector<uint8_t> samples = {128, 192, 64, 255, 0, 130, 127, 128};
    const int16_t heard[7][4] = {
        {0, 4096, 8192, 12288},              // 128 -> 192
        {16384, 8192, 0, -8192},             // 192 -> 64
        {-16384, -4160, 8064, 20288},        // 64 -> 255
        {32512, 16192, -128, -16448},        // 255 -> 0
        {-32768, -24448, -16128, -7808},     // 0 -> 130
        {512, 320, 128, -64},                // 130 -> 127
        {-256, -192, -128, -64},             // 127 -> 128
    };
    DSBuffer* b = Buffer(samples);
    ASSERT_EQ(DS_Buffer_Play(b, 0, 0, 0), DS_OK);
    std::vector<int16_t> out = Mix(STEPS * (int)samples.size());
    for (size_t i = 0; i < 7; i++)
        for (size_t q = 0; q < 4; q++)
            EXPECT_EQ(out[i * 4 + q], heard[i][q]) << "sample " << i << ", frame " << q;
}

// Two constant samples and their mixed level. 200 and 100 give 18432 - 7168 = 11264; 255 twice
// gives 65024, which is held at 32767 instead of wrapping to a negative value.
struct SumCase {
    int a;
    int b;
    int16_t sum;   // clamped to the 16-bit range
};

TEST_F(Mixer, TwoSoundsSumAndSaturate)
{
    const SumCase cases[] = {
        {160, 160, 16384}, {200, 100, 11264}, {255, 255, 32767}, {0, 0, -32768},
        {255, 0, -256}, {230, 220, 32767}, {20, 40, -32768}, {128, 255, 32512},
    };
    for (const SumCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " + " << c.b);
        DSBuffer* a = Buffer(std::vector<uint8_t>(50, (uint8_t)c.a));
        DSBuffer* b = Buffer(std::vector<uint8_t>(50, (uint8_t)c.b));
        DS_Buffer_Play(a, 0, 0, 0);
        DS_Buffer_Play(b, 0, 0, 0);
        // Half of the 200 frames each sound lasts, so both are still at their constant level in
        // every frame checked.
        std::vector<int16_t> out = Mix(100);
        for (size_t k = 0; k < out.size(); k++)
            ASSERT_EQ(out[k], c.sum) << "frame " << k;
        // Plays out the remaining 100 frames, so the next pair is not summed with this one.
        Mix(400);
    }
}

TEST_F(Mixer, ASoundPlayedOnceReportsStoppedFromTheMomentItsLastSampleIsMixed)
{
    // Each poll mixes the frames of one more virtual millisecond (44 or 45).
    const int lengths[] = {1, 10, 11, 12, 45, 441, 2000};
    for (int n : lengths) {
        SCOPED_TRACE(testing::Message() << n << " samples");
        DSBuffer* b = Buffer(std::vector<uint8_t>((size_t)n, 200));
        sink_frames = 0;
        Headless_Set_Audio_Sink(Count_Frames);
        ASSERT_EQ(DS_Buffer_Play(b, 0, 0, 0), DS_OK);
        for (;;) {
            // Must come before sink_frames is looked at: the call mixes first and then reports, so
            // the count already includes the frames this status stands for.
            uint32_t status = Status(b);
            if (sink_frames < (long)STEPS * n) {
                ASSERT_EQ(status, (uint32_t)DSBSTATUS_PLAYING) << sink_frames << " frames mixed";
            } else {
                ASSERT_EQ(status, 0u) << sink_frames << " frames mixed";
                break;
            }
        }
        Headless_Set_Audio_Sink(nullptr);
        EXPECT_EQ(Position(b), 0u);   // it starts from the top when played again
    }
}

TEST_F(Mixer, ASoundOfNBytesLastsNOver11025SecondsOfVirtualTime)
{
    const int lengths[] = {11025, 5513, 110};
    for (int n : lengths) {
        SCOPED_TRACE(testing::Message() << n << " samples");
        DSBuffer* b = Buffer(std::vector<uint8_t>((size_t)n, 100));
        // Puts the clock at 0 right before playing, so that the elapsed time at the end is the
        // sound's own.
        Headless_Reset(0);
        ASSERT_EQ(DS_Buffer_Play(b, 0, 0, 0), DS_OK);
        uint32_t polls = 0;
        while (Status(b) != 0)
            polls++;
        // The poll of millisecond m reports it over once m ms reach the sound's length.
        double length_ms = n * 1000.0 / (double)DS_SAMPLE_RATE;
        // The loop does not count the poll that returned 0, hence the + 1. The tiny subtraction
        // keeps a rounding error just above a whole number of milliseconds from lifting the result
        // by one.
        EXPECT_EQ(polls + 1, (uint32_t)ceil(length_ms - 1e-9));
        EXPECT_EQ(Headless_Elapsed_Ms(), polls + 1);
    }
}

TEST_F(Mixer, ALoopingSoundReportsPlayingAndLoopingAndWrapsWithoutAGap)
{
    const std::vector<uint8_t> samples = {228, 28, 178, 78, 128};
    DSBuffer* b = Buffer(samples);
    ASSERT_EQ(DS_Buffer_Play(b, 0, 0, DSBPLAY_LOOPING), DS_OK);
    // One pass is only 20 frames, less than a single poll, so staying in the playing state for 200
    // ms takes many wraps.
    for (int ms = 0; ms < 200; ms++)
        ASSERT_EQ(Status(b), (uint32_t)(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING)) << "ms " << ms;
    // Back to the top; 2000 frames are whole loops and outlast the jump's fade. From there
    // the output repeats with the sound's period, the seam going from the last sample to the first.
    DS_Buffer_Set_Position(b, 0);
    Mix(2000);
    std::vector<int16_t> out = Mix(STEPS * (int)samples.size() * 3);
    const size_t period = (size_t)STEPS * samples.size();
    // Three periods are compared one period apart, so both seams inside the output are covered.
    for (size_t k = 0; k + period < out.size(); k++)
        ASSERT_EQ(out[k], out[k + period]) << "frame " << k;
    int32_t last = Level(samples.back());
    int32_t first = Level(samples.front());
    // The last four frames of a period lead from sample 128 to the first sample, 228: 0, 6400,
    // 12800, 19200. A mixer that faded to silence at the wrap would stay at 0 here.
    for (int q = 0; q < STEPS; q++)
        EXPECT_EQ(out[period - STEPS + (size_t)q], last + (first - last) * q / STEPS);
    ASSERT_EQ(DS_Buffer_Stop(b), DS_OK);
    EXPECT_EQ(Status(b), 0u);
}

TEST_F(Mixer, StopKeepsThePositionAndPlayGoesOnFromIt)
{
    std::vector<uint8_t> ramp(100);
    // Each sample has its own value, from 28 to 226, so the level heard tells which position is
    // being played.
    for (size_t i = 0; i < ramp.size(); i++)
        ramp[i] = (uint8_t)(28 + 2 * i);
    DSBuffer* b = Buffer(ramp);
    DS_Buffer_Play(b, 0, 0, 0);
    // Forty frames use up exactly ten samples, leaving sample 10 as the next one.
    Mix(STEPS * 10);
    ASSERT_EQ(DS_Buffer_Stop(b), DS_OK);
    EXPECT_EQ(Position(b), 10u);
    EXPECT_EQ(Status(b), 0u);
    Mix(1000);   // the stop's fade is over; the position has not moved
    EXPECT_EQ(Position(b), 10u);
    // Play does not rewind: the first frame is sample 10, 48, at -20480, and four frames later
    // comes sample 11, 50, at -19968.
    ASSERT_EQ(DS_Buffer_Play(b, 0, 0, 0), DS_OK);
    std::vector<int16_t> out = Mix(STEPS * 2);
    EXPECT_EQ(out[0], Level(ramp[10]));
    EXPECT_EQ(out[STEPS], Level(ramp[11]));
}

// The offset asked for and the result code expected.
struct PositionCase {
    uint32_t offset;
    int32_t result;
};

// The last valid offset is the length minus one: 39 is accepted and 40 refused. Offset 17 makes
// the first frame sample 111, at -4352.
TEST_F(Mixer, SetPositionChoosesTheNextSampleWithinTheBuffer)
{
    std::vector<uint8_t> ramp(40);
    for (size_t i = 0; i < ramp.size(); i++)
        ramp[i] = (uint8_t)(60 + 3 * i);
    const PositionCase cases[] = {{0, DS_OK}, {17, DS_OK}, {39, DS_OK}, {40, DSERR_INVALIDPARAM}, {0xFFFFFFFF, DSERR_INVALIDPARAM}};
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.offset);
        DSBuffer* b = Buffer(ramp);
        ASSERT_EQ(DS_Buffer_Set_Position(b, c.offset), c.result);
        if (c.result != DS_OK) {
            // A refused move leaves the position of the new buffer at its start.
            EXPECT_EQ(Position(b), 0u);
            continue;
        }
        EXPECT_EQ(Position(b), c.offset);
        DS_Buffer_Play(b, 0, 0, 0);
        EXPECT_EQ(Mix(1)[0], Level(ramp[c.offset]));
        // Stop and then drain, so the next case's first frame holds only its own sample.
        DS_Buffer_Stop(b);
        Mix(1000);
    }
}

TEST_F(Mixer, CuttingASoundOffDoesNotClick)
{
    // A sine that starts from silence, cut at its loudest: stopped, restarted, moved, released.
    const std::vector<uint8_t> sine = Sine(2000, 441, 120);
    DSBuffer* b = Buffer(sine);
    DS_Buffer_Play(b, 0, 0, 0);
    // The yardstick: the largest jump of the undisturbed sine. Its neighbouring samples differ by
    // at most 30, so a frame moves by at most 30 * 256 / 4 = 1920.
    const int32_t own = Largest_Step(Mix(STEPS * 1000));
    Mix(STEPS * 2000);
    ASSERT_EQ(Status(b), 0u);
    // Guards the yardstick; 0 would mean that silence had been measured.
    ASSERT_GT(own, 0);

    enum Cut { STOP, RESTART, MOVE, RELEASE };
    const Cut cuts[] = {STOP, RESTART, MOVE, RELEASE};
    for (Cut cut : cuts) {
        SCOPED_TRACE(cut);
        // Not made through Buffer, because one of the cuts releases it within the test.
        DSBuffer* c = Make_Buffer(sine);
        ASSERT_NE(c, nullptr);
        DS_Buffer_Set_Position(c, 0);
        DS_Buffer_Play(c, 0, 0, 0);
        std::vector<int16_t> out = Mix(STEPS * 6 + 1);   // a quarter period in: the peak
        // Checks that the cut falls where the signal is large. Sample 6 is 248, a level of 30720
        // against the 25600 asked for.
        ASSERT_GT(std::abs(out.back()), Level(128 + 100));
        if (cut == STOP)
            DS_Buffer_Stop(c);
        if (cut == RESTART)
            DS_Buffer_Set_Position(c, 0);
        if (cut == MOVE)
            DS_Buffer_Set_Position(c, 12);   // the trough
        if (cut == RELEASE)
            DS_Buffer_Release(c);
        std::vector<int16_t> after = Mix(441);   // 10 ms
        // Puts the last frame before the cut in front, so the jump at the cut itself is measured
        // too.
        after.insert(after.begin(), out.back());
        // Twice the yardstick is 3840, while dropping from the peak to zero in one frame would be
        // 30720.
        EXPECT_LE(Largest_Step(after), 2 * own);
        // Only these two end the sound, and its fade must be over within the 10 ms. After a
        // restart or a move it plays on.
        if (cut == STOP || cut == RELEASE) {
            EXPECT_EQ(after.back(), 0);
        }
        if (cut != RELEASE)
            DS_Buffer_Release(c);
        Mix(1000);
    }
}

TEST_F(Mixer, OtherSoundsPlayOnWhenOneIsReleased)
{
    DSBuffer* kept = Buffer(std::vector<uint8_t>(4000, 160));
    // Released in the middle of the test, so it must not be in TearDown's list.
    DSBuffer* gone = Make_Buffer(std::vector<uint8_t>(4000, 90));
    ASSERT_NE(gone, nullptr);
    DS_Buffer_Play(kept, 0, 0, DSBPLAY_LOOPING);
    DS_Buffer_Play(gone, 0, 0, DSBPLAY_LOOPING);
    // 8192 - 9728 = -1536 shows that both are heard before one goes.
    EXPECT_EQ(Mix(1)[0], Level(160) + Level(90));
    DS_Buffer_Release(gone);
    std::vector<int16_t> out = Mix(1000);
    // Only the last frame is checked, since the released sound's fade may still be audible in the
    // earlier ones.
    EXPECT_EQ(out.back(), Level(160));
    EXPECT_EQ(Status(kept), (uint32_t)(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
}

// A lock request and the regions it should give. The second region has only a length because it
// begins at byte 0 whenever there is one.
struct LockCase {
    const char* name;
    uint32_t offset;
    uint32_t bytes;
    uint32_t flags;
    int32_t result;
    uint32_t first_at;
    uint32_t first;
    uint32_t second;
};

// A request running past the end goes on from the start: 20 bytes at 90 give 10 at 90 and 10 at 0.
// With DSBLOCK_FROMWRITECURSOR the offset of 55 is ignored and a new buffer's region starts at 0.
TEST_F(Mixer, LockHandsOutUpToTwoRegionsThatWrap)
{
    const LockCase cases[] = {
        {"the whole buffer", 0, 100, 0, DS_OK, 0, 100, 0},
        {"a middle piece", 30, 20, 0, DS_OK, 30, 20, 0},
        {"up to the end", 90, 10, 0, DS_OK, 90, 10, 0},
        {"across the end", 90, 20, 0, DS_OK, 90, 10, 10},
        {"the last byte and round to the one before", 99, 100, 0, DS_OK, 99, 1, 99},
        {"from the write cursor of a new buffer", 55, 100, DSBLOCK_FROMWRITECURSOR, DS_OK, 0, 100, 0},
        {"more than the buffer", 0, 101, 0, DSERR_INVALIDPARAM, 0, 0, 0},
        {"an offset past the end", 100, 1, 0, DSERR_INVALIDPARAM, 0, 0, 0},
        {"nothing", 0, 0, 0, DSERR_INVALIDPARAM, 0, 0, 0},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        DSBuffer* b = Buffer(std::vector<uint8_t>(100, 128));
        void* r1 = nullptr;
        void* r2 = nullptr;
        uint32_t n1 = 0, n2 = 0;
        ASSERT_EQ(DS_Buffer_Lock(b, c.offset, c.bytes, &r1, &n1, &r2, &n2, c.flags), c.result);
        if (c.result != DS_OK)
            continue;
        ASSERT_EQ(n1, c.first);
        ASSERT_EQ(n2, c.second);
        // Write through both regions, then hear where the bytes landed.
        memset(r1, 228, n1);
        if (n2) {
            ASSERT_NE(r2, nullptr);
            memset(r2, 28, n2);
        } else {
            EXPECT_EQ(r2, nullptr);
        }
        ASSERT_EQ(DS_Buffer_Unlock(b, r1, n1, r2, n2), DS_OK);
        DS_Buffer_Play(b, 0, 0, 0);
        std::vector<int16_t> out = Mix(STEPS * 100);
        // Looks at every fourth frame, where a sample is heard unblended. 228 marks the first
        // region, 28 the second, and 128 the bytes that were not handed out.
        for (uint32_t i = 0; i < 100; i++) {
            int expected = 128;
            if (i >= c.first_at && i < c.first_at + c.first)
                expected = 228;
            else if (i < c.second)
                expected = 28;
            ASSERT_EQ(out[(size_t)i * STEPS], Level(expected)) << "sample " << i;
        }
    }
}

// A refused call leaves the lock in place: after a second lock and two bad unlocks are turned
// down, the correct unlock still succeeds.
TEST_F(Mixer, UnlockRefusesRegionsItDidNotHandOut)
{
    DSBuffer* b = Buffer(std::vector<uint8_t>(64, 128));
    uint8_t elsewhere[8];
    void* r1 = nullptr;
    uint32_t n1 = 0;
    EXPECT_EQ(DS_Buffer_Unlock(b, nullptr, 0, nullptr, 0), DSERR_INVALIDCALL);   // not locked
    // Bytes 10 to 29 do not wrap, so the second region's pointers may be null.
    ASSERT_EQ(DS_Buffer_Lock(b, 10, 20, &r1, &n1, nullptr, nullptr, 0), DS_OK);
    void* again = nullptr;
    uint32_t again_n = 0;
    EXPECT_EQ(DS_Buffer_Lock(b, 0, 4, &again, &again_n, nullptr, nullptr, 0), DSERR_INVALIDCALL);
    EXPECT_EQ(DS_Buffer_Unlock(b, elsewhere, 8, nullptr, 0), DSERR_INVALIDPARAM);
    // The region starts at byte 10, and 10 + 64 is beyond the 64-byte buffer.
    EXPECT_EQ(DS_Buffer_Unlock(b, r1, 64, nullptr, 0), DSERR_INVALIDPARAM);   // runs past the end
    EXPECT_EQ(DS_Buffer_Unlock(b, r1, n1, nullptr, 0), DS_OK);
}

struct FormatCase {
    const char* name;
    WaveFormat format;
    uint32_t bytes;
    int32_t result;
};

// Wrong formats give DSERR_BADFORMAT and wrong sizes DSERR_INVALIDPARAM; an accepted buffer must
// play as silence before anything is written to it.
TEST_F(Mixer, BuffersComeOnlyInTheFixedFormatAndStartSilent)
{
    const FormatCase cases[] = {
        {"8-bit mono 11025 Hz", FIXED_FORMAT, 10, DS_OK},
        {"the largest", FIXED_FORMAT, DS_MAX_BUFFER_BYTES + 1, DSERR_INVALIDPARAM},
        {"empty", FIXED_FORMAT, 0, DSERR_INVALIDPARAM},
        {"16-bit", {WAVE_FORMAT_PCM, 1, 11025, 22050, 2, 16, 0}, 10, DSERR_BADFORMAT},
        {"stereo", {WAVE_FORMAT_PCM, 2, 11025, 22050, 2, 8, 0}, 10, DSERR_BADFORMAT},
        {"22050 Hz", {WAVE_FORMAT_PCM, 1, 22050, 22050, 1, 8, 0}, 10, DSERR_BADFORMAT},
        {"not PCM", {2, 1, 11025, 11025, 1, 8, 0}, 10, DSERR_BADFORMAT},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        SoundBufferDesc desc = {};
        desc.bytes = c.bytes;
        desc.format = c.format;
        DSBuffer* b = nullptr;
        ASSERT_EQ(DS_Create_Buffer(device, &desc, &b), c.result);
        if (c.result != DS_OK) {
            EXPECT_EQ(b, nullptr);
            continue;
        }
        made.push_back(b);
        EXPECT_EQ(Status(b), 0u);
        DS_Buffer_Play(b, 0, 0, 0);
        std::vector<int16_t> out = Mix(STEPS * (int)c.bytes);
        // Silence means the new bytes hold 128; zeroed bytes would come out at -32768.
        for (int16_t v : out)
            ASSERT_EQ(v, 0);
    }
}

// Relies on the suite's device being alive during every test.
TEST_F(Mixer, ASecondDeviceIsRefusedWhileTheFirstLives)
{
    DSDevice* second = nullptr;
    EXPECT_EQ(DS_Create(&second), DSERR_INVALIDCALL);
    EXPECT_EQ(second, nullptr);
}

}  // namespace

namespace {

// The player's volume scales the whole mix by its square: 50 is a quarter of the level.
TEST_F(Mixer, TheMasterVolumeScalesEverythingMixedAndZeroIsSilent)
{
    // The volume is held to 0 to 100 before squaring, so -5 is silent and 250 acts as 100. At 10
    // the level is 163.84, cut to 163.
    struct Row {
        int volume;
        int32_t level;   // for a constant sample 192, worked out by hand: 64 * 256 * v^2 / 100^2
    };
    const Row rows[] = {{100, 16384}, {50, 4096}, {10, 163}, {0, 0}, {-5, 0}, {250, 16384}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.volume);
        DS_Set_Master_Volume(r.volume);
        DSBuffer* b = Buffer(std::vector<uint8_t>(50, 192));
        ASSERT_EQ(DS_Buffer_Play(b, 0, 0, 0), DS_OK);
        std::vector<int16_t> out = Mix(STEPS * 40);
        // Sample 20 of 50, well before the sound's closing fade.
        EXPECT_EQ(out[(size_t)STEPS * 20], r.level);
        Mix(2000);
    }
    // The volume belongs to the mixer, not to a buffer, so it would scale the levels of later
    // tests too.
    DS_Set_Master_Volume(100);
}

} // namespace

// The mixer's output for known 8-bit samples, as literal 16-bit values worked out by
// hand: four output frames a sample, a straight line from each sample to the next (to
// silence after the last), one 8-bit step worth 256, sums clamped to 16 bits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dsound.h"
#include "platform/headless/headless.h"

namespace {

DSDevice* device;

DSBuffer* Make_Buffer(const std::vector<uint8_t>& samples)
{
    SoundBufferDesc desc = {};
    desc.flags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE;
    desc.bytes = (uint32_t)samples.size();
    desc.format = WaveFormat{WAVE_FORMAT_PCM, 1, 11025, 11025, 1, 8, 0};
    DSBuffer* buffer = nullptr;
    if (DS_Create_Buffer(device, &desc, &buffer) != DS_OK)
        return nullptr;
    void* r1 = nullptr;
    void* r2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    if (DS_Buffer_Lock(buffer, 0, desc.bytes, &r1, &n1, &r2, &n2, 0) != DS_OK)
        return nullptr;
    memcpy(r1, samples.data(), n1);
    DS_Buffer_Unlock(buffer, r1, n1, r2, n2);
    return buffer;
}

struct MixCase {
    const char* what;
    std::vector<std::vector<uint8_t>> sounds;   // started together
    std::vector<int16_t> out;                   // the first frames at 44100 Hz
    uint32_t play_flags = 0;
};

// How loud the output is against what it should be, as a player would put it.
std::string Loudness(const std::vector<int16_t>& got, const std::vector<int16_t>& want)
{
    double g = 0, w = 0;
    for (size_t k = 0; k < got.size() && k < want.size(); k++)
        g += std::abs((double)got[k]), w += std::abs((double)want[k]);
    if (w == 0)
        return "";
    char text[96];
    snprintf(text, sizeof text, "the player hears %.0f%% of the level it should have", 100.0 * g / w);
    return text;
}

}  // namespace

TEST(MixerLevels, KnownSamplesGiveTheseFrames)
{
    Headless_Reset(0);
    ASSERT_EQ(DS_Create(&device), DS_OK);
    ASSERT_EQ(DS_Set_Cooperative_Level(device, nullptr, DSSCL_NORMAL), DS_OK);
    // 138, 148, 98, 255 are +10, +20, -30, +127 around the silence of 128.
    const std::vector<MixCase> cases = {
        {"one sound: +10 +20 -30 +127",
         {{138, 148, 98, 255}},
         {2560, 3200, 3840, 4480, 5120, 1920, -1280, -4480, -7680, 2368, 12416, 22464,
          32512, 24384, 16256, 8128, 0, 0, 0, 0}},
        {"one sound at the bottom of the scale: 0 0",
         {{0, 0}},
         {-32768, -32768, -32768, -32768, -32768, -24576, -16384, -8192, 0, 0, 0, 0}},
        {"two at once: +10 +20 -30 +127 and +100 four times, clamped at the top",
         {{138, 148, 98, 255}, {228, 228, 228, 228}},
         {28160, 28800, 29440, 30080, 30720, 27520, 24320, 21120, 17920, 27968, 32767, 32767,
          32767, 32767, 29056, 14528, 0, 0, 0, 0}},
        {"two at the bottom of the scale, clamped there",
         {{0, 0}, {0, 0}},
         {-32768, -32768, -32768, -32768, -32768, -32768, -32768, -16384, 0, 0}},
        {"one sound looping: +10 +20, the last sample leading back to the first",
         {{138, 148}},
         {2560, 3200, 3840, 4480, 5120, 4480, 3840, 3200, 2560, 3200, 3840, 4480, 5120, 4480, 3840, 3200},
         DSBPLAY_LOOPING},
    };
    for (const MixCase& c : cases) {
        std::vector<DSBuffer*> buffers;
        for (const std::vector<uint8_t>& s : c.sounds) {
            DSBuffer* b = Make_Buffer(s);
            ASSERT_NE(b, nullptr) << c.what;
            buffers.push_back(b);
        }
        for (DSBuffer* b : buffers)
            ASSERT_EQ(DS_Buffer_Play(b, 0, 0, c.play_flags), DS_OK) << c.what;
        std::vector<int16_t> got(c.out.size(), 12345);
        DS_Mix(got.data(), (int)got.size());
        EXPECT_EQ(got, c.out) << c.what << ": " << Loudness(got, c.out);
        for (DSBuffer* b : buffers)
            DS_Buffer_Release(b);
        // Let anything left of the buffers die away before the next case.
        std::vector<int16_t> rest(1024);
        DS_Mix(rest.data(), (int)rest.size());
    }
    DS_Release(device);
}

// The RIFF reader walking every chunk of any bytes, then the sound bank loading them
// as a WAV into the headless sound device, playing what it loaded through the mixer.
#include <cstddef>
#include <cstdint>

#include "app/shell.h"
#include "fuzz/fuzz_support.h"
#include "platform/headless/headless.h"
#include "platform/riff.h"
#include "sound/sound.h"

namespace {

enum { WALK_LIMIT = 64 };

int Setup(void)
{
    Headless_Reset(0);
    main_window = Fuzz_Window();
    if (!Sound_Open())
        abort();
    return 1;
}

// Every chunk inside parent (everything in the file when parent is null), a few bytes
// of each, and one level into RIFF and LIST chunks.
void Walk(RiffFile* file, const RiffChunk* parent, int depth, int* budget)
{
    RiffChunk chunk = {};
    while ((*budget)-- > 0 && Riff_Descend(file, &chunk, parent, 0) == RIFF_OK) {
        uint8_t bytes[32];
        Riff_Read(file, bytes, (int32_t)sizeof bytes);
        if (depth < 2 && chunk.form_type) {
            RiffChunk inner_parent = chunk;
            Walk(file, &inner_parent, depth + 1, budget);
        }
        if (Riff_Ascend(file, &chunk, 0) != RIFF_OK)
            return;
        chunk = RiffChunk{};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int ready = Setup();
    (void)ready;

    const char* path = Fuzz_Write_Input("sound.wav", data, size);

    if (RiffFile* file = Riff_Open(path)) {
        int budget = WALK_LIMIT;
        Walk(file, nullptr, 0, &budget);
        Riff_Close(file);
    }
    if (RiffFile* file = Riff_Open(path)) {
        RiffChunk wave = {};
        wave.form_type = RIFF_FOURCC('W', 'A', 'V', 'E');
        if (Riff_Descend(file, &wave, nullptr, RIFF_FIND_RIFF) == RIFF_OK) {
            RiffChunk list = {};
            list.id = RIFF_FOURCC('L', 'I', 'S', 'T');
            if (Riff_Descend(file, &list, &wave, RIFF_FIND_CHUNK) == RIFF_OK) {
                int budget = WALK_LIMIT;
                Walk(file, &list, 1, &budget);
            }
        }
        Riff_Close(file);
    }

    // Each load starts from an empty bank, as the game's does.
    Sound_Open();
    SoundId id = Sound_Load_Wav(path, 0xE0);
    if (id >= 0) {
        Sound_Play(id, 0);
        for (int i = 0; i < 8; i++)
            Sound_Status(id);   // each status read moves the virtual clock, and the mixer with it
        Sound_Play(id, 1);
        Sound_Status(id);
        Sound_Delete(id);
    }
    return 0;
}

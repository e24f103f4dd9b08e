// The frame clock and the blocking waits on the headless device, whose clock moves
// on by exactly 1 ms at every poll (tick read, keyboard read, sound-status read).
#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

#include "shell/app_fixtures.h"

namespace {

uint32_t escape_at_ms = UINT32_MAX;   // elapsed ms at which Escape goes down

// Poll hook installed by SetUp. Once the time is due it presses the key again at each poll, so
// releasing the keys is not enough to end the press: escape_at_ms must go back to UINT32_MAX
// first.
void Press_Escape_When_Due(uint32_t elapsed)
{
    if (elapsed >= escape_at_ms)
        Headless_Set_Key(DIK_ESCAPE, 1);
}

class ShellWaits : public ::testing::Test {
protected:
    void SetUp() override
    {
        App_Open_Devices();
        Headless_Reset(0);
        escape_at_ms = UINT32_MAX;
        Headless_Set_Poll_Hook(Press_Escape_When_Due);
        // Two tests read KeyboardState afterwards to prove that the keyboard was not polled, so an
        // Escape left over from an earlier test would fail them.
        memset(KeyboardState, 0, sizeof KeyboardState);
        // A wait that never ends fails here instead of hanging the suite.
        alarm(60);
    }
    void TearDown() override
    {
        // Cancels the pending SIGALRM, which would otherwise kill the process during a later test.
        alarm(0);
        Headless_Set_Poll_Hook(nullptr);
    }
};

// A sound of the given length at 11025 Hz, loaded into the bank.
SoundId Load_Tone(uint32_t samples)
{
    std::string path = Test_Temp_Dir("waits") + "/tone.wav";
    Test_Write_File(path, Wav8(samples));
    return Sound_Load_Wav(path.c_str(), SOUND_CONTROL_FLAGS);
}

struct ClockCase {
    uint32_t start_tick;
    uint32_t ms;
};

TEST_F(ShellWaits, ClockWaitLastsItsTimeAcrossTheWrap)
{
    // 0xFFFFFFF0 + 33 wraps past zero to 0x11, so a wait that compared absolute ticks would end at
    // once or hang; only the unsigned difference from the mark works. 0x7FFFFFF0 crosses the sign
    // bit in the same way.
    const ClockCase cases[] = {
        {0, 0}, {0, 33}, {0xFFFFFFF0u, 33}, {0xFFFFFFFFu, 1}, {0xFFFFFFFFu, 33},
        {0x7FFFFFF0u, 33}, {0xFFFFF000u, 2000}, {0xFFFFFFE0u, 0x7FFF},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start " << c.start_tick << " wait " << c.ms);
        Headless_Reset(c.start_tick);
        uint32_t mark = Clock_Start();
        EXPECT_EQ(mark, FrameClock);
        // Taken after Clock_Start, whose own tick read has already moved the clock.
        uint32_t started = Headless_Elapsed_Ms();
        Clock_Wait(c.ms);
        uint32_t waited = Headless_Elapsed_Ms() - started;
        // Each tick read moves the clock by 1 ms, so the wait ends on the first read
        // that is ms past the mark (and a zero wait costs one read).
        EXPECT_EQ(waited, c.ms ? c.ms : 1u);
        EXPECT_EQ(FrameClock, mark) << "the wait must not move the mark";
    }
}

struct EscapeWaitCase {
    const char* name;
    uint32_t start_tick;
    uint32_t ms;
    uint32_t escape_at;   // UINT32_MAX: never; 0: held from the start
    int flag_before;
    int flag_after;
    uint32_t min_ms, max_ms;   // how long the wait took
};

TEST_F(ShellWaits, WaitMsOrEscape)
{
    // The 3 ms of slack pays for the polls: a pass that reads both the tick and the keyboard costs
    // 2 ms, so the wait can overshoot its end. In the wrap cases the tick passes zero after 256 ms
    // and 512 ms, before the wait or the key press ends it.
    const EscapeWaitCase cases[] = {
        {"no key", 0, 2000, UINT32_MAX, 0, 0, 2000, 2003},
        {"no key across the wrap", 0xFFFFFF00u, 2000, UINT32_MAX, 0, 0, 2000, 2003},
        {"held from the start ends at the first read", 0, 2000, 0, 0, 1, 1, 3},
        {"pressed part way", 0, 2000, 700, 0, 1, 700, 703},
        {"pressed part way across the wrap", 0xFFFFFE00u, 2000, 900, 0, 1, 900, 903},
        {"a flag already set does not shorten it", 0, 400, UINT32_MAX, 1, 1, 400, 403},
    };
    for (const EscapeWaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Headless_Reset(c.start_tick);
        escape_at_ms = c.escape_at;
        // Down before the first poll, so the case does not depend on whether the hook runs before
        // or after the key read.
        if (c.escape_at == 0)
            Headless_Set_Key(DIK_ESCAPE, 1);
        int flag = c.flag_before;
        Wait_Ms_Or_Escape(c.ms, flag);
        EXPECT_EQ(flag, c.flag_after);
        // Elapsed time counts from Headless_Reset and not from the start tick, so the same bounds
        // hold across the wrap.
        EXPECT_GE(Headless_Elapsed_Ms(), c.min_ms);
        EXPECT_LE(Headless_Elapsed_Ms(), c.max_ms);
        escape_at_ms = UINT32_MAX;
        Headless_Release_All_Keys();
    }
}

TEST_F(ShellWaits, ZeroWaitReadsNoKeys)
{
    Headless_Set_Key(DIK_ESCAPE, 1);
    int flag = 0;
    Wait_Ms_Or_Escape(0, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(KeyboardState[DIK_ESCAPE], 0) << "the keyboard was read";
}

// SOUND_STOPPED is a sound that was loaded but never started.
enum SoundKind { SOUND_PLAYING, SOUND_NEVER_LOADED, SOUND_DELETED, SOUND_STOPPED };

struct SoundWaitCase {
    const char* name;
    SoundKind kind;
    int escape_held;
    int flag_before;
    int flag_after;
    int still_playing_after;
};

// Returns -1 for a sound that never loaded, and for a deleted one the stale id it had while
// playing.
SoundId Prepare(SoundKind kind)
{
    if (kind == SOUND_NEVER_LOADED)
        return -1;
    SoundId id = Load_Tone(5512);   // half a second
    EXPECT_GE(id, 0);
    if (kind == SOUND_PLAYING)
        Sound_Play(id, 0);
    if (kind == SOUND_DELETED) {
        Sound_Play(id, 0);
        Sound_Delete(id);
    }
    return id;
}

TEST_F(ShellWaits, WaitSoundEndOrEscape)
{
    // The stopped sound has Escape held, yet its flag stays 0: the sound status is checked before
    // the keyboard, so a wait with nothing to wait for does not take the key.
    const SoundWaitCase cases[] = {
        {"plays to its end", SOUND_PLAYING, 0, 0, 0, 0},
        {"Escape ends it and leaves the sound playing", SOUND_PLAYING, 1, 0, 1, 1},
        {"a sound that never loaded ends it at once", SOUND_NEVER_LOADED, 0, 0, 0, 0},
        {"a deleted sound ends it at once", SOUND_DELETED, 0, 0, 0, 0},
        {"a stopped sound ends it at once", SOUND_STOPPED, 1, 0, 0, 0},
    };
    for (const SoundWaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Headless_Reset(0);
        SoundId id = Prepare(c.kind);
        if (c.escape_held)
            Headless_Set_Key(DIK_ESCAPE, 1);
        uint32_t started = Headless_Elapsed_Ms();
        int flag = c.flag_before;
        EXPECT_EQ(Wait_Sound_End_Or_Escape(id, flag), 1);
        // Measured before Sound_Status is called below, since that read moves the clock too.
        uint32_t waited = Headless_Elapsed_Ms() - started;
        EXPECT_EQ(flag, c.flag_after);
        int status = Sound_Status(id);
        // -1 has all its bits set, DSBSTATUS_PLAYING among them, so it must be ruled out before
        // the mask is tested.
        EXPECT_EQ(status != -1 && (status & DSBSTATUS_PLAYING) != 0, c.still_playing_after != 0);
        if (c.kind == SOUND_PLAYING && !c.escape_held) {
            // The sound lasts about 499.9 ms; 490 leaves some room for rounding in the playback
            // position.
            EXPECT_GE(waited, 490u) << "ended before the sound did";
        }
        if (c.kind != SOUND_PLAYING) {
            // Room for a single status read and no keyboard read.
            EXPECT_LE(waited, 1u);
        }
        Headless_Release_All_Keys();
        // Needed after the Escape case, which leaves its sound playing.
        Sound_Stop(id);
    }
}

// Unlike Wait_Ms_Or_Escape, which runs its full time when the flag is already set, this wait
// returns without a single poll.
TEST_F(ShellWaits, WaitSoundEndOrEscapeWithTheFlagSetTouchesNothing)
{
    SoundId id = Load_Tone(5512);
    Sound_Play(id, 0);
    Headless_Set_Key(DIK_ESCAPE, 1);
    uint32_t before = Headless_Elapsed_Ms();
    int flag = 1;
    Wait_Sound_End_Or_Escape(id, flag);
    EXPECT_EQ(Headless_Elapsed_Ms(), before) << "the sound status or the keyboard was read";
    EXPECT_EQ(KeyboardState[DIK_ESCAPE], 0);
    EXPECT_EQ(flag, 1);
    Sound_Stop(id);
}

TEST_F(ShellWaits, WaitSoundEnd)
{
    const struct {
        const char* name;
        SoundKind kind;
        int escape_held;
    } cases[] = {
        {"plays to its end, Escape or not", SOUND_PLAYING, 1},
        {"a sound that never loaded ends it at once", SOUND_NEVER_LOADED, 0},
        {"a deleted sound ends it at once", SOUND_DELETED, 0},
        {"a stopped sound ends it at once", SOUND_STOPPED, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Headless_Reset(0);
        SoundId id = Prepare(c.kind);
        if (c.escape_held)
            Headless_Set_Key(DIK_ESCAPE, 1);
        uint32_t started = Headless_Elapsed_Ms();
        EXPECT_EQ(Wait_Sound_End(id), 1);
        uint32_t waited = Headless_Elapsed_Ms() - started;
        int status = Sound_Status(id);
        // Either the id has no sound (-1), or the sound is neither playing nor looping, so no
        // Sound_Stop is needed before the next case.
        EXPECT_TRUE(status == -1 || (status & (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING)) == 0);
        if (c.kind == SOUND_PLAYING) {
            EXPECT_GE(waited, 490u);
        } else {
            EXPECT_LE(waited, 1u);
        }
        Headless_Release_All_Keys();
    }
}

}  // namespace

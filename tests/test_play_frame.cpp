// Play_Frame driven frame by frame with a scripted keyboard: key repeat, moves,
// throws, refills, the meters, dying, the level won, super mode, the ring turn,
// the exits, drawing, and a frame that allocates nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "game/shot.h"
#include "game/status.h"
#include "graphics/image.h"
#include "graphics/text.h"
#include "rules_support.h"

// Counts the allocations made while a frame runs: operator new, replaced here, and the C
// allocators, which the link wraps for this program (tests/CMakeLists.txt) so that every
// call from the game's objects comes through the __wrap_ functions below first.
static int allocations_counting = 0;
// Only grows; a test sets it to 0 before it switches the counting on.
static int allocations_seen = 0;

// Counts only while the switch is on, which keeps the test framework's own allocations out.
static void Count_Allocation(void)
{
    if (allocations_counting)
        allocations_seen++;
}

// The Windows build links without the wrap (its C runtime has no aligned_alloc); there
// only operator new is counted.
#ifndef _WIN32
extern "C" {
// The linker binds the __real_ names to the true allocators. Calling the plain names from the
// wrappers would come back into the wrappers without end.
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* p, size_t size);
void* __real_aligned_alloc(size_t alignment, size_t size);

void* __wrap_malloc(size_t size)
{
    Count_Allocation();
    return __real_malloc(size);
}

void* __wrap_calloc(size_t count, size_t size)
{
    Count_Allocation();
    return __real_calloc(count, size);
}

void* __wrap_realloc(void* p, size_t size)
{
    Count_Allocation();
    return __real_realloc(p, size);
}

void* __wrap_aligned_alloc(size_t alignment, size_t size)
{
    Count_Allocation();
    return __real_aligned_alloc(alignment, size);
}
}
#endif

// The compiler takes the replaced pair for a mismatch, since it sees free() behind delete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size)
{
    // Counted here once. The memory then comes from __real_malloc, since a wrapped malloc would
    // count the same allocation again.
    Count_Allocation();
#ifdef _WIN32
    void* p = malloc(size ? size : 1);
#else
    // A request for 0 bytes must still give a non-null pointer, and malloc(0) may return null, so
    // at least one byte is asked for.
    void* p = __real_malloc(size ? size : 1);
#endif
    // The standard has this form of new throw on failure; its callers do not test for null.
    if (!p)
        throw std::bad_alloc();
    return p;
}

void operator delete(void* p) noexcept
{
    // Matches the malloc in operator new. Frees are not counted.
    free(p);
}

// The sized form has to be replaced together with the plain one, as the compiler may call either;
// free() needs no size.
void operator delete(void* p, size_t) noexcept
{
    free(p);
}
#pragma GCC diagnostic pop

namespace {

struct PlayFrame : ::testing::Test {
    static void SetUpTestSuite()
    {
        Rules_Open_Devices();
        // A sound id below 0 means not loaded. When the suite is run again in one process, the
        // sounds loaded the first time are kept.
        if (SND_POP >= 0)
            return;
        SND_POP = Rules_Load_Sound("pop", 40);
        SND_EMPTY = Rules_Load_Sound("empty", 40);
        SND_DOH = Rules_Load_Sound("doh", 40);
        SND_MMM_SPRINKLES = Rules_Load_Sound("sprinkles", 40);
        SND_STAR_SONG = Rules_Load_Sound("song", 40);
        SND_CHEST_PAINS = Rules_Load_Sound("chest", 40);
        SND_BUBBLES = Rules_Load_Sound("bubbles", 40);
    }
    void SetUp() override
    {
        // The last sound to be loaded, so this also stops the test when SetUpTestSuite did not get
        // to its end.
        ASSERT_GE(SND_BUBBLES, 0);
        Rules_Empty_Field();
        Rules_Watch_Sounds();
    }
    void TearDown() override
    {
        // The observer goes first, so that stopping all the sounds is not reported to it.
        Sound_Set_Observer(nullptr);
        Sound_Stop_All();
        Headless_Release_All_Keys();
    }
    // Holds keys for n frames; the frame numbers (from 1) on which changed() turned true.
    template <typename Changed>
    std::vector<int> Hold(std::initializer_list<uint8_t> keys, int n, Changed changed)
    {
        std::vector<int> out;
        for (int f = 1; f <= n; f++) {
            // changed() is asked once after each frame, which lets the callers' lambdas keep the
            // last value and compare with it.
            Rules_Frame(keys);
            if (changed())
                out.push_back(f);
        }
        return out;
    }
    // The last reading shows these keys down, and the counters stand where they are.
    void Previous_Reading(std::initializer_list<uint8_t> keys)
    {
        Headless_Release_All_Keys();
        for (uint8_t k : keys)
            Headless_Set_Key(k, 1);
        // Reads the keyboard without playing a frame: the next frame finds this as its previous
        // reading, and no repeat counter has moved.
        Keyboard_Read();
    }
};

using Frames = std::vector<int>;

// Every field marked, then the reset: what it sets, and what it leaves alone.
TEST(Resets, NewLifeAndNewGame)
{
    // A mark that is none of the values the resets write; where the table expects KEEP, the reset
    // must not have touched the field.
    const int KEEP = -7777;
    struct Field {
        const char* name;
        // A pointer to member lets one loop mark and check fields by name.
        int32_t GameState::*field;
        int life, game;
    } fields[] = {
        {"phase", &GameState::phase, PHASE_PLAYING, PHASE_PLAYING},
        {"score", &GameState::score, KEEP, 0},
        {"lives", &GameState::lives, KEEP, 3},
        {"enemies_left", &GameState::enemies_left, KEEP, 10},
        {"shots_left", &GameState::shots_left, 5, 5},
        {"time_meter", &GameState::time_meter, 2000, 2000},
        {"time_pips", &GameState::time_pips, 100, 100},
        {"air_meter", &GameState::air_meter, 500, 500},
        {"air_pips", &GameState::air_pips, 100, 100},
        {"flood_level", &GameState::flood_level, KEEP, 0},
        {"super_timer", &GameState::super_timer, KEEP, 0},
        {"sprinkle_shift", &GameState::sprinkle_shift, KEEP, KEEP},
        {"player_ring", &GameState::player_ring, 0, 0},
        {"player_sector", &GameState::player_sector, 4, 4},
        {"in_flood", &GameState::in_flood, 0, 0},
        {"death_flag", &GameState::death_flag, 0, 0},
        {"dying_timer", &GameState::dying_timer, 0, 0},
        {"ring_turn_timer", &GameState::ring_turn_timer, 0, 0},
        {"move_repeat", &GameState::move_repeat, KEEP, KEEP},
        {"fire_repeat", &GameState::fire_repeat, KEEP, KEEP},
        {"pause_repeat", &GameState::pause_repeat, KEEP, KEEP},
        {"escape_repeat", &GameState::escape_repeat, KEEP, KEEP},
        {"banner_shown", &GameState::banner_shown, KEEP, 0},
        {"banner_timer", &GameState::banner_timer, KEEP, 0},
        {"facing_frame", &GameState::facing_frame, 0, 0},
        {"facing_turn", &GameState::facing_turn, 0, 0},
        {"facing_dying", &GameState::facing_dying, 0, 0},
        {"treat_anim_timer", &GameState::treat_anim_timer, KEEP, KEEP},
        {"enemy_anim_timer", &GameState::enemy_anim_timer, KEEP, KEEP},
    };
    // The state is made of int32_t fields, so its size gives their number. A field added to
    // GameState fails here until it has a row in the table.
    ASSERT_EQ(sizeof fields / sizeof fields[0], sizeof(GameState) / sizeof(int32_t));
    for (int new_game = 0; new_game <= 1; new_game++) {
        for (const Field& f : fields)
            game_state.*f.field = KEEP;
        // The sprites lie outside GameState, so they are marked by hand: both resets must move the
        // player to the centre and put the shot away.
        player_sprite.x = player_sprite.y = 1;
        player_sprite.current_frame = 9;
        shot_sprite.state = 1;
        // A new game draws its level from the random numbers; the seed makes it the same on each
        // run.
        Plat_Srand(5);
        if (new_game)
            Game_New();
        else
            Life_Reset();
        for (const Field& f : fields)
            EXPECT_EQ(game_state.*f.field, new_game ? f.game : f.life) << f.name << (new_game ? " in a new game" : " in a new life");
        EXPECT_EQ(player_sprite.x, 224.0f);
        EXPECT_EQ(player_sprite.y, 207.0f);
        EXPECT_EQ(player_sprite.current_frame, 0);
        EXPECT_EQ(shot_sprite.state, 0);
    }
}

TEST_F(PlayFrame, FirstArrowActsAtOnceThenEverySeventhFrame)
{
    int last = game_state.player_sector;
    // Compares with the sector after the frame before, so it turns true only on the frame of a
    // step.
    auto stepped = [&] {
        int moved = game_state.player_sector != last;
        last = game_state.player_sector;
        return moved;
    };
    // The counter is armed when the key goes down, so frame 1 acts and sets it to 0. Seven more
    // held frames let it act again: 1, 8, 15, 22. Four steps from sector 4 end at 8.
    EXPECT_EQ(Hold({DIK_LEFT}, 22, stepped), (Frames{1, 8, 15, 22}));
    EXPECT_EQ(game_state.player_sector, 8);
    EXPECT_EQ(game_state.facing_turn, 8);

    // Without a reading in which the keys are up, the right arrow would have to wait for the
    // counter the left one spent.
    Rules_Keys_Up();
    EXPECT_EQ(Hold({DIK_RIGHT}, 8, stepped), (Frames{1, 8}));
    EXPECT_EQ(game_state.player_sector, 6);
    EXPECT_EQ(game_state.facing_turn, 0);
}

TEST_F(PlayFrame, LeftAndRightTogetherStepCounterClockwiseEveryFourthFrame)
{
    // From 14 the second step crosses the seam from sector 15 to 0.
    Rules_Put_Player(0, 14);
    int last = game_state.player_sector;
    std::vector<int> sectors;
    auto stepped = [&] {
        int moved = game_state.player_sector != last;
        last = game_state.player_sector;
        if (moved)
            sectors.push_back(last);
        return moved;
    };
    // With both arrows down the steps come four frames apart instead of seven, and the sector
    // still goes up, the way the left arrow goes.
    EXPECT_EQ(Hold({DIK_LEFT, DIK_RIGHT}, 13, stepped), (Frames{1, 5, 9, 13}));
    EXPECT_EQ(sectors, (std::vector<int>{15, 0, 1, 2}));
}

// While another listed key stays down the counters are not rearmed; an unlisted one
// does not matter.
TEST_F(PlayFrame, AHeldListedKeyDelaysTheNextPress)
{
    // Left acts on frame 1, is let go for frames 2 and 3 and comes back on 4. With nothing else
    // down, frame 3 finds the empty reading of frame 2 and rearms, so frame 4 acts. With Q down
    // nothing rearms, and frames 4 to 10 are the seven counts needed.
    struct Case {
        const char* what;
        std::initializer_list<uint8_t> held;
        int acts_on;
    } cases[] = {
        {"nothing else held", {}, 4},
        {"a refill key held", {DIK_Q}, 10},
        {"throw key held", {DIK_SPACE}, 10},
        {"an unlisted key held", {DIK_X}, 4},
    };
    for (const Case& c : cases) {
        Rules_Empty_Field();
        Rules_Frame({DIK_LEFT});   // acts and zeroes the counter
        ASSERT_EQ(game_state.player_sector, 5) << c.what;
        // Copied, since the keys are set one at a time here: Left joins them from frame 4 on.
        std::vector<uint8_t> keys(c.held);
        int acted = 0;
        for (int f = 2; f <= 12 && !acted; f++) {
            Headless_Release_All_Keys();
            for (uint8_t k : keys)
                Headless_Set_Key(k, 1);
            if (f >= 4)
                Headless_Set_Key(DIK_LEFT, 1);
            Play_Frame();
            if (game_state.player_sector != 5)
                acted = f;
        }
        EXPECT_EQ(acted, c.acts_on) << c.what;
    }
}

// The rearm looks at the reading made before this frame's read.
TEST_F(PlayFrame, RearmLooksAtThePreviousReading)
{
    // The forced 0 would mean a wait of seven frames, but the empty last reading rearms the
    // counter before this frame's key is counted.
    Previous_Reading({});
    game_state.move_repeat = 0;   // as another screen might leave it
    Rules_Frame({DIK_LEFT});
    EXPECT_EQ(game_state.player_sector, 5) << "all keys were up at the last reading";

    Previous_Reading({DIK_Q});
    game_state.move_repeat = 0;
    Rules_Frame({});
    // The counter also stays at 0 because it does not count while none of its keys is down.
    EXPECT_EQ(game_state.move_repeat, 0) << "Q was down at the last reading";
    Rules_Frame({});
    // The reading of the frame before was empty, so this frame arms all four counters, far above
    // any wait.
    EXPECT_EQ(game_state.move_repeat, 10000);
    EXPECT_EQ(game_state.fire_repeat, 10000);
    EXPECT_EQ(game_state.pause_repeat, 10000);
    EXPECT_EQ(game_state.escape_repeat, 10000);
}

TEST_F(PlayFrame, UpFromTheCentreOnlyFromTheUpperHalf)
{
    for (int s = 0; s < 16; s++) {
        Rules_Empty_Field();
        Rules_Put_Player(0, s);
        Rules_Frame({DIK_UP});
        // Sectors 0 to 8 let him out; from 9 to 15 he stays in the centre.
        int out = s <= 8;
        EXPECT_EQ(game_state.player_ring, out ? 1 : 0) << "sector " << s;
        EXPECT_EQ(game_state.player_sector, s);
        // On success he stands on the cell of ring 1 in the same sector, otherwise still on the
        // centre's own spot.
        RulesPoint p = out ? Rules_Cell(1, s) : RulesPoint{224, 207};
        EXPECT_EQ(player_sprite.x, (float)p.x) << "sector " << s;
        EXPECT_EQ(player_sprite.y, (float)p.y) << "sector " << s;
        EXPECT_EQ(game_state.move_repeat, 0) << "the counter is spent either way";
    }
}

// A fresh field for each case arms the counter, so the single frame acts. Ring 3 is the outermost
// and ring 0 the centre: a step past either changes nothing.
TEST_F(PlayFrame, RingStepsStopAtTheEnds)
{
    struct Case {
        uint8_t key;
        int ring_before, ring_after;
    } cases[] = {{DIK_UP, 1, 2}, {DIK_UP, 2, 3}, {DIK_UP, 3, 3}, {DIK_DOWN, 3, 2}, {DIK_DOWN, 1, 0}, {DIK_DOWN, 0, 0}};
    for (const Case& c : cases) {
        Rules_Empty_Field();
        Rules_Put_Player(c.ring_before, 4);
        Rules_Frame({c.key});
        EXPECT_EQ(game_state.player_ring, c.ring_after) << "from ring " << c.ring_before;
    }
}

TEST_F(PlayFrame, ThrowsEveryEleventhFrame)
{
    struct Case {
        uint8_t key;
        int facing_turn;
    } cases[] = {{DIK_C, 0}, {DIK_SPACE, 0}, {DIK_Z, 8}, {DIK_LCONTROL, 8}};
    // C and space throw clockwise and turn him to 0; Z and left control throw counter-clockwise
    // and turn him to 8.
    for (const Case& c : cases) {
        Rules_Empty_Field();
        Rules_Put_Player(1, 2);
        int last = game_state.shots_left;
        auto thrown = [&] {
            int t = game_state.shots_left != last;
            last = game_state.shots_left;
            return t;
        };
        // Five throws empty the hand by frame 45. The next try would come on frame 56, after the
        // 50 frames held here.
        EXPECT_EQ(Hold({c.key}, 50, thrown), (Frames{1, 12, 23, 34, 45})) << "key " << (int)c.key;
        EXPECT_EQ(game_state.shots_left, 0);
        EXPECT_EQ(game_state.facing_turn, c.facing_turn);
    }
}

// In the flood the clockwise pair does not count; the counter-clockwise pair counts
// on, and throws the moment throwing is allowed.
TEST_F(PlayFrame, ThrowKeysHeldInTheFlood)
{
    struct Case {
        uint8_t key;
        int throws_on;   // frames after throwing becomes allowed
    } cases[] = {{DIK_C, 11}, {DIK_SPACE, 11}, {DIK_Z, 1}, {DIK_LCONTROL, 1}};
    for (const Case& c : cases) {
        Rules_Empty_Field();
        Rules_Put_Player(2, 9);
        // The key counts as already down, so nothing rearms and the counter really starts from the
        // 0 set below.
        Previous_Reading({c.key});
        game_state.fire_repeat = 0;
        // Eleven frames are one full wait. The counter-clockwise pair comes out of it ready to
        // throw; the clockwise pair comes out with nothing counted and needs eleven frames more.
        for (int f = 0; f < 11; f++)
            Rules_Frame({c.key});
        ASSERT_EQ(game_state.in_flood, 1);
        EXPECT_EQ(game_state.shots_left, 5) << "no throw in the flood";
        // Fifty frames outlast the twelve tried below, so it is the counter alone that decides the
        // frame of the throw.
        game_state.super_timer = 50;   // super mode allows throwing in the flood
        int thrown = 0;
        for (int f = 1; f <= 12 && !thrown; f++) {
            Rules_Frame({c.key});
            if (game_state.shots_left != 5)
                thrown = f;
        }
        EXPECT_EQ(thrown, c.throws_on) << "key " << (int)c.key;
    }
}

// Super mode is counted down before the throw asks for it: its last frame no longer
// lets him throw from the flood.
TEST_F(PlayFrame, ThrowFromTheFloodSeesThisFramesSuperTimer)
{
    // A timer of 1 is down to 0 when the throw looks at it, so the throw is refused; a timer of 2
    // still stands at 1.
    struct Case {
        uint8_t key;
        int super_timer, thrown;
    } cases[] = {
        {DIK_C, 1, 0}, {DIK_C, 2, 1}, {DIK_Z, 1, 0}, {DIK_Z, 2, 1},
    };
    for (const Case& c : cases) {
        Rules_Empty_Field();
        Rules_Put_Player(2, 9);
        // Set by hand so that this one frame already starts with him in the flood.
        game_state.in_flood = 1;
        game_state.super_timer = c.super_timer;
        Rules_Frame({c.key});
        EXPECT_EQ(game_state.shots_left, c.thrown ? 4 : 5) << "key " << (int)c.key << ", super " << c.super_timer;
        EXPECT_EQ(shot_sprite.state, c.thrown) << "key " << (int)c.key << ", super " << c.super_timer;
    }
}

TEST_F(PlayFrame, ThrowHitsTheNeighbouringSectorAtOnce)
{
    // A clockwise throw reaches the sector below, a counter-clockwise one the sector above. The
    // cases from 0 to 15 and from 15 to 0 cross the seam.
    struct Case {
        uint8_t key;
        int ring, sector, enemy_sector;
        int super_timer;   // lets him throw from the flood
    } cases[] = {
        {DIK_C, 1, 2, 1, 0}, {DIK_C, 2, 0, 15, 0}, {DIK_Z, 3, 15, 0, 9}, {DIK_Z, 2, 6, 7, 0}, {DIK_SPACE, 3, 13, 12, 9},
    };
    for (const Case& c : cases) {
        Rules_Empty_Field();
        Rules_Watch_Sounds();
        game_state.super_timer = c.super_timer;
        Rules_Put_Player(c.ring, c.sector);
        Rules_Put_Enemy(4, c.ring, c.enemy_sector);
        // A second enemy shows that the hit asks for the ring as well as the sector: it has to
        // live.
        Rules_Put_Enemy(5, c.ring == 1 ? 2 : 1, c.enemy_sector);   // same sector, other ring
        Rules_Frame({c.key});
        EXPECT_EQ(enemies[4].alive, 0) << c.ring << "/" << c.sector;
        EXPECT_EQ(enemies[5].alive, 1) << c.ring << "/" << c.sector;
        EXPECT_EQ(game_state.score, 500);
        EXPECT_EQ(game_state.enemies_left, 9);
        EXPECT_EQ(game_state.shots_left, 4);
        EXPECT_EQ(shot_sprite.state, 1);
        // One pop for the throw, and in the same frame the hit is scored, though the shot itself
        // has only begun to fly.
        EXPECT_EQ(Rules_Sounds().Count(SND_POP), 1);
    }
}

TEST_F(PlayFrame, ThrowWithNoShotsOnlyTurnsThePlayer)
{
    Rules_Put_Player(1, 2);
    Rules_Put_Enemy(0, 1, 1);
    game_state.shots_left = 0;
    // Starts turned the other way, so that the turn made by the empty throw can be seen.
    game_state.facing_turn = 8;
    Rules_Frame({DIK_C});
    EXPECT_EQ(Rules_Sounds().Count(SND_EMPTY), 1);
    EXPECT_EQ(Rules_Sounds().Count(SND_POP), 0);
    EXPECT_EQ(game_state.facing_turn, 0);
    EXPECT_EQ(game_state.facing_frame, 1);
    EXPECT_EQ(game_state.player_sector, 2);
    EXPECT_EQ(shot_sprite.state, 0);
    EXPECT_EQ(enemies[0].alive, 1);
    EXPECT_EQ(game_state.enemies_left, 10);
    EXPECT_EQ(game_state.score, 0);
    // The failed throw spends the counter too, so a held key clicks at the pace of real throws and
    // not on each frame.
    EXPECT_EQ(game_state.fire_repeat, 0);
}

// The last shot goes out and the empty click follows it in the same frame.
TEST_F(PlayFrame, TheLastShotAlsoClicksEmpty)
{
    Rules_Put_Player(1, 2);
    Rules_Put_Enemy(0, 1, 1);
    game_state.shots_left = 1;
    Rules_Frame({DIK_C});
    EXPECT_EQ(enemies[0].alive, 0);
    // The hand is tested for empty after this shot has been taken off, so going from 1 to 0 gives
    // both sounds.
    EXPECT_EQ(game_state.shots_left, 0);
    EXPECT_EQ(Rules_Sounds().Count(SND_POP), 1);
    EXPECT_EQ(Rules_Sounds().Count(SND_EMPTY), 1);
}

// From ring 1 sector 2 (274, 172; its middle 290, 188) the counter-clockwise throw flies
// at 0.12 x (-32.44, -21.68) = (-3.8928, -2.6016) a frame, from the frame it is thrown.
TEST_F(PlayFrame, ThrowDuringAFlightStillCostsAndHits)
{
    Rules_Put_Player(1, 2);
    // In sector 1, on the clockwise side, so the first throw, toward sector 3, passes it by.
    Rules_Put_Enemy(0, 1, 1);
    Rules_Frame({DIK_Z});   // a miss toward sector 3
    ASSERT_EQ(shot_sprite.state, 1);
    EXPECT_EQ(shot_sprite.user_words[8], 286);   // 290 - 3.8928, truncated
    EXPECT_EQ(shot_sprite.user_words[9], 185);   // 188 - 2.6016
    // Rearms the throw counter, so the next throw need not wait eleven frames. It plays no frame:
    // the shot moves only once more before it is checked again.
    Rules_Keys_Up();
    Rules_Frame({DIK_C});
    EXPECT_EQ(game_state.shots_left, 3);
    // The hit is settled by the cell thrown at, not by where the flying shot is.
    EXPECT_EQ(enemies[0].alive, 0);
    EXPECT_EQ(game_state.score, 500);
    EXPECT_FLOAT_EQ(shot_sprite.x_velocity, -3.8928f) << "the flight goes on as it was";
    EXPECT_FLOAT_EQ(shot_sprite.y_velocity, -2.6016f) << "the flight goes on as it was";
    // The second step of the first flight: 286.1072 - 3.8928 = 282.2144 and 185.3984 - 2.6016 =
    // 182.7968, both truncated. A restarted flight would stand at its first step again.
    EXPECT_EQ(shot_sprite.user_words[8], 282);
    EXPECT_EQ(shot_sprite.user_words[9], 182);
    EXPECT_EQ(Rules_Sounds().Count(SND_POP), 1);
}

// Each refill raises the flood one layer, up to five; a full hand refills nothing.
TEST_F(PlayFrame, RefillRaisesTheFloodOncePerRefill)
{
    // Puts the refill item on ring 1, sector 4, the same cell the player gets.
    Rules_Empty_Field(1, 4);
    Rules_Put_Player(1, 4);
    // Five shots is a full hand, so Q on the refill cell neither refills nor raises the flood.
    for (int f = 0; f < 5; f++)
        Rules_Frame({DIK_Q});
    EXPECT_EQ(game_state.flood_level, 0);
    std::vector<int> levels;
    int last = game_state.flood_level;
    for (int f = 1; f <= 60; f++) {
        Rules_Frame({DIK_C, DIK_Q});
        // The throw comes before the refill within the frame, so the shot just spent is back by
        // its end.
        EXPECT_EQ(game_state.shots_left, 5) << "frame " << f;
        // The throws fall on frames 1, 12, 23, 34, 45 and 56, and each makes room for one refill.
        // The sixth finds the flood at its limit of 5.
        if (f % 11 == 1)
            levels.push_back(game_state.flood_level);
        else
            EXPECT_EQ(game_state.flood_level, last) << "frame " << f;
        last = game_state.flood_level;
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 5, 5}));
    // Five frames and then sixty are 65, past the turn on the 51st, which moved the item and the
    // player together from sector 4 to 5.
    EXPECT_EQ(game_state.player_sector, 5) << "the ring turned, carrying both";
}

TEST_F(PlayFrame, RefillKeysWorkOnlyOnTheRefillCell)
{
    const uint8_t keys[] = {DIK_Q, DIK_W, DIK_E, DIK_R, DIK_T, DIK_A, DIK_S, DIK_D, DIK_F, DIK_G};
    for (uint8_t k : keys) {
        Rules_Empty_Field(2, 6);
        Rules_Put_Player(2, 7);
        game_state.shots_left = 2;
        Rules_Frame({k});
        EXPECT_EQ(game_state.shots_left, 2) << "next to it, key " << (int)k;
        // The same key is still down from the frame before and works at once: a refill has no
        // repeat counter to wait for.
        Rules_Put_Player(2, 6);
        Rules_Frame({k});
        EXPECT_EQ(game_state.shots_left, 5) << "on it, key " << (int)k;
        // Exactly one layer, so the try from the neighbouring cell raised nothing.
        EXPECT_EQ(game_state.flood_level, 1);
    }
}

// The meter loses 1 a frame from 2000 and a pip stands for 20 of it. 20 left is still one pip; 19
// is none, and having no pip is what kills, not an empty meter.
TEST_F(PlayFrame, TimeRunsOutOnFrame1981OfALife)
{
    for (int f = 1; f <= 1980; f++)
        Rules_Frame();
    EXPECT_EQ(game_state.phase, PHASE_PLAYING);
    EXPECT_EQ(game_state.time_meter, 20);
    EXPECT_EQ(game_state.time_pips, 1);
    EXPECT_EQ(Rules_Sounds().Count(SND_DOH), 0);
    Rules_Frame();
    EXPECT_EQ(game_state.phase, PHASE_DYING);
    EXPECT_EQ(game_state.time_meter, 19);
    EXPECT_EQ(game_state.time_pips, 0);
    EXPECT_EQ(game_state.lives, 2);
    EXPECT_EQ(Rules_Sounds().Count(SND_DOH), 1);
}

TEST_F(PlayFrame, AirRunsOutAfter496FramesInTheFlood)
{
    Rules_Put_Player(2, 9);
    for (int f = 1; f <= 496; f++) {
        // Otherwise the ring would turn on the 51st frame and carry him to another sector.
        game_state.ring_turn_timer = 0;   // keep him where the water is
        Rules_Frame();
        ASSERT_EQ(game_state.in_flood, 1) << "frame " << f;
        if (f == 495) {
            EXPECT_EQ(game_state.phase, PHASE_PLAYING);
            EXPECT_EQ(game_state.air_meter, 5);
        }
    }
    EXPECT_EQ(game_state.phase, PHASE_DYING);
    // The air loses 1 a frame from 500 and a pip is 5 of it: frame 495 leaves 5, one pip, and
    // frame 496 leaves 4, none.
    EXPECT_EQ(game_state.air_meter, 4);
    EXPECT_EQ(game_state.air_pips, 0);
}

TEST_F(PlayFrame, AirFillsUpOutOfTheFlood)
{
    game_state.air_meter = 497;
    const struct {
        int meter, pips;
    } expected[] = {{498, 99}, {499, 99}, {500, 100}, {500, 100}};
    // One unit comes back per frame and stops at 500. Pips are rounded down, so 498 and 499 both
    // show 99.
    for (auto e : expected) {
        Rules_Frame();
        EXPECT_EQ(game_state.air_meter, e.meter);
        EXPECT_EQ(game_state.air_pips, e.pips);
    }
}

// Dying shows the dying pose for 90 frames; the 91st starts a life or ends the game.
TEST_F(PlayFrame, DyingLastsNinetyFrames)
{
    struct Case {
        int lives;
        int phase_after;
    } cases[] = {{3, PHASE_PLAYING}, {2, PHASE_PLAYING}, {1, PHASE_GAME_OVER}};
    for (const Case& c : cases) {
        Rules_Empty_Field();
        Rules_Watch_Sounds();
        game_state.lives = c.lives;
        Rules_Put_Player(2, 3);
        // Not a full hand, so the 5 found later must come from the life reset.
        game_state.shots_left = 1;
        // The flag alone is enough: the next playing frame sees it, takes a life and starts the
        // dying.
        game_state.death_flag = 100;
        Rules_Frame();
        EXPECT_EQ(game_state.phase, PHASE_DYING);
        EXPECT_EQ(game_state.lives, c.lives - 1);
        EXPECT_LT(game_state.facing_frame, 16) << "the frame of death shows the living pose";
        for (int f = 1; f <= 90; f++) {
            Rules_Frame();
            ASSERT_EQ(game_state.phase, PHASE_DYING) << "frame " << f << " after death";
            // 16 is the start of the dying poses and 1 is the frame for this sector, so he keeps
            // facing the way he died.
            EXPECT_EQ(game_state.facing_frame, 16 + 1) << "frame " << f << " after death";
        }
        Rules_Frame();
        EXPECT_EQ(game_state.phase, c.phase_after) << "lives " << c.lives;
        EXPECT_EQ(game_state.dying_timer, 0);
        if (c.phase_after == PHASE_PLAYING) {
            EXPECT_EQ(game_state.player_ring, 0);
            EXPECT_EQ(game_state.player_sector, 4);
            EXPECT_EQ(game_state.shots_left, 5);
            EXPECT_EQ(game_state.death_flag, 0);
            EXPECT_EQ(game_state.time_meter, 2000);
        } else {
            // With no life left the life reset is not run, so the flag keeps its value.
            EXPECT_EQ(game_state.death_flag, 100);
        }
        // One cry per death, although the flag stays up through all the dying frames.
        EXPECT_EQ(Rules_Sounds().Count(SND_DOH), 1);
    }
}

TEST_F(PlayFrame, ContactKillsOnTheNextFrame)
{
    Rules_Put_Player(1, 2);
    Rules_Put_Enemy(0, 1, 3);
    // The death flag is tested earlier in the frame than contact is, so the flag raised by this
    // step waits for the next frame.
    Rules_Frame({DIK_LEFT});   // steps onto the enemy; contact is found after the move
    EXPECT_EQ(game_state.phase, PHASE_PLAYING);
    EXPECT_EQ(game_state.death_flag, 100);
    Rules_Frame();
    EXPECT_EQ(game_state.phase, PHASE_DYING);
}

// The last enemy hit in the frame of death: the win waits for a new life.
TEST_F(PlayFrame, LastEnemyHitInTheFrameOfDeath)
{
    struct Case {
        int lives;
        int flow_after;
    } cases[] = {{3, FLOW_LEVEL_WON}, {1, FLOW_PLAY}};
    for (const Case& c : cases) {
        Rules_Empty_Field();
        game_state.lives = c.lives;
        game_state.enemies_left = 1;
        // This frame takes it to 19, below one pip, so time runs out in the very frame of the hit.
        game_state.time_meter = 20;
        Rules_Put_Player(1, 2);
        Rules_Put_Enemy(0, 1, 1);
        Rules_Frame({DIK_C});
        // The throw still counts in the frame of death, but the win is granted only while playing.
        EXPECT_EQ(game_state.enemies_left, 0);
        EXPECT_EQ(game_state.phase, PHASE_DYING);
        EXPECT_EQ(FlowState, FLOW_PLAY);
        for (int f = 1; f <= 90; f++) {
            Rules_Frame();
            ASSERT_EQ(FlowState, FLOW_PLAY) << "frame " << f;
        }
        // The 91st frame after death. With lives left it puts him back to playing and finds no
        // enemies, so the level is won in that same frame; with the last life gone it is game over
        // and the flow stays.
        Rules_Frame();
        EXPECT_EQ(FlowState, c.flow_after) << "lives " << c.lives;
        EXPECT_EQ(game_state.enemies_left, 0);
    }
}

TEST_F(PlayFrame, LevelWonWhenTheLastEnemyIsHit)
{
    game_state.enemies_left = 1;
    Rules_Put_Player(3, 8);
    Rules_Put_Enemy(0, 3, 9);
    Rules_Frame({DIK_Z});
    EXPECT_EQ(FlowState, FLOW_LEVEL_WON);
    // Winning changes only the flow; the phase is left as it was.
    EXPECT_EQ(game_state.phase, PHASE_PLAYING);
}

TEST_F(PlayFrame, EnemyCueTurnsWhiteAtNoEnemies)
{
    struct Case {
        int enemies_left;
        PALETTEENTRY colour;
    } cases[] = {{10, {255, 0, 0, PC_NOCOLLAPSE}}, {1, {255, 0, 0, PC_NOCOLLAPSE}}, {0, {255, 255, 255, PC_NOCOLLAPSE}}};
    for (const Case& c : cases) {
        Rules_Empty_Field();
        game_state.enemies_left = c.enemies_left;
        // A colour that is neither red nor white, so a frame that does not write the entry is
        // noticed.
        display.shadow_palette[47] = PALETTEENTRY{1, 2, 3, 0};
        Rules_Frame();
        const PALETTEENTRY& e = display.shadow_palette[47];
        EXPECT_EQ(e.peRed, c.colour.peRed) << c.enemies_left;
        EXPECT_EQ(e.peGreen, c.colour.peGreen) << c.enemies_left;
        EXPECT_EQ(e.peBlue, c.colour.peBlue) << c.enemies_left;
        EXPECT_EQ(e.peFlags, c.colour.peFlags) << c.enemies_left;
    }
    // Only a playing frame sets it.
    game_state.phase = PHASE_DYING;
    display.shadow_palette[47] = PALETTEENTRY{1, 2, 3, 0};
    // The mark is still there after a dying frame, even with no enemies left.
    Rules_Frame();
    EXPECT_EQ(display.shadow_palette[47].peRed, 1);
}

TEST_F(PlayFrame, SuperModeScoresDoublingValues)
{
    Rules_Put_Player(1, 0);
    // The super treat lies on the first step and the four kinds 0 to 3 on sectors 2 to 5, one for
    // each further step.
    Rules_Put_Treat(0, TREAT_KIND_SUPER, 1, 1);
    for (int i = 1; i < 5; i++)
        Rules_Put_Treat(i, i - 1, 1, 1 + i);
    std::vector<int> scores;
    int last = game_state.score;
    // Steps on frames 1, 8, 15, 22 and 29 pick up one treat each. The lambda gathers the gains
    // itself and returns false, as the list of frames is not needed.
    Hold({DIK_LEFT}, 29, [&] {
        if (game_state.score != last)
            scores.push_back(game_state.score - last);
        last = game_state.score;
        return false;
    });
    EXPECT_EQ(scores, (std::vector<int>{100, 200, 400, 800, 1600}));
    // Set to 300 on frame 1, after that frame's count-down, and counted down on the 28 frames that
    // follow. The ordinary treats do not renew it.
    EXPECT_EQ(game_state.super_timer, 300 - 28);
    EXPECT_EQ(Rules_Sounds().Count(SND_MMM_SPRINKLES), 5);
}

// The count-down goes on while dying and after game over; a new life keeps it.
TEST_F(PlayFrame, SuperModeCountsDownThroughDeath)
{
    struct Case {
        int lives;
        int phase_after_dying;
    } cases[] = {{3, PHASE_PLAYING}, {1, PHASE_GAME_OVER}};
    for (const Case& c : cases) {
        Rules_Empty_Field();
        game_state.lives = c.lives;
        Rules_Put_Player(2, 4);
        Rules_Put_Treat(0, TREAT_KIND_SUPER, 2, 4);
        Rules_Frame();
        // The full 300 after the frame of the pick-up: the count-down had already run when the
        // treat was taken.
        ASSERT_EQ(game_state.super_timer, 300);
        game_state.death_flag = 100;
        for (int f = 1; f <= 320; f++) {
            Rules_Frame();
            EXPECT_EQ(game_state.super_timer, f < 300 ? 300 - f : 0) << "frame " << f;
            // Frame 1 is the death, frames 2 to 91 show the dying, and frame 92 gives the new life
            // or the game over.
            if (f == 92) {
                EXPECT_EQ(game_state.phase, c.phase_after_dying);
            }
        }
        Plat_Srand(3);
        // Only a new game clears the timer at once, as a new life leaves it alone.
        Game_New();
        EXPECT_EQ(game_state.super_timer, 0);
    }
}

TEST_F(PlayFrame, RingsTurnEvery51stFrameCarryingThePlayerIntoTheHazard)
{
    Rules_Put_Player(1, 9);
    Rules_Put_Enemy(0, 2, 0);
    for (int f = 1; f <= 50; f++)
        Rules_Frame();
    EXPECT_EQ(game_state.player_sector, 9);
    EXPECT_EQ(enemies[0].sector, 0);
    Rules_Frame();   // 51
    // Ring 1 turns toward higher sectors and ring 2 toward lower ones, so the player goes from 9
    // to 10 while the enemy goes from 0 to 15.
    EXPECT_EQ(game_state.player_sector, 10);
    EXPECT_EQ(player_sprite.x, 172.0f);
    EXPECT_EQ(player_sprite.y, 274.0f);
    EXPECT_EQ(enemies[0].sector, 15);
    // The grid has no row for the centre, so ring 2 is row 1. It must follow the turn, as it is
    // kept apart from the enemy's own sector.
    EXPECT_EQ(occupancy[1][15], CELL_ENEMY);
    EXPECT_EQ(game_state.death_flag, 0) << "the turn comes after this frame's contact tests";
    Rules_Frame();   // 52: the hazard is found
    EXPECT_EQ(game_state.phase, PHASE_PLAYING);
    EXPECT_EQ(game_state.death_flag, 100);
    Rules_Frame();   // 53: and kills
    EXPECT_EQ(game_state.phase, PHASE_DYING);
    // The second turn falls on frame 102, twice 51, well inside the dying time that began on frame
    // 53.
    for (int f = 54; f <= 102; f++)
        Rules_Frame();
    EXPECT_EQ(game_state.player_sector, 11) << "a dying player still rides his ring";
    EXPECT_EQ(enemies[0].sector, 14);
}

TEST_F(PlayFrame, StartBannerShowsOnTheFirst61Frames)
{
    for (int f = 1; f <= 60; f++) {
        Rules_Frame();
        ASSERT_EQ(game_state.banner_shown, 0) << "frame " << f;
    }
    Rules_Frame();
    EXPECT_EQ(game_state.banner_shown, 1);
    EXPECT_EQ(game_state.banner_timer, 0);
    // Life_Reset does not touch the banner fields, so the banner stays marked as shown.
    Life_Reset();
    Rules_Frame();
    EXPECT_EQ(game_state.banner_shown, 1) << "a new life does not show it again";
}

TEST_F(PlayFrame, GameOverEndsTheStartBanner)
{
    // One of the banner's 61 frames has run when the game ends; the next frame finishes it at
    // once.
    Rules_Frame();
    game_state.phase = PHASE_GAME_OVER;
    Rules_Frame();
    EXPECT_EQ(game_state.banner_shown, 1);
    EXPECT_EQ(game_state.banner_timer, 0);
}

// The banner, the super-mode line and the game-over line, each where and when it belongs.
TEST_F(PlayFrame, MessageLines)
{
    const char* BANNER = "Beggining Game";
    const char* SUPER = "Super Sprinkle Mode. Sprinkle Values 200, 400, 800, 1600";
    const char* OVER = "GAME OVER. Hit ESC to go to menu.";
    // Each case compares a piece of the screen with the same text drawn by the test. A super timer
    // of 1 reaches 0 before the lines are drawn, so its text is already gone; 2 still shows.
    struct Case {
        const char* what;
        int phase, banner_shown, super_timer;
        const char* text;
        int x, y, shown;
    } cases[] = {
        {"banner", PHASE_PLAYING, 0, 0, BANNER, 186, 252, 1},
        {"banner while dying", PHASE_DYING, 0, 0, BANNER, 186, 252, 1},
        {"banner run out", PHASE_PLAYING, 1, 0, BANNER, 186, 252, 0},
        {"super mode", PHASE_PLAYING, 1, 2, SUPER, 32, 426, 1},
        {"super mode while dying", PHASE_DYING, 1, 2, SUPER, 32, 426, 1},
        {"super mode ending this frame", PHASE_PLAYING, 1, 1, SUPER, 32, 426, 0},
        {"super mode after game over", PHASE_GAME_OVER, 1, 50, SUPER, 32, 426, 0},
        {"game over, and no banner across it", PHASE_GAME_OVER, 0, 0, OVER, 121, 252, 1},
        {"not over yet", PHASE_DYING, 1, 0, OVER, 121, 252, 0},
    };
    PALETTEENTRY ink = {200, 200, 200, 0};
    Palette_Set_Entry(1, &ink);
    for (const Case& c : cases) {
        // The font's cells are 8 by 16 pixels, so this box holds exactly the one line.
        int width = 8 * (int)strlen(c.text), height = 16;
        Rules_Clear_Back();
        Text_Draw_Indexed(c.text, c.x, c.y, 1, display.back_buffer);
        std::vector<uint8_t> drawn = Rules_Back_Area(c.x, c.y, width, height);
        std::vector<uint8_t> blank(drawn.size(), 0);
        // A text that drew nothing would equal the blank area and make the comparison below
        // meaningless.
        ASSERT_NE(drawn, blank);

        Rules_Empty_Field();
        game_state.phase = c.phase;
        game_state.banner_shown = c.banner_shown;
        game_state.super_timer = c.super_timer;
        // Wipes the sample drawn above, which would otherwise pass for the frame's own text.
        Rules_Clear_Back();
        Play_Frame();
        // The text was drawn in the back buffer but is looked for in the front one: the frame has
        // to present what it drew.
        EXPECT_EQ(Rules_Front_Area(c.x, c.y, width, height), c.shown ? drawn : blank) << c.what;
    }
}

// Escape is tested before pause, both after the frame has been shown.
TEST_F(PlayFrame, EscapeAndPauseLeavePlay)
{
    struct Case {
        const char* what;
        std::initializer_list<uint8_t> keys;
        int from_zero;   // the counter starts at 0 with the key already down
        int phase;
        int frames;
        int flow;
    } cases[] = {
        {"escape", {DIK_ESCAPE}, 0, PHASE_PLAYING, 1, FLOW_MENU},
        {"escape held on from another screen", {DIK_ESCAPE}, 1, PHASE_PLAYING, 11, FLOW_MENU},
        {"P", {DIK_P}, 0, PHASE_PLAYING, 1, FLOW_PAUSED},
        {"pause", {DIK_PAUSE}, 0, PHASE_PLAYING, 1, FLOW_PAUSED},
        {"P held on from the menu", {DIK_P}, 1, PHASE_PLAYING, 11, FLOW_PAUSED},
        {"escape and P", {DIK_ESCAPE, DIK_P}, 0, PHASE_PLAYING, 1, FLOW_MENU},
        {"escape after game over", {DIK_ESCAPE}, 0, PHASE_GAME_OVER, 1, FLOW_MENU},
        {"pause after game over", {DIK_PAUSE}, 0, PHASE_GAME_OVER, 1, FLOW_PAUSED},
        {"escape while dying", {DIK_ESCAPE, DIK_LEFT}, 0, PHASE_DYING, 1, FLOW_MENU},
    };
    for (const Case& c : cases) {
        Rules_Empty_Field();
        game_state.phase = c.phase;
        // The key must be down in the last reading, or the frame would rearm the counters and
        // leave at once. Starting from 0 it takes eleven frames.
        if (c.from_zero) {
            Previous_Reading(c.keys);
            game_state.escape_repeat = 0;
            game_state.pause_repeat = 0;
        }
        Rules_Watch_Sounds();
        int frames = 0;
        // The limit of 20 ends a case in which the key never leaves play.
        while (FlowState == FLOW_PLAY && frames < 20) {
            Rules_Frame(c.keys);
            frames++;
        }
        EXPECT_EQ(frames, c.frames) << c.what;
        EXPECT_EQ(FlowState, c.flow) << c.what;
        // Exactly one stop, of the song: with Escape and P together only the first exit is taken.
        EXPECT_EQ(Rules_Sounds().stops, (std::vector<SoundId>{SND_STAR_SONG})) << c.what;
        // The counter that acted is spent, so the key still held in the next screen does not act
        // there straight away.
        EXPECT_EQ(c.flow == FLOW_MENU ? game_state.escape_repeat : game_state.pause_repeat, 0) << c.what;
    }
}

TEST_F(PlayFrame, EscapeComesBeforeAWonLevel)
{
    // Both ways out are open in this one frame, and Escape has to win.
    game_state.enemies_left = 0;
    Rules_Frame({DIK_ESCAPE});
    EXPECT_EQ(FlowState, FLOW_MENU);
}

TEST_F(PlayFrame, MusicStartsWhenSilent)
{
    Rules_Frame();
    ASSERT_EQ(Rules_Sounds().Count(SND_STAR_SONG), 1);
    // Two further frames find the song playing and must not start it again.
    Rules_Frame();
    Rules_Frame();
    EXPECT_EQ(Rules_Sounds().Count(SND_STAR_SONG), 1) << "still looping";
    // Silence alone makes the next frame start it, whatever stopped it.
    Sound_Stop(SND_STAR_SONG);
    Rules_Frame();
    EXPECT_EQ(Rules_Sounds().Count(SND_STAR_SONG), 2);
}

// The player with his facing frame, under the hazard block, and not after game over.
TEST_F(PlayFrame, DrawsThePlayerUnderTheHazard)
{
    // Frame n of the solid sprite is filled with colour 100 + n, so one pixel tells which frame
    // was drawn: 101 is facing frame 1 and 116 is the first dying pose.
    Rules_Solid_Sprite(&player_sprite, 224, 207, 30, 30, 32, 100);
    // The block covers x 176 to 301 and y 237 to 440. The player on ring 1, sector 12 lies inside
    // it, as does the pixel tested at (180, 430).
    Rules_Solid_Sprite(&hazard_sprite, 176, 237, 126, 204, 1, 60);
    struct Case {
        int phase, ring, sector;
        int x, y;   // a pixel of the player's box
        int colour;
    } cases[] = {
        {PHASE_PLAYING, 0, 4, 230, 210, 100},
        {PHASE_PLAYING, 2, 2, 320, 150, 101},
        {PHASE_DYING, 0, 4, 230, 210, 116},
        {PHASE_PLAYING, 1, 12, 230, 300, 60},   // covered by the hazard block
        {PHASE_GAME_OVER, 0, 4, 230, 210, 0},
    };
    for (const Case& c : cases) {
        Rules_Empty_Field();
        game_state.phase = c.phase;
        game_state.facing_dying = c.phase == PHASE_DYING ? 16 : 0;
        Rules_Put_Player(c.ring, c.sector);
        // Works out the facing frame from the sector and the dying offset, so both have to be set
        // before it.
        Player_Set_Facing();
        Rules_Clear_Back();
        Play_Frame();
        EXPECT_EQ(Rules_Front_Pixel(c.x, c.y), c.colour) << c.phase << " " << c.ring << "/" << c.sector;
        EXPECT_EQ(Rules_Front_Pixel(180, 430), 60) << "the hazard block in every phase";
    }
    // The sprites are shared with the other tests, so they are destroyed and emptied to keep the
    // solid colours out of later frames.
    Sprite_Destroy(&player_sprite);
    Sprite_Destroy(&hazard_sprite);
    player_sprite = Sprite{};
    hazard_sprite = Sprite{};
}

// A script of keys, the same on both runs.
void Run_Script(unsigned seed, int frames)
{
    Plat_Srand(seed);
    Game_New();
    FlowState = FLOW_PLAY;
    // Makes the last reading an empty one, so both runs enter their first frame with the same key
    // history.
    Rules_Keys_Up();
    const uint8_t keys[] = {DIK_LEFT, DIK_RIGHT, DIK_UP, DIK_DOWN, DIK_C, DIK_Z, DIK_Q};
    for (int f = 0; f < frames; f++) {
        Headless_Release_All_Keys();
        // Key k is held for k + 3 frames out of each (k + 2) * (k + 3). Left, with k = 0, is down
        // on frames 0 to 2 and 6 to 8; Q, with k = 6, on 0 to 8 and again from 72.
        for (int k = 0; k < 7; k++)
            if ((f / (k + 3)) % (k + 2) == 0)
                Headless_Set_Key(keys[k], 1);
        Play_Frame();
        // A won level changes the flow; putting it back keeps the script going for its full
        // length.
        FlowState = FLOW_PLAY;
    }
}

// What two runs must agree on, gathered in one block so that they can be compared byte for byte.
struct Snapshot {
    GameState state;
    Actor treats[TREAT_COUNT];
    Actor enemies[ENEMY_COUNT];
    RefillItem refill;
    int32_t grid[RING_COUNT][RING_SECTORS];
    float px, py;
};

Snapshot Take_Snapshot(void)
{
    Snapshot s;
    // Padding bytes take part in memcmp, so the whole block starts from zero.
    memset(&s, 0, sizeof s);
    s.state = game_state;
    memcpy(s.treats, treats, sizeof treats);
    memcpy(s.enemies, enemies, sizeof enemies);
    s.refill = refill_item;
    memcpy(s.grid, occupancy, sizeof occupancy);
    s.px = player_sprite.x;
    s.py = player_sprite.y;
    return s;
}

TEST_F(PlayFrame, SameSeedAndKeysGiveTheSameGame)
{
    Run_Script(777, 600);
    Snapshot a = Take_Snapshot();
    // Two games in which nothing happened would agree as well, so some score, flood or lost life
    // is asked for first.
    EXPECT_NE(a.state.score + a.state.flood_level + (3 - a.state.lives), 0) << "the script did something";
    Run_Script(777, 600);
    Snapshot b = Take_Snapshot();
    EXPECT_EQ(memcmp(&a, &b, sizeof a), 0);
    Run_Script(778, 600);
    Snapshot c = Take_Snapshot();
    // Shows that the comparison can fail and that the seed does reach the level.
    EXPECT_NE(memcmp(&a, &c, sizeof a), 0) << "another seed, another level";
}

// The counter itself: each allocator, called from the game's code or from here, is seen.
TEST_F(PlayFrame, TheAllocationCounterSeesEveryAllocator)
{
#ifdef _WIN32
    GTEST_SKIP() << "the C allocators are counted through the Linux link's wrap";
#endif
    static void* volatile kept;   // so that no call is optimised away
    struct Case {
        const char* name;
        // The lambdas capture nothing and become plain function pointers, so calling one adds no
        // allocation of its own.
        void (*allocate)(void);
    } cases[] = {
        {"malloc", [] { kept = malloc(24); free(kept); }},
        {"calloc", [] { kept = calloc(3, 8); free(kept); }},
        {"realloc", [] { kept = realloc(nullptr, 24); free(kept); }},
#ifndef _WIN32
        {"aligned_alloc", [] { kept = aligned_alloc(64, 64); free(kept); }},
#endif
        {"operator new", [] { int* p = new int(3); kept = p; delete p; }},
        {"an image of the game (malloc)", [] {
             MemoryImage image{};
             Image_Create(&image, 0, 0, 8, 8, 8);
             Image_Destroy(&image);
         }},
    };
    for (const Case& c : cases) {
        allocations_seen = 0;
        // Switched on just around the call, so that the checks and their messages are not counted.
        allocations_counting = 1;
        c.allocate();
        allocations_counting = 0;
        // Exactly one: operator new must not be counted a second time by the allocator it calls.
        EXPECT_EQ(allocations_seen, 1) << c.name;
    }
}

TEST_F(PlayFrame, AFrameAllocatesNothing)
{
    // The recorder of sounds keeps them in growing lists, and that memory would be counted as the
    // game's.
    Sound_Set_Observer(nullptr);
    Rules_Put_Player(1, 2);
    Rules_Put_Treat(1, 2, 1, 3);
    // Runs out after 20 frames, so the 120 frames hold super mode and its end, the banner's end on
    // frame 61 and the ring turns on 51 and 102.
    game_state.super_timer = 20;
    allocations_seen = 0;
    for (int f = 0; f < 120; f++) {
        Headless_Release_All_Keys();
        // Throws and steps take turns, so both paths run while the counting is on.
        Headless_Set_Key(f % 2 ? DIK_LEFT : DIK_Z, 1);
        // Only Play_Frame is measured; setting the keys stays outside.
        allocations_counting = 1;
        Play_Frame();
        allocations_counting = 0;
    }
    EXPECT_EQ(allocations_seen, 0) << "allocations in 120 play frames";
}

}  // namespace

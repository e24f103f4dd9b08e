// The shot's launch, flight, bounds and drawing, the throw vectors, and the facing poses.
#include <gtest/gtest.h>

#include <cmath>

#include "game/shot.h"
#include "rules_support.h"

namespace {

// Drives the shot through launches, throws and flight steps, then checks the state, velocities,
// counter and whole-number position it leaves behind. Throw cases place the player on a ring and
// sector, call Shot_Throw and read shot_sprite; the bounds, truncation and animation cases use
// Shot_Launch so that the start and velocity can be picked freely. Because shot_sprite and
// game_state are globals, the fixture resets them before a test, and loops that launch repeatedly
// clear the state themselves. The throw vectors are checked against the geometry of the ring
// cells, and the facing poses against a table.
enum { IX = 8, IY = 9 };

struct Shot : ::testing::Test {
    void SetUp() override
    {
        Rules_Open_Devices();
        game_state = GAME_STATE_INITIAL;
        // A wiped sprite has state 0, so no flight carries over from an earlier test. The 8 by 8
        // size gives the launch its offset: a shot centred on 104 starts with its corner at 104 -
        // 4 = 100.
        shot_sprite = Sprite{};
        shot_sprite.width = 8;
        shot_sprite.height = 8;
    }
};

TEST_F(Shot, CounterClockwiseFromRingOneSectorZero)
{
    Rules_Put_Player(1, 0);
    ASSERT_EQ(player_sprite.x, 296.0f);
    Shot_Throw(THROW_COUNTER_CLOCKWISE);
    EXPECT_EQ(shot_sprite.state, 1);
    EXPECT_EQ(shot_sprite.user_words[IX], 308);
    EXPECT_EQ(shot_sprite.user_words[IY], 235);
    EXPECT_FLOAT_EQ(shot_sprite.x_velocity, -0.9132f);
    EXPECT_FLOAT_EQ(shot_sprite.y_velocity, -4.5924f);
    EXPECT_EQ(shot_sprite.counter, 0);
    EXPECT_EQ(shot_sprite.current_frame, 0);
    // One step adds the velocity and keeps the whole part: 308 - 0.9132 = 307.0868 becomes 307,
    // and 235 - 4.5924 = 230.4076 becomes 230.
    Shot_Fly();
    EXPECT_EQ(shot_sprite.user_words[IX], 307);
    EXPECT_EQ(shot_sprite.user_words[IY], 230);
    EXPECT_EQ(shot_sprite.counter, 1);
}

// Sector 6's clockwise vector, (32.44, -21.68), times each ring's factor.
TEST_F(Shot, SpeedGrowsWithTheRing)
{
    struct Case {
        int ring;
        float factor;
        float vx, vy;
    } cases[] = {
        {0, 0.12f, 3.8928f, -2.6016f},
        {1, 0.12f, 3.8928f, -2.6016f},
        {2, 0.18f, 5.8392f, -3.9024f},
        {3, 0.22f, 7.1368f, -4.7696f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shot_Speed_Factor(c.ring), c.factor);
        // A throw during a flight is ignored, so without this the later rows would still show the
        // first row's velocity.
        shot_sprite.state = 0;
        Rules_Put_Player(c.ring, 6);
        Shot_Throw(THROW_CLOCKWISE);
        EXPECT_FLOAT_EQ(shot_sprite.x_velocity, c.vx) << "ring " << c.ring;
        EXPECT_FLOAT_EQ(shot_sprite.y_velocity, c.vy) << "ring " << c.ring;
    }
}

// Every vector is about 39 pixels long and runs along the chord toward its target.
TEST(ThrowVectors, PointAlongTheChordToTheTarget)
{
    // There is no fixture here, so the test builds the tables it reads.
    Angle_Tables_Build();
    for (int s = 0; s < 16; s++) {
        for (int dir : {THROW_CLOCKWISE, THROW_COUNTER_CLOCKWISE}) {
            float a = throw_vectors[s][dir][0];
            float b = throw_vectors[s][dir][1];
            EXPECT_NEAR(std::hypot(a, b), 39.02, 0.01) << "sector " << s << " dir " << dir;
            // Adding 15 modulo 16 goes back one sector without turning negative: clockwise from
            // sector 0 aims at 15, and counter-clockwise from 15 aims at 0.
            int target = (s + (dir == THROW_COUNTER_CLOCKWISE ? 1 : 15)) % 16;
            RulesPoint from = Rules_Cell(3, s), to = Rules_Cell(3, target);
            double cx = to.x - from.x, cy = to.y - from.y;
            // The dot product over both lengths is the cosine of the angle between vector and
            // chord; above 0.999 they are less than about 2.6 degrees apart.
            double cosine = (a * cx + b * cy) / (std::hypot(a, b) * std::hypot(cx, cy));
            EXPECT_GT(cosine, 0.999) << "sector " << s << " dir " << dir;
        }
        // Sector s + 8 lies opposite s, so the chord from s + 7 to s + 8 runs parallel to the one
        // from s to s - 1, and the two table entries must be equal.
        for (int k = 0; k < 2; k++)
            EXPECT_EQ(throw_vectors[s][THROW_CLOCKWISE][k], throw_vectors[(s + 7) % 16][THROW_COUNTER_CLOCKWISE][k])
                << "sector " << s;
    }
}

// A step that reaches past a bound stops the shot before it can be drawn there.
TEST_F(Shot, BoundsStopTheFlight)
{
    // Rows come in pairs on either side of a limit: x may be 0 to 439 and y 18 to 440. For "ix
    // 440" the shot starts at 436 and one step of 4 takes it out. The position that broke the
    // limit stays in the words; only the state and counter are cleared.
    struct Case {
        const char* what;
        float cx, cy, vx, vy;   // the shot starts at (cx - 4, cy - 4)
        int ix, iy, flying;
    } cases[] = {
        {"ix 439", 439, 100, 4, 0, 439, 96, 1},
        {"ix 440", 440, 100, 4, 0, 440, 96, 0},
        {"ix 0", 5, 100, -1, 0, 0, 96, 1},
        {"ix -1", 4, 100, -1, 0, -1, 96, 0},
        {"iy 440", 100, 440, 0, 4, 96, 440, 1},
        {"iy 441", 100, 441, 0, 4, 96, 441, 0},
        {"iy 18", 100, 23, 0, -1, 96, 18, 1},
        {"iy 17", 100, 22, 0, -1, 96, 17, 0},
        {"a step of -0.5 from 0 truncates back to 0", 4, 100, -0.5f, 0, 0, 96, 1},
    };
    for (const Case& c : cases) {
        shot_sprite.state = 0;
        Shot_Launch(c.cx, c.cy, c.vx, c.vy);
        Shot_Fly();
        EXPECT_EQ(shot_sprite.user_words[IX], c.ix) << c.what;
        EXPECT_EQ(shot_sprite.user_words[IY], c.iy) << c.what;
        EXPECT_EQ(shot_sprite.state, c.flying) << c.what;
        if (!c.flying) {
            EXPECT_EQ(shot_sprite.counter, 0) << c.what;
        }
    }
}

TEST_F(Shot, TruncationMovesNegativeStepsOneFurther)
{
    // The sum is truncated, not the step: 100 + 4.59 gives 104, four pixels on, while 100 - 4.59 =
    // 95.41 gives 95, five pixels back. A whole step of -1.0 moves exactly one.
    struct Case {
        float v;
        int after;
    } cases[] = {{4.59f, 104}, {-4.59f, 95}, {0.99f, 100}, {-0.99f, 99}, {-1.0f, 99}};
    for (const Case& c : cases) {
        shot_sprite.state = 0;
        Shot_Launch(104, 104, c.v, c.v);
        Shot_Fly();
        EXPECT_EQ(shot_sprite.user_words[IX], c.after) << c.v;
        EXPECT_EQ(shot_sprite.user_words[IY], c.after) << c.v;
    }
}

// Launched, it is drawn on the next eight frames with frames 0..7 and gone on the ninth.
TEST_F(Shot, EightStepsDrawnWithEveryFrame)
{
    Rules_Solid_Sprite(&shot_sprite, 0, 0, 8, 8, 8, 200);
    // State 1 means a shot in flight, so it is cleared after the sprite is built and before the
    // launch.
    shot_sprite.state = 0;
    Shot_Launch(104, 104, 10, 0);
    for (int step = 1; step <= 9; step++) {
        Rules_Clear_Back();
        Shot_Fly();
        Shot_Draw();
        // The corner starts at 100 and moves 10 a step, so step 1 shows colour 200 at x 110 and
        // step 8 shows 207 at x 180.
        int ix = 100 + 10 * step;
        if (step <= 8) {
            EXPECT_EQ(shot_sprite.state, 1) << "step " << step;
            EXPECT_EQ(Rules_Back_Pixel(ix, 100), 200 + step - 1) << "step " << step;
            EXPECT_EQ(Rules_Back_Pixel(ix + 7, 107), 200 + step - 1) << "step " << step;
            EXPECT_EQ(Rules_Back_Pixel(ix - 1, 100), 0) << "step " << step;
        } else {
            EXPECT_EQ(shot_sprite.state, 0);
            EXPECT_EQ(shot_sprite.counter, 0);
            EXPECT_EQ(Rules_Back_Pixel(ix, 100), 0) << "drawn after its last step";
        }
    }
    EXPECT_EQ(shot_sprite.current_frame, 0);
    Sprite_Destroy(&shot_sprite);
}

TEST_F(Shot, ThrowDuringFlightChangesNothing)
{
    SND_POP = Rules_Load_Sound("pop", 40);
    ASSERT_GE(SND_POP, 0);
    Rules_Put_Player(2, 5);
    Shot_Throw(THROW_COUNTER_CLOCKWISE);
    Shot_Fly();
    Shot_Fly();
    Shot_Draw();
    Sprite before = shot_sprite;
    Rules_Watch_Sounds();
    // A different ring and sector, so a throw that wrongly took effect would change the velocity
    // and position compared below.
    Rules_Put_Player(3, 12);
    Shot_Throw(THROW_CLOCKWISE);
    EXPECT_EQ(memcmp(&before, &shot_sprite, sizeof before), 0);
    EXPECT_EQ(Rules_Sounds().Count(SND_POP), 0);

    // Once it has landed and the pop has died away, the next throw flies and pops.
    for (int i = 0; i < 8; i++)
        Shot_Fly();
    // The wait outlasts the 40-sample pop, so a sound still playing cannot affect the count of the
    // next one.
    Clock_Start();
    Clock_Wait(20);
    ASSERT_EQ(shot_sprite.state, 0);
    Shot_Throw(THROW_CLOCKWISE);
    EXPECT_EQ(shot_sprite.state, 1);
    EXPECT_EQ(Rules_Sounds().Count(SND_POP), 1);
    // The fixture has no TearDown, so the observer is removed by hand.
    Sound_Set_Observer(nullptr);
}

TEST_F(Shot, FacingPoses)
{
    // Sectors 0, 4, 8 and 12 have a pose to themselves and the three sectors between them share
    // one. Turning adds 8 and dying adds 16, so the sums do not collide: sector 5 with both gives
    // 7 + 8 + 16 = 31.
    const int base[16] = {2, 1, 1, 1, 0, 7, 7, 7, 6, 5, 5, 5, 4, 3, 3, 3};
    for (int s = 0; s < 16; s++) {
        EXPECT_EQ(Facing_Base_Pose(s), base[s]) << "sector " << s;
        for (int turn : {0, 8}) {
            for (int dying : {0, 16}) {
                game_state.player_sector = s;
                game_state.facing_turn = turn;
                game_state.facing_dying = dying;
                Player_Set_Facing();
                EXPECT_EQ(game_state.facing_frame, base[s] + turn + dying) << "sector " << s;
            }
        }
    }
}

}  // namespace

// The ring geometry: angle tables, radii, positions, the ring step, the grid's
// rotation and the free-cell pick.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "game/ring.h"
#include "platform/random.h"

namespace {

struct RingTables : ::testing::Test {
    static void SetUpTestSuite() { Angle_Tables_Build(); }
};

// The offsets (dx, dy) of every cell: x = origin + dx, y = origin - dy.
const int OFFSETS[16][3][2] = {
    {{73, 0}, {123, 0}, {173, 0}},
    {{67, 27}, {113, 47}, {159, 66}},
    {{51, 51}, {86, 86}, {122, 122}},
    {{27, 67}, {47, 113}, {66, 159}},
    {{0, 73}, {0, 123}, {0, 173}},
    {{-27, 67}, {-47, 113}, {-66, 159}},
    {{-51, 51}, {-86, 86}, {-122, 122}},
    {{-67, 27}, {-113, 47}, {-159, 66}},
    {{-73, 0}, {-123, 0}, {-173, 0}},
    {{-67, -27}, {-113, -47}, {-159, -66}},
    {{-51, -51}, {-86, -86}, {-122, -122}},
    {{-27, -67}, {-47, -113}, {-66, -159}},
    {{0, -73}, {0, -123}, {0, -173}},
    {{27, -67}, {47, -113}, {66, -159}},
    {{51, -51}, {86, -86}, {122, -122}},
    {{67, -27}, {113, -47}, {159, -66}},
};

TEST_F(RingTables, EveryCellOfTheOffsetTable)
{
    for (int origin : {RING_ORIGIN_ACTOR, RING_ORIGIN_REFILL}) {
        for (int s = 0; s < 16; s++) {
            for (int r = 1; r <= 3; r++) {
                int x = -1, y = -1;
                Ring_Position(r, s, origin, &x, &y);
                EXPECT_EQ(x, origin + OFFSETS[s][r - 1][0]) << "ring " << r << " sector " << s;
                EXPECT_EQ(y, origin - OFFSETS[s][r - 1][1]) << "ring " << r << " sector " << s;
            }
        }
    }
}

// The factor is a little more than a degree, so the quarter turns are tiny non-zeros
// whose sign decides how they truncate.
TEST_F(RingTables, QuarterTurnsAreTinyNonZeros)
{
    struct Case {
        const float* table;
        int sector;
        double expected;
    } cases[] = {
        {sector_cos, 4, -4.37e-8},
        {sector_sin, 8, -8.74e-8},
        {sector_cos, 12, 1.31e-7},
    };
    for (const Case& c : cases) {
        float v = c.table[c.sector];
        EXPECT_NE(v, 0.0f) << "sector " << c.sector;
        EXPECT_NEAR(v, c.expected, 0.01e-7) << "sector " << c.sector;
    }
    EXPECT_EQ(sector_cos[0], 1.0f);
    EXPECT_EQ(sector_sin[0], 0.0f);
}

TEST_F(RingTables, TruncationNotRoundingOrFlooring)
{
    struct Case {
        int ring, sector, origin, x, y;
    } cases[] = {
        {2, 4, 223, 223, 100},   // 123 x -4.37e-8 floors to -1 but truncates to 0
        {1, 8, 223, 150, 223},
        {3, 12, 223, 223, 396},
        {2, 2, 223, 309, 137},   // 86.97 truncates to 86
        {1, 0, 236, 309, 236},   // the refill item
        {1, 0, 223, 296, 223},   // a treat
        {2, 10, 223, 137, 309},  // -86.97 truncates to -86, not -87
    };
    for (const Case& c : cases) {
        int x = 0, y = 0;
        Ring_Position(c.ring, c.sector, c.origin, &x, &y);
        EXPECT_EQ(x, c.x) << "ring " << c.ring << " sector " << c.sector;
        EXPECT_EQ(y, c.y) << "ring " << c.ring << " sector " << c.sector;
    }
}

TEST(Ring, Radius)
{
    struct Case {
        int ring, radius;
    } cases[] = {{0, 0}, {1, 73}, {2, 123}, {3, 173}, {4, 0}, {-1, 0}, {100, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Ring_Radius(c.ring), c.radius) << "ring " << c.ring;
}

TEST(Ring, StepWrapsEachWay)
{
    struct Case {
        int ring, sector, next;
    } cases[] = {
        {1, 0, 1}, {1, 14, 15}, {1, 15, 0},
        {2, 1, 0}, {2, 0, 15}, {2, 15, 14},
        {3, 7, 8}, {3, 15, 0},
        {0, 5, 5}, {4, 15, 15}, {-1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ring_Step(c.ring, c.sector), c.next) << "ring " << c.ring << " sector " << c.sector;
}

// Every cell's content goes where Ring_Step sends a thing standing in it.
TEST(Ring, GridRotationFollowsTheRingStep)
{
    int32_t before[RING_COUNT][RING_SECTORS];
    for (int r = 0; r < RING_COUNT; r++)
        for (int s = 0; s < RING_SECTORS; s++)
            before[r][s] = occupancy[r][s] = 1000 * (r + 1) + s;
    Grid_Rotate();
    for (int r = 0; r < RING_COUNT; r++)
        for (int s = 0; s < RING_SECTORS; s++)
            EXPECT_EQ(occupancy[r][Ring_Step(r + 1, s)], before[r][s]) << "ring " << r + 1 << " sector " << s;
}

TEST(Ring, EnemyOnTheMiddleRingTurnsClockwise)
{
    Grid_Clear();
    occupancy[1][0] = CELL_ENEMY;
    occupancy[1][1] = CELL_REFILL;
    Grid_Rotate();
    EXPECT_EQ(occupancy[1][15], CELL_ENEMY);
    EXPECT_EQ(occupancy[1][0], CELL_REFILL);
    EXPECT_EQ(occupancy[1][1], CELL_EMPTY);
}

// Ring first, then sector, both drawn again on a taken cell. Each seed's first draw is
// (ring, sector) of the taken cell; the next two give the pick; the fifth comes after.
TEST(Ring, PickDrawsRingThenSectorAndRetriesTakenCells)
{
    struct Case {
        uint32_t seed;
        int taken_ring, taken_sector;
        int ring, sector;
        int next_draw;
    } cases[] = {
        {1, 3, 3, 2, 4, 19169},       // 41 % 3, 18467 % 16; then 6334 % 3, 26500 % 16
        {7, 2, 14, 3, 0, 15521},      // 61 % 3, 17422 % 16; then 15215 % 3, 7040 % 16
        {12345, 1, 12, 2, 13, 5828},  // 7584 % 3, 19164 % 16; then 25795 % 3, 22125 % 16
    };
    for (const Case& c : cases) {
        Grid_Clear();
        occupancy[c.taken_ring - 1][c.taken_sector] = CELL_TREAT_BASE;
        Plat_Srand(c.seed);
        int ring = -1, sector = -1;
        Pick_Free_Cell(&ring, &sector);
        EXPECT_EQ(ring, c.ring) << "seed " << c.seed;
        EXPECT_EQ(sector, c.sector) << "seed " << c.seed;
        EXPECT_EQ(Plat_Rand(), c.next_draw) << "seed " << c.seed << ": the pick used another number of draws";
    }
}

TEST(Ring, PickFindsTheLastFreeCell)
{
    Plat_Srand(3);
    for (int free_r = 0; free_r < 3; free_r++) {
        for (int free_s : {0, 9, 15}) {
            for (auto& row : occupancy)
                for (int32_t& cell : row)
                    cell = CELL_ENEMY;
            occupancy[free_r][free_s] = CELL_EMPTY;
            int ring = -1, sector = -1;
            Pick_Free_Cell(&ring, &sector);
            EXPECT_EQ(ring, free_r + 1);
            EXPECT_EQ(sector, free_s);
        }
    }
}

}  // namespace

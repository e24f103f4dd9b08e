// The actors: level set-up and its draws, the zones, the cell tests, the hit test,
// eating and the super mode, animation and the ring turn.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "rules_support.h"

namespace {

// "0,8-10,15" -> the set of sectors it names.
std::set<int> Sectors(const std::string& list)
{
    std::set<int> out;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        // A doubled or leading comma gives an empty item, and std::stoi throws on an empty string,
        // so such items are skipped. An empty list gives an empty set.
        if (item.empty())
            continue;
        // "8-10" has its dash at 1, so from is 8 and to is 10, both included. "15" has none:
        // substr(0, npos) takes the whole item and the range is 15 to 15.
        size_t dash = item.find('-');
        int from = std::stoi(item.substr(0, dash));
        int to = dash == std::string::npos ? from : std::stoi(item.substr(dash + 1));
        for (int s = from; s <= to; s++)
            out.insert(s);
    }
    return out;
}

// SetUp puts back game_state but not the other globals these tests use: the grid, the enemy and
// treat records, the refill and the player's sprite may still hold what an earlier test left. A
// test sets up for itself what it reads of them.
struct Actors : ::testing::Test {
    void SetUp() override
    {
        Angle_Tables_Build();
        game_state = GAME_STATE_INITIAL;
    }
};

// Which ring cells are under water at each flood level.
TEST_F(Actors, FloodCellsAtEveryLevel)
{
    // Indexed by flood level 0 to 5, then ring - 1. A higher level does not simply add cells:
    // sectors 12 and 13, wet on all three rings at level 0, are dry on all three from level 1 on.
    const char* table[6][3] = {
        {"9-15", "9-15", "9-15"},
        {"0,8-10,15", "0,8-11,14,15", "0,8-11,14,15"},
        {"0,1,6-10,15", "0,1,7-11,14,15", "0,8-11,14,15"},
        {"0,1,6-10,15", "0-2,6-11,14,15", "0,1,7-11,14,15"},
        {"0,1,6-10,15", "0-2,5-11,14,15", "0-2,6-11,14,15"},
        {"0,1,6-10,15", "0-2,5-11,14,15", "0-2,5-11,14,15"},
    };
    for (int level = 0; level <= 5; level++) {
        game_state.flood_level = level;
        for (int ring = 1; ring <= 3; ring++) {
            std::set<int> wet = Sectors(table[level][ring - 1]);
            for (int s = 0; s < 16; s++) {
                Rules_Put_Player(ring, s);
                EXPECT_EQ(In_Flood(), wet.count(s) ? 1 : 0) << "level " << level << " ring " << ring << " sector " << s;
            }
        }
        // The centre spot is at 224, 207. That is above the level 0 water line at y 240, and from
        // level 1 on it lies within the dry column, so no level wets it.
        Rules_Put_Player(0, 4);
        EXPECT_EQ(In_Flood(), 0) << "centre at level " << level;
    }
}

// The water line and the dry column, exactly on and just past each edge.
TEST_F(Actors, FloodEdgesAreStrict)
{
    // A point on the line itself is dry: at level 0, y 240 is dry while 240.5 and 241 are wet. The
    // dry column includes both its edges, so at level 1 x 189 and 289 are dry, 188 and 290 wet.
    // Levels outside 0 to 5, here 6 and -1, have no water at all.
    struct Case {
        int level;
        float x, y;
        int wet;
    } cases[] = {
        {0, 223, 240, 0}, {0, 223, 241, 1}, {0, 0, 240.5f, 1},
        {1, 100, 202, 0}, {1, 100, 203, 1},
        {1, 189, 300, 0}, {1, 188, 300, 1}, {1, 289, 300, 0}, {1, 290, 300, 1},
        {2, 0, 164, 0}, {2, 0, 165, 1}, {3, 400, 126, 0}, {3, 400, 127, 1},
        {4, 0, 78, 0}, {4, 0, 79, 1}, {5, 0, 40, 0}, {5, 0, 41, 1},
        {6, 0, 400, 0}, {-1, 0, 400, 0},
    };
    // The position goes straight into the sprite while ring and sector stay as they were, so the
    // differing answers can come only from the level and the coordinates.
    for (const Case& c : cases) {
        game_state.flood_level = c.level;
        player_sprite.x = c.x;
        player_sprite.y = c.y;
        EXPECT_EQ(In_Flood(), c.wet) << "level " << c.level << " at " << c.x << ", " << c.y;
    }
}

// Ring 1 sector 0 is at 296, 223. At level 1 that is below the line at y 202 and right of the dry
// column's edge at 289, so it is wet; at level 0 the line is at 240 and it is dry. Sector 12,
// straight below the centre, is the reverse: past the level 0 line, but inside the column at level
// 1.
TEST_F(Actors, FloodLevelOneWetsTheRightNotTheBottom)
{
    struct Case {
        int level, sector, wet;
    } cases[] = {{1, 0, 1}, {1, 12, 0}, {0, 0, 0}, {0, 12, 1}};
    for (const Case& c : cases) {
        game_state.flood_level = c.level;
        Rules_Put_Player(1, c.sector);
        EXPECT_EQ(In_Flood(), c.wet) << "level " << c.level << " sector " << c.sector;
    }
}

// The hazard is one fixed area, y past 244 and x between 167 and 279, so a wider ring has fewer
// sectors in it: five on ring 1, three on ring 2, one on ring 3. The centre, at y 207, is above
// it.
TEST_F(Actors, HazardCells)
{
    const char* table[3] = {"10-14", "11-13", "12"};
    for (int ring = 1; ring <= 3; ring++) {
        std::set<int> hot = Sectors(table[ring - 1]);
        for (int s = 0; s < 16; s++) {
            Rules_Put_Player(ring, s);
            EXPECT_EQ(In_Hazard(), hot.count(s) ? 1 : 0) << "ring " << ring << " sector " << s;
        }
    }
    Rules_Put_Player(0, 12);
    EXPECT_EQ(In_Hazard(), 0);
}

TEST_F(Actors, HazardEdgesAreStrict)
{
    // The half values show that the coordinates are compared as floats: 167.5 is hot, though cut
    // to a whole number it would be 167 and cold. In the same way 278.5 is hot, though rounded up
    // to 279 it would be cold.
    struct Case {
        float x, y;
        int hot;
    } cases[] = {
        {223, 244, 0}, {223, 245, 1},
        {167, 300, 0}, {167.5f, 300, 1}, {168, 300, 1},
        {279, 300, 0}, {278.5f, 300, 1}, {278, 300, 1},
    };
    for (const Case& c : cases) {
        player_sprite.x = c.x;
        player_sprite.y = c.y;
        EXPECT_EQ(In_Hazard(), c.hot) << c.x << ", " << c.y;
    }
}

// The order is part of the result. The seed comes first because the placing draws from that
// generator, the grid is cleared so that old codes do not count as taken cells, and each later
// group must find the cells the earlier ones took.
void Set_Up_Level(unsigned seed)
{
    Plat_Srand(seed);
    Grid_Clear();
    Enemies_Place();
    Treats_Place();
    Refill_Place();
}

// Ten enemies, five treats and one refill share the 48 ring cells. Several seeds are tried because
// the placing is random, so ranges and agreement between records and grid are tested here, not
// exact cells.
TEST_F(Actors, SetUpFillsSixteenCellsOneCodeEach)
{
    for (unsigned seed : {1u, 2u, 99u, 2024u, 65535u}) {
        Set_Up_Level(seed);
        std::set<int> cells;
        // A failed ASSERT returns from this lambda, not from the test. It comes first so that a
        // bad ring or sector never indexes the grid below. The key ring * 16 + sector differs for
        // every cell, so two things sharing one leave the set too small.
        auto check = [&](int ring, int sector, float x, float y, int origin, int code, const char* what) {
            ASSERT_GE(ring, 1);
            ASSERT_LE(ring, 3);
            ASSERT_GE(sector, 0);
            ASSERT_LE(sector, 15);
            cells.insert(ring * 16 + sector);
            RulesPoint p = Rules_Cell(ring, sector, origin);
            EXPECT_EQ(x, (float)p.x) << what << ", seed " << seed;
            EXPECT_EQ(y, (float)p.y) << what << ", seed " << seed;
            EXPECT_EQ(occupancy[ring - 1][sector], code) << what << ", seed " << seed;
        };
        for (const Actor& e : enemies) {
            EXPECT_EQ(e.kind, ACTOR_KIND_ENEMY);
            EXPECT_EQ(e.alive, 1);
            EXPECT_GE(e.frame, 0);
            EXPECT_LE(e.frame, 7);
            check(e.ring, e.sector, e.x, e.y, RING_ORIGIN_ACTOR, CELL_ENEMY, "enemy");
        }
        for (int i = 0; i < TREAT_COUNT; i++) {
            const Actor& t = treats[i];
            EXPECT_EQ(t.alive, 1);
            if (i == 0) {
                EXPECT_EQ(t.kind, TREAT_KIND_SUPER);
                // Frames come in runs of eight. Kind k starts at 8 * k, so kinds 0 to 5 use frames
                // 0 to 47 and the super treat has 48 to 55.
                EXPECT_EQ(t.first_frame, 48);
                EXPECT_GE(t.frame, 48);
                EXPECT_LE(t.frame, 55);
                // its cell keeps the code of the kind it was given first
                int code = occupancy[t.ring - 1][t.sector];
                EXPECT_GE(code, CELL_TREAT_BASE);
                EXPECT_LE(code, CELL_TREAT_BASE + 5);
                check(t.ring, t.sector, t.x, t.y, RING_ORIGIN_ACTOR, code, "super treat");
            } else {
                EXPECT_GE(t.kind, 0);
                EXPECT_LE(t.kind, 5);
                EXPECT_EQ(t.first_frame, 8 * t.kind);
                EXPECT_GE(t.frame, t.first_frame);
                EXPECT_LE(t.frame, t.first_frame + 7);
                check(t.ring, t.sector, t.x, t.y, RING_ORIGIN_ACTOR, CELL_TREAT_BASE + t.kind, "treat");
            }
        }
        check(refill_item.ring, refill_item.sector, refill_item.x, refill_item.y, RING_ORIGIN_REFILL, CELL_REFILL,
              "refill");
        // Two counts, for two different mistakes: 16 distinct cells means no two things share one,
        // and 16 filled grid cells means no code was left behind where nothing stands.
        EXPECT_EQ(cells.size(), 16u) << "seed " << seed;
        int taken = 0;
        for (auto& row : occupancy)
            for (int32_t cell : row)
                taken += cell != CELL_EMPTY;
        EXPECT_EQ(taken, 16) << "seed " << seed;
    }
}

// Levels worked out by hand from the generator's numbers and the set-up order: per
// enemy a frame then a free cell (ring, then sector, both drawn again on a taken cell),
// per treat a kind, a frame and a cell, a frame for the super treat, the refill's cell.
// Seed 12345 draws ten numbers more than the plain 53, for the cells it finds taken.
struct PlacedCell {
    int ring, sector, frame;
};
// The frame counts from the start of all the treat frames, not within the kind: kind 5 with frame
// 46 is the seventh of the run that starts at 40.
struct PlacedTreat {
    int ring, sector, kind, frame;
};
struct Layout {
    uint32_t seed;
    PlacedCell enemies[ENEMY_COUNT];
    PlacedTreat treats[TREAT_COUNT];   // the first as drawn, before it becomes the super treat
    int super_frame;
    int refill_ring, refill_sector;
    int next_draw;   // the number after the set-up: the set-up drew no more and no fewer
};

// The plain 53 draws are 10 enemies at 3 each, 5 treats at 4 each, 1 frame for the super treat and
// 2 for the refill: 30 + 20 + 1 + 2. The ten extra for seed 12345 are five repeated pairs of ring
// and sector. A changed draw order or an added draw shifts everything placed after it, so these
// tables would have to be worked out anew.
const Layout LAYOUTS[] = {
    {1,
     {{3, 14, 1}, {3, 12, 4}, {1, 2, 6}, {3, 1, 0}, {1, 9, 1}, {2, 6, 3}, {1, 7, 3}, {3, 9, 4}, {2, 13, 4}, {3, 7, 4}},
     {{3, 2, 5, 46}, {3, 11, 3, 24}, {3, 3, 1, 14}, {1, 8, 2, 21}, {3, 4, 3, 31}},
     51, 3, 6, 32757},
    {12345,
     {{1, 3, 0}, {3, 13, 5}, {2, 0, 5}, {2, 4, 4}, {1, 14, 6}, {1, 5, 0}, {3, 12, 6}, {3, 4, 5}, {1, 4, 0}, {1, 10, 0}},
     {{1, 15, 0, 0}, {3, 1, 2, 22}, {3, 15, 5, 44}, {1, 8, 4, 33}, {3, 14, 2, 23}},
     48, 3, 11, 23667},
    {2024,
     {{1, 1, 0}, {2, 10, 0}, {1, 5, 6}, {3, 3, 3}, {1, 2, 3}, {3, 10, 1}, {2, 6, 4}, {1, 11, 5}, {3, 9, 5}, {2, 0, 2}},
     {{2, 5, 1, 13}, {2, 11, 2, 23}, {1, 13, 4, 39}, {3, 6, 3, 27}, {2, 1, 5, 47}},
     54, 2, 7, 22739},
};

TEST_F(Actors, ANewGameLaysOutTheLevelItsSeedGives)
{
    for (const Layout& want : LAYOUTS) {
        Plat_Srand(want.seed);
        Game_New();
        for (int i = 0; i < ENEMY_COUNT; i++) {
            const PlacedCell& e = want.enemies[i];
            EXPECT_EQ(enemies[i].ring, e.ring) << "enemy " << i << ", seed " << want.seed;
            EXPECT_EQ(enemies[i].sector, e.sector) << "enemy " << i << ", seed " << want.seed;
            EXPECT_EQ(enemies[i].frame, e.frame) << "enemy " << i << ", seed " << want.seed;
        }
        for (int i = 0; i < TREAT_COUNT; i++) {
            const PlacedTreat& t = want.treats[i];
            EXPECT_EQ(treats[i].ring, t.ring) << "treat " << i << ", seed " << want.seed;
            EXPECT_EQ(treats[i].sector, t.sector) << "treat " << i << ", seed " << want.seed;
            // This covers treat 0 too: its record has turned into the super treat, but the grid
            // still shows the kind it was drawn with. Its first kind and frame are gone from the
            // record, so those two are compared from treat 1 on.
            EXPECT_EQ(occupancy[t.ring - 1][t.sector], CELL_TREAT_BASE + t.kind) << "treat " << i << ", seed " << want.seed;
            if (i > 0) {
                EXPECT_EQ(treats[i].kind, t.kind) << "treat " << i << ", seed " << want.seed;
                EXPECT_EQ(treats[i].frame, t.frame) << "treat " << i << ", seed " << want.seed;
            }
        }
        EXPECT_EQ(treats[0].frame, want.super_frame) << "super treat, seed " << want.seed;
        EXPECT_EQ(refill_item.ring, want.refill_ring) << "refill, seed " << want.seed;
        EXPECT_EQ(refill_item.sector, want.refill_sector) << "refill, seed " << want.seed;
        // This takes one more number from the generator, which does no harm because the next
        // layout seeds it again.
        EXPECT_EQ(Plat_Rand(), want.next_draw) << "seed " << want.seed << ": the set-up used another number of draws";
    }
}

TEST_F(Actors, CellTestsAnswerNoAtTheCentre)
{
    Grid_Clear();
    for (Actor& e : enemies)
        e.alive = 0;
    for (Actor& t : treats)
        t.alive = 0;
    // Things whose fields could match a centre player's sector.
    enemies[0] = Actor{ACTOR_KIND_ENEMY, 1, 0, 0, 0, 0, 4, 0};
    // The values run kind, alive, first frame, frame, x, y, sector, ring. Both records are alive
    // in sector 4 of ring 0, as is the refill, so comparing ring and sector alone would report a
    // contact for all three.
    treats[0] = Actor{1, 1, 8, 8, 0, 0, 4, 0};
    refill_item = RefillItem{0, 4, 0, 0};
    Rules_Put_Player(0, 4);
    int index = -1;
    EXPECT_EQ(Touches_Enemy(), 0);
    EXPECT_EQ(Find_Treat_Here(&index), 0);
    EXPECT_EQ(At_Refill(), 0);
}

TEST_F(Actors, CellTestsMatchRingAndSectorOfLiveThings)
{
    Grid_Clear();
    for (Actor& e : enemies)
        e.alive = 0;
    for (Actor& t : treats)
        t.alive = 0;
    Rules_Put_Enemy(3, 2, 5);
    Rules_Put_Treat(2, 1, 1, 5);
    Rules_Put_Treat(4, 3, 3, 5);
    // The dead copies stand where a live thing of the other sort is: enemy 7 at 3/5 on treat 4's
    // cell, treat 1 at 2/5 on enemy 3's. If alive were ignored, the cases for those two cells
    // would find both an enemy and a treat.
    enemies[7] = enemies[3];
    enemies[7].alive = 0;
    enemies[7].ring = 3;
    treats[1] = treats[2];
    treats[1].alive = 0;
    treats[1].ring = 2;
    refill_item = RefillItem{3, 6, 0, 0};
    struct Case {
        int ring, sector, enemy, treat, treat_index, refill;
    } cases[] = {
        {2, 5, 1, 0, -1, 0},
        {1, 5, 0, 1, 2, 0},
        {3, 5, 0, 1, 4, 0},   // the dead enemy there is no contact
        {2, 6, 0, 0, -1, 0},
        {3, 6, 0, 0, -1, 1},
        {1, 6, 0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        Rules_Put_Player(c.ring, c.sector);
        // The index is compared only when a treat is found, so the test does not fix what a miss
        // leaves in it.
        int index = -1;
        EXPECT_EQ(Touches_Enemy(), c.enemy) << c.ring << "/" << c.sector;
        EXPECT_EQ(Find_Treat_Here(&index), c.treat) << c.ring << "/" << c.sector;
        if (c.treat) {
            EXPECT_EQ(index, c.treat_index) << c.ring << "/" << c.sector;
        }
        EXPECT_EQ(At_Refill(), c.refill) << c.ring << "/" << c.sector;
    }
}

// The cell's code is asked first. Anything but CELL_ENEMY is left alone, even with a live enemy
// record there. CELL_ENEMY is cleared in any case, but the answer is 1 only if a live record stood
// there to be killed.
TEST_F(Actors, HitEnemyAtGoesByTheGrid)
{
    struct Case {
        const char* what;
        int ring, sector;
        int32_t code;       // what the cell holds before
        int live_record;    // a live enemy record stands there
        int hit;
        int32_t code_after;
    } cases[] = {
        {"enemy", 2, 7, CELL_ENEMY, 1, 1, CELL_EMPTY},
        {"enemy on the last sector", 3, 15, CELL_ENEMY, 1, 1, CELL_EMPTY},
        {"grid says enemy, no live record", 1, 3, CELL_ENEMY, 0, 0, CELL_EMPTY},
        {"treat", 1, 3, CELL_TREAT_BASE + 2, 0, 0, CELL_TREAT_BASE + 2},
        {"treat over a stale enemy record", 2, 9, CELL_TREAT_BASE + 5, 1, 0, CELL_TREAT_BASE + 5},
        {"refill", 3, 0, CELL_REFILL, 0, 0, CELL_REFILL},
        {"empty", 2, 2, CELL_EMPTY, 0, 0, CELL_EMPTY},
    };
    for (const Case& c : cases) {
        Grid_Clear();
        for (Actor& e : enemies)
            e.alive = 0;
        // A live enemy elsewhere that must not be touched.
        Rules_Put_Enemy(0, c.ring == 1 ? 2 : 1, c.sector);
        if (c.live_record)
            Rules_Put_Enemy(5, c.ring, c.sector);
        // This must follow Rules_Put_Enemy, which writes CELL_ENEMY into the grid itself. The
        // other way round, the case of a treat over a stale record would lose its treat code.
        occupancy[c.ring - 1][c.sector] = c.code;
        EXPECT_EQ(Hit_Enemy_At(c.ring, c.sector), c.hit) << c.what;
        EXPECT_EQ(occupancy[c.ring - 1][c.sector], c.code_after) << c.what;
        EXPECT_EQ(enemies[0].alive, 1) << c.what;
        if (c.live_record) {
            EXPECT_EQ(enemies[5].alive, c.hit ? 0 : 1) << c.what;
        }
    }
}

// The grid has no row for the centre: ring - 1 would be -1. The call has to answer 0 before it
// touches the grid, and the enemy on ring 1 shows that the nearest row is not used instead.
TEST_F(Actors, HitEnemyAtTheCentreIsNothing)
{
    Grid_Clear();
    Rules_Put_Enemy(0, 1, 4);
    for (int s = 0; s < 16; s++)
        EXPECT_EQ(Hit_Enemy_At(0, s), 0);
    EXPECT_EQ(enemies[0].alive, 1);
    EXPECT_EQ(occupancy[0][4], CELL_ENEMY);
}

// Eating through Player_Update: the field, the treats on it and who eats in which order.
struct Eating : Actors {
    // The base SetUp goes first because it overwrites game_state, and with it the phase. The
    // refill waits at 3/4, a cell no test of this fixture stands on, so it plays no part in the
    // results.
    void SetUp() override
    {
        Actors::SetUp();
        Grid_Clear();
        for (Actor& e : enemies)
            e.alive = 0;
        for (Actor& t : treats)
            t.alive = 0;
        refill_item = RefillItem{3, 4, 0, 0};
        game_state.phase = PHASE_PLAYING;
    }
    void Eat_At(int ring, int sector)
    {
        Rules_Put_Player(ring, sector);
        Player_Update();
    }
};

// A treat in super mode is worth 100 << sprinkle_shift, taken before the shift goes up by one: 100
// << 0 for the super treat, up to 100 << 4 = 1600 for the last. Together that is 3100.
TEST_F(Eating, SuperTreatFirstThenDoublingValues)
{
    Rules_Put_Treat(0, TREAT_KIND_SUPER, 1, 1);
    for (int i = 1; i < 5; i++)
        Rules_Put_Treat(i, i, 1, 1 + i);
    const int gains[5] = {100, 200, 400, 800, 1600};
    const int shifts[5] = {1, 2, 3, 4, 5};
    for (int i = 0; i < 5; i++) {
        int before = game_state.score;
        Eat_At(1, 1 + i);
        EXPECT_EQ(game_state.score - before, gains[i]) << "treat " << i;
        EXPECT_EQ(game_state.sprinkle_shift, shifts[i]) << "treat " << i;
        EXPECT_EQ(treats[i].alive, 0);
        // The mode starts at 300, so five times 10 leaves it running for all the treats.
        game_state.super_timer -= 10;   // time passes between treats
    }
    EXPECT_EQ(game_state.score, 3100);
}

TEST_F(Eating, OrdinaryTreatOutsideSuperMode)
{
    // A shift left over from an earlier super mode must not count: it would make this treat worth
    // 100 << 3 = 800. With super_timer at 0 the worth is a flat 100 and the shift stays as it is.
    game_state.sprinkle_shift = 3;
    Rules_Put_Treat(2, 4, 2, 9);
    Eat_At(2, 9);
    EXPECT_EQ(game_state.score, 100);
    EXPECT_EQ(game_state.sprinkle_shift, 3);
    EXPECT_EQ(game_state.super_timer, 0);
    // The same cell again: nothing left to eat.
    Eat_At(2, 9);
    EXPECT_EQ(game_state.score, 100);
}

TEST_F(Eating, SuperTreatDuringSuperModeRestartsIt)
{
    // The order shows in the score: 100 << 3 is 800, while restarting the mode before counting
    // would have lost the shift of 3.
    game_state.super_timer = 40;
    game_state.sprinkle_shift = 3;
    Rules_Put_Treat(0, TREAT_KIND_SUPER, 3, 2);
    Eat_At(3, 2);
    EXPECT_EQ(game_state.score, 800);   // worth the running value, then the mode starts over
    EXPECT_EQ(game_state.super_timer, 300);
    EXPECT_EQ(game_state.sprinkle_shift, 1);
}

// Ring 1 sector 12 is in the hazard. The death mark has to be set before treats are looked for, or
// the player would score 100 while dying.
TEST_F(Eating, HazardOnATreatCellEatsNothing)
{
    Rules_Put_Treat(1, 2, 1, 12);
    Eat_At(1, 12);
    EXPECT_EQ(game_state.death_flag, 100);
    EXPECT_EQ(treats[1].alive, 1);
    EXPECT_EQ(game_state.score, 0);
}

// Ring 2 sector 3 is outside the hazard, so here it is the mark set beforehand that stops the
// eating.
TEST_F(Eating, AMarkedPlayerEatsNothing)
{
    game_state.death_flag = 100;
    Rules_Put_Treat(1, 2, 2, 3);
    Eat_At(2, 3);
    EXPECT_EQ(treats[1].alive, 1);
    EXPECT_EQ(game_state.score, 0);
}

// On ring 3 the hazard covers sector 12 alone, so at sector 10 the mark comes from the enemy. The
// cell is also under water at level 0: in_flood turns 1 only if the update goes on after the
// contact.
TEST_F(Eating, EnemyContactMarksDeathAndStillTestsTheFlood)
{
    game_state.flood_level = 0;
    game_state.in_flood = 0;
    Rules_Put_Enemy(2, 3, 10);
    Eat_At(3, 10);
    EXPECT_EQ(game_state.death_flag, 100);
    EXPECT_EQ(game_state.in_flood, 1);
}

TEST_F(Eating, NothingUnlessPlaying)
{
    for (int phase : {PHASE_DYING, PHASE_GAME_OVER}) {
        game_state.phase = phase;
        Rules_Put_Treat(1, 2, 2, 3);
        // Ring and sector are set directly and the sprite is parked at 1, 1, away from its cell.
        // An update that did any work would move it, so the unchanged x shows that nothing ran.
        game_state.player_ring = 2;
        game_state.player_sector = 3;
        player_sprite.x = 1;
        player_sprite.y = 1;
        Player_Update();
        EXPECT_EQ(treats[1].alive, 1) << "phase " << phase;
        EXPECT_EQ(player_sprite.x, 1.0f) << "phase " << phase;
    }
}

// Sector 0 is to the right of 223, 223 and the count runs counter-clockwise, so 4 is up and 8 is
// left. The rings lie 73, 123 and 173 out: ring 2 sector 4 has y 223 - 123 = 100. At the centre
// the sector makes no difference. The -5 put in before each call shows that both coordinates are
// written.
TEST_F(Eating, PlacesThePlayer)
{
    struct Case {
        int ring, sector;
        float x, y;
    } cases[] = {{0, 4, 224, 207}, {0, 13, 224, 207}, {1, 0, 296, 223}, {2, 4, 223, 100}, {3, 8, 50, 223}};
    for (const Case& c : cases) {
        game_state.player_ring = c.ring;
        game_state.player_sector = c.sector;
        player_sprite.x = player_sprite.y = -5;
        Player_Update();
        EXPECT_EQ(player_sprite.x, c.x) << c.ring << "/" << c.sector;
        EXPECT_EQ(player_sprite.y, c.y) << c.ring << "/" << c.sector;
    }
}

TEST_F(Actors, AnimationCyclesDeadOnesToo)
{
    for (Actor& t : treats)
        t.alive = 1;
    // The first two treats start near the end of their runs to show the wrap: 55 goes back to 48,
    // 31 to 24, never into the next kind's frames. Treat 0 and enemy 0 are dead and still advance.
    treats[0] = Actor{TREAT_KIND_SUPER, 0, 48, 54, 0, 0, 0, 1};
    treats[1] = Actor{3, 1, 24, 31, 0, 0, 1, 1};
    treats[2] = Actor{0, 1, 0, 0, 0, 0, 2, 1};
    enemies[0] = Actor{ACTOR_KIND_ENEMY, 0, 0, 6, 0, 0, 0, 1};
    enemies[1] = Actor{ACTOR_KIND_ENEMY, 1, 0, 0, 0, 0, 1, 1};
    // The timers carry over from call to call, so they must start at 0 for the table to hold:
    // treats then advance on every second call and enemies on every fifth, both together on call
    // 10.
    game_state.treat_anim_timer = 0;
    game_state.enemy_anim_timer = 0;
    struct Step {
        int t0, t1, t2, e0, e1;
    } steps[] = {
        {54, 31, 0, 6, 0},    // 1
        {55, 24, 1, 6, 0},    // 2: the treats advance
        {55, 24, 1, 6, 0},    // 3
        {48, 25, 2, 6, 0},    // 4
        {48, 25, 2, 7, 1},    // 5: the enemies advance
        {49, 26, 3, 7, 1},    // 6
        {49, 26, 3, 7, 1},    // 7
        {50, 27, 4, 7, 1},    // 8
        {50, 27, 4, 7, 1},    // 9
        {51, 28, 5, 0, 2},    // 10
    };
    int n = 1;
    for (const Step& s : steps) {
        Treats_Animate();
        Enemies_Animate();
        EXPECT_EQ(treats[0].frame, s.t0) << "call " << n;
        EXPECT_EQ(treats[1].frame, s.t1) << "call " << n;
        EXPECT_EQ(treats[2].frame, s.t2) << "call " << n;
        EXPECT_EQ(enemies[0].frame, s.e0) << "call " << n;
        EXPECT_EQ(enemies[1].frame, s.e1) << "call " << n;
        n++;
    }
}

TEST_F(Actors, TurnKeepsRecordsAndGridInAgreement)
{
    Set_Up_Level(4242);
    enemies[3].alive = 0;   // a hit enemy: its cell was cleared with it
    occupancy[enemies[3].ring - 1][enemies[3].sector] = CELL_EMPTY;
    Actor dead = enemies[3];
    Rules_Put_Player(0, 4);
    // A ring has 16 sectors and moves one per turn, so twenty turns take everything across the
    // border between sectors 15 and 0.
    for (int turn = 1; turn <= 20; turn++) {
        Rings_Turn();
        for (const Actor& e : enemies) {
            if (!e.alive)
                continue;
            EXPECT_EQ(occupancy[e.ring - 1][e.sector], CELL_ENEMY) << "turn " << turn;
            RulesPoint p = Rules_Cell(e.ring, e.sector);
            EXPECT_EQ(e.x, (float)p.x);
            EXPECT_EQ(e.y, (float)p.y);
        }
        // Treat 0 is left out because its cell has the code of its first kind, which the super
        // treat's own kind does not match.
        for (int i = 1; i < TREAT_COUNT; i++)
            EXPECT_EQ(occupancy[treats[i].ring - 1][treats[i].sector], CELL_TREAT_BASE + treats[i].kind)
                << "turn " << turn;
        EXPECT_EQ(occupancy[refill_item.ring - 1][refill_item.sector], CELL_REFILL) << "turn " << turn;
        RulesPoint r = Rules_Cell(refill_item.ring, refill_item.sector, RING_ORIGIN_REFILL);
        EXPECT_EQ(refill_item.x, (float)r.x);
    }
    // A dead enemy is not carried along. Twenty turns also make this a real test: after 16 a moved
    // one would be back where it began, after 20 it is four sectors off.
    EXPECT_EQ(enemies[3].sector, dead.sector);
    EXPECT_EQ(enemies[3].x, dead.x);
}

TEST_F(Actors, TurnLeavesACentrePlayerAlone)
{
    Rules_Empty_Field();
    // Rings 1 and 3 turn toward higher sectors, ring 2 toward lower, each wrapping.
    const struct {
        int ring, before, after;
    } moves[] = {{1, 15, 0}, {1, 3, 4}, {2, 0, 15}, {2, 9, 8}, {3, 7, 8}, {3, 15, 0}};
    // One enemy per case marks how its ring moves: the turn is seen in them while the player stays
    // where he is.
    for (int i = 0; i < 6; i++)
        Rules_Put_Enemy(i, moves[i].ring, moves[i].before);
    Rules_Put_Player(0, 13);
    game_state.facing_frame = 11;   // not what his sector would give
    Rings_Turn();
    EXPECT_EQ(game_state.player_sector, 13);
    EXPECT_EQ(player_sprite.x, 224.0f);
    EXPECT_EQ(player_sprite.y, 207.0f);
    EXPECT_EQ(game_state.facing_frame, 11);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(enemies[i].sector, moves[i].after) << "ring " << moves[i].ring << " sector " << moves[i].before;
}

// Unlike Player_Update, the turn moves the player in every phase. His frame is a pose from 0 to 7
// given by the new sector, plus the facing offset in force: sector 4 gives 0 + 8 = 8, sector 15
// while dying gives 3 + 16 = 19.
TEST_F(Actors, TurnCarriesThePlayerWhateverThePhase)
{
    struct Case {
        int phase, ring, sector, facing_turn, facing_dying;
        int sector_after, frame_after;
        float x, y;
        int hazard;
    } cases[] = {
        {PHASE_PLAYING, 1, 9, 0, 0, 10, 5, 172, 274, 1},
        {PHASE_PLAYING, 1, 3, 8, 0, 4, 8, 223, 150, 0},   // pose 1 becomes pose 0
        {PHASE_DYING, 2, 0, 0, 16, 15, 19, 336, 270, 0},
        {PHASE_GAME_OVER, 3, 15, 8, 0, 0, 10, 396, 223, 0},
    };
    for (const Case& c : cases) {
        Grid_Clear();
        for (Actor& e : enemies)
            e.alive = 0;
        for (Actor& t : treats)
            t.alive = 0;
        refill_item = RefillItem{3, 4, 0, 0};
        game_state.phase = c.phase;
        game_state.facing_turn = c.facing_turn;
        game_state.facing_dying = c.facing_dying;
        Rules_Put_Player(c.ring, c.sector);
        Rings_Turn();
        EXPECT_EQ(game_state.player_ring, c.ring);
        EXPECT_EQ(game_state.player_sector, c.sector_after) << "from " << c.ring << "/" << c.sector;
        EXPECT_EQ(game_state.facing_frame, c.frame_after) << "from " << c.ring << "/" << c.sector;
        EXPECT_EQ(player_sprite.x, c.x) << "from " << c.ring << "/" << c.sector;
        EXPECT_EQ(player_sprite.y, c.y) << "from " << c.ring << "/" << c.sector;
        // The turn alone can bring him into the hazard: on ring 1 sector 9 is outside, while
        // sector 10, at 172, 274, is inside.
        EXPECT_EQ(In_Hazard(), c.hazard) << "from " << c.ring << "/" << c.sector;
    }
}

// Only live ones are drawn, each with its own frame at its own place.
TEST(ActorsDrawing, LiveOnesWithTheirFrames)
{
    Rules_Open_Devices();
    // Each frame is one flat colour, the last argument plus the frame number, so a pixel tells
    // which frame was drawn: treat frame 53 shows as 153 and frame 17 as 117, enemy frame 6 as 26.
    Rules_Solid_Sprite(&treat_sprite, 93, 106, 30, 30, 56, 100);
    Rules_Solid_Sprite(&enemy_sprite, 355, 106, 30, 30, 8, 20);
    for (Actor& t : treats)
        t.alive = 0;
    for (Actor& e : enemies)
        e.alive = 0;
    treats[0] = Actor{TREAT_KIND_SUPER, 1, 48, 53, 10, 10, 0, 1};
    treats[3] = Actor{2, 1, 16, 17, 50, 10, 0, 1};
    treats[4] = Actor{2, 0, 16, 18, 90, 10, 0, 1};
    enemies[2] = Actor{ACTOR_KIND_ENEMY, 1, 0, 6, 10, 60, 0, 1};
    enemies[9] = Actor{ACTOR_KIND_ENEMY, 0, 0, 3, 50, 60, 0, 1};
    Rules_Clear_Back();
    Treats_Draw();
    Enemies_Draw();
    // The points 10, 10 and 39, 39 are opposite corners of a 30 by 30 sprite and 40, 10 is just
    // past it. The points 90, 10 and 50, 60 belong to the dead treat and the dead enemy, where the
    // cleared back must still show 0.
    struct Probe {
        int x, y, colour;
    } probes[] = {
        {10, 10, 153}, {39, 39, 153}, {40, 10, 0}, {50, 10, 117}, {90, 10, 0},
        {10, 60, 26}, {50, 60, 0},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Rules_Back_Pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
    // Both sprites are globals that outlast this test. After they are destroyed they are set to
    // empty values, so that nothing of these solid pictures is left for a later test.
    Sprite_Destroy(&treat_sprite);
    Sprite_Destroy(&enemy_sprite);
    treat_sprite = Sprite{};
    enemy_sprite = Sprite{};
}

}  // namespace

// The treats, the enemies and the refill item, and how the player meets them.
#include "game/actors.h"

#include "assets/assets.h"
#include "game/game_state.h"
#include "game/ring.h"
#include "game/shot.h"
#include "graphics/display.h"
#include "graphics/sprite.h"
#include "platform/random.h"
#include "sound/sound.h"

// Keeps the treats, enemies and refill item as records holding a ring, a sector and a screen
// position, and compares them with the player's ring and sector in game_state. Placement enters
// each thing in its record and in the occupancy grid, so the grid must be cleared beforehand.
// Rings_Turn moves records and grid together, because Hit_Enemy_At consults the grid before the
// records. Player_Update positions the player, marks a deadly contact in death_flag for Play_Rules
// to act on in the next frame, and otherwise eats a treat on his cell.
Actor treats[TREAT_COUNT];
Actor enemies[ENEMY_COUNT];
RefillItem refill_item;

static const int ACTOR_FRAMES = 8;   // every kind cycles through eight frames
enum { TREAT_KINDS = 6 };   // ordinary kinds 0..5
enum { TREAT_ANIM_PERIOD = 2, ENEMY_ANIM_PERIOD = 5 };
enum { TREAT_POINTS = 100, SUPER_MODE_FRAMES = 300 };

// The cell is the source and x, y are derived from it. Ring 1 has radius 73, so sector 0 gives x =
// 223 + 73 = 296 and y = 223.
static void Actor_Place_At(Actor* actor, int ring, int sector)
{
    int x, y;
    Ring_Position(ring, sector, RING_ORIGIN_ACTOR, &x, &y);
    actor->x = (float)x;
    actor->y = (float)y;
    actor->sector = sector;
    actor->ring = ring;
}

void Enemies_Place(void)
{
    for (int i = 0; i < ENEMY_COUNT; i++) {
        Actor* e = &enemies[i];
        e->kind = ACTOR_KIND_ENEMY;
        e->alive = 1;
        e->frame = Plat_Rand() % ACTOR_FRAMES;
        int ring, sector;
        Pick_Free_Cell(&ring, &sector);
        // Marking the cell before the next pass keeps a later pick from choosing it again. Rings
        // count from 1 but grid rows from 0, hence ring - 1.
        occupancy[ring - 1][sector] = CELL_ENEMY;
        Actor_Place_At(e, ring, sector);
    }
}

void Treats_Place(void)
{
    for (int i = 0; i < TREAT_COUNT; i++) {
        Actor* t = &treats[i];
        t->kind = Plat_Rand() % TREAT_KINDS;
        t->alive = 1;
        // Each kind owns a run of eight consecutive frames: kind 3 uses 24 to 31, and the starting
        // frame is drawn within that run.
        t->first_frame = t->kind * ACTOR_FRAMES;
        t->frame = t->first_frame + Plat_Rand() % ACTOR_FRAMES;
        int ring, sector;
        Pick_Free_Cell(&ring, &sector);
        occupancy[ring - 1][sector] = CELL_TREAT_BASE + t->kind;
        Actor_Place_At(t, ring, sector);
    }
    // The first treat becomes the super treat; its cell keeps its first kind's code.
    Actor* super = &treats[0];
    // The kind changes after the cell was filled, so the frame run has to be worked out again:
    // kind 6 uses frames 48 to 55.
    super->kind = TREAT_KIND_SUPER;
    super->first_frame = TREAT_KIND_SUPER * ACTOR_FRAMES;
    super->frame = super->first_frame + Plat_Rand() % ACTOR_FRAMES;
}

static void Refill_Place_At(int ring, int sector)
{
    int x, y;
    Ring_Position(ring, sector, RING_ORIGIN_REFILL, &x, &y);
    refill_item.ring = ring;
    refill_item.sector = sector;
    refill_item.x = (float)x;
    refill_item.y = (float)y;
}

// Game_New calls this after the ten enemies and five treats are placed, so 33 of the 48 cells are
// still free.
void Refill_Place(void)
{
    int ring, sector;
    Pick_Free_Cell(&ring, &sector);
    occupancy[ring - 1][sector] = CELL_REFILL;
    Refill_Place_At(ring, sector);
}

// Eaten and hit ones go on cycling too.
void Treats_Animate(void)
{
    // The timer counts calls, so the frames advance on every second call. Enemies_Animate works
    // the same way with every fifth.
    if (++game_state.treat_anim_timer < TREAT_ANIM_PERIOD)
        return;
    game_state.treat_anim_timer = 0;
    for (int i = 0; i < TREAT_COUNT; i++) {
        Actor* t = &treats[i];
        t->frame++;
        if (t->frame >= t->first_frame + ACTOR_FRAMES)
            t->frame = t->first_frame;
    }
}

void Enemies_Animate(void)
{
    if (++game_state.enemy_anim_timer < ENEMY_ANIM_PERIOD)
        return;
    game_state.enemy_anim_timer = 0;
    for (int i = 0; i < ENEMY_COUNT; i++) {
        enemies[i].frame++;
        // Enemy frames start at 0, so the wrap needs no first_frame, which Enemies_Place leaves
        // unset.
        if (enemies[i].frame >= ACTOR_FRAMES)
            enemies[i].frame = 0;
    }
}

// One sprite serves every record of its kind.
static void Actors_Draw(Actor* actors, int count, Sprite* sprite)
{
    for (int i = 0; i < count; i++) {
        if (actors[i].alive != 1)
            continue;
        sprite->current_frame = actors[i].frame;
        sprite->x = actors[i].x;
        sprite->y = actors[i].y;
        Sprite_Draw(sprite, display.back_buffer);
    }
}

void Treats_Draw(void)
{
    Actors_Draw(treats, TREAT_COUNT, &treat_sprite);
}

void Enemies_Draw(void)
{
    Actors_Draw(enemies, ENEMY_COUNT, &enemy_sprite);
}

// Dead records stay where they were while the ring moves on, so their ring and sector go stale.
// Code that matches a cell must test alive as well.
static void Actors_Turn(Actor* actors, int count)
{
    for (int i = 0; i < count; i++) {
        Actor* a = &actors[i];
        if (a->alive != 1)
            continue;
        Actor_Place_At(a, a->ring, Ring_Step(a->ring, a->sector));
    }
}

void Treats_Turn(void)
{
    Actors_Turn(treats, TREAT_COUNT);
}

void Enemies_Turn(void)
{
    Actors_Turn(enemies, ENEMY_COUNT);
}

void Refill_Turn(void)
{
    Refill_Place_At(refill_item.ring, Ring_Step(refill_item.ring, refill_item.sector));
}

// Whatever the phase: a dying or game-over player still rides his ring.
void Player_Turn_With_Ring(void)
{
    // Ring 0 is the centre, which does not turn.
    if (game_state.player_ring == 0)
        return;
    game_state.player_sector = Ring_Step(game_state.player_ring, game_state.player_sector);
    int x, y;
    Ring_Position(game_state.player_ring, game_state.player_sector, RING_ORIGIN_ACTOR, &x, &y);
    player_sprite.x = (float)x;
    player_sprite.y = (float)y;
    // The base pose depends on the sector, so the facing must be set again after each change of
    // sector.
    Player_Set_Facing();
}

// The records step through Ring_Step and the cells through Grid_Rotate, once each per turn.
// Leaving one out would make a throw look in a cell the enemy has already left.
void Rings_Turn(void)
{
    Treats_Turn();
    Enemies_Turn();
    Refill_Turn();
    Player_Turn_With_Ring();
    Grid_Rotate();
}

static void Player_Eat(int index)
{
    Actor* t = &treats[index];
    // Scored before the super treat starts the mode: the super treat itself is worth 100.
    if (game_state.super_timer > 0) {
        // The shift starts at 1, so the treats eaten in super mode bring 100 << 1 = 200, then 400,
        // 800 and 1600.
        game_state.score += TREAT_POINTS << game_state.sprinkle_shift;
        game_state.sprinkle_shift++;
    } else {
        game_state.score += TREAT_POINTS;
    }
    t->alive = 0;
    if (t->kind == TREAT_KIND_SUPER) {
        game_state.super_timer = SUPER_MODE_FRAMES;
        game_state.sprinkle_shift = START_SPRINKLE_SHIFT;
    }
    if (Sound_Status(SND_MMM_SPRINKLES) == 0)
        Sound_Play(SND_MMM_SPRINKLES, PLAY_ONCE);
}

// Runs after Play_Rules in the same frame, so it sees this frame's step. The position has to be
// written first, because the hazard and flood tests read player_sprite rather than the ring and
// sector.
void Player_Update(void)
{
    if (game_state.phase != PHASE_PLAYING)
        return;
    if (game_state.player_ring == 0) {
        player_sprite.x = (float)PLAYER_CENTRE_X;
        player_sprite.y = (float)PLAYER_CENTRE_Y;
    } else {
        int x, y;
        Ring_Position(game_state.player_ring, game_state.player_sector, RING_ORIGIN_ACTOR, &x, &y);
        player_sprite.x = (float)x;
        player_sprite.y = (float)y;
    }
    if (In_Hazard())
        game_state.death_flag = DEATH_MARK;
    if (Touches_Enemy()) {
        game_state.death_flag = DEATH_MARK;
        game_state.in_flood = In_Flood();
        return;
    }
    int index;
    // A player already marked by the hazard eats nothing in that frame.
    if (game_state.death_flag != DEATH_MARK && Find_Treat_Here(&index))
        Player_Eat(index);
    game_state.in_flood = In_Flood();
}

static int Actor_On_Player_Cell(const Actor* a)
{
    return a->alive == 1 && a->ring == game_state.player_ring && a->sector == game_state.player_sector;
}

int Touches_Enemy(void)
{
    if (game_state.player_ring == 0)
        return 0;
    for (int i = 0; i < ENEMY_COUNT; i++)
        if (Actor_On_Player_Cell(&enemies[i]))
            return 1;
    return 0;
}

// Writes the index only when it returns 1. Things on one ring all move the same way, so two treats
// do not come to share a cell.
int Find_Treat_Here(int* index)
{
    if (game_state.player_ring == 0)
        return 0;
    for (int i = 0; i < TREAT_COUNT; i++) {
        if (Actor_On_Player_Cell(&treats[i])) {
            *index = i;
            return 1;
        }
    }
    return 0;
}

int At_Refill(void)
{
    if (game_state.player_ring == 0)
        return 0;
    return refill_item.ring == game_state.player_ring && refill_item.sector == game_state.player_sector;
}

// The grid decides; the cell is cleared even if no live enemy record matches it.
int Hit_Enemy_At(int ring, int sector)
{
    // Keeps a throw from the centre, ring 0, from reading row -1. The sector is not checked, so
    // the caller must wrap it to 0..15.
    if (ring < 1 || ring > RING_COUNT)
        return 0;
    int32_t* cell = &occupancy[ring - 1][sector];
    if (*cell != CELL_ENEMY)
        return 0;
    *cell = CELL_EMPTY;
    for (int i = 0; i < ENEMY_COUNT; i++) {
        Actor* e = &enemies[i];
        // The alive test matters because a live enemy can ride into the cell where a dead record
        // was left. Returning 1 earns the points and lowers enemies_left in Play_Throw.
        if (e->sector == sector && e->ring == ring && e->alive == 1) {
            e->alive = 0;
            return 1;
        }
    }
    return 0;
}

// The water line of each flood level; from level 1 on the column between the
// rails stays dry.
static const float FLOOD_LINE[] = {240.0f, 202.0f, 164.0f, 126.0f, 78.0f, 40.0f};
static const float DRY_COLUMN_LEFT = 189.0f;
static const float DRY_COLUMN_RIGHT = 289.0f;

int In_Flood(void)
{
    int level = game_state.flood_level;
    if (level < 0 || level > 5)
        return 0;
    float x = player_sprite.x;
    float y = player_sprite.y;
    // At level 1 the centre player's y of 207 is below the line at 202, but his x of 224 lies in
    // the dry column, so he is not in the flood.
    if (!(y > FLOOD_LINE[level]))
        return 0;
    if (level == 0)
        return 1;
    return x < DRY_COLUMN_LEFT || x > DRY_COLUMN_RIGHT;
}

int In_Hazard(void)
{
    float x = player_sprite.x;
    float y = player_sprite.y;
    // Tests the player's middle, 16 pixels right of his x. At the bottom of ring 1, x = 223 and y
    // = 296, so mid is 239 and he is in the hazard.
    float mid = x + 16.0f;
    return y > 244.0f && 183.0f < mid && mid < 295.0f;
}

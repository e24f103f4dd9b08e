// The treats, the enemies and the refill item: their records, level set-up,
// animation, drawing, the ring turn, the player's placement with eating and
// contact, and the cell and zone tests.
#pragma once
#include <cstdint>
#include "game/game_state.h"

// The player's picture position while he stands in the centre.
enum { PLAYER_CENTRE_X = 224, PLAYER_CENTRE_Y = 207 };
enum { TREAT_KIND_SUPER = 6, ACTOR_KIND_ENEMY = 7 };

struct Actor {
    int32_t kind;
    int32_t alive;
    int32_t first_frame;
    int32_t frame;
    float x, y;
    int32_t sector;
    int32_t ring;
};

struct RefillItem {
    int32_t ring;
    int32_t sector;
    float x, y;
};

extern Actor treats[TREAT_COUNT];
extern Actor enemies[ENEMY_COUNT];
extern RefillItem refill_item;

void Enemies_Place(void);
void Treats_Place(void);
void Refill_Place(void);
void Treats_Animate(void);
void Enemies_Animate(void);
void Treats_Draw(void);
void Enemies_Draw(void);
void Treats_Turn(void);
void Enemies_Turn(void);
void Refill_Turn(void);
void Player_Turn_With_Ring(void);
void Rings_Turn(void);
void Player_Update(void);
int Touches_Enemy(void);
int Find_Treat_Here(int* index);
int At_Refill(void);
int Hit_Enemy_At(int ring, int sector);
int In_Flood(void);
int In_Hazard(void);

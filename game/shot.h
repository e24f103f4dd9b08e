// The thrown shot (its state lives in shot_sprite's record) and the player's facing.
#pragma once

enum { THROW_CLOCKWISE = 0, THROW_COUNTER_CLOCKWISE = 1 };

// [sector][throw_dir] = {A, B}
extern const float throw_vectors[16][2][2];

void Shot_Throw(int throw_dir);
void Shot_Launch(float cx, float cy, float vx, float vy);
void Shot_Fly(void);
void Shot_Draw(void);
float Shot_Speed_Factor(int ring);
int Facing_Base_Pose(int sector);
void Player_Set_Facing(void);

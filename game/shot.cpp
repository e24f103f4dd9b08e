// The thrown shot, kept in shot_sprite's own record, and the player's facing.
#include "game/shot.h"

#include "assets/assets.h"
#include "game/game_state.h"
#include "graphics/display.h"
#include "graphics/sprite.h"
#include "sound/sound.h"

// The shot's whole-pixel position lives in two of the sprite's user words.
enum { SHOT_IX = 8, SHOT_IY = 9 };
enum { SHOT_MAX_STEPS = 8, SHOT_FRAMES = 8 };
enum { SHOT_MAX_X = 439, SHOT_MIN_X = 0, SHOT_MAX_Y = 440, SHOT_MIN_Y = 18 };
static const float PLAYER_HALF = 16.0f;   // from the player's corner to his middle

// Each pair is the chord from the player's sector toward the target sector,
// about 39 pixels long: [sector][throw_dir] = {A, B}.
const float throw_vectors[16][2][2] = {
    {{-7.61f, 38.27f}, {-7.61f, -38.27f}},
    {{7.61f, 38.27f}, {-21.68f, -32.44f}},
    {{21.68f, 32.44f}, {-32.44f, -21.68f}},
    {{32.44f, 21.68f}, {-38.27f, -7.61f}},
    {{38.27f, 7.61f}, {-38.27f, 7.61f}},
    {{38.27f, -7.61f}, {-32.44f, 21.68f}},
    {{32.44f, -21.68f}, {-21.68f, 32.44f}},
    {{21.68f, -32.44f}, {-7.61f, 38.27f}},
    {{7.61f, -38.27f}, {7.61f, 38.27f}},
    {{-7.61f, -38.27f}, {21.68f, 32.44f}},
    {{-21.68f, -32.44f}, {32.44f, 21.68f}},
    {{-32.44f, -21.68f}, {38.27f, 7.61f}},
    {{-38.27f, -7.61f}, {38.27f, -7.61f}},
    {{-38.27f, 7.61f}, {32.44f, -21.68f}},
    {{-32.44f, 21.68f}, {21.68f, -32.44f}},
    {{-21.68f, 32.44f}, {7.61f, -38.27f}},
};

// Outer rings throw faster, so the shot covers the longer chord in its eight steps.
float Shot_Speed_Factor(int ring)
{
    if (ring == 3)
        return 0.22f;
    if (ring == 2)
        return 0.18f;
    return 0.12f;
}

void Shot_Throw(int throw_dir)
{
    float cx = player_sprite.x + PLAYER_HALF;
    float cy = player_sprite.y + PLAYER_HALF;
    float f = Shot_Speed_Factor(game_state.player_ring);
    const float* v = throw_vectors[game_state.player_sector][throw_dir];
    float vx = v[0] * f;
    float vy = v[1] * f;
    Shot_Launch(cx, cy, vx, vy);
}

// One shot at a time: a throw during a flight leaves that flight alone.
void Shot_Launch(float cx, float cy, float vx, float vy)
{
    Sprite* shot = &shot_sprite;
    if (shot->state != 0)
        return;
    shot->user_words[SHOT_IX] = (int)(cx - shot->width * 0.5);
    shot->user_words[SHOT_IY] = (int)(cy - shot->height * 0.5);
    shot->x_velocity = vx;
    shot->y_velocity = vy;
    shot->current_frame = 0;
    shot->state = 1;
    shot->counter = 0;
    if (Sound_Status(SND_POP) == 0)
        Sound_Play(SND_POP, PLAY_ONCE);
}

// Truncating the sum: a negative step moves one pixel more than a positive one.
void Shot_Fly(void)
{
    Sprite* shot = &shot_sprite;
    if (shot->state != 1)
        return;
    int ix = (int)((float)shot->user_words[SHOT_IX] + shot->x_velocity);
    int iy = (int)((float)shot->user_words[SHOT_IY] + shot->y_velocity);
    shot->user_words[SHOT_IX] = ix;
    shot->user_words[SHOT_IY] = iy;
    shot->counter++;
    if (shot->counter > SHOT_MAX_STEPS || ix > SHOT_MAX_X || ix < SHOT_MIN_X || iy > SHOT_MAX_Y ||
        iy < SHOT_MIN_Y) {
        shot->state = 0;
        shot->counter = 0;
    }
}

void Shot_Draw(void)
{
    Sprite* shot = &shot_sprite;
    if (shot->state != 1)
        return;
    shot->x = (float)shot->user_words[SHOT_IX];
    shot->y = (float)shot->user_words[SHOT_IY];
    Sprite_Draw(shot, display.back_buffer);
    shot->current_frame++;
    if (shot->current_frame >= SHOT_FRAMES)
        shot->current_frame = 0;
}

// Pose 0 at the top of the ring, running clockwise round the screen.
static const int BASE_POSE[16] = {2, 1, 1, 1, 0, 7, 7, 7, 6, 5, 5, 5, 4, 3, 3, 3};

int Facing_Base_Pose(int sector)
{
    return BASE_POSE[sector];
}

void Player_Set_Facing(void)
{
    game_state.facing_frame =
        Facing_Base_Pose(game_state.player_sector) + game_state.facing_turn + game_state.facing_dying;
}

// The game's rule variables in one record, and the play phase.
#pragma once
#include <cstdint>

enum PlayPhase : int32_t {
    PHASE_GAME_OVER = 0,
    PHASE_DYING     = 1,
    PHASE_PLAYING   = 3,
};

struct GameState {
    int32_t phase;
    int32_t score;
    int32_t lives;
    int32_t enemies_left;
    int32_t shots_left;
    int32_t time_meter;
    int32_t time_pips;
    int32_t air_meter;
    int32_t air_pips;
    int32_t flood_level;
    int32_t super_timer;
    int32_t sprinkle_shift;
    int32_t player_ring;
    int32_t player_sector;
    int32_t in_flood;
    int32_t death_flag;
    int32_t dying_timer;
    int32_t ring_turn_timer;
    int32_t move_repeat;
    int32_t fire_repeat;
    int32_t pause_repeat;
    int32_t escape_repeat;
    int32_t banner_shown;
    int32_t banner_timer;
    int32_t facing_frame;
    int32_t facing_turn;
    int32_t facing_dying;
    int32_t treat_anim_timer;
    int32_t enemy_anim_timer;
};

// A level's treats and enemies.
enum { TREAT_COUNT = 5, ENEMY_COUNT = 10 };

// What a game and a life start with, and the values the rules count against.
enum {
    START_LIVES = 3,
    FULL_SHOTS = 5,
    MAX_FLOOD = 5,
    FULL_TIME = 2000, TIME_PER_PIP = 20,   // the time meter and its 100 pips
    FULL_AIR = 500, AIR_PER_PIP = 5,       // the air meter and its 100 pips
    PLAYER_START_SECTOR = 4,
    START_SPRINKLE_SHIFT = 1,
    REPEAT_IDLE = 10000,    // a repeat counter at rest: the first press acts at once
    DEATH_MARK = 100,       // death_flag: a contact this frame, or a death being played out
};

// The values at program start.
extern const GameState GAME_STATE_INITIAL;
extern GameState game_state;

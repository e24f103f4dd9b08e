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

// The values at program start.
extern const GameState GAME_STATE_INITIAL;
extern GameState game_state;

// The one GameState and its values at program start.
#include "game/game_state.h"

static constexpr GameState GAME_STATE_START = {
    PHASE_PLAYING,   // phase
    0,               // score
    3,               // lives
    10,              // enemies_left
    5,               // shots_left
    2000,            // time_meter
    100,             // time_pips
    500,             // air_meter
    100,             // air_pips
    0,               // flood_level
    0,               // super_timer
    1,               // sprinkle_shift
    0,               // player_ring
    4,               // player_sector
    0,               // in_flood
    0,               // death_flag
    0,               // dying_timer
    0,               // ring_turn_timer
    10000,           // move_repeat: a first press acts at once
    10000,           // fire_repeat
    10000,           // pause_repeat
    10000,           // escape_repeat
    0,               // banner_shown
    0,               // banner_timer
    0,               // facing_frame
    0,               // facing_turn
    0,               // facing_dying
    0,               // treat_anim_timer
    0,               // enemy_anim_timer
};

const GameState GAME_STATE_INITIAL = GAME_STATE_START;
GameState game_state = GAME_STATE_START;

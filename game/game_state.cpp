// The one GameState and its values at program start.
#include "game/game_state.h"

static constexpr GameState GAME_STATE_START = {
    PHASE_PLAYING,   // phase
    0,               // score
    START_LIVES,     // lives
    ENEMY_COUNT,     // enemies_left
    FULL_SHOTS,      // shots_left
    FULL_TIME,       // time_meter
    FULL_TIME / TIME_PER_PIP,   // time_pips
    FULL_AIR,        // air_meter
    FULL_AIR / AIR_PER_PIP,     // air_pips
    0,               // flood_level
    0,               // super_timer
    START_SPRINKLE_SHIFT,       // sprinkle_shift
    0,               // player_ring
    PLAYER_START_SECTOR,        // player_sector
    0,               // in_flood
    0,               // death_flag
    0,               // dying_timer
    0,               // ring_turn_timer
    REPEAT_IDLE,     // move_repeat
    REPEAT_IDLE,     // fire_repeat
    REPEAT_IDLE,     // pause_repeat
    REPEAT_IDLE,     // escape_repeat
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

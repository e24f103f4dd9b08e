// The resets for a new game and a new life, and one frame of play.
#include "game/play.h"

#include "assets/assets.h"
#include "core/frame_clock.h"
#include "game/actors.h"
#include "game/flow_state.h"
#include "game/game_state.h"
#include "game/ring.h"
#include "game/shot.h"
#include "game/status.h"
#include "game/world.h"
#include "graphics/display.h"
#include "graphics/sprite.h"
#include "graphics/text.h"
#include "input/keyboard.h"
#include "platform/dsound.h"
#include "platform/plat_types.h"
#include "sound/sound.h"

// Runs one frame of play from start to finish: it reads the keys, applies the rules for the
// current phase, moves and animates the world, draws it, presents it and then looks for a way out
// of play. The state lives in game_state and carries over between frames, so a contact found by
// the update is acted on by the next frame's rules. Deaths pass through a dying phase to a new
// life or to game over. Leaving play is done by setting FlowState; Play_Frame itself still
// finishes its frame.
enum { FRAME_MS = 33 };
// A counter must exceed its mark, so a single arrow held down acts again on the 7th frame and a
// throw key on the 11th. From REPEAT_IDLE, 10000, the first press is already past the mark.
enum { MOVE_REPEAT_AFTER = 6, KEY_REPEAT_AFTER = 10 };
enum { TOP_SECTOR_FROM_CENTRE = 8 };   // the centre opens on sectors 0..8
enum { ENEMY_POINTS = 500, DYING_FRAMES = 90 };
enum { RING_TURN_AFTER = 50, BANNER_FRAMES_AFTER = 60 };
enum { TEXT_COLOUR_INDEX = 1, ENEMY_CUE_ENTRY = 47 };
// These are offsets added to the base pose 0..7, so facing counter-clockwise while dying uses
// frames 24 to 31.
enum { FACING_COUNTER_CLOCKWISE = 8, FACING_CLOCKWISE = 0, FACING_DYING = 16 };

static const PALETTEENTRY ENEMY_CUE_LIVE = {255, 0, 0, PC_NOCOLLAPSE};
static const PALETTEENTRY ENEMY_CUE_CLEAR = {255, 255, 255, PC_NOCOLLAPSE};

// Any of these down at the last reading keeps the repeat counters counting.
static const uint8_t REPEAT_KEYS[] = {
    DIK_LEFT, DIK_RIGHT, DIK_UP, DIK_DOWN, DIK_LCONTROL, DIK_Z, DIK_SPACE,
    DIK_C, DIK_P, DIK_PAUSE, DIK_ESCAPE, DIK_Q, DIK_W, DIK_E, DIK_R, DIK_T,
    DIK_A, DIK_S, DIK_D, DIK_F, DIK_G,
};

static const uint8_t REFILL_KEYS[] = {
    DIK_Q, DIK_W, DIK_E, DIK_R, DIK_T, DIK_A, DIK_S, DIK_D, DIK_F, DIK_G,
};

static int Key_Down(uint8_t key)
{
    return KeyboardState[key] != 0;
}

static int Any_Key_Down(const uint8_t* keys, int count)
{
    for (int i = 0; i < count; i++)
        if (Key_Down(keys[i]))
            return 1;
    return 0;
}

// Score, lives, flood level, enemies left, super timer and the grid are left alone, so a new life
// continues the same level. Clearing the shot's state ends any flight. Facing frame 0 matches the
// start sector 4, whose base pose is 0.
void Life_Reset(void)
{
    GameState* g = &game_state;
    g->phase = PHASE_PLAYING;
    g->shots_left = FULL_SHOTS;
    g->time_meter = FULL_TIME;
    g->time_pips = FULL_TIME / TIME_PER_PIP;
    g->air_meter = FULL_AIR;
    g->air_pips = FULL_AIR / AIR_PER_PIP;
    g->player_ring = 0;
    g->player_sector = PLAYER_START_SECTOR;
    g->in_flood = 0;
    g->death_flag = 0;
    g->dying_timer = 0;
    g->ring_turn_timer = 0;
    g->facing_frame = 0;
    g->facing_turn = 0;
    g->facing_dying = 0;
    player_sprite.x = (float)PLAYER_CENTRE_X;
    player_sprite.y = (float)PLAYER_CENTRE_Y;
    player_sprite.current_frame = 0;
    shot_sprite.state = 0;
}

void Game_New(void)
{
    GameState* g = &game_state;
    Life_Reset();
    g->lives = START_LIVES;
    g->score = 0;
    g->flood_level = 0;
    g->enemies_left = ENEMY_COUNT;
    g->banner_timer = 0;
    g->banner_shown = 0;
    g->super_timer = 0;
    // Must come before the placements, which look for empty cells and would otherwise find the
    // last game's codes.
    Grid_Clear();
    Enemies_Place();
    Treats_Place();
    Refill_Place();
}

static void Player_Step_Sideways(int facing_turn, int step)
{
    GameState* g = &game_state;
    g->facing_turn = facing_turn;
    // Adding RING_SECTORS keeps the remainder from going negative: sector 0 with step -1 gives 15
    // % 16 = 15. The sector also changes in the centre, where it decides whether he can step out.
    g->player_sector = (g->player_sector + step + RING_SECTORS) % RING_SECTORS;
    Player_Set_Facing();
}

static void Player_Step_Out(void)
{
    GameState* g = &game_state;
    // Only the centre is restricted. From sector 12 there he cannot leave, while on a ring he can
    // step outward from any sector.
    if (g->player_ring == 0 && !(g->player_sector >= 0 && g->player_sector <= TOP_SECTOR_FROM_CENTRE))
        return;
    if (g->player_ring < RING_COUNT)
        g->player_ring++;
}

static void Player_Step_In(void)
{
    if (game_state.player_ring > 0)
        game_state.player_ring--;
}

// The four arrows share one counter; the first key to push it past the mark acts.
static void Play_Move(void)
{
    static const uint8_t ARROWS[] = {DIK_LEFT, DIK_RIGHT, DIK_UP, DIK_DOWN};
    GameState* g = &game_state;
    for (int i = 0; i < 4; i++) {
        uint8_t key = ARROWS[i];
        if (!Key_Down(key))
            continue;
        // Two arrows held together raise the counter twice in a frame, so they repeat sooner than
        // one.
        if (++g->move_repeat <= MOVE_REPEAT_AFTER)
            continue;
        g->move_repeat = 0;
        switch (key) {
        case DIK_LEFT: Player_Step_Sideways(FACING_COUNTER_CLOCKWISE, +1); break;
        case DIK_RIGHT: Player_Step_Sideways(FACING_CLOCKWISE, -1); break;
        case DIK_UP: Player_Step_Out(); break;
        default: Player_Step_In(); break;
        }
        // Stops after one step, so a fresh press of two arrows gives only the earlier one in
        // ARROWS.
        return;
    }
}

// The hit is decided at once on the neighbouring cell, whatever the visible shot does.
static void Play_Throw(int throw_dir)
{
    GameState* g = &game_state;
    g->fire_repeat = 0;
    g->facing_turn = throw_dir == THROW_COUNTER_CLOCKWISE ? FACING_COUNTER_CLOCKWISE : FACING_CLOCKWISE;
    Player_Set_Facing();
    int step = throw_dir == THROW_COUNTER_CLOCKWISE ? 1 : -1;
    int target = (g->player_sector + step + RING_SECTORS) % RING_SECTORS;
    // A shot is spent on each throw, even when an earlier one is still flying and Shot_Launch
    // starts nothing new. From the centre it is spent too, but Hit_Enemy_At finds no target on
    // ring 0.
    if (g->shots_left > 0) {
        Shot_Throw(throw_dir);
        g->shots_left--;
        if (Hit_Enemy_At(g->player_ring, target)) {
            g->score += ENEMY_POINTS;
            g->enemies_left--;
        }
    }
    // Also right after the last shot has gone.
    if (g->shots_left == 0 && Sound_Status(SND_EMPTY) == 0)
        Sound_Play(SND_EMPTY, PLAY_ONCE);
}

// The clockwise pair asks permission before counting; the counter-clockwise pair
// counts first, so held in the flood it throws the moment throwing is allowed.
static void Play_Fire(void)
{
    GameState* g = &game_state;
    // Super mode lifts the ban on throwing in the flood.
    int may_throw = g->in_flood == 0 || g->super_timer > 0;
    if ((Key_Down(DIK_C) || Key_Down(DIK_SPACE)) && may_throw) {
        if (++g->fire_repeat > KEY_REPEAT_AFTER) {
            Play_Throw(THROW_CLOCKWISE);
            // Both key pairs share fire_repeat, so leaving here prevents the other pair from
            // counting again in a frame that has already thrown.
            return;
        }
    }
    if (Key_Down(DIK_Z) || Key_Down(DIK_LCONTROL)) {
        if (++g->fire_repeat > KEY_REPEAT_AFTER && may_throw)
            Play_Throw(THROW_COUNTER_CLOCKWISE);
    }
}

static void Play_Refill(void)
{
    GameState* g = &game_state;
    // The test for full shots also stops a held key from raising the flood again on the next
    // frame.
    if (!At_Refill() || !Any_Key_Down(REFILL_KEYS, (int)sizeof REFILL_KEYS) || g->shots_left >= FULL_SHOTS)
        return;
    g->shots_left = FULL_SHOTS;
    // Each refill costs one flood level until the highest; after that the shots are still
    // refilled.
    if (g->flood_level < MAX_FLOOD)
        g->flood_level++;
}

static void Play_Meters(void)
{
    GameState* g = &game_state;
    if (g->time_meter > 0)
        g->time_meter--;
    // Whole division makes the pips reach 0 before the meter does: a time meter of 19 gives 19 /
    // 20 = 0, so time runs out after 1981 frames. Air likewise ends at 4, after 496 frames in the
    // flood from full.
    g->time_pips = g->time_meter / TIME_PER_PIP;
    if (g->in_flood == 1) {
        if (g->air_meter > 0)
            g->air_meter--;
    } else if (g->air_meter < FULL_AIR) {
        g->air_meter++;
    }
    g->air_pips = g->air_meter / AIR_PER_PIP;
}

// A playing frame. 1 when the level-won test is to run, 0 after a death.
static int Play_Rules(void)
{
    GameState* g = &game_state;
    g->facing_dying = 0;
    Play_Move();
    Play_Fire();
    Play_Refill();
    // Set after the throw, so the cue changes in the same frame as the last enemy's hit.
    Palette_Set_Entry(ENEMY_CUE_ENTRY, g->enemies_left != 0 ? &ENEMY_CUE_LIVE : &ENEMY_CUE_CLEAR);
    Play_Meters();
    // Comes after the meters so that this frame's loss counts. The death mark was left by
    // Player_Update in an earlier frame.
    if (g->time_pips <= 0 || g->air_pips <= 0 || g->death_flag == DEATH_MARK) {
        Sound_Play(SND_DOH, PLAY_ONCE);
        g->lives--;
        g->death_flag = DEATH_MARK;
        g->phase = PHASE_DYING;
        g->dying_timer = 0;
        // Skips the level-won test, so hitting the last enemy in the frame of a death does not win
        // yet.
        return 0;
    }
    return 1;
}

// A dying frame. 1 when a new life has just started.
static int Play_Dying(void)
{
    GameState* g = &game_state;
    g->facing_dying = FACING_DYING;
    Player_Set_Facing();
    // The 91st dying frame ends the phase.
    if (++g->dying_timer <= DYING_FRAMES)
        return 0;
    g->dying_timer = 0;
    // The life was already taken off in Play_Rules, so 0 here means the last one is gone.
    if (g->lives > 0) {
        Life_Reset();
        // Lets the level-won test run on the fresh life. If the last enemy fell in the frame of
        // the death, the level is won now.
        return 1;
    }
    g->phase = PHASE_GAME_OVER;
    return 0;
}

static void Play_Level_Won_Test(void)
{
    GameState* g = &game_state;
    // Only requests the change of screen: the frame is still updated and shown, and an exit key
    // handled by Play_Exits can replace the request.
    if (g->enemies_left <= 0 && g->time_pips > 0 && g->air_pips > 0 && g->death_flag < DEATH_MARK)
        FlowState = FLOW_LEVEL_WON;
}

// Runs in all phases, so the world keeps moving during a death and after game over; Player_Update
// returns by itself outside play.
static void Play_Update(void)
{
    Treats_Animate();
    Enemies_Animate();
    Player_Update();
    Shot_Fly();
    // The rings turn on every 51st frame. This comes after Player_Update, so an enemy or treat is
    // matched against the player's new cell in the next frame.
    if (++game_state.ring_turn_timer > RING_TURN_AFTER) {
        game_state.ring_turn_timer = 0;
        Rings_Turn();
    }
}

// Draws from back to front, so the order of the calls decides what covers what.
static void Play_Draw(void)
{
    GameState* g = &game_state;
    Flood_Draw();
    Treats_Draw();
    Enemies_Draw();
    Refill_Draw();
    Shot_Draw();
    Rails_Draw();
    Meters_Draw();
    Ammo_Draw();
    Lives_Draw();
    Score_Draw();
    if (g->phase == PHASE_PLAYING || g->phase == PHASE_DYING) {
        player_sprite.current_frame = g->facing_frame;
        Sprite_Draw(&player_sprite, display.back_buffer);
        Hazard_Draw();   // covers the player where they overlap
        if (g->super_timer > 0)
            Text_Draw_Indexed("Super Sprinkle Mode. Sprinkle Values 200, 400, 800, 1600", 32, 426,
                              TEXT_COLOUR_INDEX, display.back_buffer);
    } else if (g->phase == PHASE_GAME_OVER) {
        Hazard_Draw();
        // Also keeps the opening banner below from appearing together with this text.
        g->banner_shown = 1;
        g->banner_timer = 0;
        Text_Draw_Indexed("GAME OVER. Hit ESC to go to menu.", 121, 252, TEXT_COLOUR_INDEX, display.back_buffer);
    }
    if (g->banner_shown == 0) {
        Text_Draw_Indexed("Beggining Game", 186, 252, TEXT_COLOUR_INDEX, display.back_buffer);
        if (++g->banner_timer > BANNER_FRAMES_AFTER) {
            g->banner_shown = 1;
            g->banner_timer = 0;
        }
    }
}

// Escape and pause leave play after the frame has been shown; Escape goes first.
static void Play_Exits(void)
{
    GameState* g = &game_state;
    if (Key_Down(DIK_ESCAPE) && ++g->escape_repeat > KEY_REPEAT_AFTER) {
        g->escape_repeat = 0;
        FlowState = FLOW_MENU;
        Sound_Stop(SND_STAR_SONG);
        // Returning here keeps a pause key held at the same time from replacing the menu request.
        return;
    }
    if ((Key_Down(DIK_P) || Key_Down(DIK_PAUSE)) && ++g->pause_repeat > KEY_REPEAT_AFTER) {
        g->pause_repeat = 0;
        FlowState = FLOW_PAUSED;
        // Play_Frame starts the song again when play resumes and its status reads 0.
        Sound_Stop(SND_STAR_SONG);
    }
}

void Play_Frame(void)
{
    GameState* g = &game_state;
    Clock_Start();
    // A ring turn at the end of the last frame may have carried the player.
    g->in_flood = In_Flood();
    if (Sound_Status(SND_STAR_SONG) == 0)
        Sound_Play(SND_STAR_SONG, DSBPLAY_LOOPING);
    Draw_World_Background();
    // Counts down in every phase, dying included, and before the rules: the 300 set on eating the
    // super treat is 299 when the next throw is judged.
    if (g->super_timer > 0)
        g->super_timer--;
    // Looks at the previous reading: a frame with every listed key up rearms them all.
    if (!Any_Key_Down(REPEAT_KEYS, (int)sizeof REPEAT_KEYS)) {
        // Going straight from one arrow to another leaves no reading with all keys up, so the
        // second arrow must wait out the running count.
        g->move_repeat = REPEAT_IDLE;
        g->fire_repeat = REPEAT_IDLE;
        g->pause_repeat = REPEAT_IDLE;
        g->escape_repeat = REPEAT_IDLE;
    }
    Keyboard_Read();

    // Stays 0 at game over, where neither rules function runs and only drawing, movement and the
    // exit keys go on.
    int level_won_test = 0;
    if (g->phase == PHASE_PLAYING)
        level_won_test = Play_Rules();
    else if (g->phase == PHASE_DYING)
        level_won_test = Play_Dying();
    if (level_won_test)
        Play_Level_Won_Test();

    Play_Update();
    Play_Draw();
    DDraw_Present();
    Clock_Wait(FRAME_MS);
    Play_Exits();
}

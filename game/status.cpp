// The play screen's furniture and read-outs, drawn into the back buffer every play frame.
#include "game/status.h"

#include <cstdio>

#include "assets/assets.h"
#include "game/actors.h"
#include "game/game_state.h"
#include "graphics/display.h"
#include "graphics/sprite.h"
#include "graphics/text.h"
#include "platform/plat_types.h"
#include "sound/sound.h"

// Draws counts and positions held elsewhere and leaves game_state unchanged. Shared sprite records
// are placed, given a frame where needed and blitted to the back buffer, so a function that draws
// one sprite several times leaves it at its last place and sets it again on the next call. The
// meters also rewrite two palette entries, so their colour comes from the palette and not from the
// frame.
enum { FLOOD_BOTTOM_Y = 192, FLOOD_LAYER_STEP = 38 };
enum { RAIL_LEFT_X = 189, RAIL_RIGHT_X = 287, RAIL_Y = 31 };
enum { METER_X = 29, TIME_METER_Y = 450, AIR_METER_Y = 465, METER_PIP_WIDTH = 6 };
enum { METER_TIME_FRAME = 1, METER_AIR_FRAME = 2 };
enum { AMMO_X = 540, AMMO_Y = 377, AMMO_STEP = 33, AMMO_FRAME = 1 };
enum { LIVES_X = 34, SCORE_X = 475, READOUT_Y = 3 };
enum { METER_FULL_ABOVE = 50, METER_LOW_AT = 10 };   // pips
enum { TIME_COLOUR_ENTRY = 15, AIR_COLOUR_ENTRY = 31 };

static const COLORREF READOUT_COLOUR = 1;   // a plain RGB value: red 1

static const PALETTEENTRY TIME_FULL = {0, 255, 0, PC_NOCOLLAPSE};
static const PALETTEENTRY TIME_HALF = {255, 255, 0, PC_NOCOLLAPSE};
static const PALETTEENTRY TIME_LOW = {255, 0, 0, PC_NOCOLLAPSE};
static const PALETTEENTRY AIR_FULL = {0, 0, 178, PC_NOCOLLAPSE};
static const PALETTEENTRY AIR_HALF = {0, 0, 255, PC_NOCOLLAPSE};
static const PALETTEENTRY AIR_LOW = {147, 206, 255, PC_NOCOLLAPSE};

// At least three and seven digits, zero-padded, a minus sign before them.
static const char* const LIVES_FORMAT = "%.3d";
static const char* const SCORE_FORMAT = "%.7d";

// Layer i is frame i of both sprites, 38 pixels above the one before: a flood_level of 3 draws at
// y 192, 154 and 116. A level past the last frame adds nothing, since Sprite_Draw refuses it.
void Flood_Draw(void)
{
    for (int i = 0; i < game_state.flood_level; i++) {
        float y = (float)(FLOOD_BOTTOM_Y - FLOOD_LAYER_STEP * i);
        flood_left_sprite.current_frame = i;
        flood_left_sprite.y = y;
        Sprite_Draw(&flood_left_sprite, display.back_buffer);
        flood_right_sprite.y = y;
        flood_right_sprite.current_frame = i;
        Sprite_Draw(&flood_right_sprite, display.back_buffer);
    }
}

void Rails_Draw(void)
{
    Sprite_Set_Position(&rail_sprite, RAIL_LEFT_X, RAIL_Y);
    Sprite_Draw(&rail_sprite, display.back_buffer);
    Sprite_Set_Position(&rail_sprite, RAIL_RIGHT_X, RAIL_Y);
    Sprite_Draw(&rail_sprite, display.back_buffer);
}

void Hazard_Draw(void)
{
    Sprite_Draw(&hazard_sprite, display.back_buffer);
}

void Refill_Draw(void)
{
    // The casts drop the fraction, so the item is drawn on whole pixels.
    Sprite_Set_Position(&refill_sprite, (int)refill_item.x, (int)refill_item.y);
    Sprite_Draw(&refill_sprite, display.back_buffer);
}

// A row of pips, one pip-width apart.
static void Meter_Row_Draw(int frame, int y, int pips)
{
    meter_sprite.current_frame = frame;
    // Starts the row afresh, because the loop leaves x one step past the last pip; three pips are
    // drawn at x 29, 35 and 41.
    Sprite_Set_Position(&meter_sprite, METER_X, y);
    for (int i = 0; i < pips; i++) {
        Sprite_Draw(&meter_sprite, display.back_buffer);
        meter_sprite.x += (float)METER_PIP_WIDTH;
    }
}

// The colour for the pips left; a meter at exactly the low mark restarts its
// warning whenever the last one has finished.
static void Meter_Colour(int entry, int pips, const PALETTEENTRY* full, const PALETTEENTRY* half,
                         const PALETTEENTRY* low, SoundId warning)
{
    // 51 pips show the full colour, 50 down to 11 the half one, 10 and fewer the low one.
    if (pips > METER_LOW_AT) {
        Palette_Set_Entry(entry, pips > METER_FULL_ABOVE ? full : half);
        return;
    }
    Palette_Set_Entry(entry, low);
    // Below the mark no new warning starts, though one already playing is not stopped here.
    if (pips == METER_LOW_AT && Sound_Status(warning) == 0)
        Sound_Play(warning, PLAY_ONCE);
}

void Meters_Draw(void)
{
    Meter_Colour(TIME_COLOUR_ENTRY, game_state.time_pips, &TIME_FULL, &TIME_HALF, &TIME_LOW, SND_CHEST_PAINS);
    Meter_Row_Draw(METER_TIME_FRAME, TIME_METER_Y, game_state.time_pips);
    Meter_Colour(AIR_COLOUR_ENTRY, game_state.air_pips, &AIR_FULL, &AIR_HALF, &AIR_LOW, SND_BUBBLES);
    Meter_Row_Draw(METER_AIR_FRAME, AIR_METER_Y, game_state.air_pips);
}

void Ammo_Draw(void)
{
    ammo_sprite.current_frame = AMMO_FRAME;
    // The column grows upwards from its lowest shot: three shots stand at y 377, 344 and 311.
    Sprite_Set_Position(&ammo_sprite, AMMO_X, AMMO_Y);
    for (int i = 0; i < game_state.shots_left; i++) {
        Sprite_Draw(&ammo_sprite, display.back_buffer);
        ammo_sprite.y -= (float)AMMO_STEP;
    }
}

static void Readout_Draw(const char* format, int value, int x)
{
    char text[32];
    // A score of 1250 becomes "0001250"; an int takes at most 11 characters here, well within the
    // buffer.
    snprintf(text, sizeof text, format, value);
    Text_Draw_RGB(text, x, READOUT_Y, READOUT_COLOUR, display.back_buffer);
}

void Lives_Draw(void)
{
    Readout_Draw(LIVES_FORMAT, game_state.lives, LIVES_X);
}

void Score_Draw(void)
{
    Readout_Draw(SCORE_FORMAT, game_state.score, SCORE_X);
}

// The loaded art and sounds the game draws and plays: the picture scratch record, the
// world background, the thirteen sprites and the twelve sound ids. The catalogue in
// app/ fills them at start-up; the rules and the screens read them.
#pragma once
#include "graphics/bitmap.h"
#include "graphics/image.h"
#include "graphics/sprite.h"
#include "sound/sound.h"

extern BitmapFile scratch_bitmap;
extern MemoryImage world_image;

extern Sprite menu_sprite, intro_sprite, player_sprite, treat_sprite, enemy_sprite,
    refill_sprite, rail_sprite, hazard_sprite, meter_sprite, ammo_sprite,
    flood_left_sprite, flood_right_sprite, shot_sprite;

// -1 until loaded, and for a sound that failed to load.
extern SoundId SND_SPLASH, SND_BOOGIE, SND_BUBBLES, SND_CHEST_PAINS, SND_DOH, SND_MMM_BURGER,
    SND_MMM_SPRINKLES, SND_OUT_A_HERE, SND_POP, SND_WOO_HOO, SND_STAR_SONG, SND_EMPTY;

// The loaded art and sounds.
#include "assets/assets.h"

// Shared by the catalogue's loaders and the intro's full-screen pictures, so it holds one picture
// at a time and each user unloads it before the next.
BitmapFile scratch_bitmap;
MemoryImage world_image;

Sprite menu_sprite, intro_sprite, player_sprite, treat_sprite, enemy_sprite,
    refill_sprite, rail_sprite, hazard_sprite, meter_sprite, ammo_sprite,
    flood_left_sprite, flood_right_sprite, shot_sprite;

SoundId SND_SPLASH = -1, SND_BOOGIE = -1, SND_BUBBLES = -1, SND_CHEST_PAINS = -1, SND_DOH = -1,
    SND_MMM_BURGER = -1, SND_MMM_SPRINKLES = -1, SND_OUT_A_HERE = -1, SND_POP = -1,
    SND_WOO_HOO = -1, SND_STAR_SONG = -1, SND_EMPTY = -1;

// The game's art and sounds: the global sprite, image and sound-id instances and
// the loaders that fill them from ZKART/ and ZKSOUND/ at start-up.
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

extern SoundId SND_SPLASH, SND_BOOGIE, SND_BUBBLES, SND_CHEST_PAINS, SND_DOH, SND_MMM_BURGER,
    SND_MMM_SPRINKLES, SND_OUT_A_HERE, SND_POP, SND_WOO_HOO, SND_STAR_SONG, SND_EMPTY;

enum { SOUND_CONTROL_FLAGS = 224 };

int Load_Sound_List(void);
void Load_Intro_Sprite(void);
void Load_Menu_Sprite(void);
void Load_World_Image(void);
int Load_Play_Sprites(void);

// Loads path into scratch_bitmap; when it cannot be read, writes its three-line
// entry to ErrorLog naming the caller's source file and line. 1 when loaded.
int Load_Bitmap_Logged(const char* path, const char* source_file, int source_line);
// The three-line entry for a file that cannot be loaded.
void Log_Cant_Open(const char* path, const char* source_file, int source_line);

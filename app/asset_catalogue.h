// The catalogue of the game's art and sounds: the loaders that fill the instances of
// assets/ from ZKART/ and ZKSOUND/ at start-up, in their order, with their log entries.
#pragma once
#include "assets/assets.h"

enum { SOUND_CONTROL_FLAGS = 224 };

int Load_Sound_List(void);
void Load_Intro_Sprite(void);
void Load_Menu_Sprite(void);
void Load_World_Image(void);
int Load_Play_Sprites(void);

// Loads path into scratch_bitmap; when it cannot be read, writes its three-line
// entry to ErrorLog naming the caller's source file and line. 1 when loaded.
int Load_Bitmap_Logged(const char* path, const char* source_file, int source_line);
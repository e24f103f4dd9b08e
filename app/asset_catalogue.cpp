// The game's art and sounds: which file, which rectangle of it, which frame, and
// where each sprite stands. Every picture passes through scratch_bitmap.
#include "app/asset_catalogue.h"

#include <cstdio>

#include "core/log.h"
#include "graphics/display.h"

// Sprite attribute words: all are drawn from the start.
enum : uint32_t {
    ATTR_MENU = 17,
    ATTR_ACTOR = 18,
    ATTR_SHOT = 20,
};

// Palette index 0 is every sprite's transparent colour.
enum : uint32_t { SPRITE_COLOUR_KEY = 0 };

// Ten frames at two to a file make five files: frames 0 and 1 come from file 1, frames 8 and 9
// from file 5.
enum { INTRO_FRAMES = 10, INTRO_FRAMES_PER_FILE = 2 };
// The pitch is the 48-pixel layer height plus one pixel between layers, so the rows start at y
// 235, 284, 333, 382 and 431.
enum { FLOOD_LAYERS = 5, FLOOD_TOP_ROW_Y = 235, FLOOD_ROW_PITCH = 49 };

// ---------------------------------------------------------------------------
// Pictures through scratch_bitmap, logged when they cannot be read
// ---------------------------------------------------------------------------

int Load_Bitmap_Logged(const char* path, const char* source_file, int source_line)
{
    // On success the picture stays in scratch_bitmap and the caller must unload it once its frames
    // are cut, before the next load.
    if (Bitmap_Load_File(&scratch_bitmap, path))
        return 1;
    Log_Cant_Open(path, source_file, source_line);
    return 0;
}

// ---------------------------------------------------------------------------
// Sounds
// ---------------------------------------------------------------------------

static int Load_Sound(SoundId* id, const char* path, int source_line)
{
    *id = Sound_Load_Wav(path, SOUND_CONTROL_FLAGS);
    // The id is written even on failure, so a failed slot holds -1, which the waits in
    // app/waits.cpp treat as silent.
    if (*id != -1)
        return 1;
    Log_Cant_Open(path, __FILE__, source_line);
    return 0;
}

// Stops at the first failure; the later ids keep -1.
int Load_Sound_List(void)
{
    // __LINE__ is taken here and passed down, so a log entry points at the sound that failed and
    // not at the shared helper.
    if (!Load_Sound(&SND_SPLASH, "ZKSOUND/zkSplash.WAV", __LINE__)) return 0;
    if (!Load_Sound(&SND_BOOGIE, "ZKSOUND/zkBoogie.WAV", __LINE__)) return 0;
    if (!Load_Sound(&SND_BUBBLES, "ZKSOUND/zkBubbles.WAV", __LINE__)) return 0;
    if (!Load_Sound(&SND_CHEST_PAINS, "ZKSOUND/zkChestPains.WAV", __LINE__)) return 0;
    if (!Load_Sound(&SND_DOH, "ZKSOUND/zkDoh.WAV", __LINE__)) return 0;
    if (!Load_Sound(&SND_MMM_BURGER, "ZKSOUND/zkMmmBurger.WAV", __LINE__)) return 0;
    if (!Load_Sound(&SND_MMM_SPRINKLES, "ZKSOUND/zkMmmSprinkles.WAV", __LINE__)) return 0;
    if (!Load_Sound(&SND_OUT_A_HERE, "ZKSOUND/zkOutAHere.WAV", __LINE__)) return 0;
    if (!Load_Sound(&SND_POP, "ZKSOUND/zkPop.WAV", __LINE__)) return 0;
    if (!Load_Sound(&SND_WOO_HOO, "ZKSOUND/zkWooHoo.WAV", __LINE__)) return 0;
    if (!Load_Sound(&SND_STAR_SONG, "ZKSOUND/STARSNG.WAV", __LINE__)) return 0;
    if (!Load_Sound(&SND_EMPTY, "ZKSOUND/EMPTY.WAV", __LINE__)) return 0;
    return 1;
}

// ---------------------------------------------------------------------------
// Sprites
// ---------------------------------------------------------------------------

// Frames whose file never loads must show nothing, so they start as index 0.
static void Create_Sprite(Sprite* sprite, int width, int height, int frame_count, uint32_t attributes)
{
    // Sprites start at 0, 0; their real place is set only after their frames are cut.
    Sprite_Create(sprite, 0, 0, width, height, frame_count, attributes, DDSCAPS_SYSTEMMEMORY,
                  SPRITE_COLOUR_KEY);
    // The loop stops at SPRITE_MAX_FRAMES as well as frame_count, so a larger count cannot index
    // past the frames array, and frames without a surface are skipped.
    for (int f = 0; f < frame_count && f < SPRITE_MAX_FRAMES; f++)
        if (sprite->frames[f])
            DDraw_Fill_Surface(sprite->frames[f], 0, nullptr);
}

// Walks the frames in order and changes file at each even one: frame 5 is cell 5 % 2 = 1 of file 5
// / 2 + 1 = 3. If a file cannot be read, the frames cut so far stay, the rest remain transparent
// and the sprite keeps position 0, 0.
void Load_Intro_Sprite(void)
{
    Create_Sprite(&intro_sprite, 303, 404, INTRO_FRAMES, ATTR_ACTOR);
    for (int f = 0; f < INTRO_FRAMES; f++) {
        if (f % INTRO_FRAMES_PER_FILE == 0) {
            char path[64];
            snprintf(path, sizeof path, "ZKART/ZonkarAnimFrames%d.BMP", f / INTRO_FRAMES_PER_FILE + 1);
            // The previous file must be released before scratch_bitmap is loaded again; at frame 0
            // there is nothing to release yet.
            if (f > 0)
                Bitmap_Unload_File(&scratch_bitmap);
            if (!Load_Bitmap_Logged(path, __FILE__, __LINE__))
                return;
        }
        Sprite_Load_Frame(&intro_sprite, &scratch_bitmap, f, f % INTRO_FRAMES_PER_FILE, 0, SPRITE_CELL_MODE);
    }
    // Releases the fifth file, which no later pass of the loop unloads.
    Bitmap_Unload_File(&scratch_bitmap);
    Sprite_Set_Position(&intro_sprite, 197, 38);
}

// The sprite is created before its file is read, so without the file the menu still has a valid,
// fully transparent sprite to draw.
void Load_Menu_Sprite(void)
{
    Create_Sprite(&menu_sprite, 299, 478, 1, ATTR_MENU);
    if (!Load_Bitmap_Logged("ZKART/zkBlinzoMenu.BMP", __FILE__, __LINE__))
        return;
    Sprite_Load_Frame(&menu_sprite, &scratch_bitmap, 0, 0, 0, SPRITE_CELL_MODE);
    Bitmap_Unload_File(&scratch_bitmap);
    Sprite_Set_Position(&menu_sprite, 170, 0);
}

void Load_World_Image(void)
{
    // The image is created before the file is read, so world_image exists even when the picture is
    // missing.
    Image_Create(&world_image, 0, 0, 640, 480, 8);
    if (!Load_Bitmap_Logged("ZKART/zkWorld.BMP", __FILE__, __LINE__))
        return;
    Image_Load(&world_image, &scratch_bitmap, 0, 0, SPRITE_PIXEL_MODE);
    Bitmap_Unload_File(&scratch_bitmap);
}

// One sprite of the sheet whose frames are cut in ascending order; cut(f) gives
// frame f's cell (cell mode) or top-left pixel (pixel mode).
struct SheetSprite {
    Sprite* sprite;
    int width, height, frame_count;
    uint32_t attributes;
    int mode;
    // Called once per frame with the frame number; mode decides how Sprite_Load_Frame reads the
    // two results.
    void (*cut)(int frame, int* a, int* b);
    // Where the sprite stands on the screen once cut, unrelated to its place on the sheet.
    int place_x, place_y;
};

// Eight cells to a row, starting at row 7, just below the treats: frame 10 is column 2, row 8, and
// the last frame, 31, is column 7, row 10.
static void Cut_Player(int f, int* a, int* b) { *a = f % 8; *b = f / 8 + 7; }
// The 56 frames fill rows 0 to 6; frame 55 is column 7, row 6.
static void Cut_Treat(int f, int* a, int* b)  { *a = f % 8; *b = f / 8; }
// The eight frames take up the single row 11, right after the player's last row.
static void Cut_Enemy(int f, int* a, int* b)  { *a = f;     *b = 11; }
static void Cut_Refill(int f, int* a, int* b) { (void)f; *a = 269; *b = 235; }
static void Cut_Rail(int f, int* a, int* b)   { (void)f; *a = 637; *b = 1; }
static void Cut_Hazard(int f, int* a, int* b) { (void)f; *a = 510; *b = 1; }
// The step of 7 is the 6-pixel width plus a one-pixel gap, giving x 277, 284 and 291.
static void Cut_Meter(int f, int* a, int* b)  { *a = 277 + 7 * f; *b = 235; }
// Frames are 7 pixels wide at a step of 8, so they start at x 269 and 277.
static void Cut_Ammo(int f, int* a, int* b)   { *a = 269 + 8 * f; *b = 243; }
// Frames are 8 pixels wide at a step of 9; the last starts at 568 + 9 * 7 = 631.
static void Cut_Shot(int f, int* a, int* b)   { *a = 568 + 9 * f; *b = 226; }

// Each frame count must match its cut function: a larger one would run on into a neighbour's
// cells, as a 33rd player frame would land on the enemy row.
static const SheetSprite SHEET_SPRITES[] = {
    {&player_sprite, 30, 30, 32, ATTR_ACTOR, SPRITE_CELL_MODE, Cut_Player, 224, 207},
    {&treat_sprite, 30, 30, 56, ATTR_ACTOR, SPRITE_CELL_MODE, Cut_Treat, 93, 106},
    {&enemy_sprite, 30, 30, 8, ATTR_ACTOR, SPRITE_CELL_MODE, Cut_Enemy, 355, 106},
    {&refill_sprite, 7, 7, 1, ATTR_ACTOR, SPRITE_PIXEL_MODE, Cut_Refill, 284, 181},
    {&rail_sprite, 2, 209, 1, ATTR_ACTOR, SPRITE_PIXEL_MODE, Cut_Rail, 189, 31},
    {&hazard_sprite, 126, 204, 1, ATTR_ACTOR, SPRITE_PIXEL_MODE, Cut_Hazard, 176, 237},
    {&meter_sprite, 6, 7, 3, ATTR_ACTOR, SPRITE_PIXEL_MODE, Cut_Meter, 29, 450},
    {&ammo_sprite, 7, 33, 2, ATTR_ACTOR, SPRITE_PIXEL_MODE, Cut_Ammo, 540, 377},
};

// Kept outside the table because it is cut after the flood layers, which need a function of their
// own.
static const SheetSprite SHOT_FROM_SHEET =
    {&shot_sprite, 8, 8, 8, ATTR_SHOT, SPRITE_PIXEL_MODE, Cut_Shot, 235, 63};

// Needs the sheet already loaded in scratch_bitmap, and leaves it loaded for the next sprite.
static void Cut_Sheet_Sprite(const SheetSprite& s)
{
    Create_Sprite(s.sprite, s.width, s.height, s.frame_count, s.attributes);
    for (int f = 0; f < s.frame_count; f++) {
        int a = 0, b = 0;
        s.cut(f, &a, &b);
        Sprite_Load_Frame(s.sprite, &scratch_bitmap, f, a, b, s.mode);
    }
    Sprite_Set_Position(s.sprite, s.place_x, s.place_y);
}

// The flood layers stand one above the other on the sheet, the top row being the
// highest layer (frame 4).
static void Cut_Flood_Sprites(void)
{
    // Both halves share the layer count and height, so one loop cuts them in step; only width and
    // sheet column differ.
    Create_Sprite(&flood_left_sprite, 189, 48, FLOOD_LAYERS, ATTR_ACTOR);
    Create_Sprite(&flood_right_sprite, 151, 48, FLOOD_LAYERS, ATTR_ACTOR);
    for (int row = 0; row < FLOOD_LAYERS; row++) {
        int y = FLOOD_TOP_ROW_Y + FLOOD_ROW_PITCH * row;
        // Turns the sheet order round: row 0 gives frame 4 and row 4, at y 431, gives frame 0, so
        // a higher frame number is a higher flood.
        int frame = FLOOD_LAYERS - 1 - row;
        Sprite_Load_Frame(&flood_left_sprite, &scratch_bitmap, frame, 298, y, SPRITE_PIXEL_MODE);
        Sprite_Load_Frame(&flood_right_sprite, &scratch_bitmap, frame, 488, y, SPRITE_PIXEL_MODE);
    }
    Sprite_Set_Position(&flood_left_sprite, 0, 192);
    Sprite_Set_Position(&flood_right_sprite, 289, 192);
}

// Reads the sheet once and cuts all the play sprites from it, releasing it only after the last.
// When the sheet cannot be read it returns 0 before creating any of them.
int Load_Play_Sprites(void)
{
    if (!Load_Bitmap_Logged("ZKART/zkMisc.BMP", __FILE__, __LINE__))
        return 0;
    for (const SheetSprite& s : SHEET_SPRITES)
        Cut_Sheet_Sprite(s);
    Cut_Flood_Sprites();
    Cut_Sheet_Sprite(SHOT_FROM_SHEET);
    Bitmap_Unload_File(&scratch_bitmap);
    return 1;
}

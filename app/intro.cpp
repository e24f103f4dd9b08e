// The opening sequence (splash and jingle, fade to white, the animation with its
// music, the closing sound) and the help and options pictures. All of them block,
// spinning on the clock, the keyboard or a sound.
#include "app/intro.h"

#include "app/asset_catalogue.h"
#include "app/waits.h"
#include "core/frame_clock.h"
#include "core/log.h"
#include "graphics/display.h"
#include "graphics/image.h"
#include "graphics/sprite.h"
#include "graphics/transition.h"
#include "input/keyboard.h"

PALETTEENTRY saved_palette[256];
int skip_flag;

enum {
    COLOUR_BACKDROP = 1,      // behind the splash and the animation
    COLOUR_INFO_BACKDROP = 255,
};

enum : uint32_t {
    SPLASH_SILENCE_MS = 2000,
    SPLASH_PASS_MS = 30,
    ANIMATION_STEP_MS = 400,
};

enum { ANIMATION_STEPS = 11 };

// Whole-screen pictures are copied 640x480 bytes at a time; anything else is refused
// as if it could not be read, so the copy never runs past the picture.
static int Load_Full_Screen_Picture(const char* path, int source_line)
{
    if (Bitmap_Load_File(&scratch_bitmap, path)) {
        const BitmapInfoHeader& info = scratch_bitmap.info_header;
        if (info.biWidth == 640 && info.biHeight == 480 && info.biBitCount == 8)
            return 1;
    }
    Bitmap_Unload_File(&scratch_bitmap);
    Log_Cant_Open(path, __FILE__, source_line);
    return 0;
}

// The one fill whose result goes to the log, with the line that asked for it.
static void Fill_Primary_Logged(uint32_t colour, int source_line)
{
    int32_t result = DDraw_Fill_Surface(display.lpddsprimary, colour, nullptr);
    if (ErrorLog)
        fprintf(ErrorLog, "\nResult of DDraw_Fill_Surface(lpddsprimary, ...)=%d\n%s\n%d\n",
                (int)result, __FILE__, source_line);
}

static void Fill_Both(uint32_t colour)
{
    DDraw_Fill_Surface(display.back_buffer, colour, nullptr);
    DDraw_Fill_Surface(display.lpddsprimary, colour, nullptr);
}

// The splash goes straight into both surfaces; there is no present.
static void Show_Splash_Pass(void)
{
    DDraw_Lock_Front();
    Copy_Full_Screen(scratch_bitmap.pixels, display.front_memory, display.front_pitch, 0);
    DDraw_Unlock_Front();
    DDraw_Lock_Back();
    Copy_Full_Screen(scratch_bitmap.pixels, display.back_memory, display.back_pitch, 0);
    DDraw_Unlock_Back();
}

// Until the jingle ends, or Escape at a pass's key check.
static void Run_Splash(void)
{
    int first_pass = 1;
    for (;;) {
        Clock_Start();
        Show_Splash_Pass();
        if (first_pass) {
            first_pass = 0;
            Wait_Ms_Or_Escape(SPLASH_SILENCE_MS, skip_flag);
            Sound_Play(SND_SPLASH, PLAY_ONCE);
        }
        Keyboard_Read();
        if (KeyboardState[DIK_ESCAPE]) {
            skip_flag = 1;
            return;
        }
        Clock_Wait(SPLASH_PASS_MS);
        if (Sound_Status(SND_SPLASH) == 0)
            return;
    }
}

// 1 when all steps ran; 0 when Escape at a step's key check ended the intro there.
// The frame is set after drawing, so the steps show frames 0, 0, 1, ..., 9.
static int Run_Animation(void)
{
    for (int step = 0; step < ANIMATION_STEPS && skip_flag == 0; step++) {
        Keyboard_Read();
        if (KeyboardState[DIK_ESCAPE]) {
            skip_flag = 1;
            Sound_Stop(SND_BOOGIE);
            return 0;
        }
        DDraw_Fill_Surface(display.back_buffer, COLOUR_BACKDROP, nullptr);
        Sprite_Draw(&intro_sprite, display.back_buffer);
        intro_sprite.current_frame = step;
        DDraw_Present();
        if (step == 0)
            Sound_Play(SND_BOOGIE, PLAY_ONCE);
        Wait_Ms_Or_Escape(ANIMATION_STEP_MS, skip_flag);
    }
    return 1;
}

void Run_Intro(void)
{
    skip_flag = 0;
    if (!Load_Full_Screen_Picture("ZKART/ZONKARSPLASH.BMP", __LINE__))
        return;

    // The splash palette is the game's palette from here on.
    Palette_Load(scratch_bitmap.palette);
    Palette_Save(saved_palette);

    DDraw_Fill_Surface(display.back_buffer, COLOUR_BACKDROP, nullptr);
    Fill_Primary_Logged(COLOUR_BACKDROP, __LINE__);

    Run_Splash();
    Bitmap_Unload_File(&scratch_bitmap);
    if (skip_flag == 1)
        Sound_Stop(SND_SPLASH);

    Screen_Transition(TRANSITION_FADE_WHITE, nullptr, 0);
    Fill_Both(COLOUR_BACKDROP);
    Palette_Load(saved_palette);

    if (Run_Animation()) {
        if (skip_flag == 1) {
            Sound_Stop(SND_BOOGIE);
        } else {
            // The music always plays out; only the closing sound can be cut short,
            // and then it plays on into the menu.
            Wait_Sound_End(SND_BOOGIE);
            Sound_Play(SND_DOH, PLAY_ONCE);
            Wait_Sound_End_Or_Escape(SND_DOH, skip_flag);
        }
    }

    Sprite_Destroy(&intro_sprite);
    Sound_Delete(SND_SPLASH);
    Sound_Delete(SND_BOOGIE);
}

// Written straight into the primary surface; the back buffer keeps the fill.
static void Show_Picture_Screen(const char* path, int source_line)
{
    Fill_Both(COLOUR_INFO_BACKDROP);
    if (!Load_Full_Screen_Picture(path, source_line))
        return;
    DDraw_Lock_Front();
    Copy_Full_Screen(scratch_bitmap.pixels, display.front_memory, display.front_pitch, 0);
    DDraw_Unlock_Front();
    Bitmap_Unload_File(&scratch_bitmap);
    do {
        Keyboard_Read();
    } while (!KeyboardState[DIK_RETURN]);
}

void Show_Help_Screen(void)
{
    Show_Picture_Screen("ZKART/zkHelpMenu.BMP", __LINE__);
}

void Show_Options_Screen(void)
{
    Show_Picture_Screen("ZKART/zkOptionsMenu.BMP", __LINE__);
}

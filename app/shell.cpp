// The top of the program: window, pump, start-up and shutdown.
#include "app/shell.h"

#include <cstdlib>
#include <ctime>

#include "app/asset_catalogue.h"
#include "app/flow.h"
#include "app/intro.h"
#include "game/ring.h"
#include "graphics/display.h"
#include "input/keyboard.h"
#include "platform/clock.h"
#include "platform/fileio.h"
#include "platform/random.h"

// The window and the display mode share this size. At 8 bits a pixel is a palette index, which is
// why fills and the sprite colour key are given as indices.
enum { SCREEN_WIDTH = 640, SCREEN_HEIGHT = 480, SCREEN_BPP = 8 };

// Set as Game_Teardown begins, so a close request arriving during shutdown does not start a second
// one.
static int teardown_started;

// ---------------------------------------------------------------------------
// Entry point and window procedure
// ---------------------------------------------------------------------------

// The user closed the window while a blocking screen spins: shut down as the pump would.
static void Shell_Close_Handler(void)
{
    if (!teardown_started)
        Game_Teardown();
    // Leaves the process from here, because the blocking screen that was spinning would not return
    // to the pump.
    exit(0);
}

// Registers the class, opens the window, starts the game and pumps until WM_QUIT. A failure to
// register or create returns 0 with nothing to tear down; after that point Game_Teardown runs even
// if the start-up failed.
int WinMain(InstanceHandle instance, InstanceHandle previous, const char* command_line, int show)
{
    (void)previous;
    (void)command_line;
    (void)show;

    WindowClass wc;
    wc.style = CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.proc = Window_Proc;
    wc.class_extra = 0;
    wc.window_extra = 0;
    wc.instance = instance;
    wc.icon = IDI_APPLICATION;
    wc.cursor = IDC_ARROW;
    wc.background = BLACK_BRUSH;
    wc.menu_name = nullptr;
    wc.class_name = "WINCLASS";
    if (!Win_Register_Class(&wc))
        return 0;

    WindowHandle window = Win_Create_Window(0, "WINCLASS", "Zonkar By Vantorel",
                                            WS_POPUP | WS_VISIBLE, 0, 0,
                                            SCREEN_WIDTH, SCREEN_HEIGHT, nullptr, instance);
    if (!window)
        return 0;

    // Stored before the start-up because the flow later posts WM_DESTROY to main_window to leave
    // the game.
    main_window = window;
    app_instance = instance;
    // Installed before Game_Startup, since the intro already blocks inside it, long before the
    // pump runs.
    Win_Set_Close_Handler(Shell_Close_Handler);

    // No WM_QUIT supplies a code when the start-up fails.
    int exit_code = 0;
    if (Game_Startup() == 1) {
        WindowMessage msg;
        for (;;) {
            // At most one message is taken per pass and a game step follows whether or not there
            // was one, so the game never waits for input messages.
            if (Win_Peek_Message(&msg, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    // The value given to Win_Post_Quit_Message, 0 in Window_Proc, becomes the
                    // program's exit code.
                    exit_code = (int)msg.wparam;
                    break;
                }
                Win_Translate_Message(&msg);
                Win_Dispatch_Message(&msg);
            }
            Game_Frame();
        }
    }

    Game_Teardown();
    return exit_code;
}

intptr_t Window_Proc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_PAINT:
        // The picture comes from the display surfaces; the paint only validates.
        Win_Begin_Paint(window);
        Win_End_Paint(window);
        return 0;
    // Flow_Exit posts this message and then idles; the quit message posted here is what the pump
    // finds on a later pass and stops at.
    case WM_DESTROY:
        Win_Post_Quit_Message(0);
        return 0;
    default:
        return Win_Default_Proc(window, message, wparam, lparam);
    }
}

// ---------------------------------------------------------------------------
// Start-up and shutdown
// ---------------------------------------------------------------------------

static void Log_Start_Line(void)
{
    // Writes to ErrorLog without a check, so it may be called only once the log is open. Date and
    // time take eight characters each plus the terminator, well within the 16-byte buffers.
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char date[16];
    char clock[16];
    strftime(date, sizeof date, "%m/%d/%y", &local);
    strftime(clock, sizeof clock, "%H:%M:%S", &local);
    fprintf(ErrorLog, "---START---%s %s---\n", date, clock);
}

// Returns 1 when the game can run and 0 at a failure that stops it. The order matters: the log
// comes first because the loaders write to it, and the display, sound and keyboard must be open
// before the intro uses them.
int Game_Startup(void)
{
    Plat_Srand(Clock_Start());

    ErrorLog = File_Open_Stream(ERROR_LOG_NAME, "w");
    if (!ErrorLog)
        return 0;
    Log_Start_Line();

    Angle_Tables_Build();

    // Nothing later can draw without the screen: stop here, as for a missing sound.
    if (!DDraw_Open_Display(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, 0)) {
        fprintf(ErrorLog, "Can't open the display: %dx%d, %d bits per pixel\n",
                SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP);
        return 0;
    }

    Sound_Open();

    // Without a keyboard every blocking screen would wait for ever.
    Input_Open();
    if (!Keyboard_Open()) {
        fprintf(ErrorLog, "Can't open the keyboard\n");
        return 0;
    }

    // One missing sound ends the start-up, whereas a missing intro, menu or world picture is only
    // logged.
    if (!Load_Sound_List())
        return 0;

    Load_Intro_Sprite();
    Load_Menu_Sprite();
    Load_World_Image();

    // The clip list covers the whole screen and is attached before the intro, the first code to
    // draw sprites into the back buffer.
    RECT screen = {0, 0, display.screen_width, display.screen_height};
    display.back_clipper = DDraw_Attach_Clip_List(display.back_buffer, 1, &screen);

    Win_Show_Cursor(0);

    // Blocks until the opening sequence ends or is skipped, and uses scratch_bitmap for the
    // splash, so the loaders above must have released it.
    Run_Intro();

    Load_Play_Sprites();
    return 1;
}

// Frees the art, then the sounds, then the keyboard, and closes the log last. Returns 0 when there
// was no log to close, as after a start-up that could not open it.
int Game_Teardown(void)
{
    teardown_started = 1;

    Sprite_Destroy(&menu_sprite);
    Image_Destroy(&world_image);
    Sprite_Destroy(&player_sprite);
    Sprite_Destroy(&treat_sprite);
    Sprite_Destroy(&enemy_sprite);
    Sprite_Destroy(&flood_left_sprite);
    Sprite_Destroy(&flood_right_sprite);
    Sprite_Destroy(&refill_sprite);
    Sprite_Destroy(&rail_sprite);
    Sprite_Destroy(&hazard_sprite);
    Sprite_Destroy(&meter_sprite);
    Sprite_Destroy(&ammo_sprite);
    Sprite_Destroy(&shot_sprite);

    Sound_Delete_All();
    Sound_Close();

    Keyboard_Close();

    if (!ErrorLog)
        return 0;
    fprintf(ErrorLog, "---END---\n");
    fclose(ErrorLog);
    // Cleared so that code testing ErrorLog before writing does not use the closed stream.
    ErrorLog = nullptr;
    return 1;
}

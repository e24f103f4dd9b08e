/*
 * Brings the game up once inside the benchmark process, stages one repeatable moment of play and
 * keeps a copy of it. Bench_Busy_Scene opens the game itself, builds the moment in the game's
 * globals and copies them into busy. Bench_Restore_Scene copies them back, so it needs a
 * Bench_Busy_Scene call first. A hook set while opening counts platform polls until
 * Bench_Take_Polls reads them. A failed set-up check ends the process with status 2.
 */
#include "bench_scene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "app/asset_catalogue.h"
#include "app/flow.h"
#include "app/shell.h"
#include "game/actors.h"
#include "game/game_state.h"
#include "game/play.h"
#include "game/ring.h"
#include "game/shot.h"
#include "graphics/display.h"
#include "input/keyboard.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "platform/win.h"
#include "sound/sound.h"

static uint32_t polls;

static void Count_Poll(uint32_t elapsed_ms)
{
    (void)elapsed_ms;
    polls++;
}

// Reading zeroes the count, so call it once before measuring to drop any polls counted during
// set-up.
uint32_t Bench_Take_Polls(void)
{
    uint32_t n = polls;
    polls = 0;
    return n;
}

static intptr_t Bench_Window_Proc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    return Win_Default_Proc(window, message, wparam, lparam);
}

static void Bench_Fail(const char* what)
{
    fprintf(stderr, "bench: %s\n", what);
    exit(2);
}

void Bench_Open_Game(void)
{
    static int opened;
    if (opened)
        return;
    opened = 1;
    // The splash's path below is relative, so the directory has to change before the loads.
    if (chdir(ZONKAR_BENCH_DATA) != 0)
        Bench_Fail("cannot enter the generated data directory " ZONKAR_BENCH_DATA);
    Headless_Reset(0);
    Headless_Set_Poll_Hook(Count_Poll);

    WindowClass wc = {};
    wc.proc = Bench_Window_Proc;
    wc.instance = Win_Instance();
    wc.class_name = "WINCLASS";
    Win_Register_Class(&wc);
    // The display, sound and keyboard modules read app_instance and main_window, so both are set
    // before those devices open.
    app_instance = Win_Instance();
    main_window = Win_Create_Window(0, "WINCLASS", "Zonkar By Vantorel", WS_POPUP | WS_VISIBLE, 0, 0,
                                    640, 480, nullptr, app_instance);
    if (!main_window || !DDraw_Open_Display(640, 480, 8, 0))
        Bench_Fail("cannot open the display");
    Sound_Open();
    Input_Open();
    if (!Keyboard_Open())
        Bench_Fail("cannot open the keyboard");
    Angle_Tables_Build();
    if (!Load_Sound_List())
        Bench_Fail("cannot load the sounds");
    Load_World_Image();
    RECT screen = {0, 0, display.screen_width, display.screen_height};
    display.back_clipper = DDraw_Attach_Clip_List(display.back_buffer, 1, &screen);
    if (!Load_Play_Sprites())
        Bench_Fail("cannot load the play sprites");
    // The splash's palette is the game's.
    if (!Bitmap_Load_File(&scratch_bitmap, "ZKART/ZONKARSPLASH.BMP"))
        Bench_Fail("cannot load the splash");
    Palette_Load(scratch_bitmap.palette);
    Bitmap_Unload_File(&scratch_bitmap);
}

// A global left out of here keeps whatever a measured frame did to it. The arrays must match the
// globals in size, as the memcpy calls both ways take their length from the global.
struct Scene {
    GameState state;
    Actor treats[TREAT_COUNT];
    Actor enemies[ENEMY_COUNT];
    RefillItem refill;
    int32_t occupancy[RING_COUNT][RING_SECTORS];
    Sprite player, shot;
};

static Scene busy;

void Bench_Busy_Scene(void)
{
    Bench_Open_Game();
    // Seeded before Game_New, so whatever that draws from this generator repeats from run to run.
    Plat_Srand(1);
    Game_New();
    FlowState = FLOW_PLAY;
    GameState* g = &game_state;
    g->flood_level = 5;
    g->super_timer = 200;
    g->banner_shown = 0;
    g->banner_timer = 0;
    // On the outer ring, clear of the flood and of every actor.
    for (int s = 0; s < RING_SECTORS; s++) {
        // Rows of occupancy count from 0 but player_ring from 1, so row RING_COUNT - 1 is ring
        // RING_COUNT. The first empty sector wins; if none is empty, the player stays where
        // Game_New left it.
        if (occupancy[RING_COUNT - 1][s] == CELL_EMPTY) {
            g->player_ring = RING_COUNT;
            g->player_sector = s;
            break;
        }
    }
    Player_Update();
    Player_Set_Facing();
    Shot_Throw(THROW_CLOCKWISE);
    // Sounds are not part of Scene, so anything the set-up started is stopped here.
    Sound_Stop_All();
    Keyboard_Read();

    busy.state = game_state;
    memcpy(busy.treats, treats, sizeof treats);
    memcpy(busy.enemies, enemies, sizeof enemies);
    busy.refill = refill_item;
    memcpy(busy.occupancy, occupancy, sizeof occupancy);
    busy.player = player_sprite;
    busy.shot = shot_sprite;
}

// FlowState, playing sounds and the random sequence are not put back; they carry on from frame to
// frame.
void Bench_Restore_Scene(void)
{
    game_state = busy.state;
    memcpy(treats, busy.treats, sizeof treats);
    memcpy(enemies, busy.enemies, sizeof enemies);
    refill_item = busy.refill;
    memcpy(occupancy, busy.occupancy, sizeof occupancy);
    player_sprite = busy.player;
    shot_sprite = busy.shot;
}

// Shared by the ring-world rule tests: the devices a play frame needs, a scripted
// keyboard, a field cleared for hand-placed things, solid-colour sprites, pixels
// of the back buffer, small sounds and a log of what was played.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/asset_catalogue.h"
#include "app/flow.h"
#include "app/shell.h"
#include "game/actors.h"
#include "game/game_state.h"
#include "game/play.h"
#include "game/ring.h"
#include "graphics/display.h"
#include "graphics/sprite.h"
#include "graphics_support.h"
#include "input/keyboard.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "sound/sound.h"
#include "support/test_support.h"
#include "support/wav_fixture.h"

// Window, display, sound bank and keyboard, opened once per test program.
inline void Rules_Open_Devices(void)
{
    static int opened = 0;
    if (opened)
        return;
    opened = 1;
    main_window = Graphics_Test_Window();
    app_instance = Win_Instance();
    DDraw_Open_Display(640, 480, 8, 0);
    Sound_Open();
    Input_Open();
    Keyboard_Open();
    Angle_Tables_Build();
}

// Every key up, and the last reading made with them up, so the next frame
// rearms the repeat counters.
inline void Rules_Keys_Up(void)
{
    Headless_Release_All_Keys();
    Keyboard_Read();
}

// One play frame with exactly these keys down.
inline void Rules_Frame(std::initializer_list<uint8_t> keys = {})
{
    Headless_Release_All_Keys();
    for (uint8_t k : keys)
        Headless_Set_Key(k, 1);
    Play_Frame();
}

// A ring cell's top-left screen position.
struct RulesPoint {
    int x, y;
};

inline RulesPoint Rules_Cell(int ring, int sector, int origin = RING_ORIGIN_ACTOR)
{
    RulesPoint p;
    Ring_Position(ring, sector, origin, &p.x, &p.y);
    return p;
}

// A fresh game with nothing on the field: no treats or enemies, the refill item
// at (refill_ring, refill_sector), the player at the centre, all keys up.
inline void Rules_Empty_Field(int refill_ring = 3, int refill_sector = 4)
{
    Plat_Srand(1);
    Game_New();
    Grid_Clear();
    for (Actor& t : treats)
        t.alive = 0;
    for (Actor& e : enemies)
        e.alive = 0;
    refill_item.ring = refill_ring;
    refill_item.sector = refill_sector;
    RulesPoint p = Rules_Cell(refill_ring, refill_sector, RING_ORIGIN_REFILL);
    refill_item.x = (float)p.x;
    refill_item.y = (float)p.y;
    occupancy[refill_ring - 1][refill_sector] = CELL_REFILL;
    game_state.treat_anim_timer = 0;
    game_state.enemy_anim_timer = 0;
    FlowState = FLOW_PLAY;
    Rules_Keys_Up();
}

inline void Rules_Put_Enemy(int index, int ring, int sector)
{
    Actor& e = enemies[index];
    RulesPoint p = Rules_Cell(ring, sector);
    e = Actor{ACTOR_KIND_ENEMY, 1, 0, 0, (float)p.x, (float)p.y, sector, ring};
    occupancy[ring - 1][sector] = CELL_ENEMY;
}

inline void Rules_Put_Treat(int index, int kind, int ring, int sector)
{
    Actor& t = treats[index];
    RulesPoint p = Rules_Cell(ring, sector);
    t = Actor{kind, 1, kind * 8, kind * 8, (float)p.x, (float)p.y, sector, ring};
    occupancy[ring - 1][sector] = CELL_TREAT_BASE + (kind == TREAT_KIND_SUPER ? 0 : kind);
}

// The player standing on a cell (ring 0 is the centre), as Player_Update places him.
inline void Rules_Put_Player(int ring, int sector)
{
    game_state.player_ring = ring;
    game_state.player_sector = sector;
    if (ring == 0) {
        player_sprite.x = 224.0f;
        player_sprite.y = 207.0f;
    } else {
        RulesPoint p = Rules_Cell(ring, sector);
        player_sprite.x = (float)p.x;
        player_sprite.y = (float)p.y;
    }
}

// A sprite whose frame f is filled with colour base + f.
inline void Rules_Solid_Sprite(Sprite* sprite, int x, int y, int width, int height, int frames, int base)
{
    Sprite_Destroy(sprite);
    Sprite_Create(sprite, x, y, width, height, frames, 18, 0, 0);
    for (int f = 0; f < frames; f++)
        DDraw_Fill_Surface(sprite->frames[f], (uint32_t)(base + f), nullptr);
}

inline void Rules_Clear_Back(void)
{
    DDraw_Fill_Surface(display.back_buffer, 0, nullptr);
}

inline uint8_t Rules_Back_Pixel(int x, int y)
{
    uint8_t* memory = DDraw_Lock_Back();
    uint8_t value = memory ? memory[(size_t)y * display.back_pitch + x] : 0;
    DDraw_Unlock_Back();
    return value;
}

// What the last present put on the screen.
inline uint8_t Rules_Front_Pixel(int x, int y)
{
    uint8_t* memory = DDraw_Lock_Front();
    uint8_t value = memory ? memory[(size_t)y * display.front_pitch + x] : 0;
    DDraw_Unlock_Front();
    return value;
}

// A rectangle of what the last present put on the screen, row by row.
inline std::vector<uint8_t> Rules_Front_Area(int x, int y, int width, int height)
{
    std::vector<uint8_t> out;
    uint8_t* memory = DDraw_Lock_Front();
    if (memory)
        for (int r = 0; r < height; r++)
            for (int c = 0; c < width; c++)
                out.push_back(memory[(size_t)(y + r) * display.front_pitch + x + c]);
    DDraw_Unlock_Front();
    return out;
}

// A rectangle of the back buffer, row by row.
inline std::vector<uint8_t> Rules_Back_Area(int x, int y, int width, int height)
{
    std::vector<uint8_t> out;
    uint8_t* memory = DDraw_Lock_Back();
    if (memory)
        for (int r = 0; r < height; r++)
            for (int c = 0; c < width; c++)
                out.push_back(memory[(size_t)(y + r) * display.back_pitch + x + c]);
    DDraw_Unlock_Back();
    return out;
}

// A sound of the given number of samples (11025 a second), loaded into the bank.
inline SoundId Rules_Load_Sound(const char* name, int samples)
{
    static std::string dir;
    if (dir.empty())
        dir = Test_Temp_Dir("rules");
    std::vector<uint8_t> data((size_t)samples);
    for (int i = 0; i < samples; i++)
        data[(size_t)i] = (uint8_t)(i & 1 ? 160 : 96);
    std::string path = dir + "/" + name + ".wav";
    Test_Write_File(path, Fixture_Wav(data));
    return Sound_Load_Wav(path.c_str(), SOUND_CONTROL_FLAGS);
}

// Plays and stops seen by the sound bank, in order.
struct RulesSoundLog {
    std::vector<SoundId> plays;
    std::vector<SoundId> stops;
    int Count(SoundId id) const
    {
        int n = 0;
        for (SoundId p : plays)
            n += p == id;
        return n;
    }
};

inline RulesSoundLog& Rules_Sounds(void)
{
    static RulesSoundLog log;
    return log;
}

inline void Rules_Sound_Observer(const char* op, SoundId id, int looping)
{
    (void)looping;
    if (strcmp(op, "play") == 0)
        Rules_Sounds().plays.push_back(id);
    else if (strcmp(op, "stop") == 0)
        Rules_Sounds().stops.push_back(id);
}

inline void Rules_Watch_Sounds(void)
{
    Rules_Sounds().plays.clear();
    Rules_Sounds().stops.clear();
    Sound_Set_Observer(Rules_Sound_Observer);
}

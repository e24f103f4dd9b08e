// The soak's key script, made by playing: the program runs here on the headless device
// and a seeded player decides after every picture which keys to hold for the next
// reading, and when, on a screen that waits for a key without drawing, to press it.
// Every change is written as a line of the runner's key script ("p<n>" after a present,
// "t<ms>" on a waiting screen), so the runner replays exactly this game. The player
// hunts enemies in some games and wanders carelessly in others, and now and then
// pauses, leaves for the menu, reads the help and options screens or asks to quit and
// says no; at the end it quits. It also writes what it saw after each picture, for
// the replay to be compared with.
//
// usage: soak_bot DATA_DIR SEED PLAY_FRAMES SCRIPT_OUT RECORD_OUT
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/asset_catalogue.h"
#include "app/flow.h"
#include "app/shell.h"
#include "game/actors.h"
#include "game/game_state.h"
#include "game/ring.h"
#include "platform/dinput.h"
#include "platform/headless/headless.h"
#include "platform/win.h"

namespace {

// Keys by their script names.
struct Key {
    const char* name;
    uint8_t code;
};
const Key KEY_LEFT = {"LEFT", DIK_LEFT}, KEY_RIGHT = {"RIGHT", DIK_RIGHT}, KEY_UP = {"UP", DIK_UP},
          KEY_DOWN = {"DOWN", DIK_DOWN}, KEY_THROW_CW = {"C", DIK_C}, KEY_THROW_CCW = {"Z", DIK_Z},
          KEY_REFILL = {"Q", DIK_Q}, KEY_ESCAPE = {"ESCAPE", DIK_ESCAPE}, KEY_PAUSE = {"PAUSE", DIK_PAUSE},
          KEY_RETURN = {"RETURN", DIK_RETURN}, KEY_P = {"P", DIK_P}, KEY_H = {"H", DIK_H}, KEY_O = {"O", DIK_O},
          KEY_X = {"X", DIK_X}, KEY_Y = {"Y", DIK_Y}, KEY_N = {"N", DIK_N};
// What a careless player presses, the second names of each action included.
const Key WANDER_KEYS[] = {
    KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_THROW_CW, {"SPACE", DIK_SPACE}, KEY_THROW_CCW,
    {"LCONTROL", DIK_LCONTROL}, KEY_REFILL, {"W", DIK_W}, {"E", DIK_E}, {"R", DIK_R}, {"T", DIK_T},
    {"A", DIK_A}, {"S", DIK_S}, {"D", DIK_D}, {"F", DIK_F}, {"G", DIK_G},
};

enum Style { HUNT, WANDER };

struct Stats {
    uint32_t play_frames, level_wins, games_lost, deaths, pauses, menu_visits, help_visits, options_visits,
        quit_refusals, throws, refills, moves;
};

struct Bot {
    std::mt19937 rng;
    uint32_t play_frame_goal;
    std::string script;
    FILE* record;
    uint8_t down[256];
    std::vector<const Key*> held;     // what the next reading will see
    int last_reading_had_keys;
    int last_flow;
    int style;
    int hold_frames;                  // a careless player's key stays down this long
    uint32_t game_over_frames;
    int finishing;
    // A key to press on a screen that waits without drawing, once it has waited long enough.
    int timed_active;
    int timed_flow;
    uint32_t timed_at;
    const Key* timed_key;
    int prev_phase;
    uint32_t games, menus;            // the first game and the first menu follow a fixed plan
    Stats stats;
};

Bot bot;

uint32_t Random(uint32_t n)
{
    return std::uniform_int_distribution<uint32_t>(0, n - 1)(bot.rng);
}

int Chance(double p)
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(bot.rng) < p;
}

// The keys for the next reading; the changes go into the script after this present.
void Hold(uint32_t present, const std::vector<const Key*>& keys)
{
    uint8_t want[256] = {};
    for (const Key* k : keys)
        want[k->code] = 1;
    std::string changes;
    for (const Key* k : bot.held)
        if (!want[k->code]) {
            changes += " -" + std::string(k->name);
            Headless_Set_Key(k->code, 0);
            bot.down[k->code] = 0;
        }
    for (const Key* k : keys)
        if (!bot.down[k->code]) {
            changes += " +" + std::string(k->name);
            Headless_Set_Key(k->code, 1);
            bot.down[k->code] = 1;
        }
    bot.held = keys;
    if (!changes.empty())
        bot.script += "p" + std::to_string(present) + changes + "\n";
}

void Press_Later(int flow, uint32_t delay_ms, const Key* key)
{
    bot.timed_active = 1;
    bot.timed_flow = flow;
    bot.timed_at = Headless_Elapsed_Ms() + delay_ms;
    bot.timed_key = key;
}

// ---------------------------------------------------------------------------
// What a cell holds, asked of the game's own tests with the player's position set
// there for a moment and put back at once.
// ---------------------------------------------------------------------------

int Cell_Test(int ring, int sector, int (*test)(void))
{
    float x = player_sprite.x, y = player_sprite.y;
    int px = 224, py = 207;
    if (ring > 0)
        Ring_Position(ring, sector, RING_ORIGIN_ACTOR, &px, &py);
    player_sprite.x = (float)px;
    player_sprite.y = (float)py;
    int result = test();
    player_sprite.x = x;
    player_sprite.y = y;
    return result;
}

int Enemy_At(int ring, int sector)
{
    for (const Actor& e : enemies)
        if (e.alive == 1 && e.ring == ring && e.sector == sector)
            return 1;
    return 0;
}

int Wrap(int sector)
{
    return (sector + RING_SECTORS) % RING_SECTORS;
}

// A cell to stand on: no enemy, no hazard, and when the rings are about to turn, not
// one that the turn carries into the hazard.
int Cell_Safe(int ring, int sector, int turn_soon)
{
    if (ring == 0)
        return 1;
    if (Enemy_At(ring, sector) || Cell_Test(ring, sector, In_Hazard))
        return 0;
    return !turn_soon || !Cell_Test(ring, Ring_Step(ring, sector), In_Hazard);
}

// A cell to throw from: safe, dry, with a living enemy beside it on its ring.
int Cell_Target(int ring, int sector, int turn_soon)
{
    if (ring == 0 || !Cell_Safe(ring, sector, turn_soon) || Cell_Test(ring, sector, In_Flood))
        return 0;
    return Enemy_At(ring, Wrap(sector - 1)) || Enemy_At(ring, Wrap(sector + 1));
}

// The first step of a shortest safe way to a cell that passes `goal`; null when none.
// At the centre the sector still counts: the player steps out only from sectors 0 to 8.
const Key* Step_Toward(int (*goal)(int ring, int sector, int turn_soon), int turn_soon)
{
    enum { CELLS = 4 * RING_SECTORS };
    int first[CELLS];
    int queue[CELLS];
    for (int& f : first)
        f = -1;
    const int start = game_state.player_ring * RING_SECTORS + game_state.player_sector;
    int head = 0, tail = 0;
    queue[tail++] = start;
    first[start] = -2;
    const Key* const moves[4] = {&KEY_LEFT, &KEY_RIGHT, &KEY_UP, &KEY_DOWN};
    while (head < tail) {
        int cell = queue[head++];
        int ring = cell / RING_SECTORS, sector = cell % RING_SECTORS;
        if (cell != start && goal(ring, sector, turn_soon))
            return moves[first[cell]];
        for (int m = 0; m < 4; m++) {
            int r = ring, s = sector;
            if (m == 0)
                s = Wrap(s + 1);
            else if (m == 1)
                s = Wrap(s - 1);
            else if (m == 2) {
                if (r == 3 || (r == 0 && s > 8))
                    continue;
                r++;
            } else {
                if (r == 0)
                    continue;
                r--;
            }
            int next = r * RING_SECTORS + s;
            if (first[next] != -1 || !Cell_Safe(r, s, turn_soon))
                continue;
            first[next] = first[cell] == -2 ? m : first[cell];
            queue[tail++] = next;
        }
    }
    return nullptr;
}

int Goal_Refill(int ring, int sector, int)
{
    return ring == refill_item.ring && sector == refill_item.sector;
}

int Goal_Safe_After_Turn(int ring, int sector, int)
{
    return Cell_Safe(ring, sector, 1);
}

// The hunter's choice for the next reading.
const Key* Hunt(void)
{
    const GameState& g = game_state;
    const int turn_soon = 51 - g.ring_turn_timer <= 4;
    if (!Cell_Safe(g.player_ring, g.player_sector, turn_soon))
        return Step_Toward(Goal_Safe_After_Turn, 1);
    const int may_throw = g.in_flood == 0 || g.super_timer > 0;
    if (g.player_ring > 0 && g.shots_left > 0 && may_throw) {
        if (Enemy_At(g.player_ring, Wrap(g.player_sector - 1)))
            return &KEY_THROW_CW;
        if (Enemy_At(g.player_ring, Wrap(g.player_sector + 1)))
            return &KEY_THROW_CCW;
    }
    if (g.shots_left == 0) {
        if (g.player_ring == refill_item.ring && g.player_sector == refill_item.sector)
            return &KEY_REFILL;
        return Step_Toward(Goal_Refill, turn_soon);
    }
    return Step_Toward(Cell_Target, turn_soon);
}

void Count_Action(const Key* key)
{
    if (key == &KEY_THROW_CW || key == &KEY_THROW_CCW)
        bot.stats.throws++;
    else if (key == &KEY_REFILL)
        bot.stats.refills++;
    else
        bot.stats.moves++;
}

// One play frame's decision. A key acts at once only when the reading before it had
// no key down, so a deliberate player lets go for a frame between actions.
void Play(uint32_t present)
{
    const GameState& g = game_state;
    bot.stats.play_frames++;
    if (g.phase == PHASE_DYING && bot.prev_phase == PHASE_PLAYING)
        bot.stats.deaths++;
    if (g.phase == PHASE_GAME_OVER && bot.prev_phase != PHASE_GAME_OVER)
        bot.stats.games_lost++;
    bot.prev_phase = g.phase;
    // A new level or game: a new way to play it. The first game is played carelessly,
    // so that even a short soak loses one.
    if (g.enemies_left == ENEMY_COUNT && g.banner_shown == 0 && g.banner_timer == 1)
        bot.style = bot.games++ == 0 ? WANDER : Chance(0.7) ? HUNT : WANDER;

    if (bot.last_reading_had_keys && bot.hold_frames <= 0) {
        Hold(present, {});
        bot.last_reading_had_keys = 0;
        return;
    }
    std::vector<const Key*> keys;
    if (bot.finishing || (g.phase == PHASE_GAME_OVER && ++bot.game_over_frames > 40 + Random(100))) {
        bot.game_over_frames = 0;
        keys.push_back(&KEY_ESCAPE);
    } else if (Chance(0.0015)) {
        keys.push_back(&KEY_PAUSE);
    } else if (Chance(0.0008)) {
        keys.push_back(&KEY_ESCAPE);
    } else if (g.phase == PHASE_PLAYING && bot.style == HUNT) {
        if (const Key* k = Hunt()) {
            keys.push_back(k);
            Count_Action(k);
        }
    } else if (g.phase == PHASE_PLAYING) {
        if (bot.hold_frames > 0) {
            bot.hold_frames--;
            keys = bot.held;
        } else if (Chance(0.6)) {
            const Key* k = &WANDER_KEYS[Random(sizeof WANDER_KEYS / sizeof WANDER_KEYS[0])];
            keys.push_back(k);
            Count_Action(k);
            if (Chance(0.2))
                keys.push_back(&WANDER_KEYS[Random(sizeof WANDER_KEYS / sizeof WANDER_KEYS[0])]);
            if (Chance(0.1))
                bot.hold_frames = 5 + (int)Random(40);
        }
    }
    Hold(present, keys);
    bot.last_reading_had_keys = !keys.empty();
}

void Menu(uint32_t present)
{
    bot.stats.menu_visits++;
    if (bot.finishing) {
        Hold(present, {&KEY_X});
        return;
    }
    // The first visits show the help, the options and the quit question once each.
    static const uint32_t FIRST_CHOICES[] = {0, 12, 24, 99};
    uint32_t choice = bot.menus < 4 ? FIRST_CHOICES[bot.menus] : Random(100);
    bot.menus++;
    if (choice < 12) {
        bot.stats.help_visits++;
        Hold(present, {&KEY_H});
        Press_Later(FLOW_HELP, 20 + Random(3000), &KEY_RETURN);
    } else if (choice < 24) {
        bot.stats.options_visits++;
        Hold(present, {&KEY_O});
        Press_Later(FLOW_OPTIONS, 20 + Random(3000), &KEY_RETURN);
    } else if (choice < 32) {
        Hold(present, {&KEY_X});
    } else {
        Hold(present, {&KEY_P});
    }
    bot.last_reading_had_keys = 1;
}

void Flip_Hook(uint32_t present)
{
    const int flow = FlowState;
    const GameState& g = game_state;
    fprintf(bot.record, "%u %u %d %d %d %d %d\n", present, Headless_Elapsed_Ms(), flow, g.phase, g.score, g.lives,
            g.enemies_left);
    if (bot.stats.play_frames >= bot.play_frame_goal)
        bot.finishing = 1;

    switch (flow) {
    case FLOW_PLAY:
        Play(present);
        break;
    case FLOW_MENU:
        Menu(present);
        break;
    case FLOW_CONFIRM_QUIT:
        if (!bot.finishing)
            bot.stats.quit_refusals++;
        Hold(present, {bot.finishing ? &KEY_Y : &KEY_N});
        break;
    case FLOW_PAUSED:
        bot.stats.pauses++;
        Hold(present, {});
        Press_Later(FLOW_PAUSED, 20 + Random(4000), &KEY_ESCAPE);
        break;
    case FLOW_LEVEL_WON:
        if (bot.last_flow == FLOW_LEVEL_WON) {
            // The screen itself, after the cheer; the picture before was the winning frame.
            Hold(present, {});
            Press_Later(FLOW_LEVEL_WON, 20 + Random(2000), &KEY_ESCAPE);
        } else {
            bot.stats.play_frames++;
            bot.stats.level_wins++;
            Hold(present, {});
        }
        break;
    default:
        Hold(present, {});   // the intro plays through once with no key
        break;
    }
    if (flow != FLOW_PLAY)
        bot.last_reading_had_keys = 1;
    bot.last_flow = flow;
}

void Poll_Hook(uint32_t elapsed)
{
    if (bot.timed_active && FlowState == bot.timed_flow && elapsed >= bot.timed_at) {
        bot.timed_active = 0;
        Headless_Set_Key(bot.timed_key->code, 1);
        bot.down[bot.timed_key->code] = 1;
        bot.held.push_back(bot.timed_key);
        bot.script += "t" + std::to_string(elapsed) + " +" + bot.timed_key->name + "\n";
    }
    // A game that no longer ends is a fault of its own: stop well past any honest length.
    if (elapsed > 40u * bot.play_frame_goal + 3600000u) {
        fprintf(stderr, "soak_bot: the game went on past %u ms\n", elapsed);
        _exit(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        fprintf(stderr, "usage: soak_bot DATA_DIR SEED PLAY_FRAMES SCRIPT_OUT RECORD_OUT\n");
        return 2;
    }
    bot.rng.seed((uint32_t)strtoul(argv[2], nullptr, 10));
    bot.play_frame_goal = (uint32_t)strtoul(argv[3], nullptr, 10);
    bot.record = fopen(argv[5], "w");
    FILE* script = fopen(argv[4], "w");
    if (!bot.record || !script || chdir(argv[1]) != 0) {
        fprintf(stderr, "soak_bot: cannot use %s, %s or %s\n", argv[1], argv[4], argv[5]);
        return 2;
    }
    bot.prev_phase = PHASE_PLAYING;

    Headless_Reset(0);
    Headless_Set_Flip_Hook(Flip_Hook);
    Headless_Set_Poll_Hook(Poll_Hook);
    int code = WinMain(Win_Instance(), nullptr, "", 1);

    fprintf(script, "# soak: seed %s, %s play frames\n%s", argv[2], argv[3], bot.script.c_str());
    fclose(script);
    fclose(bot.record);
    const Stats& s = bot.stats;
    printf("play_frames %u level_wins %u games_lost %u deaths %u pauses %u menu_visits %u help_visits %u "
           "options_visits %u quit_refusals %u throws %u refills %u moves %u exit %d\n",
           s.play_frames, s.level_wins, s.games_lost, s.deaths, s.pauses, s.menu_visits, s.help_visits,
           s.options_visits, s.quit_refusals, s.throws, s.refills, s.moves, code);
    return code;
}

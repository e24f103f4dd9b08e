// readme_pictures DIR
// The README's pictures, taken by the headless runner from the generated data: the
// splash, the menu, the help screen, play with the flood raised by a few refills, and
// the level-won screen. Play is steered by the scenario planner, one goal at a time,
// each stretch checked against the run before the next is planned.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "scenarios/scenario_play.h"

namespace {

enum { START_TICK = 1000, FLOW_MENU = 1, FLOW_PLAY = 5, FLOW_LEVEL_WON = 14, PHASE_PLAYING = 3 };
// The flood the play picture shows: one level a refill.
enum { FLOOD_WANTED = 3, MAX_STRETCHES = 100, BANNER_WAIT_STEP = 10 };
// The splash is on screen from the start until its jingle ends.
enum { SPLASH_MS = 2000, HELP_KEY_MS = 1500, HELP_SHOT_MS = 2000 };
// Far more virtual time than a run to a given picture takes.
enum { FRAME_MS_BOUND = 40, INTRO_MS_BOUND = 60000 };

struct Action {
    uint32_t frame;   // the present of the frame that reads the key
    PlanKey key;
};

std::string out_dir;

int Fail(const std::string& why)
{
    fprintf(stderr, "readme_pictures: %s\n", why.c_str());
    return 0;
}

int Save(const RunResult& r, const std::string& shot, const char* name)
{
    auto it = r.shots.find(shot);
    if (it == r.shots.end())
        return Fail(std::string("the runner took no ") + shot + " for " + name);
    std::vector<uint8_t> rgb;
    if (!Png_Decode_Rgb(it->second, &rgb))
        return Fail(shot + " is no 640x480 picture");
    std::string path = out_dir + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write((const char*)it->second.data(), (std::streamsize)it->second.size());
    if (!out)
        return Fail("cannot write " + path);
    printf("%s\n", path.c_str());
    return 1;
}

std::string Shot_At(uint32_t present)
{
    char name[32];
    snprintf(name, sizeof name, "present-%05u.png", present);
    return name;
}

std::string Shot_Ms(uint32_t ms)
{
    char name[32];
    snprintf(name, sizeof name, "ms-%07u.png", ms);
    return name;
}

int Splash(void)
{
    RunSetup setup;
    setup.start_tick = START_TICK;
    setup.max_ms = SPLASH_MS + 1;
    setup.shot_ms = {SPLASH_MS};
    RunResult r = Run_Game(setup);
    if (r.exit_code != 3 || !r.trace.empty())
        return Fail("the splash is not alone on screen at " + std::to_string(SPLASH_MS) + " ms: " + r.err);
    return Save(r, Shot_Ms(SPLASH_MS), "splash.png");
}

int Menu_And_Help(void)
{
    KeyScript script;
    script.At_Ms(0, "+ESCAPE");
    script.At_Present(1, "-ESCAPE");
    script.At_Ms(HELP_KEY_MS, "+H");
    RunSetup setup;
    setup.start_tick = START_TICK;
    setup.script = script.text;
    setup.max_ms = HELP_SHOT_MS + 1;
    setup.shot_at = {1};
    setup.shot_ms = {HELP_SHOT_MS};
    RunResult r = Run_Game(setup);
    if (r.exit_code != 3 || r.trace.size() != 1 || r.trace[0].Int("flow") != FLOW_MENU ||
        Elapsed(r.trace[0], START_TICK) >= HELP_KEY_MS)
        return Fail("Escape did not lead to the menu alone before H: " + r.err);
    return Save(r, Shot_At(1), "menu.png") && Save(r, Shot_Ms(HELP_SHOT_MS), "help.png");
}

KeyScript Script_Of(const Opening& o, const std::vector<Action>& actions)
{
    KeyScript s = o.script;
    for (const Action& a : actions)
        s.Tap_In_Frame(a.frame, Plan_Key_Name(a.key));
    return s;
}

RunResult Run_To(const Opening& o, const std::vector<Action>& actions, uint32_t presents,
                 std::vector<uint32_t> shots = {})
{
    RunSetup setup;
    setup.start_tick = START_TICK;
    setup.script = Script_Of(o, actions).text;
    setup.max_presents = presents;
    // A run held in a screen that waits for a key still ends.
    setup.max_ms = FRAME_MS_BOUND * presents + INTRO_MS_BOUND;
    setup.sounds = 0;
    setup.shot_at = shots;
    return Run_Game(setup);
}

// The next stretch from the snapshot: a hit while the shots are full or the flood is
// high enough, otherwise the way to the refill crystal and a refill there. The planner
// goes for the crystal only when it believes the shots are gone; its belief is put
// right in the prediction afterwards.
Plan Plan_Stretch(const PlanWorld& now, int* refill)
{
    *refill = now.flood < FLOOD_WANTED && now.shots < 5;
    if (!*refill)
        return Plan_Hits(now, 1, 0);
    PlanWorld empty = now;
    empty.shots = 0;
    Plan plan = Plan_Hits(empty, 1, 0);
    if (!plan.ok)
        return plan;
    size_t end = 0;
    for (size_t i = 0; i < plan.actions.size() && !end; i++)
        if (plan.actions[i].key == PLAN_REFILL)
            end = i + 1;
    if (!end) {
        plan.ok = 0;
        plan.error = "the plan takes no refill";
        return plan;
    }
    int last = plan.actions[end - 1].frame;
    plan.actions.resize(end);
    plan.predicted.resize((size_t)last + 1);
    for (int k = 0; k < last; k++)
        plan.predicted[(size_t)k].shots = now.shots;
    return plan;
}

int Play_And_Win(void)
{
    Opening o = Open_Game(START_TICK);
    if (!o.ok)
        return Fail(o.error);
    std::vector<Action> kept;
    uint32_t base = o.first_play + 1;   // the snapshot's present; every key up before it
    uint32_t win = 0;
    for (int stretch = 0; stretch < MAX_STRETCHES && !win; stretch++) {
        RunResult r = Run_To(o, kept, base);
        if (r.trace.size() < base)
            return Fail("the run ended before present " + std::to_string(base) + ": " + r.err);
        const JsonValue& snapshot = r.trace[base - 1];
        if (snapshot.Int("flow") != FLOW_PLAY || snapshot.Int("phase") != PHASE_PLAYING ||
            snapshot.Int("lives") != 3)
            return Fail("not in play with every life at present " + std::to_string(base));
        PlanWorld now = Plan_World_From_Trace(snapshot);

        // With the flood up, the opening banner is waited out at the centre, where nothing
        // reaches the player, so that the play picture still has most enemies in it.
        int refill = 0;
        Plan plan;
        if (now.flood >= FLOOD_WANTED && snapshot.Int("banner_shown") == 0) {
            if (now.ring == 0) {
                base += BANNER_WAIT_STEP;
                continue;
            }
            plan = Plan_Hits(now, 0, 1);
        } else {
            plan = Plan_Stretch(now, &refill);
        }
        if (!plan.ok)
            return Fail("planning at present " + std::to_string(base) + ": " + plan.error);
        std::vector<Action> tried = kept;
        for (const PlannedAction& a : plan.actions)
            tried.push_back(Action{base + (uint32_t)a.frame, a.key});
        uint32_t frames = (uint32_t)plan.predicted.size() - 1;
        r = Run_To(o, tried, base + frames);
        std::string what;
        int k = Plan_First_Mismatch(plan, r.trace, base - 1, &what);
        if (k < 0 && r.trace.size() >= base + frames) {
            kept = tried;
            base += frames;
            if (!refill && plan.predicted.back().enemies_left == 0)
                win = base;
            continue;
        }
        if (k < 0)
            return Fail("the run ended inside the plan at present " + std::to_string(r.trace.size()));
        // Keep what went as planned up to the last frame before the difference with no key in it.
        uint32_t s = (uint32_t)k - 1;
        for (const PlannedAction& a : plan.actions)
            if ((uint32_t)a.frame == s && s > 0)
                s--;
        if (s == 0)
            return Fail("the run went otherwise than planned at once: " + what);
        for (const PlannedAction& a : plan.actions)
            if ((uint32_t)a.frame <= s)
                kept.push_back(Action{base + (uint32_t)a.frame, a.key});
        base += s;
    }
    if (!win)
        return Fail("the level was not won within " + std::to_string(MAX_STRETCHES) + " stretches");

    // Play: the first picture with the flood up, the banner gone and the player out on the rings.
    RunResult r = Run_To(o, kept, win + 1);
    if (r.trace.size() < win + 1 || r.trace[win - 1].Int("flow") != FLOW_LEVEL_WON ||
        r.trace[win].Int("flow") != FLOW_LEVEL_WON)
        return Fail("the run did not go as its checked stretches did: " + r.err);
    uint32_t play_shot = 0;
    for (uint32_t p = o.first_play; p < win && !play_shot; p++) {
        const JsonValue& line = r.trace[p - 1];
        if (line.Int("flood_level") >= FLOOD_WANTED && line.Int("banner_shown") == 1 && line.Int("player_ring") > 0)
            play_shot = p;
    }
    if (!play_shot)
        return Fail("no picture with the flood at level " + std::to_string(FLOOD_WANTED) + " and the player out");
    // The level-won screen is the picture after the winning frame.
    r = Run_To(o, kept, win + 1, {play_shot, win + 1});
    printf("play at present %u (flood %d, %d enemies left), the level won at present %u\n", play_shot,
           (int)r.trace[play_shot - 1].Int("flood_level"), (int)r.trace[play_shot - 1].Int("enemies_left"), win);
    return Save(r, Shot_At(play_shot), "play.png") && Save(r, Shot_At(win + 1), "level-won.png");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: readme_pictures DIR\n");
        return 2;
    }
    out_dir = argv[1];
    if (Generated_Data_Dir().empty()) {
        Fail("the generated data is missing; build first");
        return 1;
    }
    return Splash() && Menu_And_Help() && Play_And_Win() ? 0 : 1;
}

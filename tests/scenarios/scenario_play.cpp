/*
 * Plays the headless game over and over to turn a wish such as three hits into a key script that a
 * run has confirmed. One run finds the present at which the menu appears, which fixes the opening
 * keys; another reads the state at the first frame with every key up. The planner's presses are
 * then added and the game is played again from the start. Where the trace departs from the plan,
 * the good part is kept and the rest is planned anew. This relies on equal scripts and start ticks
 * giving equal runs.
 */
#include "scenarios/scenario_play.h"

#include <algorithm>
#include <utility>

// The trace's flow field is compared with these numbers, so they must stay equal to the game's own
// flow values.
enum { FLOW_MENU = 1, FLOW_PLAY = 5 };

void KeyScript::At_Present(uint32_t present, const std::string& changes)
{
    text += "p" + std::to_string(present) + " " + changes + "\n";
}

void KeyScript::At_Ms(uint32_t ms, const std::string& changes)
{
    text += "t" + std::to_string(ms) + " " + changes + "\n";
}

// Pressing at the present before the frame and releasing at the frame's own present leaves one
// reading with the key down: frame 40 gives p39 +UP and p40 -UP. The frame must be 2 or more,
// since 1 would write a p0 line, which the runner refuses.
void KeyScript::Tap_In_Frame(uint32_t frame, const char* key)
{
    At_Present(frame - 1, std::string("+") + key);
    At_Present(frame, std::string("-") + key);
}

Opening Open_Game(uint32_t start_tick, const std::string& data_dir)
{
    Opening o;
    RunSetup probe;
    probe.data_dir = data_dir;
    probe.script = "t0 +ESCAPE\n";
    probe.start_tick = start_tick;
    probe.max_ms = 30000;
    probe.sounds = 0;
    RunResult r = Run_Game(probe);
    // Exit code 3 means the run was stopped by its limit, the expected end of a probe; after any
    // other code the trace is not searched.
    int menu = r.exit_code == 3 ? Find_Flow(r.trace, FLOW_MENU) : -1;
    if (menu < 0) {
        o.error = "no menu within 30 s with Escape held (exit " + std::to_string(r.exit_code) + "): " + r.err;
        return o;
    }
    o.menu_present = (uint32_t)r.trace[menu].Int("present");
    o.first_play = o.menu_present + 1;
    o.script.At_Ms(0, "+ESCAPE");
    // Escape up before play starts, or its first frame would leave for the menu again.
    o.script.At_Present(o.menu_present, "-ESCAPE +P");
    // P is still down when the first play frame reads the keyboard, which is why planning starts
    // one frame later.
    o.script.At_Present(o.first_play, "-P");
    o.ok = 1;
    return o;
}

FullIntro Probe_Full_Intro(uint32_t start_tick)
{
    FullIntro f;
    RunSetup probe;
    probe.start_tick = start_tick;
    probe.max_ms = 60000;
    probe.sounds = 0;
    RunResult r = Run_Game(probe);
    int menu = r.exit_code == 3 ? Find_Flow(r.trace, FLOW_MENU) : -1;
    if (menu < 0) {
        f.error = "no menu within 60 s of intro (exit " + std::to_string(r.exit_code) + "): " + r.err;
        return f;
    }
    f.menu_present = (uint32_t)r.trace[menu].Int("present");
    // Counted from start_tick, so it can serve directly as a time on a t line of a script.
    f.menu_elapsed = Elapsed(r.trace[menu], start_tick);
    f.ok = 1;
    return f;
}

namespace {

struct AbsoluteAction {
    uint32_t frame;   // the present of the frame that reads the key
    PlanKey key;
};

// Play_Planned indexes the trace as present - 1, which holds only if no present is skipped or
// repeated.
int Consecutive_Presents(const std::vector<JsonValue>& trace)
{
    for (size_t i = 0; i < trace.size(); i++)
        if (trace[i].Int("present") != (int64_t)i + 1)
            return 0;
    return 1;
}

}  // namespace

PlayedPlan Play_Planned(uint32_t start_tick, int hits, int end_at_centre,
                        void (*after)(KeyScript* script, uint32_t last_frame), uint32_t max_after,
                        const std::string& data_dir)
{
    PlayedPlan out;
    Opening o = Open_Game(start_tick, data_dir);
    if (!o.ok) {
        out.error = o.error;
        return out;
    }
    // The first frame with every key up before it: the repeat counters are fresh there.
    uint32_t base = o.first_play + 1;
    RunSetup setup;
    setup.data_dir = data_dir;
    setup.start_tick = start_tick;
    setup.script = o.script.text;
    setup.max_presents = base;
    RunResult r = Run_Game(setup);
    if (r.exit_code != 3 || r.trace.size() < base || r.trace[base - 1].Int("flow") != FLOW_PLAY) {
        out.error = "the game did not reach play at present " + std::to_string(base) + ": " + r.err;
        return out;
    }

    // Planned frames count from base, which moves at each replan, so the keys to keep are stored
    // by absolute present.
    std::vector<AbsoluteAction> kept;
    int hits_left = hits;
    Plan plan = Plan_Hits(Plan_World_From_Trace(r.trace[base - 1]), hits_left, end_at_centre);
    for (out.iterations = 1; out.iterations <= 8; out.iterations++) {
        if (!plan.ok) {
            out.error = "planning from present " + std::to_string(base) + ": " + plan.error;
            return out;
        }
        KeyScript script = o.script;
        std::vector<AbsoluteAction> all = kept;
        for (const PlannedAction& a : plan.actions)
            all.push_back(AbsoluteAction{base + (uint32_t)a.frame, a.key});
        for (const AbsoluteAction& a : all)
            script.Tap_In_Frame(a.frame, Plan_Key_Name(a.key));
        // predicted[0] is the snapshot at base itself, hence the minus one: base 100 with 31
        // entries ends at present 130.
        uint32_t last = base + (uint32_t)plan.predicted.size() - 1;
        if (after)
            after(&script, last);

        setup.script = script.text;
        setup.max_presents = last + max_after;
        // A run stuck in a screen that waits for a key still ends.
        setup.max_ms = Elapsed(r.trace[base - 1], start_tick) + 40 * (setup.max_presents - base) + 60000;
        r = Run_Game(setup);
        if (!Consecutive_Presents(r.trace)) {
            out.error = "the trace's presents are not 1, 2, 3, ...";
            return out;
        }
        std::string what;
        int k = Plan_First_Mismatch(plan, r.trace, base - 1, &what);
        // A trace that stops early can still show no mismatch, because only frames present in it
        // are compared; the length check tells that case from success.
        if (k < 0 && r.trace.size() >= last) {
            out.ok = 1;
            out.script = script;
            out.last_frame = last;
            out.run = std::move(r);
            return out;
        }
        if (k < 0) {
            out.error = "the run ended at present " + std::to_string(r.trace.size()) + " before the plan's end " +
                        std::to_string(last) + " (exit " + std::to_string(r.exit_code) + ")";
            return out;
        }
        // Keep what went as planned, and plan again from the last frame before the
        // difference whose keyboard reading was empty.
        uint32_t s = (uint32_t)k - 1;
        auto acts_in = [&](uint32_t frame) {
            return std::any_of(plan.actions.begin(), plan.actions.end(),
                               [&](const PlannedAction& a) { return (uint32_t)a.frame == frame; });
        };
        // A difference at k = 12 gives s = 11; a key planned for frame 11 moves s to 10, and that
        // key is then not kept.
        if (s > 0 && acts_in(s))
            s--;
        // With s at 0 base would not move, and the next plan would start from the same snapshot.
        if (s == 0) {
            out.error = "the run went otherwise than planned at once: " + what;
            return out;
        }
        for (const PlannedAction& a : plan.actions)
            if ((uint32_t)a.frame <= s)
                kept.push_back(AbsoluteAction{base + (uint32_t)a.frame, a.key});
        // PLAN_ALL_HITS is negative and passes through unchanged. Otherwise the hits already made
        // are taken off: 3 wanted, with 10 enemies at the snapshot and 9 at frame s, leaves 2. The
        // floor of 0 matters because -1 would mean all enemies.
        if (hits >= 0) {
            int hit_so_far = plan.predicted[0].enemies_left - (int)r.trace[base - 1 + s].Int("enemies_left");
            hits_left = std::max(0, hits_left - hit_so_far);
        }
        base += s;
        plan = Plan_Hits(Plan_World_From_Trace(r.trace[base - 1]), hits_left, end_at_centre);
        // This text stays in place when a later run matches, so callers must judge success by ok
        // and not by an empty error.
        out.error = "replanned after: " + what;
    }
    out.error = "the plan kept going otherwise than the run: " + out.error;
    return out;
}

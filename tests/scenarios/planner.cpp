/*
 * Works out which keys to press, frame by frame, to hit enemies on the rings without losing the
 * player. Plan_World_From_Trace supplies the starting world; Plan_Hits then runs one Search per
 * throw, refill or return to the centre. Search explores time, cell and key state breadth first,
 * and Follow replays the path it finds through Step, the model of a play frame, to extend the
 * plan. Plan_First_Mismatch compares the predictions with a real trace. Search repeats Step's
 * movement and safety rules, so a change to one must be made in both.
 */
#include "scenarios/planner.h"

#include <initializer_list>
#include <utility>

namespace {

enum { SECTORS = 16, RINGS = 4, TURN_AFTER = 50, HORIZON = 1000, ENEMIES = 10 };

// Both ends of a range are included: {10, 14} sets bits 10 to 14, 0x7C00. A range must ascend, so
// one that crosses from sector 15 to 0 is written as two.
int Mask(std::initializer_list<std::pair<int, int>> ranges)
{
    int m = 0;
    for (auto r : ranges)
        for (int s = r.first; s <= r.second; s++)
            m |= 1 << s;
    return m;
}

// The cells the player can stand on without dying or losing air: not over the hazard
// block and not in the flood of the given level. [flood][ring]
struct CellTables {
    int flooded[6][RINGS];
    int hazard[RINGS];
    CellTables()
    {
        hazard[0] = 0;
        hazard[1] = Mask({{10, 14}});
        hazard[2] = Mask({{11, 13}});
        hazard[3] = Mask({{12, 12}});
        for (int f = 0; f < 6; f++)
            flooded[f][0] = 0;
        for (int r = 1; r < RINGS; r++)
            flooded[0][r] = Mask({{9, 15}});
        flooded[1][1] = Mask({{0, 0}, {8, 10}, {15, 15}});
        flooded[1][2] = flooded[1][3] = Mask({{0, 0}, {8, 11}, {14, 15}});
        flooded[2][1] = Mask({{0, 1}, {6, 10}, {15, 15}});
        flooded[2][2] = Mask({{0, 1}, {7, 11}, {14, 15}});
        flooded[2][3] = Mask({{0, 0}, {8, 11}, {14, 15}});
        flooded[3][1] = flooded[2][1];
        flooded[3][2] = Mask({{0, 2}, {6, 11}, {14, 15}});
        flooded[3][3] = Mask({{0, 1}, {7, 11}, {14, 15}});
        flooded[4][1] = flooded[2][1];
        flooded[4][2] = Mask({{0, 2}, {5, 11}, {14, 15}});
        flooded[4][3] = Mask({{0, 2}, {6, 11}, {14, 15}});
        flooded[5][1] = flooded[2][1];
        flooded[5][2] = flooded[4][2];
        flooded[5][3] = Mask({{0, 2}, {5, 11}, {14, 15}});
    }
};

const CellTables cells;

int Flooded(int ring, int sector, int flood)
{
    if (ring == 0 || flood < 0 || flood > 5)
        return 0;
    return (cells.flooded[flood][ring] >> sector) & 1;
}

int Safe_Cell(int ring, int sector, int flood)
{
    if (ring == 0)
        return 1;
    // The flood masks leave out some hazard cells, so both tests are needed: ring 1, sector 12 at
    // level 1 is not in the flood but lies in the hazard's 10 to 14.
    return !((cells.hazard[ring] >> sector) & 1) && !Flooded(ring, sector, flood);
}

// Neighbouring rings turn opposite ways and the centre does not turn. Adding SECTORS before taking
// one away keeps the result in range: on ring 2, sector 0 goes to 15.
int Ring_Step(int ring, int sector)
{
    if (ring == 1 || ring == 3)
        return (sector + 1) % SECTORS;
    if (ring == 2)
        return (sector + SECTORS - 1) % SECTORS;
    return sector;
}

int Enemy_At(const PlanWorld& w, int ring, int sector)
{
    if (ring == 0)
        return -1;
    for (int i = 0; i < ENEMIES; i++)
        if (w.enemy_alive[i] && w.enemy_ring[i] == ring && w.enemy_sector[i] == sector)
            return i;
    return -1;
}

// The player's cell after a move key, or 0 when the key does not move him.
int Move(int key, int* ring, int* sector)
{
    // Left and right also change the sector at the centre, where it picks the cell that up leads
    // to; from there up works only in sectors 0 to 8. A refused key leaves ring and sector alone.
    switch (key) {
    case PLAN_LEFT: *sector = (*sector + 1) % SECTORS; return 1;
    case PLAN_RIGHT: *sector = (*sector + SECTORS - 1) % SECTORS; return 1;
    case PLAN_UP:
        if ((*ring == 0 && *sector > 8) || *ring == 3)
            return 0;
        (*ring)++;
        return 1;
    case PLAN_DOWN:
        if (*ring == 0)
            return 0;
        (*ring)--;
        return 1;
    }
    return 0;
}

// One play frame of the model. 0 when the player would die in it.
int Step(PlanWorld* w, PlanKey key)
{
    int may_throw = !Flooded(w->ring, w->sector, w->flood);
    Move(key, &w->ring, &w->sector);
    if ((key == PLAN_THROW_CW || key == PLAN_THROW_CCW) && may_throw && w->shots > 0) {
        // A miss costs a shot too. The target is on the player's own ring, one sector down for
        // PLAN_THROW_CW: from sector 0 it is 15.
        w->shots--;
        int target = key == PLAN_THROW_CW ? (w->sector + SECTORS - 1) % SECTORS : (w->sector + 1) % SECTORS;
        int hit = Enemy_At(*w, w->ring, target);
        if (hit >= 0) {
            w->enemy_alive[hit] = 0;
            w->enemies_left--;
        }
    }
    // The flood rises before the safety test below, so taking the refill can itself lose the
    // player: on ring 2, sector 6, going from level 2 to 3 floods the cell. At level 5 the shots
    // are still restored.
    if (key == PLAN_REFILL && w->ring == w->refill_ring && w->sector == w->refill_sector && w->shots < 5) {
        w->shots = 5;
        if (w->flood < 5)
            w->flood++;
    }
    if (!Safe_Cell(w->ring, w->sector, w->flood) || Enemy_At(*w, w->ring, w->sector) >= 0)
        return 0;
    // The turn comes on the frame that finds the timer at 50, so 51 frames pass from one turn to
    // the next.
    if (++w->timer > TURN_AFTER) {
        w->timer = 0;
        for (int i = 0; i < ENEMIES; i++)
            if (w->enemy_alive[i])
                w->enemy_sector[i] = Ring_Step(w->enemy_ring[i], w->enemy_sector[i]);
        w->refill_sector = Ring_Step(w->refill_ring, w->refill_sector);
        w->sector = Ring_Step(w->ring, w->sector);
    }
    // Enemies need no second test: those on the player's ring turned with him, so their distance
    // is unchanged. Hazard and flood stay still, so the turn can carry him into them.
    return Safe_Cell(w->ring, w->sector, w->flood);
}

enum Goal { GOAL_THROW, GOAL_REFILL, GOAL_CENTRE };

// The key that reaches the goal from this cell at this moment, or PLAN_NONE. The
// finishing frame itself must leave the player safe.
PlanKey Goal_Key(Goal goal, const PlanWorld& w)
{
    if (w.ring == 0 || goal == GOAL_CENTRE)
        return PLAN_NONE;
    PlanKey key = PLAN_NONE;
    if (goal == GOAL_THROW) {
        if (w.shots <= 0 || Flooded(w.ring, w.sector, w.flood))
            return PLAN_NONE;
        if (Enemy_At(w, w.ring, (w.sector + SECTORS - 1) % SECTORS) >= 0)
            key = PLAN_THROW_CW;
        else if (Enemy_At(w, w.ring, (w.sector + 1) % SECTORS) >= 0)
            key = PLAN_THROW_CCW;
    } else if (w.ring == w.refill_ring && w.sector == w.refill_sector && w.shots < 5) {
        key = PLAN_REFILL;
    }
    PlanWorld after = w;
    if (key == PLAN_NONE || !Step(&after, key))
        return PLAN_NONE;
    return key;
}

struct Node {
    int parent;
    PlanKey key;    // the key of the frame that led here
    int presses;    // keys pressed on the way here; -1: not reached
};

// Appends the frames from now to the end of the path (and its finishing key) to the plan.
int Follow(const std::vector<Node>& nodes, int at, PlanKey finish, PlanWorld* now, int* ready, Plan* plan)
{
    std::vector<PlanKey> keys;   // the last frame first
    if (finish != PLAN_NONE)
        keys.push_back(finish);
    for (int n = at; nodes[n].parent >= 0; n = nodes[n].parent)
        keys.push_back(nodes[n].key);
    PlanWorld w = *now;
    // predicted[0] is the start, so a key numbered k is pressed in the frame that leads to
    // predicted[k]; with only the start there, the first frame is 1.
    int k = (int)plan->predicted.size() - 1;
    for (size_t i = keys.size(); i-- > 0;) {
        k++;
        if (keys[i] != PLAN_NONE)
            plan->actions.push_back(PlannedAction{k, keys[i]});
        if (!Step(&w, keys[i])) {
            plan->error = "the model lost the player at frame " + std::to_string(k);
            return 0;
        }
        plan->predicted.push_back(w);
    }
    if (!keys.empty())
        *ready = keys.front() == PLAN_NONE;
    *now = w;
    return 1;
}

// Searches the earliest frame at which the goal can be reached, moving only through
// safe cells and with as few key presses as that allows. Appends the frames to the
// plan; 0 when no way is found in time.
int Search(PlanWorld* now, int* ready, Goal goal, Plan* plan)
{
    // The world without the player, frame by frame: nothing but ring turns change it.
    std::vector<PlanWorld> world(HORIZON + 1);
    // One table serves all paths because the player changes nothing but his own cell until the
    // finishing key; a throw or refill ends the search.
    world[0] = *now;
    for (int t = 1; t <= HORIZON; t++) {
        world[t] = world[t - 1];
        world[t].ring = 0;   // the player is kept out of the way while the world turns
        Step(&world[t], PLAN_NONE);
    }
    // r is 1 when the frame before had no key, so a new press is allowed. Each frame takes 4 * 16
    // * 2 = 128 nodes: index(1, 0, 0, 0) is 128.
    auto index = [](int t, int ring, int sector, int r) { return ((t * RINGS + ring) * SECTORS + sector) * 2 + r; };
    std::vector<Node> nodes((size_t)(HORIZON + 1) * RINGS * SECTORS * 2, Node{-1, PLAN_NONE, -1});
    nodes[index(0, now->ring, now->sector, *ready)].presses = 0;

    for (int t = 0; t < HORIZON; t++) {
        // A goal in this frame, the one with the fewest presses.
        int best = -1;
        PlanKey best_key = PLAN_NONE;
        for (int ring = 0; ring < RINGS; ring++)
            for (int sector = 0; sector < SECTORS; sector++)
                for (int r = 0; r < 2; r++) {
                    int at = index(t, ring, sector, r);
                    if (nodes[at].presses < 0 || (best >= 0 && nodes[at].presses >= nodes[best].presses))
                        continue;
                    PlanWorld here = world[t];
                    here.ring = ring;
                    here.sector = sector;
                    // A throw or refill is itself a press and so needs r; being at the centre
                    // needs no key and counts in either state.
                    PlanKey finish = r ? Goal_Key(goal, here) : PLAN_NONE;
                    if ((goal == GOAL_CENTRE && ring == 0) || finish != PLAN_NONE) {
                        best = at;
                        best_key = finish;
                    }
                }
        // Frames are tried in order, so the first hit is the earliest, and its press count is
        // final because nodes at t are written only from t - 1.
        if (best >= 0)
            return Follow(nodes, best, best_key, now, ready, plan);

        for (int ring = 0; ring < RINGS; ring++)
            for (int sector = 0; sector < SECTORS; sector++)
                for (int r = 0; r < 2; r++) {
                    int at = index(t, ring, sector, r);
                    if (nodes[at].presses < 0)
                        continue;
                    static const PlanKey moves[] = {PLAN_NONE, PLAN_LEFT, PLAN_RIGHT, PLAN_UP, PLAN_DOWN};
                    for (PlanKey key : moves) {
                        // Two presses in a row are ruled out, so a frame without a key lies
                        // between them.
                        if (key != PLAN_NONE && !r)
                            continue;
                        int nr = ring, ns = sector;
                        if (key != PLAN_NONE && !Move(key, &nr, &ns))
                            continue;
                        // The moved-to cell at this moment, then after this frame's turn.
                        if (!Safe_Cell(nr, ns, world[t].flood) || Enemy_At(world[t], nr, ns) >= 0)
                            continue;
                        // The same turn test as in Step: world[t] holds the timer before this
                        // frame, so 50 means the ring turns now.
                        if (world[t].timer + 1 > TURN_AFTER)
                            ns = Ring_Step(nr, ns);
                        if (!Safe_Cell(nr, ns, world[t].flood))
                            continue;
                        int presses = nodes[at].presses + (key != PLAN_NONE);
                        Node& next = nodes[index(t + 1, nr, ns, key == PLAN_NONE)];
                        // Several routes can reach one state in the same frame; the one with fewer
                        // presses is kept, and a tie leaves the earlier one.
                        if (next.presses < 0 || presses < next.presses)
                            next = Node{at, key, presses};
                    }
                }
    }
    plan->error = "no way to the next goal within " + std::to_string(HORIZON) + " frames";
    return 0;
}

}  // namespace

const char* Plan_Key_Name(PlanKey key)
{
    switch (key) {
    case PLAN_LEFT: return "LEFT";
    case PLAN_RIGHT: return "RIGHT";
    case PLAN_UP: return "UP";
    case PLAN_DOWN: return "DOWN";
    case PLAN_THROW_CW: return "SPACE";
    case PLAN_THROW_CCW: return "Z";
    case PLAN_REFILL: return "Q";
    case PLAN_NONE: break;
    }
    return "";
}

// The scalar fields and the three numbers of an enemy entry (alive, ring, sector) abort the
// program when missing. The enemies and refill members may be absent, which leaves those parts as
// w{} set them; enemy entries after the tenth are ignored.
PlanWorld Plan_World_From_Trace(const JsonValue& line)
{
    PlanWorld w{};
    w.ring = (int)line.Int("player_ring");
    w.sector = (int)line.Int("player_sector");
    w.timer = (int)line.Int("ring_turn_timer");
    w.shots = (int)line.Int("shots_left");
    w.flood = (int)line.Int("flood_level");
    w.enemies_left = (int)line.Int("enemies_left");
    const JsonValue* e = line.Find("enemies");
    for (int i = 0; i < ENEMIES && e && i < (int)e->items.size(); i++) {
        w.enemy_alive[i] = (int)e->items[i].At(0);
        w.enemy_ring[i] = (int)e->items[i].At(1);
        w.enemy_sector[i] = (int)e->items[i].At(2);
    }
    const JsonValue* r = line.Find("refill");
    if (r) {
        w.refill_ring = (int)r->At(0);
        w.refill_sector = (int)r->At(1);
    }
    return w;
}

Plan Plan_Hits(const PlanWorld& start, int hits, int end_at_centre)
{
    Plan plan;
    plan.predicted.push_back(start);
    PlanWorld now = start;
    // Assumes that no key was pressed in the frame before the start.
    int ready = 1;
    int wanted = hits < 0 ? now.enemies_left : hits;
    for (int done = 0; done < wanted;) {
        // Refills do not count as hits: seven hits from five shots become five throws, a refill
        // and two throws.
        Goal goal = now.shots > 0 ? GOAL_THROW : GOAL_REFILL;
        int left_before = now.enemies_left;
        if (!Search(&now, &ready, goal, &plan))
            return plan;
        if (now.enemies_left < left_before)
            done++;
    }
    if (end_at_centre && !Search(&now, &ready, GOAL_CENTRE, &plan))
        return plan;
    plan.ok = 1;
    return plan;
}

// trace[first] is the line that predicted[0] stands for, so comparison starts one later. It stops
// at the shorter of the two, and a trace that ends early still gives -1. Enemy and refill
// positions are not compared.
int Plan_First_Mismatch(const Plan& plan, const std::vector<JsonValue>& trace, size_t first, std::string* what)
{
    for (size_t k = 1; k < plan.predicted.size() && first + k < trace.size(); k++) {
        PlanWorld actual = Plan_World_From_Trace(trace[first + k]);
        const PlanWorld& p = plan.predicted[k];
        struct { const char* name; int want, got; } fields[] = {
            {"player_ring", p.ring, actual.ring},          {"player_sector", p.sector, actual.sector},
            {"ring_turn_timer", p.timer, actual.timer},    {"shots_left", p.shots, actual.shots},
            {"flood_level", p.flood, actual.flood},        {"enemies_left", p.enemies_left, actual.enemies_left},
            {"phase", 3, (int)trace[first + k].Int("phase")},
        };
        for (auto& f : fields) {
            if (f.want != f.got) {
                *what = std::string(f.name) + " predicted " + std::to_string(f.want) + ", was " +
                        std::to_string(f.got) + " at frame " + std::to_string(k);
                return (int)k;
            }
        }
    }
    return -1;
}

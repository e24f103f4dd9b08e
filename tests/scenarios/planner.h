// A planner for scripted play: from the state in one trace line it plans the key
// presses that walk the player next to each enemy and throw at it, refilling when the
// shots run out, and predicts the state after every frame so a run can be checked
// against the plan. It knows only what a player sees: the ring turns, the hazard
// cells, the flooded cells, and that things on one ring keep their places on it.
#pragma once
#include <string>
#include <vector>

#include "scenarios/json_lite.h"

enum PlanKey { PLAN_NONE, PLAN_LEFT, PLAN_RIGHT, PLAN_UP, PLAN_DOWN, PLAN_THROW_CW, PLAN_THROW_CCW, PLAN_REFILL };

// The script name of a planned key.
const char* Plan_Key_Name(PlanKey key);

struct PlanWorld {
    int ring, sector;          // the player
    int timer;                 // frames since the last ring turn
    int shots, flood, enemies_left;
    int enemy_alive[10], enemy_ring[10], enemy_sector[10];
    int refill_ring, refill_sector;
};

PlanWorld Plan_World_From_Trace(const JsonValue& line);

struct PlannedAction {
    int frame;     // frames after the snapshot: 1 is the next play frame
    PlanKey key;   // held for exactly that frame's keyboard read
};

struct Plan {
    int ok = 0;
    std::string error;
    std::vector<PlannedAction> actions;
    std::vector<PlanWorld> predicted;   // [k] = after frame k; [0] is the snapshot
};

enum { PLAN_ALL_HITS = -1 };

// Plans `hits` enemy hits (PLAN_ALL_HITS: all that are left); with end_at_centre the
// player then steps back to the centre, where nothing can reach him.
Plan Plan_Hits(const PlanWorld& start, int hits, int end_at_centre);

// The first frame k (1..) whose line differs from the prediction in a planned field, or
// -1 when every predicted frame present in the trace matches. first is the trace index
// of the snapshot line.
int Plan_First_Mismatch(const Plan& plan, const std::vector<JsonValue>& trace, size_t first, std::string* what);

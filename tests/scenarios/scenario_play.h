// Scripted play on top of the runner: into the game past the intro and the menu, and
// planned moves checked against the run frame by frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "scenarios/planner.h"
#include "scenarios/scenario_support.h"

// Key changes at presents; p<n> lines come out in the order given.
struct KeyScript {
    std::string text;
    void At_Present(uint32_t present, const std::string& changes);
    void At_Ms(uint32_t ms, const std::string& changes);
    // The key is held for the reading of exactly the frame that makes present `frame`.
    void Tap_In_Frame(uint32_t frame, const char* key);
};

// Escape held through the intro, then P in the menu.
struct Opening {
    int ok = 0;
    std::string error;
    uint32_t menu_present = 0;    // the menu's picture
    uint32_t first_play = 0;      // the first play frame's present
    KeyScript script;
};
// data_dir: "" for the generated data.
Opening Open_Game(uint32_t start_tick, const std::string& data_dir = "");

// The whole intro with no key, up to the menu.
struct FullIntro {
    int ok = 0;
    std::string error;
    uint32_t menu_present = 0;
    uint32_t menu_elapsed = 0;   // virtual ms from the start to the menu's picture
};
FullIntro Probe_Full_Intro(uint32_t start_tick);

struct PlayedPlan {
    int ok = 0;
    std::string error;
    KeyScript script;             // the opening and every planned key
    uint32_t last_frame = 0;      // the present of the plan's last frame
    RunResult run;                // the checking run
    int iterations = 0;
};

// Plans `hits` hits (PLAN_ALL_HITS: every enemy) from the first frame at which the player can act,
// runs the script and replans from the first frame that went otherwise than planned.
// after(script, last_frame) may add keys past the plan; max_after is how far the
// checking run goes past the plan's last frame.
PlayedPlan Play_Planned(uint32_t start_tick, int hits, int end_at_centre,
                        void (*after)(KeyScript* script, uint32_t last_frame), uint32_t max_after,
                        const std::string& data_dir = "");

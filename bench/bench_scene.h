// The game opened in-process on the headless device, with the generated art and
// sounds, and a busy play scene that can be put back before every measured frame.
#pragma once
#include <cstdint>

// Window, display, sound bank, keyboard, the twelve sounds, the world picture, the play
// sprites and the splash palette, from the generated data directory. Once per process.
void Bench_Open_Game(void);

// 5 treats, 10 enemies and the refill item on the field, the player on the outer ring,
// five flood layers, a shot in flight, full meters and shots, the banner and the
// super-mode line showing. Set once, then restored as it was.
void Bench_Busy_Scene(void);
void Bench_Restore_Scene(void);

// Platform polls made since the counter was last read.
uint32_t Bench_Take_Polls(void);

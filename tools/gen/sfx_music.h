// The game's tunes and the drum kit they share.
#pragma once
#include "tools/gen/sfx_synth.h"

// One drum hit a sixteenth: 'k' kick, 's' snare, 'h' closed hat, 'o' open hat, 'c' cymbal,
// 'x' kick and hat, 'y' snare and hat, 'b' kick and snare, '.' nothing.
// Off-beat eighths are delayed by `swing`.
void Sfx_Drums(SfxBus* bus, const char* pattern, int start, int swing, float gain);

void Sfx_Make_Star_Song(SfxBus* bus);   // the play music, a seamless loop
void Sfx_Make_Boogie(SfxBus* bus);      // the intro animation's groove
void Sfx_Make_Fanfare(SfxBus* bus);     // the title jingle

// The game's one pseudo-random generator, the same numbers on every system for a seed.
// A linear congruential generator: state = state * 214013 + 2531011 (mod 2^32), and each
// value is bits 16..30 of the new state, so 0..32767 as the game's rules expect.
#pragma once
#include <cstdint>

enum { PLAT_RAND_MAX = 32767 };

void Plat_Srand(uint32_t seed);
int Plat_Rand(void);

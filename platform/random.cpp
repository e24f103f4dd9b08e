// The game's pseudo-random generator: one state, seeded with the tick count at start-up.
#include "platform/random.h"

static uint32_t random_state = 1;   // an unseeded generator draws as if seeded with 1

void Plat_Srand(uint32_t seed)
{
    random_state = seed;
}

int Plat_Rand(void)
{
    random_state = random_state * 214013u + 2531011u;
    return (int)((random_state >> 16) & PLAT_RAND_MAX);
}

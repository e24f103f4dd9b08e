// The ring world's geometry and its occupancy grid.
#include "game/ring.h"

#include <cmath>

#include "platform/random.h"

float sector_cos[RING_SECTORS];
float sector_sin[RING_SECTORS];
int32_t occupancy[RING_COUNT][RING_SECTORS];

// Pi rounded to single precision, over 180: a little more than a degree, so the
// quarter-turn entries come out as tiny non-zeros rather than exact zeros.
static const double DEGREE = 0.017453293005625408;
static const double SECTOR_DEGREES = 22.5;

void Angle_Tables_Build(void)
{
    for (int i = 0; i < RING_SECTORS; i++) {
        double angle = i * SECTOR_DEGREES * DEGREE;
        sector_cos[i] = (float)cos(angle);
        sector_sin[i] = (float)sin(angle);
    }
}

int Ring_Radius(int ring)
{
    switch (ring) {
    case 1: return 73;
    case 2: return 123;
    case 3: return 173;
    default: return 0;
    }
}

// Truncation toward zero, so a tiny negative cosine still gives 0.
void Ring_Position(int ring, int sector, int origin, int* x, int* y)
{
    int radius = Ring_Radius(ring);
    int dx = (int)(radius * (double)sector_cos[sector]);
    int dy = (int)(radius * (double)sector_sin[sector]);
    *x = origin + dx;
    *y = origin - dy;
}

void Grid_Clear(void)
{
    for (int r = 0; r < RING_COUNT; r++)
        for (int s = 0; s < RING_SECTORS; s++)
            occupancy[r][s] = CELL_EMPTY;
}

// Both draws are repeated on a taken cell: the order of the draws makes a level.
void Pick_Free_Cell(int* ring, int* sector)
{
    for (;;) {
        int r = Plat_Rand() % RING_COUNT;
        int s = Plat_Rand() % RING_SECTORS;
        if (occupancy[r][s] == CELL_EMPTY) {
            *ring = r + 1;
            *sector = s;
            return;
        }
    }
}

static void Grid_Row_Forward(int32_t* row)
{
    int32_t last = row[RING_SECTORS - 1];
    for (int s = RING_SECTORS - 1; s > 0; s--)
        row[s] = row[s - 1];
    row[0] = last;
}

static void Grid_Row_Backward(int32_t* row)
{
    int32_t first = row[0];
    for (int s = 0; s < RING_SECTORS - 1; s++)
        row[s] = row[s + 1];
    row[RING_SECTORS - 1] = first;
}

// Each row moves the way Ring_Step moves the things on that ring.
void Grid_Rotate(void)
{
    Grid_Row_Forward(occupancy[0]);
    Grid_Row_Backward(occupancy[1]);
    Grid_Row_Forward(occupancy[2]);
}

// Rings 1 and 3 turn counter-clockwise, ring 2 clockwise.
int Ring_Step(int ring, int sector)
{
    if (ring == 1 || ring == 3) {
        sector++;
        if (sector >= RING_SECTORS)
            sector = 0;
    } else if (ring == 2) {
        sector--;
        if (sector < 0)
            sector = RING_SECTORS - 1;
    }
    return sector;
}

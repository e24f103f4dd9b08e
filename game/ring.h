// The ring world's geometry: sector angle tables, ring radii and positions, the
// occupancy grid, the free-cell pick, the grid rotation and the ring step.
#pragma once
#include <cstdint>

enum { RING_SECTORS = 16, RING_COUNT = 3 };

// Cell codes of the occupancy grid.
enum : int32_t {
    CELL_EMPTY      = 0,
    CELL_TREAT_BASE = 128,   // + treat kind
    CELL_ENEMY      = 135,
    CELL_REFILL     = 136,
};

enum { RING_ORIGIN_ACTOR = 223, RING_ORIGIN_REFILL = 236 };

extern float sector_cos[RING_SECTORS];
extern float sector_sin[RING_SECTORS];
extern int32_t occupancy[RING_COUNT][RING_SECTORS];   // row = ring - 1

void Angle_Tables_Build(void);
int Ring_Radius(int ring);
void Ring_Position(int ring, int sector, int origin, int* x, int* y);
void Grid_Clear(void);
void Pick_Free_Cell(int* ring, int* sector);
void Grid_Rotate(void);
int Ring_Step(int ring, int sector);

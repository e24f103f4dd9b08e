// The play screen's fixed furniture and read-outs: flood layers, rails, hazard
// block, refill item, time and air meters with their colours and warnings, the
// column of shots, lives and score.
#pragma once

void Flood_Draw(void);
void Rails_Draw(void);
void Hazard_Draw(void);
void Refill_Draw(void);
void Meters_Draw(void);
void Ammo_Draw(void);
void Lives_Draw(void);
void Score_Draw(void);

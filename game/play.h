// The resets for a new game and a new life, and one frame of play.
#pragma once

void Game_New(void);
void Life_Reset(void);
void Play_Frame(void);

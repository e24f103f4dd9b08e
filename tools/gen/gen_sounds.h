// The sound half of the asset generator: synthesizes every sound of the game.
#pragma once

// Writes the twelve WAV files into data_dir/ZKSOUND/ (which must exist). 1 on success.
int Gen_Write_Sounds(const char* data_dir);

// The opening sequence and the two information screens of the menu.
#pragma once
#include "platform/plat_types.h"

extern PALETTEENTRY saved_palette[256];
extern int skip_flag;

void Run_Intro(void);
void Show_Help_Screen(void);
void Show_Options_Screen(void);

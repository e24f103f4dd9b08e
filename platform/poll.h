// The platform poll: every tick read, keyboard read and sound-status read passes here.
// It lets the device run (events, clock, audio), shows a changed picture, and
// handles a close request.
#pragma once

void Plat_Poll(void);

// Shared between the stand-in's own files only; nothing outside platform/ includes it.
#pragma once

// Looks at the device's close request and ends the program the fastest way that
// still runs its teardown: WM_CLOSE through the pump when the pump is peeking,
// the close handler when the program spins elsewhere. from_peek: called by a peek.
void Win_Check_Close_Request(int from_peek);

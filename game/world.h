// The world background: the whole 640x480 picture behind play, the pause and the
// level-won screens.
#pragma once

// Copies world_image into the back buffer. The back buffer's unlock result.
int Draw_World_Background(void);

// The world background.
#include "game/world.h"

#include "assets/assets.h"
#include "graphics/display.h"
#include "graphics/image.h"

// Copies the picture opaquely under a back-buffer lock; a failed lock draws nothing and returns 0.
int Draw_World_Background(void)
{
    DDraw_Lock_Back();
    Image_Draw(&world_image, display.back_memory, display.back_pitch, 0);
    return DDraw_Unlock_Back();
}

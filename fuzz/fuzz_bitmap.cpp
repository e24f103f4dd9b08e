// The BMP loader on any bytes, then what the game does with a loaded picture: frames
// cut out of it at the catalogue's places and at its very edges, a memory image, the
// full-screen copy of a 640x480 picture and its palette.
#include <cstddef>
#include <cstdint>

#include "app/shell.h"
#include "fuzz/fuzz_support.h"
#include "graphics/bitmap.h"
#include "graphics/display.h"
#include "graphics/image.h"
#include "graphics/sprite.h"
#include "platform/headless/headless.h"

namespace {

struct CutOut {
    Sprite* sprite;
    int a, b, mode;
};

Sprite cell_sprite;     // 30x30 cells, like the player, treats and enemies
Sprite rail_sprite;     // 2x209 at the sheet's right edge
Sprite hazard_sprite;   // 126x204
Sprite flood_sprite;    // 189x48
Sprite menu_sprite;     // 299x478, the whole height of a picture
MemoryImage world_image;
MemoryImage cell_image;
BitmapFile bitmap;

void Make_Sprite(Sprite* sprite, int width, int height, int frames)
{
    Sprite_Create(sprite, 0, 0, width, height, frames, SPRITE_DRAWN, DDSCAPS_SYSTEMMEMORY, 0);
}

int Setup(void)
{
    Headless_Reset(0);
    main_window = Fuzz_Window();
    if (!DDraw_Open_Display(640, 480, 8, 0))
        abort();
    Make_Sprite(&cell_sprite, 30, 30, 4);
    Make_Sprite(&rail_sprite, 2, 209, 1);
    Make_Sprite(&hazard_sprite, 126, 204, 1);
    Make_Sprite(&flood_sprite, 189, 48, 1);
    Make_Sprite(&menu_sprite, 299, 478, 1);
    Image_Create(&world_image, 0, 0, 640, 480, 8);
    Image_Create(&cell_image, 0, 0, 30, 30, 8);
    return 1;
}

// The last whole cut-out of a sprite's size, and the one a pixel past it.
void Cut_At_Edges(Sprite* sprite, int frame)
{
    const int w = bitmap.info_header.biWidth, h = bitmap.info_header.biHeight;
    Sprite_Load_Frame(sprite, &bitmap, frame, w - sprite->width, h - sprite->height, SPRITE_PIXEL_MODE);
    Sprite_Load_Frame(sprite, &bitmap, frame, w - sprite->width + 1, h - sprite->height, SPRITE_PIXEL_MODE);
    Sprite_Load_Frame(sprite, &bitmap, frame, w - sprite->width, h - sprite->height + 1, SPRITE_PIXEL_MODE);
    Sprite_Load_Frame(sprite, &bitmap, frame, w / (sprite->width + 1) - 1, h / (sprite->height + 1) - 1,
                      SPRITE_CELL_MODE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int ready = Setup();
    (void)ready;

    const char* path = Fuzz_Write_Input("picture.bmp", data, size);
    if (!Bitmap_Load_File(&bitmap, path))
        return 0;

    const CutOut cuts[] = {
        {&cell_sprite, 0, 0, SPRITE_CELL_MODE},   {&cell_sprite, 7, 10, SPRITE_CELL_MODE},
        {&cell_sprite, 7, 11, SPRITE_CELL_MODE},  {&rail_sprite, 637, 1, SPRITE_PIXEL_MODE},
        {&hazard_sprite, 510, 1, SPRITE_PIXEL_MODE}, {&flood_sprite, 298, 431, SPRITE_PIXEL_MODE},
        {&menu_sprite, 0, 0, SPRITE_CELL_MODE},   {&cell_sprite, -1, 0, SPRITE_PIXEL_MODE},
    };
    int frame = 0;
    for (const CutOut& c : cuts)
        Sprite_Load_Frame(c.sprite, &bitmap, (frame++) % c.sprite->frame_count, c.a, c.b, c.mode);
    Cut_At_Edges(&cell_sprite, 3);
    Cut_At_Edges(&rail_sprite, 0);
    Cut_At_Edges(&menu_sprite, 0);

    Image_Load(&world_image, &bitmap, 0, 0, SPRITE_PIXEL_MODE);
    Image_Load(&cell_image, &bitmap, 1, 1, SPRITE_CELL_MODE);
    Image_Load(&cell_image, &bitmap, bitmap.info_header.biWidth - 30, bitmap.info_header.biHeight - 30,
               SPRITE_PIXEL_MODE);

    // The intro's test before a whole-screen copy.
    const BitmapInfoHeader& info = bitmap.info_header;
    if (info.biWidth == 640 && info.biHeight == 480 && info.biBitCount == 8) {
        Palette_Load(bitmap.palette);
        if (DDraw_Lock_Back()) {
            Copy_Full_Screen(bitmap.pixels, display.back_memory, display.back_pitch, 1);
            DDraw_Unlock_Back();
        }
    }
    Bitmap_Unload_File(&bitmap);
    return 0;
}

// Sprites: up to 64 equal frames, each in its own off-screen surface, drawn with
// palette index 0 (the colour key) transparent.
#pragma once
#include <cstdint>
#include "platform/ddraw.h"
#include "graphics/bitmap.h"

// Declares the sprite record and the calls that create, fill, place, draw and destroy it.
// Sprite_Create takes the size and frame count, and Sprite_Load_Frame takes one frame number at a
// time.
enum : uint32_t {
    SPRITE_DRAWN  = 0x10,
    SPRITE_LOADED = 0x80,
};

enum { SPRITE_MAX_FRAMES = 64 };
enum { SPRITE_CELL_MODE = 0, SPRITE_PIXEL_MODE = 1 };

struct Sprite {
    int32_t state;
    uint32_t attributes;
    // Float, so fractions survive here although Sprite_Create and Sprite_Set_Position take whole
    // numbers.
    float x, y;
    float x_velocity, y_velocity;
    int32_t width, height;
    int32_t counter;
    int32_t user_words[16];
    int32_t current_frame;
    int32_t frame_count;
    // These are pointers, so a copied Sprite refers to the same surfaces.
    DDSurface* frames[SPRITE_MAX_FRAMES];
};

int Sprite_Create(Sprite* sprite, int x, int y, int width, int height, int frame_count,
                  uint32_t attributes, uint32_t extra_caps, uint32_t colour_key);
int Sprite_Load_Frame(Sprite* sprite, const BitmapFile* bitmap, int frame, int a, int b, int mode);
int Sprite_Set_Position(Sprite* sprite, int x, int y);
int Sprite_Draw(Sprite* sprite, DDSurface* destination);
int Sprite_Destroy(Sprite* sprite);

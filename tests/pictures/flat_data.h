// A data set for the whole program drawn in flat colours, one palette entry for every
// sprite frame and picture, so a layer that is missing, misplaced or drawn in the wrong
// order shows at once, and nothing of the generated art reaches the pictures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/plat_types.h"

// Palette entries of the data set (the splash picture's palette is the game's).
enum FlatIndex : uint8_t {
    FLAT_CLEAR = 0,          // transparent in sprites, the display's clear colour
    FLAT_MESSAGE = 1,        // the messages and the fill behind the menu and the intro
    FLAT_COUNTERS = 2,       // the nearest entry to the lives' and the score's colour
    FLAT_TIME_PIP = 15,      // set by the play frame
    FLAT_WORLD = 20,
    FLAT_WORLD_MARK = 21,
    FLAT_SPLASH = 22,
    FLAT_SPLASH_MARK = 27,
    FLAT_HELP = 23,
    FLAT_OPTIONS = 24,
    FLAT_MENU = 25,
    FLAT_FRAMES_SHEET = 26,  // around the intro frames in their files
    FLAT_AIR_PIP = 31,       // set by the play frame
    FLAT_ANSWER = 38,        // "Y/N?"
    FLAT_ENEMY_CUE = 47,     // set by the play frame
    FLAT_INTRO = 50,         // + frame, 10 frames
    FLAT_PLAYER = 60,        // + frame, 32 frames
    FLAT_TREAT = 100,        // + frame, 56 frames
    FLAT_ENEMY = 160,        // + frame, 8 frames
    FLAT_FLOOD_LEFT = 170,   // + frame, 5 frames
    FLAT_FLOOD_RIGHT = 175,  // + frame, 5 frames
    FLAT_SHOT = 180,         // + frame, 8 frames
    FLAT_METER_0 = 188,
    FLAT_AMMO = 189,         // + frame, 2 frames
    FLAT_REFILL = 191,
    FLAT_RAIL = 192,
    FLAT_HAZARD = 193,
    FLAT_SHEET = 194,        // the sprite sheet where no sprite is cut
    FLAT_INFO_FILL = 255,    // behind the help and options pictures
};

// Sound lengths of the data set, in samples at 11025 Hz: all different, so the sound
// log and the timing tell them apart.
struct FlatSound {
    const char* file;
    const char* name;     // the catalogue's name
    uint32_t samples;
    uint8_t amplitude;    // of its square wave, around 128
};
const std::vector<FlatSound>& Flat_Sounds(void);

// The splash palette of the data set.
const PALETTEENTRY* Flat_Palette(void);
// What a player would call the colour: "enemy frame 3", "the flood (left, layer 2)",
// "the world", or "rgb(r,g,b)" for a colour the data set does not use.
std::string Flat_Colour_Name(uint8_t r, uint8_t g, uint8_t b);
// Writes every file the program reads into dir.
void Flat_Write_Data(const std::string& dir);

// Key bindings: which key the player presses for each of the game's keys. Applied to
// the keyboard snapshot, so the rules keep reading the scan codes they always read.
#pragma once
#include <cstdint>
#include <string>

enum { KEYMAP_KEYS = 256 };

// source[code]: the key whose state the game sees under scan code `code`.
struct Keymap {
    uint8_t source[KEYMAP_KEYS];
};

// Every key reads itself: the game's own keys.
void Keymap_Default(Keymap* map);
// out[code] = in[map->source[code]]; in and out may not overlap.
void Keymap_Apply(const Keymap* map, const uint8_t in[KEYMAP_KEYS], uint8_t out[KEYMAP_KEYS]);

// The scan codes the game reads, in the order the settings file lists them.
int Keymap_Game_Key_Count(void);
uint8_t Keymap_Game_Key(int index);
int Keymap_Is_Game_Key(uint8_t code);

// A key's name ("LEFT", "SPACE", "A"); "" for a code without one.
const char* Keymap_Name(uint8_t code);
// The code for a name, any case; 0 when there is none.
uint8_t Keymap_Code(const std::string& name);

// The player's bindings for the whole run; the keyboard applies them to every snapshot.
extern Keymap keymap_active;
void Keymap_Activate(const Keymap* map);

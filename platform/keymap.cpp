// Key names, the game's keys and the snapshot remap.
#include "platform/keymap.h"

#include <cctype>
#include <cstring>

#include "platform/scancodes.h"

// Translates between scan codes and key names, lists the keys the game uses and remaps whole key
// snapshots. A map stores, for each game code, the code of the physical key that stands for it.
// The active map starts with each key standing for itself and is replaced as a whole by
// Keymap_Activate. Lookups scan constant tables from the front and answer 0 or an empty string
// when nothing matches.
struct KeyName {
    uint8_t code;
    const char* name;
};

// Names must be in upper case: Keymap_Code raises only the caller's text before comparing, so an
// entry with a lower-case letter could not be found by name.
static const KeyName KEY_NAMES[] = {
    {DIK_ESCAPE, "ESCAPE"}, {DIK_1, "1"}, {DIK_2, "2"}, {DIK_3, "3"}, {DIK_4, "4"}, {DIK_5, "5"},
    {DIK_6, "6"}, {DIK_7, "7"}, {DIK_8, "8"}, {DIK_9, "9"}, {DIK_0, "0"}, {DIK_MINUS, "MINUS"},
    {DIK_EQUALS, "EQUALS"}, {DIK_BACK, "BACKSPACE"}, {DIK_TAB, "TAB"},
    {DIK_Q, "Q"}, {DIK_W, "W"}, {DIK_E, "E"}, {DIK_R, "R"}, {DIK_T, "T"}, {DIK_Y, "Y"},
    {DIK_U, "U"}, {DIK_I, "I"}, {DIK_O, "O"}, {DIK_P, "P"}, {DIK_LBRACKET, "LBRACKET"},
    {DIK_RBRACKET, "RBRACKET"}, {DIK_RETURN, "RETURN"}, {DIK_LCONTROL, "LCTRL"},
    {DIK_A, "A"}, {DIK_S, "S"}, {DIK_D, "D"}, {DIK_F, "F"}, {DIK_G, "G"}, {DIK_H, "H"},
    {DIK_J, "J"}, {DIK_K, "K"}, {DIK_L, "L"}, {DIK_SEMICOLON, "SEMICOLON"},
    {DIK_APOSTROPHE, "APOSTROPHE"}, {DIK_GRAVE, "GRAVE"}, {DIK_LSHIFT, "LSHIFT"},
    {DIK_BACKSLASH, "BACKSLASH"}, {DIK_Z, "Z"}, {DIK_X, "X"}, {DIK_C, "C"}, {DIK_V, "V"},
    {DIK_B, "B"}, {DIK_N, "N"}, {DIK_M, "M"}, {DIK_COMMA, "COMMA"}, {DIK_PERIOD, "PERIOD"},
    {DIK_SLASH, "SLASH"}, {DIK_RSHIFT, "RSHIFT"}, {DIK_MULTIPLY, "KP_MULTIPLY"}, {DIK_LMENU, "LALT"},
    {DIK_SPACE, "SPACE"}, {DIK_CAPITAL, "CAPSLOCK"}, {DIK_F1, "F1"}, {DIK_F2, "F2"}, {DIK_F3, "F3"},
    {DIK_F4, "F4"}, {DIK_F5, "F5"}, {DIK_F6, "F6"}, {DIK_F7, "F7"}, {DIK_F8, "F8"}, {DIK_F9, "F9"},
    {DIK_F10, "F10"}, {DIK_NUMLOCK, "NUMLOCK"}, {DIK_SCROLL, "SCROLLLOCK"}, {DIK_NUMPAD7, "KP_7"},
    {DIK_NUMPAD8, "KP_8"}, {DIK_NUMPAD9, "KP_9"}, {DIK_SUBTRACT, "KP_MINUS"}, {DIK_NUMPAD4, "KP_4"},
    {DIK_NUMPAD5, "KP_5"}, {DIK_NUMPAD6, "KP_6"}, {DIK_ADD, "KP_PLUS"}, {DIK_NUMPAD1, "KP_1"},
    {DIK_NUMPAD2, "KP_2"}, {DIK_NUMPAD3, "KP_3"}, {DIK_NUMPAD0, "KP_0"}, {DIK_DECIMAL, "KP_PERIOD"},
    {DIK_F11, "F11"}, {DIK_F12, "F12"}, {DIK_NUMPADENTER, "KP_ENTER"}, {DIK_RCONTROL, "RCTRL"},
    {DIK_DIVIDE, "KP_DIVIDE"}, {DIK_RMENU, "RALT"}, {DIK_PAUSE, "PAUSE"}, {DIK_HOME, "HOME"},
    {DIK_UP, "UP"}, {DIK_PRIOR, "PAGEUP"}, {DIK_LEFT, "LEFT"}, {DIK_RIGHT, "RIGHT"}, {DIK_END, "END"},
    {DIK_DOWN, "DOWN"}, {DIK_NEXT, "PAGEDOWN"}, {DIK_INSERT, "INSERT"}, {DIK_DELETE, "DELETE"},
};

// Play, then the menu and its screens.
static const uint8_t GAME_KEYS[] = {
    DIK_LEFT, DIK_RIGHT, DIK_UP, DIK_DOWN, DIK_SPACE, DIK_C, DIK_Z, DIK_LCONTROL,
    DIK_Q, DIK_W, DIK_E, DIK_R, DIK_T, DIK_A, DIK_S, DIK_D, DIK_F, DIK_G,
    DIK_P, DIK_PAUSE, DIK_ESCAPE, DIK_RETURN, DIK_O, DIK_H, DIK_X, DIK_Y, DIK_N,
};

// Filled in during static initialisation, so keys pass through unchanged until another map is
// activated. Static initialisers in other source files cannot rely on it being ready.
Keymap keymap_active = [] {
    Keymap map;
    Keymap_Default(&map);
    return map;
}();

void Keymap_Default(Keymap* map)
{
    for (int code = 0; code < KEYMAP_KEYS; code++)
        map->source[code] = (uint8_t)code;
}

// The lookup runs from game key to physical key, so one physical key can drive several: if the
// sources of DIK_LEFT and DIK_A are both DIK_A, holding A sets both. A physical key that is no
// entry's source has no effect. in and out must be different arrays, or later entries would read
// values already remapped.
void Keymap_Apply(const Keymap* map, const uint8_t in[KEYMAP_KEYS], uint8_t out[KEYMAP_KEYS])
{
    for (int code = 0; code < KEYMAP_KEYS; code++)
        out[code] = in[map->source[code]];
}

int Keymap_Game_Key_Count(void)
{
    return (int)(sizeof GAME_KEYS / sizeof GAME_KEYS[0]);
}

uint8_t Keymap_Game_Key(int index)
{
    // An index below 0 or past the last key gives 0, which is not one of the game's keys.
    return index >= 0 && index < Keymap_Game_Key_Count() ? GAME_KEYS[index] : 0;
}

int Keymap_Is_Game_Key(uint8_t code)
{
    for (uint8_t key : GAME_KEYS)
        if (key == code)
            return 1;
    return 0;
}

const char* Keymap_Name(uint8_t code)
{
    for (const KeyName& key : KEY_NAMES)
        if (key.code == code)
            return key.name;
    // An unknown code gives an empty string, not null, so the result can be used as text without a
    // check.
    return "";
}

uint8_t Keymap_Code(const std::string& name)
{
    for (const KeyName& key : KEY_NAMES) {
        size_t n = strlen(key.name);
        // Equal length is required first, so "F1" does not match "F10" and the loop below stays
        // inside both strings.
        if (n != name.size())
            continue;
        size_t i = 0;
        // Case is ignored, so "f10" finds F10. The cast matters because toupper is undefined for
        // negative char values other than EOF.
        while (i < n && toupper((unsigned char)name[i]) == key.name[i])
            i++;
        if (i == n)
            return key.code;
    }
    return 0;
}

void Keymap_Activate(const Keymap* map)
{
    // Copies the whole map, so the caller may change or discard its own afterwards.
    keymap_active = *map;
}

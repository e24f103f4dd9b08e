// The key table. KeyboardEvent.code names the physical key, so the game's keys stay
// where they are on every keyboard layout, as scan codes do.
#include "platform/web/web_keymap.h"

#include <cstring>

#include "platform/scancodes.h"

// One row for each browser name, matched whole and with its capitals, so "Enter" and "NumpadEnter"
// stay apart. Two names may share a code, as MetaLeft and OSLeft do, but no name may appear twice,
// or the lookup would find only the first. No row may carry code 0, which stands for no key. A new
// row reaches both functions below without further change.
static const WebKeyPair key_pairs[] = {
    {"Escape", DIK_ESCAPE},
    {"Digit1", DIK_1}, {"Digit2", DIK_2}, {"Digit3", DIK_3}, {"Digit4", DIK_4},
    {"Digit5", DIK_5}, {"Digit6", DIK_6}, {"Digit7", DIK_7}, {"Digit8", DIK_8},
    {"Digit9", DIK_9}, {"Digit0", DIK_0},
    {"Minus", DIK_MINUS}, {"Equal", DIK_EQUALS}, {"Backspace", DIK_BACK}, {"Tab", DIK_TAB},
    {"KeyQ", DIK_Q}, {"KeyW", DIK_W}, {"KeyE", DIK_E}, {"KeyR", DIK_R}, {"KeyT", DIK_T},
    {"KeyY", DIK_Y}, {"KeyU", DIK_U}, {"KeyI", DIK_I}, {"KeyO", DIK_O}, {"KeyP", DIK_P},
    {"BracketLeft", DIK_LBRACKET}, {"BracketRight", DIK_RBRACKET},
    {"Enter", DIK_RETURN}, {"ControlLeft", DIK_LCONTROL},
    {"KeyA", DIK_A}, {"KeyS", DIK_S}, {"KeyD", DIK_D}, {"KeyF", DIK_F}, {"KeyG", DIK_G},
    {"KeyH", DIK_H}, {"KeyJ", DIK_J}, {"KeyK", DIK_K}, {"KeyL", DIK_L},
    {"Semicolon", DIK_SEMICOLON}, {"Quote", DIK_APOSTROPHE}, {"Backquote", DIK_GRAVE},
    {"ShiftLeft", DIK_LSHIFT}, {"Backslash", DIK_BACKSLASH},
    {"KeyZ", DIK_Z}, {"KeyX", DIK_X}, {"KeyC", DIK_C}, {"KeyV", DIK_V}, {"KeyB", DIK_B},
    {"KeyN", DIK_N}, {"KeyM", DIK_M},
    {"Comma", DIK_COMMA}, {"Period", DIK_PERIOD}, {"Slash", DIK_SLASH},
    {"ShiftRight", DIK_RSHIFT}, {"NumpadMultiply", DIK_MULTIPLY}, {"AltLeft", DIK_LMENU},
    {"Space", DIK_SPACE}, {"CapsLock", DIK_CAPITAL},
    {"F1", DIK_F1}, {"F2", DIK_F2}, {"F3", DIK_F3}, {"F4", DIK_F4}, {"F5", DIK_F5},
    {"F6", DIK_F6}, {"F7", DIK_F7}, {"F8", DIK_F8}, {"F9", DIK_F9}, {"F10", DIK_F10},
    {"F11", DIK_F11}, {"F12", DIK_F12},
    {"NumLock", DIK_NUMLOCK}, {"ScrollLock", DIK_SCROLL},
    {"Numpad7", DIK_NUMPAD7}, {"Numpad8", DIK_NUMPAD8}, {"Numpad9", DIK_NUMPAD9},
    {"NumpadSubtract", DIK_SUBTRACT},
    {"Numpad4", DIK_NUMPAD4}, {"Numpad5", DIK_NUMPAD5}, {"Numpad6", DIK_NUMPAD6},
    {"NumpadAdd", DIK_ADD},
    {"Numpad1", DIK_NUMPAD1}, {"Numpad2", DIK_NUMPAD2}, {"Numpad3", DIK_NUMPAD3},
    {"Numpad0", DIK_NUMPAD0}, {"NumpadDecimal", DIK_DECIMAL},
    {"NumpadEnter", DIK_NUMPADENTER}, {"ControlRight", DIK_RCONTROL},
    {"NumpadDivide", DIK_DIVIDE}, {"PrintScreen", DIK_SYSRQ}, {"AltRight", DIK_RMENU},
    {"Pause", DIK_PAUSE},
    {"Home", DIK_HOME}, {"ArrowUp", DIK_UP}, {"PageUp", DIK_PRIOR},
    {"ArrowLeft", DIK_LEFT}, {"ArrowRight", DIK_RIGHT},
    {"End", DIK_END}, {"ArrowDown", DIK_DOWN}, {"PageDown", DIK_NEXT},
    {"Insert", DIK_INSERT}, {"Delete", DIK_DELETE},
    // Older browsers name the Windows keys OSLeft and OSRight.
    {"MetaLeft", DIK_LWIN}, {"MetaRight", DIK_RWIN}, {"OSLeft", DIK_LWIN}, {"OSRight", DIK_RWIN},
    {"ContextMenu", DIK_APPS},
};

// The table is static, so the pointer stays valid for the whole run and the caller must not free
// it. count is written without a check and may not be null.
const WebKeyPair* Web_Key_Pairs(int* count)
{
    *count = (int)(sizeof key_pairs / sizeof key_pairs[0]);
    return key_pairs;
}

// Walks the table from the top and returns at the first equal name: "OSLeft" passes the MetaLeft
// row and yields the same DIK_LWIN.
uint8_t Web_Code_To_Dik(const char* code)
{
    // strcmp may not be given a null pointer, so a missing name counts as an unknown key.
    if (!code)
        return 0;
    for (const WebKeyPair& pair : key_pairs)
        if (strcmp(pair.code, code) == 0)
            return pair.dik;
    return 0;
}

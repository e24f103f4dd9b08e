// KeyboardEvent.code names to the keyboard scan codes the game indexes its keys by.
#pragma once
#include <cstdint>

struct WebKeyPair {
    const char* code;   // KeyboardEvent.code: the key's place on the keyboard, not its letter
    uint8_t dik;
};

// The whole table, for the page to look keys up in as they come.
const WebKeyPair* Web_Key_Pairs(int* count);
// The scan code for a KeyboardEvent.code, or 0 for a key the game has no code for.
uint8_t Web_Code_To_Dik(const char* code);

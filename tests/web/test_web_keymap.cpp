// The browser device's key table, natively: KeyboardEvent.code names to scan codes.
// The expected codes are the keyboard's own scan code set, written out by hand.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/web/web_keymap.h"
#if ZONKAR_WITH_SDL_KEYMAP
#include <SDL2/SDL_scancode.h>
#include "platform/sdl/sdl_keymap.h"
#endif

struct CodeCase {
    const char* code;
    int scan;
};

TEST(WebKeymap, TheGamesKeysAndTheirNeighbours)
{
    static const CodeCase cases[] = {
        {"Escape", 0x01}, {"Digit1", 0x02}, {"Digit0", 0x0B}, {"KeyQ", 0x10}, {"KeyP", 0x19},
        {"Enter", 0x1C}, {"ControlLeft", 0x1D}, {"KeyA", 0x1E}, {"KeyH", 0x23}, {"KeyZ", 0x2C},
        {"KeyX", 0x2D}, {"KeyC", 0x2E}, {"ShiftRight", 0x36}, {"Space", 0x39}, {"F1", 0x3B},
        {"F10", 0x44}, {"F11", 0x57}, {"F12", 0x58}, {"NumpadEnter", 0x9C}, {"ControlRight", 0x9D},
        {"Pause", 0xC5}, {"ArrowUp", 0xC8}, {"ArrowLeft", 0xCB}, {"ArrowRight", 0xCD},
        {"ArrowDown", 0xD0}, {"Delete", 0xD3}, {"MetaLeft", 0xDB}, {"OSLeft", 0xDB},
        {"MetaRight", 0xDC}, {"OSRight", 0xDC},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(Web_Code_To_Dik(c.code), c.scan) << c.code;
}

TEST(WebKeymap, NamesThatAreNoKeyOfTheGame)
{
    // KeyboardEvent.code is case-sensitive; the letter a key types (key, not code) is no code.
    static const char* const not_keys[] = {"", "keya", "KEYA", "a", "Key", "KeyA ", "Fn", "Unidentified",
                                           "Digit", "F13", "Arrow"};
    for (const char* name : not_keys)
        EXPECT_EQ(Web_Code_To_Dik(name), 0) << '"' << name << '"';
    EXPECT_EQ(Web_Code_To_Dik(nullptr), 0);
}

TEST(WebKeymap, EachNameOnceAndNoneWithoutACode)
{
    int count = 0;
    const WebKeyPair* pairs = Web_Key_Pairs(&count);
    ASSERT_GT(count, 0);
    std::set<std::string> names;
    for (int i = 0; i < count; i++) {
        EXPECT_NE(pairs[i].dik, 0) << pairs[i].code;
        EXPECT_TRUE(names.insert(pairs[i].code).second) << pairs[i].code << " is listed twice";
    }
}

#if ZONKAR_WITH_SDL_KEYMAP
// A key that the game can read on the desktop can be read in the browser too.
TEST(WebKeymap, EveryKeyOfTheSdlDeviceToo)
{
    int count = 0;
    const WebKeyPair* pairs = Web_Key_Pairs(&count);
    std::set<int> web;
    for (int i = 0; i < count; i++)
        web.insert(pairs[i].dik);
    for (int s = 0; s < SDL_NUM_SCANCODES; s++) {
        int dik = Sdl_Scancode_To_Dik(s);
        if (dik) {
            EXPECT_TRUE(web.count(dik)) << "scan code 0x" << std::hex << dik << " (SDL scancode " << std::dec
                                        << s << ") has no KeyboardEvent.code";
        }
    }
}
#endif

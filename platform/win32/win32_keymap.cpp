// The key table: on Windows the scan codes are already the game's, so only the
// two keys that share one, and keys that came without one, need a rule.
#include "platform/win32/win32_keymap.h"

#include "platform/scancodes.h"

enum : unsigned { VK_CODE_PAUSE = 0x13, VK_CODE_NUMLOCK = 0x90 };
enum : uint8_t { SCAN_EXTENDED = 0x80 };

uint8_t W32_Key_Code(unsigned vk, unsigned scan, int extended, unsigned vk_scan)
{
    // Pause comes as Num Lock's scan code without the extended bit, Num Lock with it.
    if (vk == VK_CODE_PAUSE)
        return DIK_PAUSE;
    if (vk == VK_CODE_NUMLOCK)
        return DIK_NUMLOCK;
    if (scan == 0) {
        // The system's table gives 0xE0-prefixed codes in the high byte.
        extended = extended || (vk_scan & 0xFF00u) == 0xE000u;
        scan = vk_scan & 0xFFu;
    }
    if (scan == 0 || scan >= SCAN_EXTENDED)
        return 0;
    return (uint8_t)(scan | (extended ? SCAN_EXTENDED : 0));
}

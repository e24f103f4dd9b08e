// Game pads through XInput: its four slots, read from the poll. XInput is loaded at run
// time, so a system without it just has no controllers and the program needs no DLL
// that every Windows does not have.
#include <windows.h>
#include <xinput.h>

#include <cstring>

#include "platform/win32/win32_device.h"
#include "platform/win32/win32_padmap.h"

static_assert(W32_XI_DPAD_UP == XINPUT_GAMEPAD_DPAD_UP && W32_XI_DPAD_DOWN == XINPUT_GAMEPAD_DPAD_DOWN &&
                  W32_XI_DPAD_LEFT == XINPUT_GAMEPAD_DPAD_LEFT && W32_XI_DPAD_RIGHT == XINPUT_GAMEPAD_DPAD_RIGHT &&
                  W32_XI_START == XINPUT_GAMEPAD_START && W32_XI_BACK == XINPUT_GAMEPAD_BACK &&
                  W32_XI_LEFT_SHOULDER == XINPUT_GAMEPAD_LEFT_SHOULDER &&
                  W32_XI_RIGHT_SHOULDER == XINPUT_GAMEPAD_RIGHT_SHOULDER && W32_XI_A == XINPUT_GAMEPAD_A &&
                  W32_XI_B == XINPUT_GAMEPAD_B && W32_XI_X == XINPUT_GAMEPAD_X && W32_XI_Y == XINPUT_GAMEPAD_Y,
              "our XInput button bits are the system's");

enum { PAD_SLOTS = 4 };
// Asking an empty slot is slow on Windows (it looks for the device each time), so one
// found empty is asked again only this much later.
enum { PAD_EMPTY_RETRY_MS = 1500 };

struct Slot {
    int connected;
    DWORD packet;          // changes with every change of the pad's state
    int read_focused;      // the focus its keys were last worked out with
    uint64_t retry_ms;     // an empty slot: when to ask again
    PadInputs inputs;
    uint8_t keys[256];
};

static Slot slots[PAD_SLOTS];

typedef DWORD(WINAPI* GetState)(DWORD slot, XINPUT_STATE* state);
static GetState get_state;
static int load_tried;

// The newest XInput first; each takes the same calls for a game pad.
static void Load_XInput(void)
{
    load_tried = 1;
    static const wchar_t* const NAMES[] = {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll"};
    for (const wchar_t* name : NAMES) {
        // From the system folder only, never from beside the program.
        HMODULE dll = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!dll && GetLastError() == ERROR_INVALID_PARAMETER)
            dll = LoadLibraryW(name);  // a system older than the flag
        if (!dll)
            continue;
        get_state = (GetState)(void*)GetProcAddress(dll, "XInputGetState");
        if (get_state)
            return;
        FreeLibrary(dll);
    }
}

static int Set_Keys(Slot* slot, const uint8_t keys[256])
{
    if (memcmp(slot->keys, keys, sizeof slot->keys) == 0)
        return 0;
    memcpy(slot->keys, keys, sizeof slot->keys);
    return 1;
}

int W32_Pad_Poll(uint64_t now_ms, int focused)
{
    if (!load_tried)
        Load_XInput();
    if (!get_state)
        return 0;
    static const uint8_t NONE[256] = {};
    int changed = 0;
    for (DWORD i = 0; i < PAD_SLOTS; i++) {
        Slot& slot = slots[i];
        if (!slot.connected && now_ms < slot.retry_ms)
            continue;
        XINPUT_STATE state;
        if (get_state(i, &state) != ERROR_SUCCESS) {
            if (slot.connected) {
                // Unplugged: whatever it held is let go.
                changed |= Set_Keys(&slot, NONE);
                W32_Frame_Log_With('P', " closed");
            }
            slot = Slot{};
            slot.retry_ms = now_ms + PAD_EMPTY_RETRY_MS;
            continue;
        }
        if (!slot.connected) {
            slot.connected = 1;
            W32_Frame_Log_With('P', " open");
        } else if (state.dwPacketNumber == slot.packet && focused == slot.read_focused) {
            continue;
        }
        slot.packet = state.dwPacketNumber;
        slot.read_focused = focused;
        uint8_t keys[256] = {};
        if (focused) {
            W32_Pad_From_XInput(&slot.inputs, state.Gamepad.wButtons, state.Gamepad.sThumbLX, state.Gamepad.sThumbLY);
            Pad_Map(&slot.inputs, keys);
        } else {
            slot.inputs = PadInputs{};  // only the window with the focus hears the pad
        }
        changed |= Set_Keys(&slot, keys);
    }
    return changed;
}

int W32_Pad_Connected(void)
{
    for (const Slot& slot : slots)
        if (slot.connected)
            return 1;
    return 0;
}

int W32_Pad_Holds(uint8_t scan)
{
    for (const Slot& slot : slots)
        if (slot.keys[scan])
            return 1;
    return 0;
}

void W32_Pad_Forget(void)
{
    for (Slot& slot : slots) {
        slot.inputs = PadInputs{};
        memset(slot.keys, 0, sizeof slot.keys);
        slot.read_focused = 0;
    }
}

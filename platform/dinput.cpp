// The keyboard device: a small state machine over the device's key snapshot.
#include "platform/dinput.h"

#include <cstring>

#include "platform/device.h"
#include "platform/keymap.h"
#include "platform/poll.h"

// Hands out keyboard handles from a fixed array and lets a caller read the keys only once the
// device is acquired. The order is: create the input object, create the keyboard, set the format,
// acquire, then read, with flags in the device slot recording how far a caller has come. The
// cooperative level is checked and recorded, but no other step here consults it. A read passes the
// key snapshot through the active keymap.
enum { DI_KEY_COUNT = 256, DI_MAX_DEVICES = 4 };

struct DInputObject {
    int created;
};

struct DInputDevice {
    int in_use;
    int cooperative_set;
    int format_set;
    int acquired;
};

static DInputObject the_input;
static DInputDevice devices[DI_MAX_DEVICES];

// Compares the handle with the slots' addresses before reading through it, so a foreign pointer is
// refused without being dereferenced. A released slot still matches by address, but its in_use of
// 0 refuses it.
static int Device_Valid(DInputDeviceHandle device)
{
    if (!device)
        return 0;
    for (int i = 0; i < DI_MAX_DEVICES; i++)
        if (&devices[i] == device)
            return device->in_use;
    return 0;
}

int32_t DInput_Create(InstanceHandle instance, uint32_t version, DInputHandle* out)
{
    if (!out)
        return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (!instance || version != DIRECTINPUT_VERSION)
        return DIERR_INVALIDPARAM;
    the_input.created = 1;
    *out = &the_input;
    return DI_OK;
}

int32_t DInput_Create_Keyboard(DInputHandle input, DInputDeviceHandle* out)
{
    if (!out)
        return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (input != &the_input || !the_input.created)
        return DIERR_NOTINITIALIZED;
    for (int i = 0; i < DI_MAX_DEVICES; i++) {
        if (!devices[i].in_use) {
            // Only in_use is set, so a new device must go through format and acquire before it can
            // be read.
            devices[i] = DInputDevice{1, 0, 0, 0};
            *out = &devices[i];
            return DI_OK;
        }
    }
    return DIERR_GENERIC;
}

int32_t DInput_Set_Cooperative_Level(DInputDeviceHandle device, WindowHandle window, uint32_t flags)
{
    if (!Device_Valid(device) || !window)
        return DIERR_INVALIDPARAM;
    // Exactly one of each pair.
    int sharing = (flags & DISCL_EXCLUSIVE ? 1 : 0) + (flags & DISCL_NONEXCLUSIVE ? 1 : 0);
    int focus = (flags & DISCL_FOREGROUND ? 1 : 0) + (flags & DISCL_BACKGROUND ? 1 : 0);
    // Flags 0x05 count 1 and 1 and pass; 0x07 counts 2 for sharing and 0x01 counts 0 for focus, so
    // both are refused.
    if (sharing != 1 || focus != 1)
        return DIERR_INVALIDPARAM;
    device->cooperative_set = 1;
    return DI_OK;
}

int32_t DInput_Set_Keyboard_Format(DInputDeviceHandle device)
{
    if (!Device_Valid(device))
        return DIERR_INVALIDPARAM;
    device->format_set = 1;
    return DI_OK;
}

int32_t DInput_Acquire(DInputDeviceHandle device)
{
    if (!Device_Valid(device) || !device->format_set)
        return DIERR_INVALIDPARAM;
    device->acquired = 1;
    return DI_OK;
}

int32_t DInput_Unacquire(DInputDeviceHandle device)
{
    if (!Device_Valid(device))
        return DIERR_INVALIDPARAM;
    // The format stays set, so the device can be acquired again without repeating that step.
    device->acquired = 0;
    return DI_OK;
}

int32_t DInput_Get_Device_State(DInputDeviceHandle device, uint32_t size, uint8_t* out)
{
    // Every read is a poll, a failing one too, so a wait on the keyboard still sees time pass.
    Plat_Poll();
    if (!Device_Valid(device) || !out || size != DI_KEY_COUNT)
        return DIERR_INVALIDPARAM;
    if (!device->acquired)
        return DIERR_NOTACQUIRED;
    // The rules read the game's codes; the player's bindings say which key stands for each.
    uint8_t pressed[DI_KEY_COUNT];
    Dev_Key_Snapshot(pressed);
    // This is the one place out is written, so a failed read leaves the caller's array as it was.
    Keymap_Apply(&keymap_active, pressed, out);
    return DI_OK;
}

int32_t DInput_Release_Device(DInputDeviceHandle device)
{
    if (!Device_Valid(device))
        return DIERR_INVALIDPARAM;
    *device = DInputDevice{0, 0, 0, 0};
    return DI_OK;
}

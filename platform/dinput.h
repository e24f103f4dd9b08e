// The polled keyboard device: create, cooperative level, data format, acquire,
// read all 256 keys (0x80 while held) indexed by keyboard scan code, release.
#pragma once
#include <cstdint>
#include "platform/scancodes.h"
#include "platform/win.h"

// Result codes: DI_OK on success, negative on failure.
enum : int32_t {
    DI_OK               = 0,
    DIERR_GENERIC       = -1,
    DIERR_INVALIDPARAM  = -2,
    DIERR_NOTACQUIRED   = -3,
    DIERR_NOTINITIALIZED = -4,
};

enum : uint32_t { DIRECTINPUT_VERSION = 0x0800 };
enum : uint32_t {
    DISCL_EXCLUSIVE    = 0x01,
    DISCL_NONEXCLUSIVE = 0x02,
    DISCL_FOREGROUND   = 0x04,
    DISCL_BACKGROUND   = 0x08,
};

typedef struct DInputObject* DInputHandle;
typedef struct DInputDevice* DInputDeviceHandle;

// The input object for this instance. DI_OK, or a negative code with *out null.
int32_t DInput_Create(InstanceHandle instance, uint32_t version, DInputHandle* out);
// The system keyboard as a device (not yet acquired).
int32_t DInput_Create_Keyboard(DInputHandle input, DInputDeviceHandle* out);
int32_t DInput_Set_Cooperative_Level(DInputDeviceHandle device, WindowHandle window, uint32_t flags);
// The standard keyboard format: 256 one-byte keys.
int32_t DInput_Set_Keyboard_Format(DInputDeviceHandle device);
int32_t DInput_Acquire(DInputDeviceHandle device);
int32_t DInput_Unacquire(DInputDeviceHandle device);
// Copies all 256 keys into out (size must be 256). DIERR_NOTACQUIRED unless acquired.
// Reading is a platform poll.
int32_t DInput_Get_Device_State(DInputDeviceHandle device, uint32_t size, uint8_t* out);
int32_t DInput_Release_Device(DInputDeviceHandle device);

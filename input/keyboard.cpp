// The polled keyboard over the input device.
#include "input/keyboard.h"

#include <cstring>

#include "core/handles.h"

// Opens a keyboard device and polls its whole state into a shared array. Input_Open must succeed
// before Keyboard_Open, and Keyboard_Read then refreshes KeyboardState on each call.
enum { KEYBOARD_STATE_SIZE = 256 };

uint8_t KeyboardState[KEYBOARD_STATE_SIZE];

static DInputHandle input_object;
static DInputDeviceHandle keyboard_device;

int Input_Open(void)
{
    return DInput_Create(app_instance, DIRECTINPUT_VERSION, &input_object) >= 0;
}

// Each step must return exactly DI_OK; nothing is undone on a failure.
int Keyboard_Open(void)
{
    // Without the input object from Input_Open there is nothing to create a device from.
    if (!input_object)
        return 0;
    if (DInput_Create_Keyboard(input_object, &keyboard_device) != DI_OK)
        return 0;
    if (DInput_Set_Cooperative_Level(keyboard_device, main_window,
                                     DISCL_NONEXCLUSIVE | DISCL_BACKGROUND) != DI_OK)
        return 0;
    // DirectInput needs the data format before the device is acquired.
    if (DInput_Set_Keyboard_Format(keyboard_device) != DI_OK)
        return 0;
    if (DInput_Acquire(keyboard_device) != DI_OK)
        return 0;
    return 1;
}

int Keyboard_Read(void)
{
    if (!keyboard_device) {
        // With no device, every key reads as up.
        memset(KeyboardState, 0, sizeof KeyboardState);
        return 0;
    }
    return DInput_Get_Device_State(keyboard_device, KEYBOARD_STATE_SIZE, KeyboardState) == DI_OK;
}

void Keyboard_Close(void)
{
    if (!keyboard_device)
        return;
    DInput_Unacquire(keyboard_device);
    DInput_Release_Device(keyboard_device);
}

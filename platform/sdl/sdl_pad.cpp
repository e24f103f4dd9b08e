// Game controllers: every one SDL knows, plugged in before or during the game. Each
// event updates that controller's inputs at once, so a button pressed and released
// between two keyboard reads still reaches the key latch as a press.
#include <SDL2/SDL.h>
#include <cstdio>
#include <cstring>

#include "platform/sdl/sdl_device.h"
#include "platform/sdl/sdl_padmap.h"

enum { PAD_MAX = 8 };

struct Pad {
    SDL_GameController* controller;   // null: the slot is free
    SDL_JoystickID id;
    PadInputs inputs;
    uint8_t keys[256];
};

static Pad pads[PAD_MAX];
static int pads_started;

static Pad* Find_Pad(SDL_JoystickID id)
{
    for (Pad& p : pads)
        if (p.controller && p.id == id)
            return &p;
    return nullptr;
}

static void Open_Pad(int device_index)
{
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    if (Find_Pad(id))
        return;   // the start-up scan and its own added event both report it
    for (Pad& p : pads) {
        if (p.controller)
            continue;
        p = Pad{};
        p.controller = SDL_GameControllerOpen(device_index);
        if (!p.controller) {
            fprintf(stderr, "zonkar: cannot open controller %d: %s\n", device_index, SDL_GetError());
            return;
        }
        p.id = id;
        Sdl_Frame_Log_With('P', " open");
        return;
    }
}

static void Map_Pad(Pad* p)
{
    memset(p->keys, 0, sizeof p->keys);
    Pad_Map(&p->inputs, p->keys);
}

void Sdl_Pad_Start(void)
{
    if (pads_started || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return;
    pads_started = 1;
    // Controllers already plugged in come as added events too.
}

int Sdl_Pad_Handle_Event(const SDL_Event* event)
{
    Pad* p;
    switch (event->type) {
    case SDL_CONTROLLERDEVICEADDED:
        Open_Pad(event->cdevice.which);
        return 0;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (!(p = Find_Pad(event->cdevice.which)))
            return 0;
        SDL_GameControllerClose(p->controller);
        *p = Pad{};
        Sdl_Frame_Log_With('P', " closed");
        return 1;   // whatever it held is let go
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (!(p = Find_Pad(event->cbutton.which)))
            return 0;
        Sdl_Pad_Set_Button(&p->inputs, event->cbutton.button, event->type == SDL_CONTROLLERBUTTONDOWN);
        Map_Pad(p);
        return 1;
    case SDL_CONTROLLERAXISMOTION:
        if (!(p = Find_Pad(event->caxis.which)))
            return 0;
        Sdl_Pad_Set_Axis(&p->inputs, event->caxis.axis, event->caxis.value);
        Map_Pad(p);
        return 1;
    default:
        return 0;
    }
}

int Sdl_Pad_Holds(uint8_t scan)
{
    for (const Pad& p : pads)
        if (p.controller && p.keys[scan])
            return 1;
    return 0;
}

void Sdl_Pad_Forget(void)
{
    for (Pad& p : pads) {
        p.inputs = PadInputs{};
        memset(p.keys, 0, sizeof p.keys);
    }
}

// ZONKAR_TEST_PAD=fifo: a virtual game controller for the tests, driven by lines written
// to the fifo, one command a line:
//   plug | unplug | press BUTTON | release BUTTON | tap BUTTON | axis AXIS VALUE
// with SDL's names (a, b, x, y, start, back, dpleft, leftshoulder, ...; leftx, lefty).
// A thread reads the fifo and hands each line to the event loop, which drives the
// controller; the game sees it as it sees any controller, through SDL's events.
#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/sdl_device.h"

static Uint32 command_event = (Uint32)-1;
static SDL_Joystick* joystick;
static int joystick_index = -1;

static int SDLCALL Read_Commands(void* data)
{
    const char* path = (const char*)data;
    char line[128];
    for (;;) {
        FILE* in = fopen(path, "r");   // waits for a writer
        if (!in)
            return 0;
        while (fgets(line, sizeof line, in)) {
            SDL_Event event;
            SDL_zero(event);
            event.type = command_event;
            event.user.data1 = strdup(line);
            if (SDL_PushEvent(&event) != 1)
                free(event.user.data1);
        }
        fclose(in);
    }
}

void Sdl_Test_Pad_Start(void)
{
    static int started;
    const char* path = getenv("ZONKAR_TEST_PAD");
    if (started || !path || !*path)
        return;
    started = 1;
    command_event = SDL_RegisterEvents(1);
    SDL_Thread* thread = SDL_CreateThread(Read_Commands, "test pad", (void*)path);
    if (thread)
        SDL_DetachThread(thread);
}

static void Plug(void)
{
    if (joystick)
        return;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Zonkar test pad";
    joystick_index = SDL_JoystickAttachVirtualEx(&desc);
    if (joystick_index < 0 || !(joystick = SDL_JoystickOpen(joystick_index)))
        fprintf(stderr, "zonkar: test pad: %s\n", SDL_GetError());
}

static void Unplug(void)
{
    if (!joystick)
        return;
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(joystick_index);
}

static void Run_Command(const char* line)
{
    char verb[16] = "", name[32] = "";
    int value = 0;
    int n = sscanf(line, "%15s %31s %d", verb, name, &value);
    if (n >= 1 && !strcmp(verb, "plug"))
        return Plug();
    if (n >= 1 && !strcmp(verb, "unplug"))
        return Unplug();
    if (!joystick || n < 2)
        return;
    if (!strcmp(verb, "axis") && n == 3) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_GameControllerGetAxisFromString(name), (Sint16)value);
        return;
    }
    SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name);
    if (!strcmp(verb, "press") || !strcmp(verb, "tap"))
        SDL_JoystickSetVirtualButton(joystick, button, 1);
    if (!strcmp(verb, "tap"))
        SDL_JoystickUpdate();   // the press becomes its events before the release
    if (!strcmp(verb, "release") || !strcmp(verb, "tap"))
        SDL_JoystickSetVirtualButton(joystick, button, 0);
}

static void Run_Command_Now(const char* line)
{
    Run_Command(line);
    // Each command becomes its own events, so two in one pump are not merged into one state.
    if (joystick)
        SDL_JoystickUpdate();
}

void Sdl_Test_Pad_Handle_Event(const SDL_Event* event)
{
    if (event->type != command_event)
        return;
    char* line = (char*)event->user.data1;
    Run_Command_Now(line);
    free(line);
}

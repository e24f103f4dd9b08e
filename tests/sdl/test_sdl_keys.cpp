// The SDL device's keys as the game reads them, from SDL events: a tap between two reads
// is read once, a hold while it lasts, auto-repeat adds nothing, focus loss forgets,
// and a game controller (SDL's virtual one) holds the same codes as the keyboard.
// No window: SDL's event queue and game controllers only.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <sstream>
#include <string>

#include "platform/device.h"
#include "platform/sdl/sdl_device.h"

namespace {

struct SdlKeyCase {
    const char* name;
    // +KEY / -KEY / ~KEY a key down, up, auto-repeat (SDL names: Left, Escape, ...);
    // a+BUTTON / a-BUTTON the controller's button (SDL names: a, dpleft, ...);
    // x=VALUE the left stick's x axis; F focus lost; U unplug, P plug in; R read.
    const char* events;
    const char* reads;   // per read, the scan codes down (comma-separated) or -
};

const SdlKeyCase CASES[] = {
    {"tap between reads", "+Left -Left R R", "203 -"},
    {"press before a read, release after it", "+Left R -Left R", "203 -"},
    {"two taps between reads read once", "+Left -Left +Left -Left R R", "203 -"},
    {"hold", "+Left R R R -Left R", "203 203 203 -"},
    {"auto-repeat is no new press", "+Left R ~Left ~Left -Left R", "203 -"},
    {"focus lost while held", "+Left R F R -Left R", "203 - -"},
    {"focus lost before a tap is read", "+Left -Left F R", "-"},
    {"the key let go while the focus was away", "+Space F -Space R +Space R", "- 57"},
    {"two keys tapped between reads", "+Escape -Escape +Down -Down R R", "1,208 -"},
    {"a controller's tap between reads", "a+dpleft a-dpleft R R", "203 -"},
    {"a button holds all its keys", "a+a R a-a R", "28,57 -"},
    {"keyboard and controller on one code: up when the last lets go",
     "+Left a+dpleft R -Left R a-dpleft R", "203 203 -"},
    {"the same, the controller first", "a+dpleft +Left R a-dpleft R -Left R", "203 203 -"},
    {"a tap of the keyboard while the controller holds the code", "a+dpleft R +Left -Left R a-dpleft R",
     "203 203 -"},
    {"focus lost while the controller holds a button", "a+b R F R a-b R", "1,28,49 - -"},
    {"after focus loss a button still held holds nothing", "a+b R F +Left R a-b -Left R", "1,28,49 203 -"},
    {"the stick past its dead zone and back", "x=-30000 R x=0 R", "203 -"},
    {"the stick's quick flick between reads", "x=30000 x=0 R R", "205 -"},
    {"unplugged while a button is held", "a+dpright R U R", "205 -"},
    {"plugged in again", "P a+y a-y R R", "16,21 -"},
};

SDL_Joystick* pad;
int pad_index = -1;

void Plug(void)
{
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad_index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(pad_index, 0) << SDL_GetError();
    pad = SDL_JoystickOpen(pad_index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    Dev_Pump_Events();   // the device opens it as a game controller
}

void Unplug(void)
{
    SDL_JoystickClose(pad);
    pad = nullptr;
    SDL_JoystickDetachVirtual(pad_index);
}

void Push_Key(Uint32 type, const std::string& name, int repeat)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = (Uint8)repeat;
    e.key.keysym.scancode = SDL_GetScancodeFromName(name.c_str());
    ASSERT_NE(e.key.keysym.scancode, SDL_SCANCODE_UNKNOWN) << name;
    SDL_PushEvent(&e);
}

void Push_Focus_Lost(void)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

// The controller's change becomes its events at once, queued behind the keys pushed so far.
void Set_Pad(const std::string& step)
{
    ASSERT_NE(pad, nullptr);
    if (step[0] == 'x') {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, (Sint16)std::stoi(step.substr(2)));
    } else {
        SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(step.substr(2).c_str());
        ASSERT_NE(b, SDL_CONTROLLER_BUTTON_INVALID) << step;
        SDL_JoystickSetVirtualButton(pad, b, step[1] == '+');
    }
    SDL_JoystickUpdate();
}

std::string Read(void)
{
    Dev_Pump_Events();
    uint8_t keys[256];
    Dev_Key_Snapshot(keys);
    std::string down;
    for (int i = 0; i < 256; i++)
        if (keys[i])
            down += (down.empty() ? "" : ",") + std::to_string(i) + (keys[i] == 0x80 ? "" : "?");
    return down.empty() ? "-" : down;
}

std::string Reads_Of(const char* events)
{
    std::istringstream in(events);
    std::string step, reads;
    while (in >> step) {
        if (step == "R")
            reads += (reads.empty() ? "" : " ") + Read();
        else if (step == "F")
            Push_Focus_Lost();
        else if (step == "U")
            Unplug();
        else if (step == "P")
            Plug();
        else if (step[0] == '+' || step[0] == '-' || step[0] == '~')
            Push_Key(step[0] == '-' ? SDL_KEYUP : SDL_KEYDOWN, step.substr(1), step[0] == '~');
        else
            Set_Pad(step);
    }
    return reads;
}

TEST(SdlKeys, EveryPressIsReadOnceAndEveryHoldWhileItLasts)
{
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");   // no window to have the focus
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    Sdl_Pad_Start();
    Plug();
    for (const SdlKeyCase& c : CASES) {
        EXPECT_EQ(Reads_Of(c.events), c.reads) << c.name << ": " << c.events;
        // Nothing carried into the next case.
        Push_Focus_Lost();
        Read();
    }
    if (pad)
        Unplug();
    SDL_Quit();
}

}  // namespace

// The window and its message queue: one pop-up window, a queue per program,
// non-blocking peek, dispatch to the window procedure, post and quit.
#pragma once
#include <cstdint>
#include "platform/plat_types.h"

typedef struct WinWindow* WindowHandle;
typedef struct WinInstance* InstanceHandle;

typedef intptr_t (*WindowProc)(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);

enum : uint32_t {
    WM_CREATE  = 0x0001,
    WM_DESTROY = 0x0002,
    WM_PAINT   = 0x000F,
    WM_CLOSE   = 0x0010,
    WM_QUIT    = 0x0012,
};

enum : uint32_t {
    CS_VREDRAW = 0x0001,
    CS_HREDRAW = 0x0002,
    CS_DBLCLKS = 0x0008,
    CS_OWNDC   = 0x0020,
};

enum : uint32_t {
    WS_POPUP   = 0x80000000u,
    WS_VISIBLE = 0x10000000u,
};

enum : uint32_t { PM_NOREMOVE = 0, PM_REMOVE = 1 };

// Stock objects and resources a window class names; only their identity matters here.
enum { IDI_APPLICATION = 32512, IDC_ARROW = 32512, BLACK_BRUSH = 4 };

struct WindowClass {
    uint32_t style;
    WindowProc proc;
    int class_extra;
    int window_extra;
    InstanceHandle instance;
    int icon;
    int cursor;
    int background;
    const char* menu_name;
    const char* class_name;
};

struct WindowMessage {
    WindowHandle window;
    uint32_t message;
    uintptr_t wparam;
    intptr_t lparam;
};

// 1 on success, 0 when the class is invalid or already registered.
int Win_Register_Class(const WindowClass* wc);
// Null when the class is unknown or the device cannot make a window.
WindowHandle Win_Create_Window(uint32_t ex_style, const char* class_name, const char* title,
                               uint32_t style, int x, int y, int width, int height,
                               WindowHandle parent, InstanceHandle instance);
// Takes at most one message without waiting. 1 when one was taken (removed with PM_REMOVE).
int Win_Peek_Message(WindowMessage* out, uint32_t remove);
void Win_Translate_Message(const WindowMessage* msg);
intptr_t Win_Dispatch_Message(const WindowMessage* msg);
int Win_Post_Message(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// The next peek after the queued messages returns WM_QUIT with this code.
void Win_Post_Quit_Message(int exit_code);
// WM_CLOSE destroys the window (which sends WM_DESTROY); everything else returns 0.
intptr_t Win_Default_Proc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
int Win_Destroy_Window(WindowHandle window);
int Win_Begin_Paint(WindowHandle window);
int Win_End_Paint(WindowHandle window);
// Returns the new display count, as the platform does; the pointer shows while it is >= 0.
int Win_Show_Cursor(int show);
int Win_Get_Window_Rect(WindowHandle window, RECT* out);

// The program's instance, handed to WinMain by the device's entry point.
InstanceHandle Win_Instance(void);

// When the user closes the window while the program spins in a blocking screen
// (no peek for a while), the queue cannot deliver WM_CLOSE; the poll that sees the
// request runs this handler instead, which must end the process.
void Win_Set_Close_Handler(void (*handler)(void));

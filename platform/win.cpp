// The window and the program's message queue over the device's one window.
#include "platform/win.h"

#include <cstdlib>
#include <cstring>

#include "platform/device.h"
#include "platform/plat_private.h"

// Only the address of the single instance is used, as the handle Win_Instance returns; nothing
// here reads the member.
struct WinInstance {
    int unused;
};

enum { WIN_MAX_CLASSES = 8, WIN_CLASS_NAME_MAX = 64, WIN_MAX_WINDOWS = 4, WIN_QUEUE_SIZE = 64 };

// A peek within this many ms means the pump is turning and will deliver WM_CLOSE.
enum { CLOSE_PUMP_RECENT_MS = 50 };
// Past this, a posted WM_CLOSE that has not ended the program gives way to the handler.
enum { CLOSE_DEADLINE_MS = 80 };

struct RegisteredClass {
    int used;
    char name[WIN_CLASS_NAME_MAX];
    WindowProc proc;
};

// A window handle is the address of one of these slots. A slot with alive at 0 is free, so a later
// window may get the same handle value.
struct WinWindow {
    int alive;
    int destroying;
    WindowProc proc;
    RECT rect;
};

static WinInstance the_instance;
static RegisteredClass classes[WIN_MAX_CLASSES];
static WinWindow windows[WIN_MAX_WINDOWS];
static WindowHandle device_window;

// A ring: queue_head is the oldest message and queue_count says how many follow. With head 62 and
// count 3 the messages sit in slots 62, 63 and 0.
static WindowMessage queue[WIN_QUEUE_SIZE];
static int queue_head;
static int queue_count;
// WM_QUIT is kept as a flag outside the ring, so a full queue cannot refuse it and dropping a
// window's messages cannot lose it.
static int quit_pending;
static int quit_code;

static int cursor_count;

static void (*close_handler)(void);
static int peeked_ever;
static uint32_t last_peek_tick;
static int close_seen;
static uint32_t close_seen_tick;
static int close_posted;
static int quit_taken;
static int closing;

static int Window_Alive(WindowHandle window)
{
    if (!window)
        return 0;
    // The handle is matched against the slots' addresses before it is read through, so a pointer
    // that is no window of ours is never dereferenced.
    for (int i = 0; i < WIN_MAX_WINDOWS; i++)
        if (&windows[i] == window)
            return window->alive;
    return 0;
}

static RegisteredClass* Find_Class(const char* name)
{
    if (!name)
        return nullptr;
    for (int i = 0; i < WIN_MAX_CLASSES; i++)
        if (classes[i].used && strcmp(classes[i].name, name) == 0)
            return &classes[i];
    return nullptr;
}

int Win_Register_Class(const WindowClass* wc)
{
    if (!wc || !wc->proc || !wc->class_name || !wc->class_name[0])
        return 0;
    // A name of 63 characters is the longest taken, which leaves room for the terminator that
    // strcpy writes below.
    if (strlen(wc->class_name) >= WIN_CLASS_NAME_MAX || Find_Class(wc->class_name))
        return 0;
    for (int i = 0; i < WIN_MAX_CLASSES; i++) {
        if (!classes[i].used) {
            classes[i].used = 1;
            strcpy(classes[i].name, wc->class_name);
            classes[i].proc = wc->proc;
            return 1;
        }
    }
    return 0;
}

WindowHandle Win_Create_Window(uint32_t ex_style, const char* class_name, const char* title,
                               uint32_t style, int x, int y, int width, int height,
                               WindowHandle parent, InstanceHandle instance)
{
    (void)ex_style;
    (void)style;
    (void)parent;
    (void)instance;
    RegisteredClass* wc = Find_Class(class_name);
    if (!wc || width <= 0 || height <= 0)
        return nullptr;
    WindowHandle window = nullptr;
    for (int i = 0; i < WIN_MAX_WINDOWS; i++) {
        if (!windows[i].alive) {
            window = &windows[i];
            break;
        }
    }
    if (!window)
        return nullptr;
    // The device goes first: if it refuses, the slot has not been marked and stays free.
    if (!Dev_Open_Window(title ? title : "", width, height))
        return nullptr;
    // The slot is live before WM_CREATE goes out, so the procedure can already post to its window
    // or ask for its rectangle. An answer of -1 gives the slot back.
    window->alive = 1;
    window->destroying = 0;
    window->proc = wc->proc;
    window->rect = RECT{x, y, x + width, y + height};
    device_window = window;
    if (window->proc(window, WM_CREATE, 0, 0) == -1) {
        window->alive = 0;
        return nullptr;
    }
    return window;
}

// Messages for a window that is gone are never delivered.
static void Drop_Messages_For(WindowHandle window)
{
    // Compacts the ring in place, keeping the order. kept never passes i, so a write cannot hit a
    // message not yet looked at.
    int kept = 0;
    for (int i = 0; i < queue_count; i++) {
        const WindowMessage& m = queue[(queue_head + i) % WIN_QUEUE_SIZE];
        if (m.window != window)
            queue[(queue_head + kept++) % WIN_QUEUE_SIZE] = m;
    }
    queue_count = kept;
}

int Win_Peek_Message(WindowMessage* out, uint32_t remove)
{
    if (!out)
        return 0;
    Dev_Pump_Events();
    peeked_ever = 1;
    last_peek_tick = Dev_Ticks();
    // Comes before the queue is looked at, so a WM_CLOSE posted here can be returned by this same
    // peek.
    Win_Check_Close_Request(1);
    if (queue_count > 0) {
        *out = queue[queue_head];
        if (remove == PM_REMOVE) {
            queue_head = (queue_head + 1) % WIN_QUEUE_SIZE;
            queue_count--;
        }
        return 1;
    }
    if (quit_pending) {
        *out = WindowMessage{nullptr, WM_QUIT, (uintptr_t)(intptr_t)quit_code, 0};
        if (remove == PM_REMOVE) {
            quit_pending = 0;
            quit_taken = 1;
        }
        return 1;
    }
    return 0;
}

void Win_Translate_Message(const WindowMessage* msg)
{
    (void)msg;
}

intptr_t Win_Dispatch_Message(const WindowMessage* msg)
{
    if (!msg || !Window_Alive(msg->window))
        return 0;
    return msg->window->proc(msg->window, msg->message, msg->wparam, msg->lparam);
}

int Win_Post_Message(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    // A null window is accepted: the message comes out of a peek, but Win_Dispatch_Message hands
    // it to no procedure.
    if (window && !Window_Alive(window))
        return 0;
    if (queue_count == WIN_QUEUE_SIZE)
        return 0;
    queue[(queue_head + queue_count) % WIN_QUEUE_SIZE] = WindowMessage{window, message, wparam, lparam};
    queue_count++;
    return 1;
}

void Win_Post_Quit_Message(int exit_code)
{
    quit_pending = 1;
    quit_code = exit_code;
}

intptr_t Win_Default_Proc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    (void)wparam;
    (void)lparam;
    if (message == WM_CLOSE)
        Win_Destroy_Window(window);
    return 0;
}

int Win_Destroy_Window(WindowHandle window)
{
    // The destroying flag makes a second call from inside the WM_DESTROY handler return 0 instead
    // of sending the message again.
    if (!Window_Alive(window) || window->destroying)
        return 0;
    // The handle stays valid while the procedure handles WM_DESTROY.
    window->destroying = 1;
    window->proc(window, WM_DESTROY, 0, 0);
    window->alive = 0;
    window->destroying = 0;
    // Done after the procedure has run, so messages it posted to this window during WM_DESTROY go
    // too.
    Drop_Messages_For(window);
    return 1;
}

int Win_Begin_Paint(WindowHandle window)
{
    return Window_Alive(window);
}

int Win_End_Paint(WindowHandle window)
{
    return Window_Alive(window);
}

int Win_Show_Cursor(int show)
{
    // Calls nest: from 0, two hides give -2, and it takes two shows to bring the pointer back.
    cursor_count += show ? 1 : -1;
    Dev_Show_Cursor(cursor_count >= 0);
    return cursor_count;
}

int Win_Get_Window_Rect(WindowHandle window, RECT* out)
{
    if (!out || !Window_Alive(window))
        return 0;
    *out = window->rect;
    return 1;
}

InstanceHandle Win_Instance(void)
{
    return &the_instance;
}

void Win_Set_Close_Handler(void (*handler)(void))
{
    close_handler = handler;
}

static void Run_Close_Handler(void)
{
    // Set before the handler runs, so a poll made from inside it returns early and cannot start it
    // twice. exit ends the process if there is no handler or it returns.
    closing = 1;
    if (close_handler)
        close_handler();
    exit(0);
}

void Win_Check_Close_Request(int from_peek)
{
    // Once the pump has taken WM_QUIT the program ends by itself; its teardown may poll.
    if (closing || quit_taken || !Dev_Close_Requested())
        return;
    uint32_t now = Dev_Ticks();
    if (!close_seen) {
        close_seen = 1;
        close_seen_tick = now;
    }
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    int pump_turning = from_peek || (peeked_ever && now - last_peek_tick < CLOSE_PUMP_RECENT_MS);
    if (!close_posted && pump_turning && Window_Alive(device_window)) {
        // If the queue is full, close_posted stays 0 and a later check tries again until the
        // deadline.
        if (Win_Post_Message(device_window, WM_CLOSE, 0, 0)) {
            close_posted = 1;
            return;
        }
    }
    // Time runs from the first sight of the request, not from the post. Seen at 1000 with the pump
    // turning, a check at 1079 still waits and one at 1080 runs the handler. With no recent peek
    // there is no wait at all.
    if (pump_turning && now - close_seen_tick < CLOSE_DEADLINE_MS)
        return;
    Run_Close_Handler();
}

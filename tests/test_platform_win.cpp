// The window and its message queue: order, quit after the queue drains, the default
// close handling, and the pump's idle pass between WM_DESTROY and WM_QUIT.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "platform/win.h"

namespace {

// The part of a delivered message the tests look at, in order of delivery.
struct Seen {
    uint32_t message;
    uintptr_t wparam;
};

std::vector<Seen> seen;
// When set, WM_DESTROY posts the quit, as a main window's procedure would do; the fixture clears
// it before each test.
int quit_on_destroy;

// The window procedure of the test class. It passes WM_CLOSE to the default procedure, which
// destroys the window and so calls back in here with WM_DESTROY before the close returns.
intptr_t Recording_Proc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    // Recorded before anything is acted on; otherwise the nested WM_DESTROY would stand ahead of
    // its WM_CLOSE.
    seen.push_back({message, wparam});
    if (message == WM_DESTROY && quit_on_destroy)
        Win_Post_Quit_Message(0);
    if (message == WM_CLOSE)
        return Win_Default_Proc(window, message, wparam, lparam);
    return 0;
}

// Takes messages without dispatching them, so nothing reaches Recording_Proc. A pending quit is
// used up as well.
void Drain_Queue()
{
    WindowMessage m;
    while (Win_Peek_Message(&m, PM_REMOVE)) {
    }
}

class WinQueue : public ::testing::Test {
protected:
    WindowHandle window = nullptr;

    void SetUp() override
    {
        Headless_Reset(0);
        // The class outlives each test and a second registration of the name returns 0, so it is
        // registered only by the first test that runs.
        static int registered = 0;
        if (!registered) {
            WindowClass wc{};
            wc.proc = Recording_Proc;
            wc.class_name = "TESTCLASS";
            ASSERT_EQ(Win_Register_Class(&wc), 1);
            registered = 1;
        }
        Drain_Queue();
        // Cleared before the window is made, so that its WM_CREATE is the first entry a test
        // finds.
        seen.clear();
        quit_on_destroy = 0;
        window = Win_Create_Window(0, "TESTCLASS", "test", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                   nullptr, Win_Instance());
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override
    {
        // Most tests leave the window alive; the one that destroys it sets the handle to null
        // first.
        Win_Destroy_Window(window);
        // Destroying can post a quit while quit_on_destroy is set. Drained here, it does not reach
        // the next test.
        Drain_Queue();
    }
};

TEST_F(WinQueue, CreationSendsCreateAndGivesTheLogicalRect)
{
    // Nothing has been dispatched yet, so WM_CREATE came from inside Win_Create_Window and not
    // through the queue.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, WM_CREATE);
    RECT r{};
    ASSERT_EQ(Win_Get_Window_Rect(window, &r), 1);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 640);
    EXPECT_EQ(r.bottom, 480);
}

// A duplicate name, a missing name and a null class are each refused with 0, and a window of an
// unknown class comes back null.
TEST_F(WinQueue, ClassesAreRegisteredOnceAndLookedUpByName)
{
    WindowClass again{};
    again.proc = Recording_Proc;
    again.class_name = "TESTCLASS";
    EXPECT_EQ(Win_Register_Class(&again), 0);
    WindowClass nameless{};
    nameless.proc = Recording_Proc;
    EXPECT_EQ(Win_Register_Class(&nameless), 0);
    EXPECT_EQ(Win_Register_Class(nullptr), 0);
    EXPECT_EQ(Win_Create_Window(0, "NOSUCHCLASS", "x", 0, 0, 0, 640, 480, nullptr, Win_Instance()), nullptr);
}

TEST_F(WinQueue, MessagesComeOutInOrderAcrossTheRingsWrap)
{
    // Fill and empty the queue several times in uneven steps, so the ring wraps mid-batch.
    const int batches[] = {1, 5, 63, 64, 17, 64, 3};
    // The two counters run on across the batches, up to 217 messages, so a slot left over from an
    // earlier batch would show an old number. The queue must hold at least 64 for the largest
    // batch.
    uintptr_t next_post = 0;
    uintptr_t next_take = 0;
    for (int batch : batches) {
        for (int i = 0; i < batch; i++)
            ASSERT_EQ(Win_Post_Message(window, WM_PAINT, next_post++, 0), 1);
        WindowMessage m;
        for (int i = 0; i < batch; i++) {
            ASSERT_EQ(Win_Peek_Message(&m, PM_REMOVE), 1);
            EXPECT_EQ(m.window, window);
            EXPECT_EQ(m.message, WM_PAINT);
            EXPECT_EQ(m.wparam, next_take++);
        }
        EXPECT_EQ(Win_Peek_Message(&m, PM_REMOVE), 0);
    }
}

TEST_F(WinQueue, AFullQueueRefusesAPostAndKeepsWhatItHas)
{
    // The limit of 1000 ends the loop should the queue never refuse. The exact capacity is left
    // open; only that it is finite is asserted.
    int posted = 0;
    while (posted < 1000 && Win_Post_Message(window, WM_PAINT, (uintptr_t)posted, 0))
        posted++;
    ASSERT_GT(posted, 0);
    ASSERT_LT(posted, 1000);
    WindowMessage m;
    for (int i = 0; i < posted; i++) {
        ASSERT_EQ(Win_Peek_Message(&m, PM_REMOVE), 1);
        EXPECT_EQ(m.wparam, (uintptr_t)i);
    }
    // The refused message left no trace: exactly the accepted ones came out.
    EXPECT_EQ(Win_Peek_Message(&m, PM_REMOVE), 0);
}

TEST_F(WinQueue, PeekWithoutRemoveLeavesTheMessage)
{
    ASSERT_EQ(Win_Post_Message(window, WM_PAINT, 11, 0), 1);
    WindowMessage m;
    ASSERT_EQ(Win_Peek_Message(&m, PM_NOREMOVE), 1);
    EXPECT_EQ(m.wparam, 11u);
    ASSERT_EQ(Win_Peek_Message(&m, PM_REMOVE), 1);
    EXPECT_EQ(m.wparam, 11u);
    EXPECT_EQ(Win_Peek_Message(&m, PM_REMOVE), 0);
}

// A quit is a pending state rather than a queue entry. With {0, 3, 0} it is posted ahead of three
// paints and still comes out behind them.
TEST_F(WinQueue, QuitComesOnlyAfterTheQueueDrainsWithItsCode)
{
    struct Case {
        int messages_before;
        int messages_after;
        int code;
    };
    const Case cases[] = {{0, 0, 0}, {2, 0, 7}, {0, 3, 0}, {1, 1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        for (int i = 0; i < c.messages_before; i++)
            Win_Post_Message(window, WM_PAINT, 0, 0);
        Win_Post_Quit_Message(c.code);
        for (int i = 0; i < c.messages_after; i++)
            Win_Post_Message(window, WM_PAINT, 0, 0);
        WindowMessage m;
        for (int i = 0; i < c.messages_before + c.messages_after; i++) {
            ASSERT_EQ(Win_Peek_Message(&m, PM_REMOVE), 1);
            EXPECT_EQ(m.message, WM_PAINT);
        }
        // Looking without removing does not use the quit up.
        ASSERT_EQ(Win_Peek_Message(&m, PM_NOREMOVE), 1);
        EXPECT_EQ(m.message, WM_QUIT);
        ASSERT_EQ(Win_Peek_Message(&m, PM_REMOVE), 1);
        EXPECT_EQ(m.message, WM_QUIT);
        // The code travels in the unsigned wparam; going back through intptr_t returns -1 as -1.
        EXPECT_EQ((int)(intptr_t)m.wparam, c.code);
        EXPECT_EQ(Win_Peek_Message(&m, PM_REMOVE), 0);
    }
}

TEST_F(WinQueue, DefaultCloseDestroysTheWindowAndSendsDestroyAtOnce)
{
    // Drops the WM_CREATE of the set-up, so the entries below are counted from the close.
    seen.clear();
    Win_Post_Message(window, WM_PAINT, 1, 0);
    // Built by hand and dispatched directly; the paint posted before it is still waiting in the
    // queue.
    WindowMessage close{window, WM_CLOSE, 0, 0};
    Win_Dispatch_Message(&close);
    // WM_DESTROY arrived inside the dispatch, not through the queue.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, WM_CLOSE);
    EXPECT_EQ(seen[1].message, WM_DESTROY);
    RECT r;
    EXPECT_EQ(Win_Get_Window_Rect(window, &r), 0);
    // A destroyed window takes no more posts, just as it no longer has a rectangle.
    EXPECT_EQ(Win_Post_Message(window, WM_PAINT, 2, 0), 0);
    // A message queued for the window before it went is not delivered to its procedure.
    WindowMessage m;
    while (Win_Peek_Message(&m, PM_REMOVE))
        Win_Dispatch_Message(&m);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(Win_Destroy_Window(window), 0);
    // Keeps TearDown from passing the dead handle on.
    window = nullptr;
}

TEST_F(WinQueue, OtherMessagesLeaveTheDefaultProcedureAlone)
{
    const uint32_t messages[] = {WM_PAINT, WM_CREATE, 0x0100, 0xFFFF};
    for (uint32_t message : messages) {
        // For these messages the default procedure answers 0 and the window lives on, unlike for
        // WM_CLOSE.
        EXPECT_EQ(Win_Default_Proc(window, message, 1, 2), 0);
        RECT r;
        EXPECT_EQ(Win_Get_Window_Rect(window, &r), 1);
    }
}

// The loop takes at most one message per pass and then runs a frame. The pass that dispatches
// WM_DESTROY posts the quit, finishes its frame, and only a later pass takes the quit.
TEST_F(WinQueue, ThePumpRunsAnIdleFrameBetweenDestroyAndQuit)
{
    quit_on_destroy = 1;
    Win_Post_Message(window, WM_DESTROY, 0, 0);
    int frames = 0;
    // Both start at -1, a value the run cannot leave behind if the destroy and the quit with code
    // 0 have been seen.
    int frame_of_destroy = -1;
    int exit_code = -1;
    for (int pass = 0; pass < 100; pass++) {
        WindowMessage m;
        if (Win_Peek_Message(&m, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                exit_code = (int)(intptr_t)m.wparam;
                break;
            }
            Win_Translate_Message(&m);
            Win_Dispatch_Message(&m);
            // Noted before this pass counts its own frame, so a quit on the very next pass gives a
            // difference of 1.
            if (m.message == WM_DESTROY)
                frame_of_destroy = frames;
        }
        frames++;
    }
    ASSERT_GE(frame_of_destroy, 0);
    EXPECT_GE(frames - frame_of_destroy, 1);
    EXPECT_EQ(exit_code, 0);
}

TEST_F(WinQueue, TheCursorCountsShowsAndHides)
{
    const int steps[] = {0, 0, 1, 1, 1, 0};
    // Showing returns the count after the step, so one less is the count before it; the hide that
    // follows goes back there. From that base the steps read -1, -2, -1, 0, 1, 0.
    int expected = Win_Show_Cursor(1) - 1;
    Win_Show_Cursor(0);
    for (int show : steps) {
        expected += show ? 1 : -1;
        EXPECT_EQ(Win_Show_Cursor(show), expected);
    }
    Win_Show_Cursor(0);
}

TEST_F(WinQueue, PaintAndDispatchNeedALiveWindow)
{
    EXPECT_EQ(Win_Begin_Paint(window), 1);
    EXPECT_EQ(Win_End_Paint(window), 1);
    EXPECT_EQ(Win_Begin_Paint(nullptr), 0);
    // A message for no window, and no message at all, both dispatch to 0 instead of reaching a
    // procedure.
    WindowMessage to_nobody{nullptr, WM_PAINT, 0, 0};
    EXPECT_EQ(Win_Dispatch_Message(&to_nobody), 0);
    EXPECT_EQ(Win_Dispatch_Message(nullptr), 0);
}

TEST_F(WinQueue, PeekingIsNoPollOfTheClock)
{
    WindowMessage m;
    for (int i = 0; i < 10; i++)
        Win_Peek_Message(&m, PM_REMOVE);
    // Still 0 since the reset in SetUp, so creating the window and draining the queue did not poll
    // either.
    EXPECT_EQ(Headless_Elapsed_Ms(), 0u);
}

}  // namespace

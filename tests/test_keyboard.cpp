// The polled keyboard over the headless device: opening with or without the input
// object and the window, what a read leaves in KeyboardState, and what a failed read
// leaves alone. Each case runs in a child process, as the device opens once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/app_fixtures.h"

namespace {

enum Setup { NOT_OPENED, NO_INPUT_OBJECT, NO_WINDOW, OPENED };

struct KeyboardCase {
    const char* name;
    Setup setup;
    std::vector<uint8_t> held;
    int scribble_first;        // fill KeyboardState with 0x55 before the read
    const char* expected;      // "open=<result> read=<result> down=<indices>"
};

// What the case does and sees, as one line.
std::string Observe(const KeyboardCase& c)
{
    Headless_Reset(0);
    App_Make_Window();
    int opened = -1;
    std::string down;
    for (int i = 0; i < 256; i++)
        if (KeyboardState[i])
            down += " " + std::to_string(i);
    if (!down.empty())
        return "not all zero before the first read:" + down;
    if (c.setup == NO_INPUT_OBJECT)
        app_instance = nullptr;
    if (c.setup == NO_WINDOW)
        main_window = nullptr;
    if (c.setup != NOT_OPENED) {
        Input_Open();
        opened = Keyboard_Open();
    }
    for (uint8_t k : c.held)
        Headless_Set_Key(k, 1);
    if (c.scribble_first)
        memset(KeyboardState, 0x55, sizeof KeyboardState);
    int read = Keyboard_Read();
    int all_scribbled = 1;
    for (int i = 0; i < 256; i++) {
        all_scribbled &= KeyboardState[i] == 0x55;
        if (KeyboardState[i] && KeyboardState[i] != 0x55)
            down += (down.empty() ? "" : ",") + std::to_string(i);
    }
    return "open=" + std::to_string(opened) + " read=" + std::to_string(read) +
           " down=" + (c.scribble_first && all_scribbled ? "untouched" : down);
}

std::string Observe_In_Child(const KeyboardCase& c)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string line = Observe(c);
        ssize_t written = write(fds[1], line.data(), line.size());
        _exit(written == (ssize_t)line.size() ? 0 : 1);
    }
    close(fds[1]);
    std::string line;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        line.append(buffer, (size_t)n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return line;
}

TEST(Keyboard, OpenAndRead)
{
    const KeyboardCase cases[] = {
        {"several keys held at once", OPENED, {DIK_ESCAPE, DIK_LEFT, DIK_PAUSE, DIK_Z}, 0, "open=1 read=1 down=1,44,197,203"},
        {"no key held", OPENED, {}, 1, "open=1 read=1 down="},
        // No device: every read clears the array and fails.
        {"never opened", NOT_OPENED, {DIK_P}, 1, "open=-1 read=0 down="},
        {"no input object", NO_INPUT_OBJECT, {DIK_P}, 1, "open=0 read=0 down="},
        // A device that could not be set up: reads fail and leave the array alone.
        {"no window for the cooperative level", NO_WINDOW, {DIK_P}, 1, "open=0 read=0 down=untouched"},
    };
    for (const KeyboardCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Observe_In_Child(c), c.expected);
    }
}

// A key held across many reads is seen in each; one pressed and released between two
// reads is seen by the next read only, and a released key reads up at once.
TEST(Keyboard, AHoldIsSeenWhileItLastsATapOnce)
{
    App_Open_Devices();
    Headless_Reset(0);
    Headless_Set_Key(DIK_SPACE, 1);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(Keyboard_Read(), 1);
        EXPECT_NE(KeyboardState[DIK_SPACE], 0) << "read " << i;
    }
    Headless_Set_Key(DIK_SPACE, 0);
    Headless_Set_Key(DIK_Q, 1);
    Headless_Set_Key(DIK_Q, 0);
    EXPECT_EQ(Keyboard_Read(), 1);
    EXPECT_EQ(KeyboardState[DIK_SPACE], 0);
    EXPECT_NE(KeyboardState[DIK_Q], 0);
    EXPECT_EQ(Keyboard_Read(), 1);
    EXPECT_EQ(KeyboardState[DIK_Q], 0);
}

// The game sees the keys as they were at its last read: the device may change in
// between, KeyboardState holds still until the next read. A key held across many
// reads is seen in each.
TEST(Keyboard, KeysChangeOnlyAtARead)
{
    App_Open_Devices();
    Headless_Reset(0);
    ASSERT_EQ(Keyboard_Read(), 1);
    Headless_Set_Key(DIK_SPACE, 1);
    EXPECT_EQ(KeyboardState[DIK_SPACE], 0) << "seen before a read";
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(Keyboard_Read(), 1);
        EXPECT_EQ(KeyboardState[DIK_SPACE], 0x80) << "read " << i;
    }
    Headless_Set_Key(DIK_SPACE, 0);
    Headless_Set_Key(DIK_Q, 1);
    EXPECT_EQ(KeyboardState[DIK_SPACE], 0x80) << "let go before a read";
    EXPECT_EQ(KeyboardState[DIK_Q], 0) << "seen before a read";
    EXPECT_EQ(Keyboard_Read(), 1);
    EXPECT_EQ(KeyboardState[DIK_SPACE], 0);
    EXPECT_EQ(KeyboardState[DIK_Q], 0x80);
    Headless_Set_Key(DIK_Q, 0);
    EXPECT_EQ(Keyboard_Read(), 1);
    EXPECT_EQ(KeyboardState[DIK_Q], 0);
}

}  // namespace

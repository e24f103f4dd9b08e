// The keyboard device: every way a read can fail, and what a good read gives.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/dinput.h"
#include "platform/headless/headless.h"

namespace {

// Bits, so that a case can name any set of steps. The test carries them out in one fixed order,
// from CREATE to RELEASE.
enum Steps { CREATE = 1, COOPERATE = 2, FORMAT = 4, ACQUIRE = 8, UNACQUIRE = 16, RELEASE = 32 };

// Gives a window handle that is merely non-null and stays the same between calls, the address of a
// static. It refers to no real window, so it suits only calls that do not use the window itself.
WindowHandle Fake_Window()
{
    static int window_stand_in;
    return reinterpret_cast<WindowHandle>(&window_stand_in);
}

// Each case gets a new keyboard, goes through its steps and then reads once. A read needs a live
// device, the size 256, and an acquire that came after the format was set.
TEST(KeyboardDevice, ReadsFailUnlessTheDeviceIsAcquired)
{
    struct Case {
        const char* name;
        int steps;
        uint32_t size;
        int32_t expected;
    };
    const Case cases[] = {
        {"never created", 0, 256, DIERR_INVALIDPARAM},
        {"created only", CREATE, 256, DIERR_NOTACQUIRED},
        {"format, no acquire", CREATE | COOPERATE | FORMAT, 256, DIERR_NOTACQUIRED},
        {"acquire without a format", CREATE | COOPERATE | ACQUIRE, 256, DIERR_NOTACQUIRED},
        {"acquired then unacquired", CREATE | COOPERATE | FORMAT | ACQUIRE | UNACQUIRE, 256, DIERR_NOTACQUIRED},
        {"released", CREATE | COOPERATE | FORMAT | ACQUIRE | RELEASE, 256, DIERR_INVALIDPARAM},
        {"wrong size", CREATE | COOPERATE | FORMAT | ACQUIRE, 255, DIERR_INVALIDPARAM},
        {"acquired", CREATE | COOPERATE | FORMAT | ACQUIRE, 256, DI_OK},
    };
    DInputHandle input = nullptr;
    ASSERT_EQ(DInput_Create(Win_Instance(), DIRECTINPUT_VERSION, &input), DI_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the clock to 0, so that the one millisecond checked at the end comes from this
        // case.
        Headless_Reset(0);
        Headless_Set_Key(DIK_SPACE, 1);
        // Stays null in the case without CREATE, so that read is made on a missing device.
        DInputDeviceHandle keyboard = nullptr;
        if (c.steps & CREATE) {
            ASSERT_EQ(DInput_Create_Keyboard(input, &keyboard), DI_OK);
        }
        if (c.steps & COOPERATE) {
            EXPECT_EQ(DInput_Set_Cooperative_Level(keyboard, Fake_Window(), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
        }
        if (c.steps & FORMAT) {
            EXPECT_EQ(DInput_Set_Keyboard_Format(keyboard), DI_OK);
        }
        if (c.steps & ACQUIRE)
            DInput_Acquire(keyboard);
        if (c.steps & UNACQUIRE) {
            EXPECT_EQ(DInput_Unacquire(keyboard), DI_OK);
        }
        if (c.steps & RELEASE) {
            // The handle is deliberately kept: reading through it afterwards must be refused in
            // the same way as null.
            EXPECT_EQ(DInput_Release_Device(keyboard), DI_OK);
        }
        uint8_t keys[256];
        // 0x55 is neither of the values a good read stores, 0 and 0x80, so every byte shows
        // whether it was written.
        memset(keys, 0x55, sizeof keys);
        EXPECT_EQ(DInput_Get_Device_State(keyboard, c.size, keys), c.expected);
        if (c.expected == DI_OK) {
            for (int i = 0; i < 256; i++)
                ASSERT_EQ(keys[i], i == DIK_SPACE ? 0x80 : 0) << i;
        } else {
            // A failed read leaves the caller's array as it was.
            for (int i = 0; i < 256; i++)
                ASSERT_EQ(keys[i], 0x55) << i;
        }
        // Failing or not, a read is a poll: a wait on the keyboard still sees time pass.
        EXPECT_EQ(Headless_Elapsed_Ms(), 1u);
        // Skipped for the case that has already released its device.
        if (!(c.steps & RELEASE))
            DInput_Release_Device(keyboard);
    }
}

// Failure codes are negative, so the checks ask for less than 0 and not for a particular code.
TEST(KeyboardDevice, SetUpCallsRefuseMissingObjects)
{
    // A non-null start value, so the null found after the failed call must have been written by
    // it. The keyboard handle below works the same way.
    DInputHandle input = reinterpret_cast<DInputHandle>(1);
    EXPECT_LT(DInput_Create(nullptr, DIRECTINPUT_VERSION, &input), 0);
    EXPECT_EQ(input, nullptr);
    EXPECT_LT(DInput_Create(Win_Instance(), 0x0700, &input), 0);
    EXPECT_LT(DInput_Create(Win_Instance(), DIRECTINPUT_VERSION, nullptr), 0);

    DInputDeviceHandle keyboard = reinterpret_cast<DInputDeviceHandle>(1);
    EXPECT_LT(DInput_Create_Keyboard(nullptr, &keyboard), 0);
    EXPECT_EQ(keyboard, nullptr);

    EXPECT_LT(DInput_Set_Cooperative_Level(nullptr, Fake_Window(), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), 0);
    EXPECT_LT(DInput_Set_Keyboard_Format(nullptr), 0);
    EXPECT_LT(DInput_Acquire(nullptr), 0);
    EXPECT_LT(DInput_Unacquire(nullptr), 0);
    EXPECT_LT(DInput_Release_Device(nullptr), 0);
}

// The flags form two pairs, exclusive or not and foreground or background, and exactly one of each
// is required. Neither of a pair is refused, and so are both.
TEST(KeyboardDevice, CooperativeLevelNeedsOneOfEachPair)
{
    struct Case {
        uint32_t flags;
        int32_t expected;
    };
    const Case cases[] = {
        {DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK},
        {DISCL_EXCLUSIVE | DISCL_FOREGROUND, DI_OK},
        {DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM},
        {DISCL_BACKGROUND, DIERR_INVALIDPARAM},
        {DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
        {DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
        {0, DIERR_INVALIDPARAM},
    };
    DInputHandle input = nullptr;
    ASSERT_EQ(DInput_Create(Win_Instance(), DIRECTINPUT_VERSION, &input), DI_OK);
    DInputDeviceHandle keyboard = nullptr;
    ASSERT_EQ(DInput_Create_Keyboard(input, &keyboard), DI_OK);
    // All cases share one device, so a refused set of flags follows accepted ones on the same
    // handle.
    for (const Case& c : cases)
        EXPECT_EQ(DInput_Set_Cooperative_Level(keyboard, Fake_Window(), c.flags), c.expected) << c.flags;
    // The flags are a valid set, so the missing window is what gets refused.
    EXPECT_LT(DInput_Set_Cooperative_Level(keyboard, nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), 0);
    DInput_Release_Device(keyboard);
}

// Creates and releases in turn, so a fixed store of fewer than 50 devices would run out if a
// release did not give its place back.
TEST(KeyboardDevice, ReleasedDevicesAreReused)
{
    DInputHandle input = nullptr;
    ASSERT_EQ(DInput_Create(Win_Instance(), DIRECTINPUT_VERSION, &input), DI_OK);
    for (int i = 0; i < 50; i++) {
        DInputDeviceHandle keyboard = nullptr;
        ASSERT_EQ(DInput_Create_Keyboard(input, &keyboard), DI_OK) << i;
        ASSERT_EQ(DInput_Release_Device(keyboard), DI_OK);
    }
}

}  // namespace

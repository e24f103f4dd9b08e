// xinput1_4.dll for the tests: one game pad in slot 0, its state read from the file that
// ZONKAR_TEST_XINPUT names, "CONNECTED BUTTONS THUMB_LX THUMB_LY" (buttons in hex). No
// file or CONNECTED 0 is no pad. The packet number moves on whenever the state read
// differs; each change is logged with the time it was first read to the file's name
// plus ".seen". Each slot's calls are counted and written to the file's name plus ".calls"
// when the program ends, so a test sees how often the game asks.
#include <windows.h>
#include <xinput.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static char state_path[MAX_PATH];
static long calls[XUSER_MAX_COUNT];
static XINPUT_GAMEPAD last;
static DWORD packet;
static uint64_t last_call_us;
static long gaps[6];   // slot 0's gaps between calls: <2, <5, <10, <20, <40, more ms

static uint64_t Now_Us(void)
{
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    return ((uint64_t)now.dwHighDateTime << 32 | now.dwLowDateTime) / 10u;
}

// Each change, when it was first read: wall-clock microseconds, as the frame log's.
static void Log_Seen(void)
{
    char path[MAX_PATH + 8];
    snprintf(path, sizeof path, "%s.seen", state_path);
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    uint64_t units = (uint64_t)now.dwHighDateTime << 32 | now.dwLowDateTime;
    if (FILE* out = fopen(path, "a")) {
        fprintf(out, "%llu %lu\n", (unsigned long long)((units - 116444736000000000ull) / 10u), packet);
        fclose(out);
    }
}

extern "C" __declspec(dllexport) DWORD WINAPI XInputGetState(DWORD slot, XINPUT_STATE* state)
{
    if (slot >= XUSER_MAX_COUNT || !state)
        return ERROR_BAD_ARGUMENTS;
    calls[slot]++;
    if (slot == 0) {
        uint64_t now = Now_Us();
        if (last_call_us) {
            uint64_t gap = (now - last_call_us) / 1000u;
            gaps[gap < 2 ? 0 : gap < 5 ? 1 : gap < 10 ? 2 : gap < 20 ? 3 : gap < 40 ? 4 : 5]++;
        }
        last_call_us = now;
    }
    if (slot != 0 || !state_path[0])
        return ERROR_DEVICE_NOT_CONNECTED;
    FILE* in = fopen(state_path, "r");
    if (!in)
        return ERROR_DEVICE_NOT_CONNECTED;
    int connected = 0, lx = 0, ly = 0;
    unsigned buttons = 0;
    int got = fscanf(in, "%d %x %d %d", &connected, &buttons, &lx, &ly);
    fclose(in);
    if (got != 4 || !connected)
        return ERROR_DEVICE_NOT_CONNECTED;
    XINPUT_GAMEPAD now = {};
    now.wButtons = (WORD)buttons;
    now.sThumbLX = (SHORT)lx;
    now.sThumbLY = (SHORT)ly;
    if (memcmp(&now, &last, sizeof now) != 0) {
        packet++;
        Log_Seen();
    }
    last = now;
    state->dwPacketNumber = packet;
    state->Gamepad = now;
    return ERROR_SUCCESS;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        DWORD n = GetEnvironmentVariableA("ZONKAR_TEST_XINPUT", state_path, MAX_PATH);
        if (n == 0 || n >= MAX_PATH)
            state_path[0] = 0;
    } else if (reason == DLL_PROCESS_DETACH && state_path[0]) {
        char calls_path[MAX_PATH + 8];
        snprintf(calls_path, sizeof calls_path, "%s.calls", state_path);
        if (FILE* out = fopen(calls_path, "w")) {
            for (int i = 0; i < XUSER_MAX_COUNT; i++)
                fprintf(out, "%d %ld\n", i, calls[i]);
            fprintf(out, "gaps %ld %ld %ld %ld %ld %ld\n", gaps[0], gaps[1], gaps[2], gaps[3], gaps[4], gaps[5]);
            fclose(out);
        }
    }
    return TRUE;
}

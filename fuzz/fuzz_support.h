// Shared by the fuzz targets: the loaders read files by name, so each input is
// written to one scratch file in memory-backed storage and the loader reads it there.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/win.h"

inline std::string fuzz_scratch_dir, fuzz_scratch_path;

// Gone with the process when it ends normally; a crash leaves it for a look.
inline void Fuzz_Remove_Scratch(void)
{
    unlink(fuzz_scratch_path.c_str());
    rmdir(fuzz_scratch_dir.c_str());
}

// The scratch file of this process, in /dev/shm when it exists.
inline const std::string& Fuzz_Scratch_Path(const char* name)
{
    if (fuzz_scratch_path.empty()) {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp");
        fuzz_scratch_dir = std::string(base) + "/zonkar-fuzz-XXXXXX";
        if (!mkdtemp(fuzz_scratch_dir.data()))
            abort();
        fuzz_scratch_path = fuzz_scratch_dir + "/" + name;
        atexit(Fuzz_Remove_Scratch);
    }
    return fuzz_scratch_path;
}

// Replaces the scratch file's contents with the input.
inline const char* Fuzz_Write_Input(const char* name, const uint8_t* data, size_t size)
{
    const std::string& path = Fuzz_Scratch_Path(name);
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        abort();
    if (size && fwrite(data, 1, size, f) != size)
        abort();
    fclose(f);
    return path.c_str();
}

inline intptr_t Fuzz_Window_Proc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    return Win_Default_Proc(window, message, wparam, lparam);
}

// The one window that the display and the sound device are opened for.
inline WindowHandle Fuzz_Window(void)
{
    WindowClass wc = {};
    wc.proc = Fuzz_Window_Proc;
    wc.instance = Win_Instance();
    wc.class_name = "FUZZ";
    Win_Register_Class(&wc);
    return Win_Create_Window(0, "FUZZ", "fuzz", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, Win_Instance());
}

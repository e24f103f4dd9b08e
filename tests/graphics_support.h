// Shared by the graphics tests: a window for the display, reading pixels back, and a sheet held by hand.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/bitmap.h"
#include "platform/ddraw.h"
#include "platform/win.h"

inline intptr_t Graphics_Test_Proc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    return Win_Default_Proc(window, message, wparam, lparam);
}

// The one window of the test program, at the screen's top-left corner.
inline WindowHandle Graphics_Test_Window(void)
{
    static WindowHandle window = nullptr;
    if (!window) {
        WindowClass wc = {};
        wc.proc = Graphics_Test_Proc;
        wc.instance = Win_Instance();
        wc.class_name = "GFXTEST";
        Win_Register_Class(&wc);
        window = Win_Create_Window(0, "GFXTEST", "test", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                   Win_Instance());
    }
    return window;
}

// A surface's rows as plain bytes (width per row, no padding), read under a lock.
inline std::vector<uint8_t> Graphics_Read_Surface(DDSurface* surface)
{
    int w = 0, h = 0;
    DD_Surface_Get_Size(surface, &w, &h);
    uint8_t* memory = nullptr;
    int32_t pitch = 0;
    std::vector<uint8_t> out;
    if (DD_Surface_Lock(surface, &memory, &pitch) != DD_OK)
        return out;
    out.resize((size_t)w * (size_t)h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            out[(size_t)y * w + x] = memory[(size_t)y * pitch + x];
    DD_Surface_Unlock(surface);
    return out;
}

// Writes rows of plain bytes into a surface under a lock.
inline void Graphics_Write_Surface(DDSurface* surface, const std::vector<uint8_t>& rows)
{
    int w = 0, h = 0;
    DD_Surface_Get_Size(surface, &w, &h);
    uint8_t* memory = nullptr;
    int32_t pitch = 0;
    if (DD_Surface_Lock(surface, &memory, &pitch) != DD_OK)
        return;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            memory[(size_t)y * pitch + x] = rows[(size_t)y * w + x];
    DD_Surface_Unlock(surface);
}

// A loaded 8-bit sheet held by hand: pixel (x, y) = (x + 3 * y) % 251 + 1, never 0.
struct Sheet {
    BitmapFile bitmap = {};
    Sheet(int w, int h)
    {
        bitmap.info_header.biWidth = w;
        bitmap.info_header.biHeight = h;
        bitmap.info_header.biBitCount = 8;
        bitmap.pixels = (uint8_t*)malloc((size_t)w * h);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                bitmap.pixels[(size_t)y * w + x] = Value(x, y);
    }
    ~Sheet() { free(bitmap.pixels); }
    static uint8_t Value(int x, int y) { return (uint8_t)((x + 3 * y) % 251 + 1); }
};

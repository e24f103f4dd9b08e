// The palette file reader on any text: it must read at most 256 entries into the
// table it is given, whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "graphics/display.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = Fuzz_Write_Input("PALDATAZonkar.PAL", data, size);
    // Exactly 256 entries on the heap, so a write past them is caught.
    PALETTEENTRY* entries = new PALETTEENTRY[256];
    memset(entries, 0x5A, 256 * sizeof(PALETTEENTRY));
    if (Palette_Read_File(path, entries) != 1)
        abort();
    delete[] entries;
    return 0;
}

// The sound log: one JSON object for each play, stop and delete of a loaded sound.
#include "tools/headless/runner.h"

#include <cstring>

#include "app/asset_catalogue.h"

// Formats the sound log's JSON lines, naming a sound by comparing its id with the catalogue's
// variables. Sound_Format_Line asks Sound_Catalogue_Name for the name and falls back to the slot
// number.
struct CatalogueSound {
    const SoundId* id;
    const char* name;
};

// The table keeps the variable's address, so a lookup compares with the value it holds at that
// moment.
#define SOUND(n) {&n, #n}
static const CatalogueSound CATALOGUE_SOUNDS[] = {
    SOUND(SND_SPLASH),        SOUND(SND_BOOGIE),     SOUND(SND_BUBBLES), SOUND(SND_CHEST_PAINS),
    SOUND(SND_DOH),           SOUND(SND_MMM_BURGER), SOUND(SND_MMM_SPRINKLES),
    SOUND(SND_OUT_A_HERE),    SOUND(SND_POP),        SOUND(SND_WOO_HOO), SOUND(SND_STAR_SONG),
    SOUND(SND_EMPTY),
};
#undef SOUND

const char* Sound_Catalogue_Name(int id)
{
    if (id < 0)
        return nullptr;
    // If two entries hold the same id, the earlier one gives the name.
    for (const CatalogueSound& s : CATALOGUE_SOUNDS)
        if (*s.id == id)
            return s.name;
    return nullptr;
}

size_t Sound_Format_Line(char* out, size_t capacity, uint32_t tick, const char* op, int id, int looping)
{
    const char* name = Sound_Catalogue_Name(id);
    char unnamed[24];
    if (!name) {
        snprintf(unnamed, sizeof unnamed, "slot %d", id);
        name = unnamed;
    }
    int n;
    if (!strcmp(op, "play"))
        n = snprintf(out, capacity, "{\"tick\":%u,\"op\":\"%s\",\"sound\":\"%s\",\"looping\":%d}\n",
                     tick, op, name, looping ? 1 : 0);
    else
        n = snprintf(out, capacity, "{\"tick\":%u,\"op\":\"%s\",\"sound\":\"%s\"}\n", tick, op, name);
    // snprintf returns the full length even when it cut the text, so n equal to capacity already
    // means a lost character.
    return (n < 0 || (size_t)n >= capacity) ? 0 : (size_t)n;
}

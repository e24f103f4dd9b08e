// The frame trace: one JSON object a present with the flow state, every rule
// variable, the actors, three palette entries and a hash of the picture.
#include "tools/headless/runner.h"

#include <cstdarg>
#include <cstring>

#include "app/asset_catalogue.h"
#include "app/flow.h"
#include "game/actors.h"
#include "game/game_state.h"
#include "graphics/display.h"

// Hashes a 256-colour picture and formats game state as lines of JSON. Picture_Hash gives the
// FNV-1a value of the picture's RGB bytes, using per-colour tables and a copy of the last picture
// kept between calls. Trace_Format_Line takes a ready hash and reads the rest from the game's
// globals, while Palette_Format_Line writes a whole palette. Both build their line through a
// LineBuffer and return 0 when it does not fit.
uint64_t Fnv1a_64(uint64_t hash, const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; i++) {
        hash ^= bytes[i];
        hash *= FNV_PRIME;
    }
    return hash;
}

// FNV-1a is a chain of h = (h ^ byte) * P. The xor only touches the low byte, so
// h ^ byte = h + d with d = (low ^ byte) - low, and three bytes of one pixel make
// h = h * P^3 + add(colour, low), with the next low byte a function of (colour, low)
// as well. Tables of both per palette colour turn the 64-bit multiply chain into one
// short table step per pixel.
static const uint64_t FNV_PRIME_2 = FNV_PRIME * FNV_PRIME;
static const uint64_t FNV_PRIME_3 = FNV_PRIME_2 * FNV_PRIME;

static uint8_t pixel_next_low[256][256];    // [colour][low byte] -> low byte after the pixel
// Sums wrap modulo 2^64, just as the byte-by-byte hash does, so nothing is lost by adding a
// pixel's three contributions together.
static uint64_t pixel_add[256][256];        // [colour][low byte] -> what the pixel adds
static uint8_t table_rgb[256 * 3];
static int tables_built;

// Must run again whenever a colour's RGB changes, since both of its table rows are derived from
// those three bytes.
static void Build_Colour_Row(int colour, const uint8_t* rgb)
{
    // The low byte of a product depends only on the low bytes of its factors, so eight bits are
    // enough to follow the chain.
    const uint8_t prime_low = (uint8_t)FNV_PRIME;
    for (int low = 0; low < 256; low++) {
        uint8_t l = (uint8_t)low;
        uint64_t add = 0;
        // Red goes in first and is multiplied three times, green twice and blue once, hence the
        // falling powers.
        const uint64_t powers[3] = {FNV_PRIME_3, FNV_PRIME_2, FNV_PRIME};
        for (int i = 0; i < 3; i++) {
            uint8_t x = (uint8_t)(l ^ rgb[i]);
            // The difference can be negative: low 0x13 with byte 0x03 gives x = 0x10 and d = -3.
            // The cast turns that into its 2^64 complement, which multiplies and adds correctly.
            add += (uint64_t)((int64_t)x - (int64_t)l) * powers[i];
            l = (uint8_t)(x * prime_low);
        }
        pixel_next_low[colour][low] = l;
        pixel_add[colour][low] = add;
    }
}

// Equals Fnv1a_64 run from FNV_OFFSET_BASIS over the red, green and blue of each pixel, row by
// row. Only the first W bytes of a row count, so padding within the pitch never affects the
// result.
uint64_t Picture_Hash(const uint8_t* pixels, int32_t pitch, const PALETTEENTRY palette[256])
{
    enum { W = RUNNER_SCREEN_WIDTH, H = RUNNER_SCREEN_HEIGHT };
    static uint8_t last_pixels[W * H];
    static uint64_t last_hash;
    static int have_last;

    int palette_same = tables_built;
    for (int i = 0; i < 256; i++) {
        const uint8_t rgb[3] = {palette[i].peRed, palette[i].peGreen, palette[i].peBlue};
        // table_rgb starts as zeros, so on the first call a black entry would match it without
        // having a row; testing tables_built forces all 256 rows to be built.
        if (!tables_built || memcmp(rgb, table_rgb + 3 * i, 3)) {
            memcpy(table_rgb + 3 * i, rgb, 3);
            Build_Colour_Row(i, rgb);
            palette_same = 0;
        }
    }
    tables_built = 1;
    // An unchanged index picture still looks different under a new palette, so the cached hash is
    // valid only if both stayed the same.
    int same = have_last && palette_same;
    for (int y = 0; y < H && same; y++)
        same = !memcmp(pixels + (size_t)y * (size_t)pitch, last_pixels + (size_t)y * W, W);
    if (same)
        return last_hash;

    uint64_t hash = FNV_OFFSET_BASIS;
    uint8_t low = (uint8_t)hash;
    for (int y = 0; y < H; y++) {
        const uint8_t* row = pixels + (size_t)y * (size_t)pitch;
        // Stored without the pitch's padding, so the next call can compare against rows W bytes
        // apart.
        memcpy(last_pixels + (size_t)y * W, row, W);
        for (int x = 0; x < W; x++) {
            uint8_t c = row[x];
            // The add must be looked up with the low byte from before this pixel; only then may
            // low move on.
            hash = hash * FNV_PRIME_3 + pixel_add[c][low];
            low = pixel_next_low[c][low];
        }
    }
    last_hash = hash;
    have_last = 1;
    return hash;
}

struct StateField {
    const char* name;
    // Pointer to member, so one loop can read any field from game_state.
    int32_t GameState::*field;
};

// In the record's order, which is the trace's order.
static const StateField STATE_FIELDS[] = {
    {"phase", &GameState::phase},
    {"score", &GameState::score},
    {"lives", &GameState::lives},
    {"enemies_left", &GameState::enemies_left},
    {"shots_left", &GameState::shots_left},
    {"time_meter", &GameState::time_meter},
    {"time_pips", &GameState::time_pips},
    {"air_meter", &GameState::air_meter},
    {"air_pips", &GameState::air_pips},
    {"flood_level", &GameState::flood_level},
    {"super_timer", &GameState::super_timer},
    {"sprinkle_shift", &GameState::sprinkle_shift},
    {"player_ring", &GameState::player_ring},
    {"player_sector", &GameState::player_sector},
    {"in_flood", &GameState::in_flood},
    {"death_flag", &GameState::death_flag},
    {"dying_timer", &GameState::dying_timer},
    {"ring_turn_timer", &GameState::ring_turn_timer},
    {"move_repeat", &GameState::move_repeat},
    {"fire_repeat", &GameState::fire_repeat},
    {"pause_repeat", &GameState::pause_repeat},
    {"escape_repeat", &GameState::escape_repeat},
    {"banner_shown", &GameState::banner_shown},
    {"banner_timer", &GameState::banner_timer},
    {"facing_frame", &GameState::facing_frame},
    {"facing_turn", &GameState::facing_turn},
    {"facing_dying", &GameState::facing_dying},
    {"treat_anim_timer", &GameState::treat_anim_timer},
    {"enemy_anim_timer", &GameState::enemy_anim_timer},
};
// Compares total sizes: 29 rows of 4 bytes must make up the whole struct, so a field added to
// GameState without a row here stops the build.
static_assert(sizeof(STATE_FIELDS) / sizeof(STATE_FIELDS[0]) * sizeof(int32_t) == sizeof(GameState),
              "every field of GameState is in the trace");

// Appends to a fixed buffer; once something does not fit, the whole line is refused.
struct LineBuffer {
    char* out;
    size_t capacity;
    // Characters written so far, without the terminating zero.
    size_t length;
    int overflow;
};

static void Put(LineBuffer* b, const char* format, ...) __attribute__((format(printf, 2, 3)));
static void Put(LineBuffer* b, const char* format, ...)
{
    // Overflow is sticky, which lets callers chain many Puts and check once at the end.
    if (b->overflow)
        return;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(b->out + b->length, b->capacity - b->length, format, args);
    va_end(args);
    // vsnprintf returns the length it wanted, without the terminator. With 10 bytes left, 9
    // characters fit but 10 do not.
    if (n < 0 || (size_t)n >= b->capacity - b->length) {
        b->overflow = 1;
        return;
    }
    b->length += (size_t)n;
}

static void Put_Palette(LineBuffer* b, const char* name, int index)
{
    const PALETTEENTRY& e = display.shadow_palette[index];
    Put(b, ",\"%s\":[%d,%d,%d]", name, e.peRed, e.peGreen, e.peBlue);
}

// Returns the line's length including the newline, or 0 if it did not fit, in which case out may
// hold a cut-off line.
size_t Trace_Format_Line(char* out, size_t capacity, uint32_t present, uint32_t tick, uint64_t screen)
{
    // A zero capacity starts out as overflow, so Put never touches out.
    LineBuffer b{out, capacity, 0, capacity == 0};
    Put(&b, "{\"present\":%u,\"tick\":%u,\"flow\":%d", present, tick, FlowState);
    for (const StateField& f : STATE_FIELDS)
        Put(&b, ",\"%s\":%d", f.name, (int)(game_state.*f.field));

    Put(&b, ",\"player_x\":%d,\"player_y\":%d,\"player_frame\":%d",
        (int)player_sprite.x, (int)player_sprite.y, (int)player_sprite.current_frame);
    Put(&b, ",\"shot\":{\"state\":%d,\"x\":%d,\"y\":%d,\"counter\":%d,\"frame\":%d}",
        (int)shot_sprite.state, (int)shot_sprite.user_words[8], (int)shot_sprite.user_words[9],
        (int)shot_sprite.counter, (int)shot_sprite.current_frame);

    Put(&b, ",\"treats\":[");
    for (int i = 0; i < TREAT_COUNT; i++) {
        const Actor& t = treats[i];
        Put(&b, "%s[%d,%d,%d,%d,%d]", i ? "," : "", (int)t.kind, (int)t.alive, (int)t.ring,
            (int)t.sector, (int)t.frame);
    }
    Put(&b, "],\"enemies\":[");
    for (int i = 0; i < ENEMY_COUNT; i++) {
        const Actor& e = enemies[i];
        Put(&b, "%s[%d,%d,%d,%d]", i ? "," : "", (int)e.alive, (int)e.ring, (int)e.sector, (int)e.frame);
    }
    Put(&b, "],\"refill\":[%d,%d]", (int)refill_item.ring, (int)refill_item.sector);

    Put_Palette(&b, "pal15", 15);
    Put_Palette(&b, "pal31", 31);
    Put_Palette(&b, "pal47", 47);
    // Written as a string of 16 hex digits because many JSON readers hold numbers as doubles,
    // which are exact only up to 2^53.
    Put(&b, ",\"screen\":\"%016llx\"}\n", (unsigned long long)screen);
    return b.overflow ? 0 : b.length;
}

size_t Palette_Format_Line(char* out, size_t capacity, uint32_t tick, const PALETTEENTRY palette[256])
{
    static const char HEX[] = "0123456789abcdef";
    LineBuffer b{out, capacity, 0, capacity == 0};
    Put(&b, "{\"tick\":%u,\"palette\":\"", tick);
    // Six digits a colour, 1536 in all, plus the terminator that %s needs.
    char colours[256 * 6 + 1];
    for (int i = 0; i < 256; i++) {
        const uint8_t rgb[3] = {palette[i].peRed, palette[i].peGreen, palette[i].peBlue};
        for (int c = 0; c < 3; c++) {
            // High nibble first: 0xa3 becomes "a3".
            colours[6 * i + 2 * c] = HEX[rgb[c] >> 4];
            colours[6 * i + 2 * c + 1] = HEX[rgb[c] & 15];
        }
    }
    colours[256 * 6] = 0;
    Put(&b, "%s\"}\n", colours);
    return b.overflow ? 0 : b.length;
}

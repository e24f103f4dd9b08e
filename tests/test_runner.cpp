// The headless runner's parts on their own: the command line, the key script, the
// trace and sound lines, the picture hash, and the PNG and WAV writers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <png.h>
#include <regex>
#include <sstream>

#include "app/asset_catalogue.h"
#include "app/flow.h"
#include "game/actors.h"
#include "game/game_state.h"
#include "graphics/display.h"
#include "platform/dinput.h"
#include "scenarios/json_lite.h"
#include "support/test_support.h"
#include "tools/headless/runner.h"

// ---------- the command line ----------

struct ArgCase {
    std::vector<const char*> args;   // after the program name
    const char* error_part;          // null: accepted
};

// Builds the argument list that main would get. The vector holds no null after the last argument,
// so argc is the only thing that tells the parser where to stop.
static int Parse(const std::vector<const char*>& args, RunnerOptions* o, std::string* error)
{
    // The program name fills argv[0], so a case with no arguments still gives argc 1.
    std::vector<const char*> argv{"zonkar-headless"};
    argv.insert(argv.end(), args.begin(), args.end());
    return Runner_Parse_Args((int)argv.size(), argv.data(), o, error);
}

// A refused case must return 0 and also name its own trouble in the message, so a refusal for
// another reason fails the test. The number cases sit on the limits: 4294967295 is the largest
// 32-bit tick and passes, 4294967296 does not. A start tick of 0 is a real value, while 0 is
// refused for --max-ms, --max-presents and --close-ms.
TEST(RunnerArgs, AcceptsAndRefuses)
{
    const ArgCase cases[] = {
        {{"--data", "d"}, nullptr},
        {{}, "--data"},
        {{"--script", "s"}, "--data"},
        {{"--data"}, "needs a value"},
        {{"--data", ""}, "non-empty"},
        {{"--data", "d", "--max-ms"}, "needs a value"},
        {{"--data", "d", "--max-ms", "0"}, "--max-ms"},
        {{"--data", "d", "--max-presents", "0"}, "--max-presents"},
        {{"--data", "d", "--max-ms", "12x"}, "--max-ms"},
        {{"--data", "d", "--max-ms", "+12"}, "--max-ms"},
        {{"--data", "d", "--start-tick", "0"}, nullptr},
        {{"--data", "d", "--start-tick", "4294967295"}, nullptr},
        {{"--data", "d", "--start-tick", "4294967296"}, "--start-tick"},
        {{"--data", "d", "--start-tick", "-1"}, "--start-tick"},
        {{"--data", "d", "--start-tick", ""}, "--start-tick"},
        {{"--data", "d", "--shot-at", "3"}, "--shots"},
        {{"--data", "d", "--shot-ms", "3"}, "--shots"},
        {{"--data", "d", "--shots", "s", "--shot-at", "1,,2"}, "--shot-at"},
        {{"--data", "d", "--shots", "s", "--shot-at", "1,"}, "--shot-at"},
        {{"--data", "d", "--shots", "s", "--shot-at", "0"}, "--shot-at"},
        {{"--data", "d", "--shots", "s", "--shot-ms", "5,x"}, "--shot-ms"},
        {{"--data", "d", "--shots", "s"}, nullptr},
        {{"--data", "d", "--bogus", "1"}, "unknown option --bogus"},
        {{"--data", "d", "extra"}, "unexpected argument extra"},
        {{"--data", "d", "--data", "e"}, "twice"},
        {{"--data", "d", "--trace=t"}, "unknown option"},
        {{"--data", "d", "--close-ms", "0"}, "--close-ms"},
        {{"--data", "d", "--close-ms", "1"}, nullptr},
    };
    for (const ArgCase& c : cases) {
        // Fresh options and a fresh message for each case, so nothing left by the case before can
        // make this one pass.
        RunnerOptions o;
        std::string error;
        int ok = Parse(c.args, &o, &error);
        // The arguments joined with spaces, to tell in a failure message which row of the table
        // went wrong.
        std::string shown;
        for (const char* a : c.args)
            shown += std::string(a) + " ";
        if (!c.error_part) {
            EXPECT_EQ(ok, 1) << shown << "-> " << error;
        } else {
            EXPECT_EQ(ok, 0) << shown;
            // Only a part of the message is compared, so its wording may change as long as that
            // part stays in it.
            EXPECT_NE(error.find(c.error_part), std::string::npos) << shown << "-> " << error;
        }
    }
}

// Each option gets a value of its own, so two options stored in each other's fields show up. The
// options also come in no special order, with --data second.
TEST(RunnerArgs, EveryOptionLandsInItsField)
{
    RunnerOptions o;
    std::string error;
    // The parse is asserted because the field checks below mean nothing after a refusal.
    ASSERT_TRUE(Parse({"--audio-out", "a.wav", "--data", "d", "--script", "s.txt", "--start-tick", "4294960000",
                       "--max-ms", "7000", "--max-presents", "12", "--trace", "t.jsonl", "--sounds", "s.jsonl",
                       "--shots", "pics", "--shot-at", "9,2,9,4", "--shot-ms", "2500,100", "--palette-log", "p.jsonl",
                       "--close-ms", "4100"},
                      &o, &error))
        << error;
    EXPECT_EQ(o.data_dir, "d");
    EXPECT_EQ(o.script_path, "s.txt");
    // This tick is above 2147483647, so it comes through only if it is read and kept as an
    // unsigned number.
    EXPECT_EQ(o.start_tick, 4294960000u);
    EXPECT_EQ(o.max_ms, 7000u);
    EXPECT_EQ(o.max_presents, 12u);
    EXPECT_EQ(o.trace_path, "t.jsonl");
    EXPECT_EQ(o.sounds_path, "s.jsonl");
    EXPECT_EQ(o.shots_dir, "pics");
    EXPECT_EQ(o.shot_at, (std::vector<uint32_t>{2, 4, 9}));   // sorted, the repeat dropped
    // The times are sorted as numbers: 2500,100 comes back as 100, 2500.
    EXPECT_EQ(o.shot_ms, (std::vector<uint32_t>{100, 2500}));
    EXPECT_EQ(o.audio_path, "a.wav");
    EXPECT_EQ(o.palette_log_path, "p.jsonl");
    EXPECT_EQ(o.close_ms, 4100u);
    EXPECT_EQ(o.show_help, 0);

    // Defaults: no limits, tick 0.
    ASSERT_TRUE(Parse({"--data", "d"}, &o, &error));
    // The second parse reuses the same options object, which still held 4294960000, 7000, 12 and
    // 4100. The zeros below therefore prove that a parse resets what its command line does not
    // mention.
    EXPECT_EQ(o.start_tick, 0u);
    EXPECT_EQ(o.max_ms, 0u);
    EXPECT_EQ(o.max_presents, 0u);
    EXPECT_EQ(o.close_ms, 0u);
}

// ---------- the key script ----------

struct Ev {
    // SCRIPT_AT_MS or SCRIPT_AT_PRESENT, from the letter t or p in front of the number.
    int kind;
    // Milliseconds or a present number, depending on kind. Milliseconds may be 0, but presents
    // count from 1, so p0 is refused.
    uint32_t when;
    uint8_t code;
    // 1 for a key written with +, 0 for one written with -.
    int down;
};

// One script and what must come of it: either a list of events or the line of the first error. The
// events stay empty in a refused case, where they are not compared.
struct ScriptCase {
    const char* text;
    int error_line;             // 0: accepted
    std::vector<Ev> events;     // in the order they are applied
};

TEST(RunnerScript, ParsesAndReportsTheLine)
{
    const int T = SCRIPT_AT_MS, P = SCRIPT_AT_PRESENT;
    const ScriptCase cases[] = {
        {"", 0, {}},
        {"# only a comment\n\n   \t\n", 0, {}},
        {"t0 +ESCAPE\n", 0, {{T, 0, DIK_ESCAPE, 1}}},
        {"t100 +LEFT -RIGHT   # both at once\n", 0, {{T, 100, DIK_LEFT, 1}, {T, 100, DIK_RIGHT, 0}}},
        {"p3 +P\r\np4 -P\r\n", 0, {{P, 3, DIK_P, 1}, {P, 4, DIK_P, 0}}},
        {"  t7\t+SPACE", 0, {{T, 7, DIK_SPACE, 1}}},                       // no newline at the end
        {"t5 +A\nt2 +B\n", 0, {{T, 2, DIK_B, 1}, {T, 5, DIK_A, 1}}},       // sorted by time
        {"t5 +A\nt5 -A\n", 0, {{T, 5, DIK_A, 1}, {T, 5, DIK_A, 0}}},       // file order among equals
        {"t4294967295 +PAUSE", 0, {{T, 4294967295u, DIK_PAUSE, 1}}},
        {"p1 +LCONTROL +RETURN +UP +DOWN", 0,
         {{P, 1, DIK_LCONTROL, 1}, {P, 1, DIK_RETURN, 1}, {P, 1, DIK_UP, 1}, {P, 1, DIK_DOWN, 1}}},
        {"t10\n", 1, {}},
        {"\n\nx10 +A\n", 3, {}},
        {"t1 +A\nt10 A\n", 2, {}},
        {"t10 +FOO", 1, {}},
        {"t10 +escape", 1, {}},
        {"t10 +DIK_ESCAPE", 1, {}},
        {"t10 +", 1, {}},
        {"t10 +A B", 1, {}},
        {"p0 +A", 1, {}},
        {"t-5 +A", 1, {}},
        {"t +A", 1, {}},
        {"t1.5 +A", 1, {}},
        {"t4294967296 +A", 1, {}},
        {"T10 +A", 1, {}},
        {"# fine\nt1 +A\n\n# fine\np2 +Q +Z\nt3 +Q +NOPE\n", 6, {}},
    };
    for (const ScriptCase& c : cases) {
        std::vector<ScriptEvent> events;
        // Starts at -1, which no case expects, so a parser that reports an error without setting
        // the line fails the comparison.
        int line = -1;
        std::string error;
        int ok = Script_Parse(c.text, &events, &line, &error);
        // A refusal is judged by its line and by having some message. The continue skips the event
        // checks, which have nothing to compare here.
        if (c.error_line) {
            EXPECT_EQ(ok, 0) << c.text;
            EXPECT_EQ(line, c.error_line) << c.text << " -> " << error;
            EXPECT_FALSE(error.empty());
            continue;
        }
        ASSERT_EQ(ok, 1) << c.text << " -> line " << line << ": " << error;
        // The size is asserted because the loop below indexes the expected list by the length of
        // the parsed one, and would read past its end if that were longer.
        ASSERT_EQ(events.size(), c.events.size()) << c.text;
        for (size_t i = 0; i < events.size(); i++) {
            EXPECT_EQ(events[i].when_kind, c.events[i].kind) << c.text << " #" << i;
            EXPECT_EQ(events[i].when, c.events[i].when) << c.text << " #" << i;
            EXPECT_EQ(events[i].scan_code, c.events[i].code) << c.text << " #" << i;
            EXPECT_EQ(events[i].down, c.events[i].down) << c.text << " #" << i;
        }
    }
}

// Every key the scan-code header names is a script name, with the header's code.
TEST(RunnerScript, KnowsEveryKeyOfTheKeyboardHeader)
{
    // The header is read as text from the source tree when the test runs, so a key added there is
    // checked here without a change to this test. If it can't be opened, the text is empty and the
    // count below catches it.
    std::ifstream in(std::string(ZONKAR_SOURCE_DIR) + "/platform/scancodes.h");
    std::stringstream text;
    text << in.rdbuf();
    std::string header = text.str();
    // The first group is the name without DIK_, the second the hexadecimal code. An entry with a
    // decimal value or a lower-case name would not match and would go unchecked.
    std::regex entry("DIK_([A-Z0-9]+)\\s*=\\s*(0x[0-9A-Fa-f]+)");
    int count = 0;
    for (std::sregex_iterator it(header.begin(), header.end(), entry), end; it != end; ++it) {
        std::string name = (*it)[1];
        int code = (int)std::stoul((*it)[2], nullptr, 16);
        // The name is passed with its length, as a script parser has it when the key stands in the
        // middle of a line.
        EXPECT_EQ(Key_Scan_Code(name.c_str(), name.size()), code) << name;
        count++;
    }
    // Without this check a header that is not found, or is written in another style, would leave
    // the loop with nothing to do and the test would pass.
    EXPECT_GE(count, 27) << "the header's key list was not found";
    // The whole text has to be a key name. Starting with one, as ESCAPEX does, is not enough.
    EXPECT_EQ(Key_Scan_Code("ESCAPEX", 7), -1);
    EXPECT_EQ(Key_Scan_Code("ESCAPE", 3), -1);   // "ESC" is no name
    EXPECT_EQ(Key_Scan_Code("", 0), -1);
}

// ---------- the picture hash ----------

TEST(RunnerTrace, HashIsFnv1a64)
{
    // The hash of the empty text is the start value itself, since no byte is mixed into it.
    struct {
        const char* text;
        uint64_t hash;
    } vectors[] = {
        // The published FNV-1a 64-bit test vectors.
        {"", 0xcbf29ce484222325ull},
        {"a", 0xaf63dc4c8601ec8cull},
        {"foobar", 0x85944171f73967e8ull},
    };
    // strlen leaves out the terminating zero, which would otherwise be hashed as one more byte.
    for (auto& v : vectors)
        EXPECT_EQ(Fnv1a_64(FNV_OFFSET_BASIS, (const uint8_t*)v.text, strlen(v.text)), v.hash) << v.text;
    // Hashing in pieces gives the hash of the whole.
    const uint8_t* foobar = (const uint8_t*)"foobar";
    // The first argument is the hash so far. The result for "fo" is the start value for "obar", so
    // a picture can be hashed in pieces.
    EXPECT_EQ(Fnv1a_64(Fnv1a_64(FNV_OFFSET_BASIS, foobar, 2), foobar + 2, 4), 0x85944171f73967e8ull);
}

// The cached picture hash against a plain hash of the RGB bytes, through a sequence of
// pictures where the cache must and must not be trusted. The pitch is wider than a
// row and the padding changes, which must not matter.
TEST(RunnerTrace, PictureHashFollowsPixelsAndPalette)
{
    // Each row has 64 bytes of padding after its 640 pixels.
    const int W = RUNNER_SCREEN_WIDTH, H = RUNNER_SCREEN_HEIGHT, PITCH = 704;
    std::vector<uint8_t> pixels((size_t)PITCH * H);
    // The red part of entry i, filled in below, is i itself. No two entries start with the same
    // colour, so changing a pixel to another index changes the RGB bytes too.
    PALETTEENTRY palette[256];
    for (int i = 0; i < 256; i++)
        palette[i] = PALETTEENTRY{(uint8_t)i, (uint8_t)(255 - i), (uint8_t)(i * 3), 4};
    // Visible pixels use only indices 0 to 199, and the padding holds 250. That leaves 201, 202
    // and 230 unused for the steps below: the first two are put into pixels, and 230 is the colour
    // that no pixel shows.
    for (int y = 0; y < H; y++)
        for (int x = 0; x < PITCH; x++)
            pixels[(size_t)y * PITCH + x] = (uint8_t)(x < W ? (x / 8 + y) % 200 : 250);

    // The slow but plain way to the same number: turn each visible pixel into three bytes and hash
    // them all. It captures by reference, so each call sees the pixels and palette as the steps
    // have left them. Padding and palette flags never enter it.
    auto reference = [&]() {
        std::vector<uint8_t> rgb;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                const PALETTEENTRY& e = palette[pixels[(size_t)y * PITCH + x]];
                rgb.insert(rgb.end(), {e.peRed, e.peGreen, e.peBlue});
            }
        return Fnv1a_64(FNV_OFFSET_BASIS, rgb.data(), rgb.size());
    };
    // The steps build on one another: each changes the picture left by the one before, so their
    // order matters. They are plain function pointers and write positions as numbers: 479 * 704 +
    // 639 is the last visible pixel, and one more is the first padding byte of that row. Another
    // pitch or screen size means changing these numbers too.
    struct Step {
        const char* what;
        void (*change)(std::vector<uint8_t>&, PALETTEENTRY*);
    } steps[] = {
        {"first picture", [](std::vector<uint8_t>&, PALETTEENTRY*) {}},
        {"the same again", [](std::vector<uint8_t>&, PALETTEENTRY*) {}},
        {"last pixel", [](std::vector<uint8_t>& p, PALETTEENTRY*) { p[(size_t)479 * 704 + 639] = 201; }},
        {"first pixel", [](std::vector<uint8_t>& p, PALETTEENTRY*) { p[0] = 202; }},
        {"padding only", [](std::vector<uint8_t>& p, PALETTEENTRY*) { p[700] = 1; p[(size_t)479 * 704 + 640] = 2; }},
        {"a used colour", [](std::vector<uint8_t>&, PALETTEENTRY* pal) { pal[5].peGreen ^= 1; }},
        {"an unused colour", [](std::vector<uint8_t>&, PALETTEENTRY* pal) { pal[230].peRed ^= 1; }},
        {"flags only", [](std::vector<uint8_t>&, PALETTEENTRY* pal) { pal[5].peFlags = 0; }},
        {"the first picture back", [](std::vector<uint8_t>& p, PALETTEENTRY* pal) {
             // The value from the fill above: 639 / 8 + 479 is 558, and 558 % 200 is 158.
             p[(size_t)479 * 704 + 639] = (639 / 8 + 479) % 200;
             p[0] = 0;
             // A second ^= 1 undoes the first one, here and for entry 230.
             pal[5].peGreen ^= 1;
             pal[230].peRed ^= 1;
         }},
    };
    // 0 means that no hash has been kept yet. The first step fills it in.
    uint64_t first = 0;
    for (const Step& s : steps) {
        s.change(pixels, palette);
        // The buffer keeps its address through all the steps, so a cache that went by the pointer
        // alone would return an old hash as soon as a pixel changed.
        uint64_t h = Picture_Hash(pixels.data(), PITCH, palette);
        EXPECT_EQ(h, reference()) << s.what;
        if (!first)
            first = h;
    }
    // The padding bytes and the flags of entry 5 are still changed at this point. Only the visible
    // picture is back, and that has to be enough for the first hash.
    EXPECT_EQ(Picture_Hash(pixels.data(), PITCH, palette), first);
}

// ---------- the trace line ----------

static const char* const TRACE_KEYS[] = {
    "present", "tick", "flow",
    "phase", "score", "lives", "enemies_left", "shots_left", "time_meter", "time_pips", "air_meter",
    "air_pips", "flood_level", "super_timer", "sprinkle_shift", "player_ring", "player_sector", "in_flood",
    "death_flag", "dying_timer", "ring_turn_timer", "move_repeat", "fire_repeat", "pause_repeat",
    "escape_repeat", "banner_shown", "banner_timer", "facing_frame", "facing_turn", "facing_dying",
    "treat_anim_timer", "enemy_anim_timer",
    "player_x", "player_y", "player_frame", "shot", "treats", "enemies", "refill", "pal15", "pal31", "pal47",
    "screen",
};

// Puts known values into the global state that a trace line is made from. The game state and the
// flow are copied first and put back afterwards, so that tests run later in the same program don't
// start from these numbers.
class TraceLine : public ::testing::Test {
protected:
    GameState saved_state;
    int saved_flow;
    void SetUp() override
    {
        saved_state = game_state;
        saved_flow = FlowState;
        // A different value in every field, so a field written under another's name shows.
        int32_t* fields = reinterpret_cast<int32_t*>(&game_state);
        // The structure is filled as an array of 32-bit integers, which holds only while all its
        // fields are int32_t. The first field gets 1000, the second 1001, and so on in the order
        // of declaration.
        for (size_t i = 0; i < sizeof(GameState) / sizeof(int32_t); i++)
            fields[i] = 1000 + (int32_t)i;
        FlowState = FLOW_LEVEL_WON;
        // Both fractions are chosen to tell truncation from other conversions: rounding 296.9
        // would give 297, and flooring -3.5 would give -4.
        player_sprite.x = 296.9f;
        player_sprite.y = -3.5f;
        player_sprite.current_frame = 27;
        shot_sprite.state = 1;
        shot_sprite.x = 1.0f;   // not the shot's position: that lives in the user words
        shot_sprite.user_words[8] = 307;
        shot_sprite.user_words[9] = 230;
        shot_sprite.counter = 4;
        shot_sprite.current_frame = 3;
        for (int i = 0; i < TREAT_COUNT; i++)
            treats[i] = Actor{i + 1, i % 2, i * 8, 40 + i, 0, 0, 10 + i, 1 + i % 3};
        // These numbers run against those of the treats: i % 2 and (i + 1) % 2 never agree, and 15
        // - i falls where 10 + i rises. An enemy written from the treat array therefore shows.
        for (int i = 0; i < ENEMY_COUNT; i++)
            enemies[i] = Actor{7, (i + 1) % 2, 0, i % 8, 0, 0, 15 - i, 3 - i % 3};
        refill_item = RefillItem{2, 11, 0, 0};
        // The trace picks out palette entries 15, 31 and 47. The fourth number of each is the
        // flags, which do not go into the line.
        display.shadow_palette[15] = PALETTEENTRY{0, 255, 0, 4};
        display.shadow_palette[31] = PALETTEENTRY{147, 206, 255, 4};
        display.shadow_palette[47] = PALETTEENTRY{255, 1, 2, 4};
    }
    void TearDown() override
    {
        game_state = saved_state;
        FlowState = saved_flow;
    }
};

TEST_F(TraceLine, HasEveryKeyInOrderWithItsValue)
{
    char line[8192];
    // The tick is the largest 32-bit value, which would come out as -1 if it were printed as
    // signed.
    size_t n = Trace_Format_Line(line, sizeof line, 42, 4294967295u, 0xabull);
    ASSERT_GT(n, 0u);
    ASSERT_EQ(line[n - 1], '\n');
    // The returned length leaves out the terminating zero. This also shows that there is no zero
    // byte inside the line.
    ASSERT_EQ(strlen(line), n);
    JsonValue v;
    std::string error;
    ASSERT_TRUE(Json_Parse(std::string(line, n), &v, &error)) << error << "\n" << line;
    ASSERT_EQ(v.kind, JsonValue::OBJECT);

    // The count is asserted first, because the loop below indexes TRACE_KEYS by the number of
    // members parsed.
    ASSERT_EQ(v.members.size(), sizeof TRACE_KEYS / sizeof TRACE_KEYS[0]);
    for (size_t i = 0; i < v.members.size(); i++)
        EXPECT_EQ(v.members[i].first, TRACE_KEYS[i]) << "key #" << i;

    EXPECT_EQ(v.Int("present"), 42);
    EXPECT_EQ(v.Int("tick"), 4294967295ll);
    EXPECT_EQ(v.Int("flow"), FLOW_LEVEL_WON);
    // The game state fields follow present, tick and flow, in the order they are declared. Field 0
    // is phase with 1000, field 1 is score with 1001. A new field needs its key at the matching
    // place in TRACE_KEYS.
    for (size_t i = 0; i < sizeof(GameState) / sizeof(int32_t); i++)
        EXPECT_EQ(v.Int(TRACE_KEYS[3 + i]), 1000 + (int64_t)i) << TRACE_KEYS[3 + i];

    EXPECT_EQ(v.Int("player_x"), 296);   // truncated toward zero
    EXPECT_EQ(v.Int("player_y"), -3);
    EXPECT_EQ(v.Int("player_frame"), 27);

    const JsonValue* shot = v.Find("shot");
    ASSERT_TRUE(shot && shot->kind == JsonValue::OBJECT);
    const char* shot_keys[] = {"state", "x", "y", "counter", "frame"};
    // x and y are the 307 and 230 set in the user words, not the 1.0 in the sprite's own x.
    const int64_t shot_values[] = {1, 307, 230, 4, 3};
    ASSERT_EQ(shot->members.size(), 5u);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(shot->members[i].first, shot_keys[i]);
        EXPECT_EQ(shot->Int(shot_keys[i]), shot_values[i]) << shot_keys[i];
    }

    const JsonValue* t = v.Find("treats");
    // All entries are written, dead ones too, so an entry's place in the array is its index in the
    // game.
    ASSERT_TRUE(t && t->items.size() == TREAT_COUNT);
    for (int i = 0; i < TREAT_COUNT; i++) {
        const JsonValue& e = t->items[i];
        ASSERT_EQ(e.items.size(), 5u);
        EXPECT_EQ(e.At(0), treats[i].kind);
        EXPECT_EQ(e.At(1), treats[i].alive);
        EXPECT_EQ(e.At(2), treats[i].ring);
        EXPECT_EQ(e.At(3), treats[i].sector);
        EXPECT_EQ(e.At(4), treats[i].frame);
    }
    const JsonValue* en = v.Find("enemies");
    ASSERT_TRUE(en && en->items.size() == ENEMY_COUNT);
    for (int i = 0; i < ENEMY_COUNT; i++) {
        const JsonValue& e = en->items[i];
        // Enemies have four numbers against the treats' five, since their kind is not written.
        ASSERT_EQ(e.items.size(), 4u);
        EXPECT_EQ(e.At(0), enemies[i].alive);
        EXPECT_EQ(e.At(1), enemies[i].ring);
        EXPECT_EQ(e.At(2), enemies[i].sector);
        EXPECT_EQ(e.At(3), enemies[i].frame);
    }
    const JsonValue* refill = v.Find("refill");
    // Only the first two numbers of the item are traced; the other two are left out.
    ASSERT_TRUE(refill && refill->items.size() == 2u);
    EXPECT_EQ(refill->At(0), 2);
    EXPECT_EQ(refill->At(1), 11);

    struct { const char* key; int r, g, b; } pals[] = {{"pal15", 0, 255, 0}, {"pal31", 147, 206, 255},
                                                      {"pal47", 255, 1, 2}};
    for (auto& p : pals) {
        const JsonValue* e = v.Find(p.key);
        ASSERT_TRUE(e && e->items.size() == 3u) << p.key;
        EXPECT_EQ(e->At(0), p.r) << p.key;
        EXPECT_EQ(e->At(1), p.g) << p.key;
        EXPECT_EQ(e->At(2), p.b) << p.key;
    }
    const JsonValue* screen = v.Find("screen");
    ASSERT_TRUE(screen && screen->kind == JsonValue::STRING);
    EXPECT_EQ(screen->text, "00000000000000ab");   // all 16 digits, leading zeros kept
}

TEST_F(TraceLine, RefusesABufferTooSmall)
{
    char line[8192];
    // The hash of all ones is written as sixteen f digits. This first call only measures the line
    // for the sizes tried below.
    size_t full = Trace_Format_Line(line, sizeof line, 1, 0, ~0ull);
    ASSERT_GT(full, 0u);
    EXPECT_EQ(Trace_Format_Line(line, full, 1, 0, ~0ull), 0u);   // one byte short of the terminator
    EXPECT_EQ(Trace_Format_Line(line, full + 1, 1, 0, ~0ull), full);
    // With a size of 0 there is no room even for the terminating zero, and the answer is 0 as for
    // any other buffer that is too small.
    EXPECT_EQ(Trace_Format_Line(line, 0, 1, 0, ~0ull), 0u);
}

// ---------- the palette line ----------

TEST(RunnerPalette, WritesTheTickAndEveryColourAsHex)
{
    // Everything but the first and last entries is zero, so the expected text is two colours with
    // 254 * 6 zero digits between them.
    PALETTEENTRY palette[256] = {};
    palette[0] = PALETTEENTRY{0x12, 0xab, 0xff, 7};   // the flags are not written
    palette[255] = PALETTEENTRY{1, 2, 3, 0};
    // The colours alone take 256 * 6 = 1536 characters, so the 8-bit counts that do for a short
    // line would not do here.
    char line[2048];
    size_t n = Palette_Format_Line(line, sizeof line, 4294967295u, palette);
    // Each part of a colour takes two lower-case digits, so 1, 2, 3 becomes 010203 and the line's
    // length does not depend on the colours.
    std::string want = "{\"tick\":4294967295,\"palette\":\"12abff" + std::string(254 * 6, '0') + "010203\"}\n";
    EXPECT_EQ(std::string(line, n), want);
    EXPECT_EQ(Palette_Format_Line(line, want.size(), 4294967295u, palette), 0u) << "one byte short of the terminator";
}

// ---------- the sound line ----------

TEST(RunnerSounds, NamesTheCatalogueIdAndLoopsOnlyOnPlays)
{
    // Entry i here belongs to entry i of the names below, so the two lists have to be changed
    // together.
    SoundId* ids[] = {&SND_SPLASH, &SND_BOOGIE, &SND_BUBBLES, &SND_CHEST_PAINS, &SND_DOH, &SND_MMM_BURGER,
                      &SND_MMM_SPRINKLES, &SND_OUT_A_HERE, &SND_POP, &SND_WOO_HOO, &SND_STAR_SONG, &SND_EMPTY};
    const char* names[] = {"SND_SPLASH", "SND_BOOGIE", "SND_BUBBLES", "SND_CHEST_PAINS", "SND_DOH",
                           "SND_MMM_BURGER", "SND_MMM_SPRINKLES", "SND_OUT_A_HERE", "SND_POP", "SND_WOO_HOO",
                           "SND_STAR_SONG", "SND_EMPTY"};
    // The ids are globals shared with other tests, so they are kept here and put back at the end.
    SoundId saved[12];
    for (int i = 0; i < 12; i++)
        saved[i] = *ids[i];

    // Not loaded: -1 everywhere, and -1 names nothing.
    for (int i = 0; i < 12; i++)
        *ids[i] = -1;
    // All twelve ids equal -1 at this moment, so a plain search for an equal id would return the
    // first name. The lookup has to turn -1 away.
    EXPECT_EQ(Sound_Catalogue_Name(-1), nullptr);

    // Loaded in an order of our own, so a name tied to the wrong id shows.
    for (int i = 0; i < 12; i++)
        *ids[i] = 20 + (i * 5) % 12;
    // 5 and 12 have no common factor, so (i * 5) % 12 gives each number from 0 to 11 once. The ids
    // are 20, 25, 30, 23 and so on, all different and in another order than the names.
    for (int i = 0; i < 12; i++)
        EXPECT_STREQ(Sound_Catalogue_Name(*ids[i]), names[i]);
    // 3 lies outside the ids 20 to 31 given out above, so it has no name. The sound line writes it
    // as "slot 3".
    EXPECT_EQ(Sound_Catalogue_Name(3), nullptr);

    // The table copies the ids as they are now, so it has to come after they are set. The stop
    // case passes looping as 1 to show that the value is left out for anything but a play.
    struct {
        const char* op;
        int id;
        int looping;
        const char* line;
    } cases[] = {
        {"play", SND_STAR_SONG, 1, "{\"tick\":77,\"op\":\"play\",\"sound\":\"SND_STAR_SONG\",\"looping\":1}\n"},
        {"play", SND_POP, 0, "{\"tick\":77,\"op\":\"play\",\"sound\":\"SND_POP\",\"looping\":0}\n"},
        {"stop", SND_STAR_SONG, 1, "{\"tick\":77,\"op\":\"stop\",\"sound\":\"SND_STAR_SONG\"}\n"},
        {"delete", SND_SPLASH, 0, "{\"tick\":77,\"op\":\"delete\",\"sound\":\"SND_SPLASH\"}\n"},
        {"play", 3, 0, "{\"tick\":77,\"op\":\"play\",\"sound\":\"slot 3\",\"looping\":0}\n"},
    };
    for (auto& c : cases) {
        char line[160];
        size_t n = Sound_Format_Line(line, sizeof line, 77, c.op, c.id, c.looping);
        EXPECT_EQ(std::string(line, n), c.line);
    }
    for (int i = 0; i < 12; i++)
        *ids[i] = saved[i];
}

// ---------- the PNG and WAV writers ----------

TEST(RunnerFiles, PngHoldsThePictureExactly)
{
    std::vector<uint8_t> rgb((size_t)RUNNER_SCREEN_WIDTH * RUNNER_SCREEN_HEIGHT * 3);
    // A row is 1920 bytes and the byte values of i * 7 repeat every 256, so without i >> 9 rows
    // two apart would be identical. With it, a row that is skipped or repeated changes the result.
    for (size_t i = 0; i < rgb.size(); i++)
        rgb[i] = (uint8_t)((i * 7) ^ (i >> 9));
    std::string dir = Test_Temp_Dir("png");
    std::string path = dir + "/shot.png";
    ASSERT_EQ(Png_Write_Rgb(path.c_str(), rgb.data(), RUNNER_SCREEN_WIDTH, RUNNER_SCREEN_HEIGHT), 1);

    png_image image;
    // libpng's simplified reader wants the structure zeroed and its version set before the first
    // call.
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_EQ(image.width, (png_uint_32)RUNNER_SCREEN_WIDTH);
    EXPECT_EQ(image.height, (png_uint_32)RUNNER_SCREEN_HEIGHT);
    // The format is chosen between the two calls: the first has read the size from the file, and
    // PNG_IMAGE_SIZE below needs both size and format. The row stride of 0 passed to the second
    // call means rows packed without gaps.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> back(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr));
    EXPECT_TRUE(back == rgb);

    // A path whose directory does not exist can't be opened, and the writer has to report that
    // with 0.
    EXPECT_EQ(Png_Write_Rgb("/nonexistent-dir/x.png", rgb.data(), RUNNER_SCREEN_WIDTH, RUNNER_SCREEN_HEIGHT), 0);
    std::filesystem::remove_all(dir);
}

// Reads four bytes, lowest first, as WAV files store them. The top byte is made unsigned before
// the shift, because a byte of 128 or more would otherwise move into the sign bit of an int. The
// index is not checked, so the caller has to know that at + 3 is inside.
static uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | ((uint32_t)b[at + 3] << 24);
}

static uint16_t U16(const std::vector<uint8_t>& b, size_t at)
{
    return (uint16_t)(b[at] | (b[at + 1] << 8));
}

// The header stands before the samples but holds their total size, so it can be right only once
// the file has been closed. The test therefore reads the file back after Wav_Close.
TEST(RunnerFiles, WavHeaderMatchesTheSamplesStreamedIn)
{
    std::string dir = Test_Temp_Dir("wav");
    std::string path = dir + "/out.wav";
    WavWriter wav;
    ASSERT_EQ(Wav_Open(&wav, path.c_str(), 44100), 1);
    std::vector<int16_t> all;
    // The chunks add up to 3506 samples, or 7012 bytes. The 0 checks that an empty append changes
    // nothing.
    const int chunks[] = {5, 2000, 1, 0, 1500};   // across the writer's own block size
    for (int n : chunks) {
        std::vector<int16_t> part(n);
        // Samples swing between values near 32767 and near -32768, so a lost sign or swapped bytes
        // show. all.size() stays the same during this loop, as the part is added to it only
        // afterwards.
        for (int i = 0; i < n; i++)
            part[i] = (int16_t)((all.size() + i) % 2 ? -32768 + (int)i : 32767 - (int)i);
        Wav_Append(&wav, part.data(), n);
        all.insert(all.end(), part.begin(), part.end());
    }
    ASSERT_EQ(Wav_Close(&wav, 44100), 1);

    std::vector<uint8_t> b = Test_Read_File(path);
    // Asserted because all the reads below rely on this length: 44 bytes of header and two per
    // sample, 7056 here.
    ASSERT_EQ(b.size(), 44 + all.size() * 2);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes, its own tag and itself: 7056 - 8 = 7048.
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    // Two tags in one check: WAVE, then the fmt tag, whose fourth character is a space.
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1);        // PCM
    EXPECT_EQ(U16(b, 22), 1);        // mono
    EXPECT_EQ(U32(b, 24), 44100u);
    // Bytes per second: 44100 samples of 2 bytes each.
    EXPECT_EQ(U32(b, 28), 88200u);
    EXPECT_EQ(U16(b, 32), 2);
    EXPECT_EQ(U16(b, 34), 16);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(U32(b, 40), all.size() * 2);
    // The cast turns the two bytes back into a signed sample, so 0x8000 reads as -32768.
    for (size_t i = 0; i < all.size(); i++)
        ASSERT_EQ((int16_t)U16(b, 44 + 2 * i), all[i]) << i;

    // Empty: a valid file of no samples.
    ASSERT_EQ(Wav_Open(&wav, path.c_str(), 44100), 1);
    // The path is the one used above, so the file has to be cut back to nothing on opening.
    // Otherwise old samples would remain behind the new header.
    ASSERT_EQ(Wav_Close(&wav, 44100), 1);
    b = Test_Read_File(path);
    ASSERT_EQ(b.size(), 44u);
    EXPECT_EQ(U32(b, 40), 0u);
    // 44 - 8 = 36, the header without its first 8 bytes.
    EXPECT_EQ(U32(b, 4), 36u);
    std::filesystem::remove_all(dir);
}

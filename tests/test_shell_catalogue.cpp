// The catalogue's loaders on fixture files: which sounds load and which id each gets,
// which frames come from which rectangle of which file, where each sprite stands, and
// the exact entries in the log for the files that are missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "shell/app_fixtures.h"
#include "platform/ddraw.h"

namespace {

// Frame pixels as they should be: the picture's pixels from (x0, y0) on, or all zero.
typedef std::function<uint8_t(int, int)> Picture;

// The number of pixels of the frame that differ from what it should show.
int Frame_Mismatches(const Sprite& sprite, int frame, const Picture* picture, int x0, int y0)
{
    DDSurface* surface = sprite.frames[frame];
    // -1 can't be a count of pixels, so a frame that does not exist fails a check for 0 even when
    // an empty frame is expected.
    if (!surface)
        return -1;
    uint8_t* memory = nullptr;
    int32_t pitch = 0;
    // When the lock fails there is nothing to unlock, so returning here is complete. Past this
    // point the function has to reach the unlock below.
    if (DD_Surface_Lock(surface, &memory, &pitch) != DD_OK)
        return -1;
    int bad = 0;
    for (int y = 0; y < sprite.height; y++)
        for (int x = 0; x < sprite.width; x++) {
            uint8_t want = picture ? (*picture)(x0 + x, y0 + y) : 0;
            // Rows are pitch bytes apart, which may be more than the sprite's width. The
            // comparison adds 1 for each wrong pixel.
            bad += memory[(size_t)y * (size_t)pitch + (size_t)x] != want;
        }
    DD_Surface_Unlock(surface);
    return bad;
}

// Gives each test a directory of its own and an error log inside it. The loaders open relative
// paths such as ZKART/zkMisc.BMP, so the working directory decides which fixture files they find.
class ShellCatalogue : public ::testing::Test {
protected:
    std::string dir;
    std::string log_path;

    void SetUp() override
    {
        App_Open_Devices();
        Headless_Reset(0);
        dir = Test_Temp_Dir("catalogue");
        log_path = dir + "/test.err";
        // dir and log_path are still used after this change of directory, so they have to be
        // absolute paths.
        ASSERT_EQ(chdir(dir.c_str()), 0);
        ErrorLog = fopen(log_path.c_str(), "wb");
        ASSERT_NE(ErrorLog, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp has stopped at a failed assertion, and then the log may
        // not be open. fclose must not be given a null pointer.
        if (ErrorLog)
            fclose(ErrorLog);
        ErrorLog = nullptr;
    }

    // Everything written to the log so far; the log starts again empty.
    std::string Take_Log()
    {
        // Closing writes out what is still buffered. Reading the file before that could miss the
        // last entries.
        fclose(ErrorLog);
        std::string text = Read_Text_File(log_path);
        ErrorLog = fopen(log_path.c_str(), "wb");
        return text;
    }

    void Write_Bmp(const std::string& path, int width, int height, const Picture& pixel)
    {
        Test_Write_File(dir + "/" + path, Bmp8(width, height, pixel));
    }
};

// The order is the load order: entry i belongs to file i of Sound_Files(), and the test expects it
// to get id i.
SoundId* const SOUND_IDS[] = {
    &SND_SPLASH, &SND_BOOGIE, &SND_BUBBLES, &SND_CHEST_PAINS, &SND_DOH, &SND_MMM_BURGER,
    &SND_MMM_SPRINKLES, &SND_OUT_A_HERE, &SND_POP, &SND_WOO_HOO, &SND_STAR_SONG, &SND_EMPTY,
};

// Log entries name the source line of the load that failed. Finding that line by pieces of its
// text keeps the tests right when lines move, but a change to the call's own text has to be
// repeated in the pieces.
int Catalogue_Line(const std::vector<std::string>& pieces)
{
    return Test_Source_Line_With("app/asset_catalogue.cpp", pieces);
}

TEST_F(ShellCatalogue, SoundsLoadInOrderUntilTheFirstFailure)
{
    const struct {
        const char* name;
        int broken;         // index of the missing or unreadable file, -1: none
        int unreadable;     // present but not a WAV file
    } cases[] = {
        {"all present", -1, 0},
        {"the first missing", 0, 0},
        {"the third missing", 2, 0},
        {"the last missing", 11, 0},
        {"the sixth not a sound", 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a new directory, so a file written for the case before can't stand in for
        // the one that should be absent.
        std::string case_dir = Test_Temp_Dir("sounds");
        ASSERT_EQ(chdir(case_dir.c_str()), 0);
        const std::vector<std::string>& files = Sound_Files();
        for (int i = 0; i < (int)files.size(); i++) {
            if (i != c.broken)
                Test_Write_File(case_dir + "/" + files[i], Wav8(100 + 10 * i));
            else if (c.unreadable)
                Test_Write_Text(case_dir + "/" + files[i], "not a sound at all");
        }
        // Ids are expected to count from 0 again in each case, so the sound system has to be
        // opened anew before each load.
        Sound_Open();
        for (SoundId* id : SOUND_IDS)
            *id = -1;

        int loaded = Load_Sound_List();

        EXPECT_EQ(loaded, c.broken < 0 ? 1 : 0);
        for (int i = 0; i < 12; i++) {
            // With the third file missing, broken is 2: the first two sounds get ids 0 and 1, and
            // the rest keep -1, although their files are there.
            EXPECT_EQ(*SOUND_IDS[i], c.broken < 0 || i < c.broken ? i : -1) << files[i];
        }
        // At most one entry is expected, because loading stops at the first failure. A file that
        // is present but is no sound gets the same entry as one that is absent.
        std::string expected;
        if (c.broken >= 0)
            expected = Cant_Open_Entry(files[c.broken], "app/asset_catalogue.cpp",
                                       Catalogue_Line({"Load_Sound(", "\"" + files[c.broken] + "\""}));
        EXPECT_EQ(Take_Log(), expected);
    }
}

// Five files of two frames each, side by side in cells of a one-pixel grid.
Picture Intro_File_Pattern(int file)
{
    // Moving the pattern by 1000 per file makes a frame cut from the wrong file differ. The number
    // is captured by value, since the function returned here outlives the call.
    return [file](int x, int y) { return Pattern(x + 1000 * file, y); };
}

TEST_F(ShellCatalogue, IntroFramesComeTwoToAFileAndStopAtAMissingOne)
{
    const struct {
        const char* name;
        int missing;   // file number 1..5, 0: none
    } cases[] = {
        {"all present", 0},
        {"the first missing", 1},
        {"the third missing", 3},
        {"the last missing", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the pictures of the case before, or the file meant to be missing would still be
        // there.
        std::filesystem::remove_all(dir + "/ZKART");
        for (int file = 1; file <= 5; file++)
            if (file != c.missing)
                Write_Bmp("ZKART/ZonkarAnimFrames" + std::to_string(file) + ".BMP", 608, 405,
                          Intro_File_Pattern(file));
        intro_sprite = Sprite{};

        Load_Intro_Sprite();

        // The count and size are the same in all cases: the ten frames are created whether or not
        // the files can be read.
        EXPECT_EQ(intro_sprite.frame_count, 10);
        EXPECT_EQ(intro_sprite.width, 303);
        EXPECT_EQ(intro_sprite.height, 404);
        EXPECT_EQ(intro_sprite.attributes & ~SPRITE_LOADED, 18u);
        // Two frames for each file before the missing one. With file 3 missing that is 4, so
        // frames 0 to 3 are filled and 4 to 9 stay zero, although files 4 and 5 exist.
        int filled_frames = c.missing ? 2 * (c.missing - 1) : 10;
        for (int f = 0; f < 10; f++) {
            SCOPED_TRACE(::testing::Message() << "frame " << f);
            Picture file = Intro_File_Pattern(f / 2 + 1);
            if (f < filled_frames) {
                // The left cell starts after one grid line at x = 1. The right one starts after a
                // line, 303 pixels and another line, at x = 305.
                EXPECT_EQ(Frame_Mismatches(intro_sprite, f, &file, f % 2 == 0 ? 1 : 305, 1), 0);
            } else {
                EXPECT_EQ(Frame_Mismatches(intro_sprite, f, nullptr, 0, 0), 0) << "an unfilled frame shows something";
            }
        }
        // The sprite is placed only after all five files have loaded. A load that stops early
        // leaves it at 0, 0.
        float want_x = c.missing ? 0 : 197, want_y = c.missing ? 0 : 38;
        EXPECT_EQ(intro_sprite.x, want_x);
        EXPECT_EQ(intro_sprite.y, want_y);
        EXPECT_EQ(scratch_bitmap.pixels, nullptr) << "a picture was left loaded";
        std::string expected;
        if (c.missing)
            expected = Cant_Open_Entry("ZKART/ZonkarAnimFrames" + std::to_string(c.missing) + ".BMP",
                                       "app/asset_catalogue.cpp", Catalogue_Line({"Load_Bitmap_Logged(path"}));
        EXPECT_EQ(Take_Log(), expected);
    }
}

TEST_F(ShellCatalogue, MenuSpriteAndWorldImage)
{
    const Picture menu_picture = [](int x, int y) { return Pattern(x + 7, y + 3000); };
    const Picture world_picture = [](int x, int y) { return Pattern(x, y + 5000); };
    for (int present = 1; present >= 0; present--) {
        SCOPED_TRACE(present ? "present" : "missing");
        // Runs before both passes, so the second pass finds neither picture.
        std::filesystem::remove_all(dir + "/ZKART");
        if (present) {
            Write_Bmp("ZKART/zkBlinzoMenu.BMP", 300, 479, menu_picture);
            Write_Bmp("ZKART/zkWorld.BMP", 640, 480, world_picture);
        }
        menu_sprite = Sprite{};
        world_image = MemoryImage{};

        Load_Menu_Sprite();
        Load_World_Image();

        EXPECT_EQ(menu_sprite.frame_count, 1);
        // The frame is the file without its first column and row: 300 - 1 by 479 - 1, cut from 1,
        // 1.
        EXPECT_EQ(menu_sprite.width, 299);
        EXPECT_EQ(menu_sprite.height, 478);
        EXPECT_EQ(menu_sprite.attributes & ~SPRITE_LOADED, 17u);
        EXPECT_EQ(Frame_Mismatches(menu_sprite, 0, present ? &menu_picture : nullptr, 1, 1), 0);
        EXPECT_EQ(menu_sprite.x, present ? 170.0f : 0.0f);
        EXPECT_EQ(menu_sprite.y, 0.0f);

        // The image has its memory even when the file is missing. It is then all zero, and only
        // the IMAGE_LOADED flag tells the two apart.
        ASSERT_NE(world_image.pixels, nullptr);
        EXPECT_EQ(world_image.width, 640);
        EXPECT_EQ(world_image.height, 480);
        EXPECT_EQ((world_image.attributes & IMAGE_LOADED) != 0, present != 0);
        int bad = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                bad += world_image.pixels[y * 640 + x] != (present ? world_picture(x, y) : 0);
        EXPECT_EQ(bad, 0);
        EXPECT_EQ(scratch_bitmap.pixels, nullptr);
        // Frees the pixels before the next pass overwrites the structure, which holds the pointer
        // to them.
        Image_Destroy(&world_image);

        // The two loads fail independently, so there are two entries, in the order of the calls.
        std::string expected;
        if (!present)
            expected = Cant_Open_Entry("ZKART/zkBlinzoMenu.BMP", "app/asset_catalogue.cpp",
                                       Catalogue_Line({"Load_Bitmap_Logged(", "zkBlinzoMenu.BMP"})) +
                       Cant_Open_Entry("ZKART/zkWorld.BMP", "app/asset_catalogue.cpp",
                                       Catalogue_Line({"Load_Bitmap_Logged(", "zkWorld.BMP"}));
        EXPECT_EQ(Take_Log(), expected);
    }
}

// The sheet's layout: each sprite's size, frames, attributes, place and the top-left
// pixel of each frame.
struct SheetSpriteCase {
    const char* name;
    Sprite* sprite;
    int width, height, frames;
    // The expected attributes without SPRITE_LOADED, which is masked off before the comparison.
    uint32_t attributes;
    int place_x, place_y;
    // Sets x and y to the top-left pixel of the given frame on the sheet.
    std::function<void(int, int*, int*)> corner;
};

// Cells on the sheet are separated by lines one pixel wide, so 30-pixel frames are 31 apart.
// Player frame 9, for example, is the second in the second row: x = 1 + 31 * 1 = 32, y = 218 + 31
// * 1 = 249.
std::vector<SheetSpriteCase> Sheet_Layout(void)
{
    return {
        {"player", &player_sprite, 30, 30, 32, 18, 224, 207,
         [](int f, int* x, int* y) { *x = 1 + 31 * (f % 8); *y = 218 + 31 * (f / 8); }},
        {"treat", &treat_sprite, 30, 30, 56, 18, 93, 106,
         [](int f, int* x, int* y) { *x = 1 + 31 * (f % 8); *y = 1 + 31 * (f / 8); }},
        {"enemy", &enemy_sprite, 30, 30, 8, 18, 355, 106,
         [](int f, int* x, int* y) { *x = 1 + 31 * f; *y = 342; }},
        {"refill", &refill_sprite, 7, 7, 1, 18, 284, 181, [](int, int* x, int* y) { *x = 269; *y = 235; }},
        {"rail", &rail_sprite, 2, 209, 1, 18, 189, 31, [](int, int* x, int* y) { *x = 637; *y = 1; }},
        {"hazard", &hazard_sprite, 126, 204, 1, 18, 176, 237, [](int, int* x, int* y) { *x = 510; *y = 1; }},
        {"meter", &meter_sprite, 6, 7, 3, 18, 29, 450, [](int f, int* x, int* y) { *x = 277 + 7 * f; *y = 235; }},
        {"ammo", &ammo_sprite, 7, 33, 2, 18, 540, 377, [](int f, int* x, int* y) { *x = 269 + 8 * f; *y = 243; }},
        // The lowest layer, frame 0, is the sheet's lowest row.
        {"flood left", &flood_left_sprite, 189, 48, 5, 18, 0, 192,
         [](int f, int* x, int* y) { *x = 298; *y = 431 - 49 * f; }},
        {"flood right", &flood_right_sprite, 151, 48, 5, 18, 289, 192,
         [](int f, int* x, int* y) { *x = 488; *y = 431 - 49 * f; }},
        {"shot", &shot_sprite, 8, 8, 8, 20, 235, 63, [](int f, int* x, int* y) { *x = 568 + 9 * f; *y = 226; }},
    };
}

// The sprites are globals. Without this reset, values loaded by an earlier test could satisfy the
// checks of a later one.
void Forget_Play_Sprites(void)
{
    for (const SheetSpriteCase& s : Sheet_Layout())
        *s.sprite = Sprite{};
}

TEST_F(ShellCatalogue, PlaySpritesAreCutFromTheSheet)
{
    const Picture sheet = [](int x, int y) { return Pattern(x + 9000, y); };
    Write_Bmp("ZKART/zkMisc.BMP", 640, 480, sheet);
    Forget_Play_Sprites();

    EXPECT_EQ(Load_Play_Sprites(), 1);

    for (const SheetSpriteCase& s : Sheet_Layout()) {
        SCOPED_TRACE(s.name);
        const Sprite& sprite = *s.sprite;
        EXPECT_EQ(sprite.width, s.width);
        EXPECT_EQ(sprite.height, s.height);
        // Asserted because the loop below reads one surface for each expected frame.
        ASSERT_EQ(sprite.frame_count, s.frames);
        EXPECT_EQ(sprite.attributes & ~SPRITE_LOADED, s.attributes);
        EXPECT_NE(sprite.attributes & SPRITE_DRAWN, 0u);
        EXPECT_EQ(sprite.x, (float)s.place_x);
        EXPECT_EQ(sprite.y, (float)s.place_y);
        for (int f = 0; f < s.frames; f++) {
            int x = 0, y = 0;
            s.corner(f, &x, &y);
            EXPECT_EQ(Frame_Mismatches(sprite, f, &sheet, x, y), 0) << "frame " << f;
        }
    }
    EXPECT_EQ(scratch_bitmap.pixels, nullptr);
    EXPECT_EQ(Take_Log(), "");
}

// The new directory holds no sheet. Unlike the intro and menu sprites, which keep empty frames
// when their file is missing, the play sprites are not created at all.
TEST_F(ShellCatalogue, WithoutTheSheetNoPlaySpriteExists)
{
    Forget_Play_Sprites();

    EXPECT_EQ(Load_Play_Sprites(), 0);

    for (const SheetSpriteCase& s : Sheet_Layout()) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.sprite->attributes, 0u);
        EXPECT_EQ(s.sprite->frame_count, 0);
        EXPECT_EQ(s.sprite->frames[0], nullptr);
    }
    EXPECT_EQ(Take_Log(), Cant_Open_Entry("ZKART/zkMisc.BMP", "app/asset_catalogue.cpp",
                                          Catalogue_Line({"Load_Bitmap_Logged(", "zkMisc.BMP"})));
}

// A sheet too small for the cut-outs that reach its right and bottom edges: those
// frames stay empty, the others are cut as usual.
TEST_F(ShellCatalogue, ASmallSheetLeavesTheFramesBeyondItEmpty)
{
    const Picture sheet = [](int x, int y) { return Pattern(x, y + 777); };
    Write_Bmp("ZKART/zkMisc.BMP", 636, 478, sheet);
    Forget_Play_Sprites();

    // Cut-outs that do not fit are no failure of the load, which still returns 1.
    EXPECT_EQ(Load_Play_Sprites(), 1);

    for (const SheetSpriteCase& s : Sheet_Layout()) {
        SCOPED_TRACE(s.name);
        for (int f = 0; f < s.sprite->frame_count; f++) {
            int x = 0, y = 0;
            s.corner(f, &x, &y);
            // A frame counts only if it lies wholly on the sheet; one that sticks out is left
            // empty, not cut in part. The hazard just fits, as 510 + 126 = 636. The rail at 637
            // does not, nor does flood left's frame 0, whose bottom is 431 + 48 = 479.
            bool fits = x + s.width <= 636 && y + s.height <= 478;
            EXPECT_EQ(Frame_Mismatches(*s.sprite, f, fits ? &sheet : nullptr, x, y), 0) << "frame " << f;
        }
    }
}

}  // namespace

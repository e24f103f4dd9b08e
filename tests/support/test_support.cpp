#include "support/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A test may have made a folder read-only; its owner may always make it writable again.
void Make_Writable(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    }
}

// Every scratch folder this program made, removed when it ends. A failed test ends only
// itself, not the program, so its folders go too. A forked child that exits leaves them
// to the parent that still uses them.
struct ScratchFolders {
    pid_t owner = getpid();
    std::vector<std::filesystem::path> made;
    ~ScratchFolders()
    {
        if (getpid() != owner)
            return;
        for (const std::filesystem::path& dir : made) {
            Make_Writable(dir);
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    }
};

ScratchFolders& Scratch_Folders(void)
{
    static ScratchFolders folders;
    return folders;
}

}  // namespace

static std::string Make_Temp_Dir(const std::filesystem::path& base, const char* tag)
{
    static int counter = 0;
    ScratchFolders& folders = Scratch_Folders();
    std::filesystem::path dir =
        base / ("zonkar-" + std::string(tag) + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    folders.made.push_back(dir);
    return dir.string();
}

std::string Test_Temp_Dir(const char* tag)
{
    return Make_Temp_Dir(std::filesystem::temp_directory_path(), tag);
}

// Every folder from the root down must let others pass (a TMPDIR made by mktemp -d is
// 0700, and root's own home often is).
static int Others_Can_Enter(const std::filesystem::path& dir)
{
#ifdef _WIN32
    (void)dir;
    return 1;
#else
    for (std::filesystem::path p = std::filesystem::absolute(dir); ; p = p.parent_path()) {
        struct stat st;
        if (stat(p.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH))
            return 0;
        if (p == p.root_path())
            return 1;
    }
#endif
}

std::string Test_Shared_Temp_Dir(const char* tag)
{
    std::filesystem::path base = std::filesystem::temp_directory_path();
    return Make_Temp_Dir(Others_Can_Enter(base) ? base : std::filesystem::path("/tmp"), tag);
}

void Test_Write_File(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::path p(path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

void Test_Write_Text(const std::string& path, const std::string& text)
{
    Test_Write_File(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> Test_Read_File(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Test_Source_Line_With(const char* source, const std::vector<std::string>& pieces)
{
    std::ifstream in(std::string(ZONKAR_SOURCE_DIR) + "/" + source);
    std::string line;
    for (int n = 1; std::getline(in, line); n++) {
        size_t found = 0;
        for (const std::string& p : pieces)
            found += line.find(p) != std::string::npos;
        if (found == pieces.size())
            return n;
    }
    return 0;
}

std::string Test_Data_Dir(void)
{
    std::string dir = std::string(ZONKAR_BINARY_DIR) + "/data";
    if (std::filesystem::exists(dir + "/PALDATAZonkar.PAL"))
        return dir;
    return "";
}

#include "support/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

std::string Test_Temp_Dir(const char* tag)
{
    static int counter = 0;
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("zonkar-" + std::string(tag) + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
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

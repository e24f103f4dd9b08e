// Small helpers shared by the tests: scratch directories and files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A fresh empty directory under the system's temporary directory, removed with all it
// holds when the program ends (after a failed test too).
std::string Test_Temp_Dir(const char* tag);
// The same, in a place every user can enter, for a test that runs a program as another
// user: the system's temporary directory when others can pass through it, else /tmp.
std::string Test_Shared_Temp_Dir(const char* tag);
void Test_Write_File(const std::string& path, const std::vector<uint8_t>& bytes);
void Test_Write_Text(const std::string& path, const std::string& text);
std::vector<uint8_t> Test_Read_File(const std::string& path);
// The number of the first line of one of our source files (path from the project
// root) that holds every one of the pieces, or 0 when none does.
int Test_Source_Line_With(const char* source, const std::vector<std::string>& pieces);
// The generated game data (build/data), or "" when it has not been generated.
std::string Test_Data_Dir(void);

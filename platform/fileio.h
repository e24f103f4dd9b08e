// The game's files by the names it has always used (ZKART/..., Zonkar.err): read from
// the data folder, the log written where it can be. Plain binary reading for the BMP
// loader: open, read, seek, close.
#pragma once
#include <cstdint>
#include <cstdio>

enum { FILE_ERROR = -1 };
enum { FILE_FROM_BEGIN = 0, FILE_FROM_CURRENT = 1, FILE_FROM_END = 2 };

// A handle >= 0, or FILE_ERROR.
int File_Open_Read(const char* path);
// Bytes actually read (0 at the end of the file or on error).
uint32_t File_Read(int handle, void* buffer, uint32_t count);
// New position from the start of the file, or -1 when the target lies before the start.
int64_t File_Seek(int handle, int64_t offset, int origin);
int File_Close(int handle);

// Where relative names are read from, and where the log goes; "" (the start) is the
// working directory. A name starting with '/' is taken as it is.
void File_Set_Data_Dir(const char* dir);
void File_Set_Write_Dir(const char* dir);
// The name as the device sees it: under the write folder for writing ("w", "a"),
// under the data folder otherwise.
const char* File_Resolve(const char* name, int for_writing);
// fopen on the resolved name.
FILE* File_Open_Stream(const char* name, const char* mode);

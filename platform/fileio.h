// Plain binary file reading for the BMP loader: open, read, seek, close.
#pragma once
#include <cstdint>

enum { FILE_ERROR = -1 };
enum { FILE_FROM_BEGIN = 0, FILE_FROM_CURRENT = 1, FILE_FROM_END = 2 };

// A handle >= 0, or FILE_ERROR.
int File_Open_Read(const char* path);
// Bytes actually read (0 at the end of the file or on error).
uint32_t File_Read(int handle, void* buffer, uint32_t count);
// New position from the start of the file, or -1 when the target lies before the start.
int64_t File_Seek(int handle, int64_t offset, int origin);
int File_Close(int handle);

// Binary file reading on POSIX descriptors, through a small table of handles.
#include "platform/fileio.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Gives out small integer handles that index two parallel arrays, one holding POSIX descriptors
// and one marking the slots in use. Opening finds a free slot, resolves the name against the data
// folder and stores the descriptor; reading, seeking and closing check the handle first. Streams
// go through the same resolver but are not entered in the table. Resolved paths share one static
// string, so a returned pointer into it lasts only until the next name is resolved.
enum { FILE_MAX_OPEN = 16 };

static std::string data_dir;
static std::string write_dir;
static std::string resolved;

static int descriptors[FILE_MAX_OPEN];
static int open_flags[FILE_MAX_OPEN];

// The range is tested first, so open_flags is not indexed outside the table.
static int Handle_Valid(int handle)
{
    return handle >= 0 && handle < FILE_MAX_OPEN && open_flags[handle];
}

int File_Open_Read(const char* path)
{
    if (!path || !path[0])
        return FILE_ERROR;
    int slot = -1;
    for (int i = 0; i < FILE_MAX_OPEN; i++) {
        if (!open_flags[i]) {
            slot = i;
            break;
        }
    }
    // A full table is refused before anything is opened, so there is no descriptor to close.
    if (slot < 0)
        return FILE_ERROR;
    int fd = open(File_Resolve(path, 0), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FILE_ERROR;
    // A directory opens on POSIX but is no file to read.
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return FILE_ERROR;
    }
    descriptors[slot] = fd;
    open_flags[slot] = 1;
    return slot;
}

uint32_t File_Read(int handle, void* buffer, uint32_t count)
{
    if (!Handle_Valid(handle) || !buffer)
        return 0;
    uint8_t* at = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    // One read may return less than asked, so it repeats until count is reached. An interrupted
    // call is retried; the end of the file or another error returns what has arrived so far.
    while (done < count) {
        ssize_t got = read(descriptors[handle], at + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += (uint32_t)got;
    }
    return done;
}

int64_t File_Seek(int handle, int64_t offset, int origin)
{
    if (!Handle_Valid(handle))
        return -1;
    int fd = descriptors[handle];
    int64_t base;
    if (origin == FILE_FROM_BEGIN) {
        base = 0;
    } else if (origin == FILE_FROM_CURRENT) {
        // A move by 0 reports the current position without changing it.
        base = lseek(fd, 0, SEEK_CUR);
    } else if (origin == FILE_FROM_END) {
        struct stat st;
        base = fstat(fd, &st) == 0 ? (int64_t)st.st_size : -1;
    } else {
        return -1;
    }
    if (base < 0)
        return -1;
    // The target is checked before moving, so a refused seek leaves the position as it was.
    if (offset < 0 ? offset < -base : offset > INT64_MAX - base)
        return -1;
    // The checks above keep this sum in range: from base 100, an offset of -100 gives 0 and -101
    // is refused.
    int64_t target = base + offset;
    if (lseek(fd, (off_t)target, SEEK_SET) < 0)
        return -1;
    return target;
}

int File_Close(int handle)
{
    if (!Handle_Valid(handle))
        return FILE_ERROR;
    close(descriptors[handle]);
    open_flags[handle] = 0;
    return 0;
}

void File_Set_Data_Dir(const char* dir)
{
    data_dir = dir ? dir : "";
}

void File_Set_Write_Dir(const char* dir)
{
    write_dir = dir ? dir : "";
}

const char* File_Resolve(const char* name, int for_writing)
{
    const std::string& dir = for_writing ? write_dir : data_dir;
    // In these cases the caller's own pointer comes back, not the shared string.
    if (!name || dir.empty() || name[0] == '/')
        return name;
    resolved = dir;
    // Folders "data" and "data/" both lead to "data/name".
    if (resolved.back() != '/')
        resolved += '/';
    resolved += name;
    return resolved.c_str();
}

FILE* File_Open_Stream(const char* name, const char* mode)
{
    if (!name || !mode)
        return nullptr;
    // Only w and a choose the write folder; a mode such as "r+" resolves under the data folder.
    int for_writing = strchr(mode, 'w') || strchr(mode, 'a');
    return fopen(File_Resolve(name, for_writing), mode);
}

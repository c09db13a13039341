#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Orvo::Platform
{

// The POSIX file calls behind the framework's file object, on UTF-8 paths and plain descriptors.
// Calls interrupted by a signal are repeated; every other failure is returned as it is (-1 or
// false) for the caller to report. Stateless.
class FileCalls
{
public:
    enum class PathKind
    {
        Missing,
        File,
        Folder,
    };

    // A descriptor (close-on-exec) or -1. Read-only unless writable; create adds the file when
    // missing, exclusive (with create) fails when it exists. New files get read and write
    // permission for everyone the umask allows.
    static int Open(const std::string& path, bool writable, bool create, bool exclusive);
    static int Close(int fd);
    // lseek: the new position from the start, or -1.
    static std::int64_t Seek(int fd, std::int64_t offset, int origin);
    // One read of up to size bytes: the count (0 at the end), or -1.
    static std::int64_t Read(int fd, void* buffer, std::size_t size);
    // Writes all size bytes unless the system refuses: the count written, or -1 when nothing was.
    static std::int64_t Write(int fd, const void* buffer, std::size_t size);
    // The size from fstat, or -1.
    static std::int64_t GetSize(int fd);
    static bool Remove(const std::string& path);
    // What the path names after following links.
    static PathKind GetPathKind(const std::string& path);
    static bool MakeFolder(const std::string& path);
};

} // namespace Orvo::Platform

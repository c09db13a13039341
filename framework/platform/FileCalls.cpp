/*
 * Thin wrappers over POSIX file calls that turn the framework's flags into system flags and report
 * failure as -1 or false; no call keeps state for the next. Open and Read repeat while a signal
 * interrupts them, and Write keeps writing until every byte is out or the system stops taking
 * them.
 */
#include "framework/platform/FileCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Orvo::Platform
{

int FileCalls::Open(const std::string& path, bool writable, bool create, bool exclusive)
{
    // O_CLOEXEC keeps the descriptor out of programs started through exec; O_NOCTTY stops an
    // opened terminal device from becoming the controlling terminal.
    int flags = (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY;
    if (create)
        flags |= exclusive ? O_CREAT | O_EXCL : O_CREAT;
    int fd = -1;
    do
        fd = ::open(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int FileCalls::Close(int fd)
{
    // Retrying close after EINTR could close a descriptor another thread has just been given.
    return ::close(fd);
}

std::int64_t FileCalls::Seek(int fd, std::int64_t offset, int origin)
{
    return ::lseek(fd, static_cast<off_t>(offset), origin);
}

std::int64_t FileCalls::Read(int fd, void* buffer, std::size_t size)
{
    ssize_t count = -1;
    do
        count = ::read(fd, buffer, size);
    while (count < 0 && errno == EINTR);
    return count;
}

std::int64_t FileCalls::Write(int fd, const void* buffer, std::size_t size)
{
    std::size_t written = 0;
    while (written < size)
    {
        // A write may take fewer bytes than asked, so each pass resends the rest from the offset
        // reached: for 10 bytes of which 4 are taken, the next pass writes 6 from buffer + 4.
        const ssize_t count = ::write(fd, static_cast<const char*>(buffer) + written, size - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        written += static_cast<std::size_t>(count);
    }
    // A partial write returns its count so the caller sees how far it got; -1 comes only when
    // nothing was written, and a zero-size request returns 0.
    return written == 0 && size != 0 ? -1 : static_cast<std::int64_t>(written);
}

std::int64_t FileCalls::GetSize(int fd)
{
    struct stat info
    {
    };
    return ::fstat(fd, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
}

bool FileCalls::Remove(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

FileCalls::PathKind FileCalls::GetPathKind(const std::string& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        return PathKind::Missing;
    return S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::File;
}

bool FileCalls::MakeFolder(const std::string& path)
{
    return ::mkdir(path.c_str(), 0777) == 0;
}

} // namespace Orvo::Platform

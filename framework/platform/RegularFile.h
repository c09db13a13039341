#pragma once

#include "framework/platform/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace Orvo::Platform
{

// Small files whose path a user or another program controls. A FIFO or device put in a file's
// place must neither block the reader nor feed it endless input, so anything but a regular file
// of at most maxSize bytes reads as nothing; a writer replaces the file whole, so a reader (or a
// crash) never meets half of it. Header-only beside UniqueFd for the run-time libraries.
class RegularFile
{
public:
    // extraFlags adds open flags such as O_NOFOLLOW.
    static std::optional<std::string> Read(const std::string& path, std::size_t maxSize, int extraFlags = 0)
    {
        const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | extraFlags));
        return ReadOpened(fd, maxSize);
    }

    // The same for a file its caller opened (and checked) itself, so what is read is what was checked.
    static std::optional<std::string> ReadOpened(const UniqueFd& fd, std::size_t maxSize)
    {
        struct stat info
        {
        };
        if (!fd.IsOpen() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
            static_cast<unsigned long long>(info.st_size) > maxSize)
            return std::nullopt;
        std::string text;
        text.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[4096];
        for (;;)
        {
            const ssize_t count = ::read(fd.Get(), buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return std::nullopt;
            if (count == 0)
                return text;
            // The file may have grown since fstat.
            if (static_cast<std::size_t>(count) > maxSize - text.size())
                return std::nullopt;
            text.append(buffer, static_cast<std::size_t>(count));
        }
    }

    // Writes the text to a private temporary beside the file and renames it into place; false,
    // with the old file untouched and no temporary left, when any step fails.
    static bool Replace(const std::string& path, std::string_view text)
    {
        std::string temporary = path + ".XXXXXX";
        UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
        if (!fd.IsOpen())
            return false;
        std::size_t written = 0;
        while (written < text.size())
        {
            const ssize_t count = ::write(fd.Get(), text.data() + written, text.size() - written);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            written += static_cast<std::size_t>(count);
        }
        const bool complete = written == text.size() && ::fsync(fd.Get()) == 0;
        if (fd.Close() != 0 || !complete || std::rename(temporary.c_str(), path.c_str()) != 0)
        {
            ::unlink(temporary.c_str());
            return false;
        }
        return true;
    }
};

} // namespace Orvo::Platform

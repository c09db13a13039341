#pragma once

#include "framework/platform/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>

namespace Orvo::Platform
{

// Reads a small file whose path a user or another program controls. A FIFO or device put in its
// place must neither block the caller nor feed it endless input, so anything but a regular file
// of at most maxSize bytes gives nothing. Header-only beside UniqueFd for the run-time libraries.
class RegularFile
{
public:
    // extraFlags adds open flags such as O_NOFOLLOW.
    static std::optional<std::string> Read(const std::string& path, std::size_t maxSize, int extraFlags = 0)
    {
        const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | extraFlags));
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
};

} // namespace Orvo::Platform

#pragma once

#include "framework/platform/UniqueFd.h"

#include <cstddef>
#include <optional>
#include <string>

namespace Orvo::Platform
{

// Files the program trusts because only root or the user running it can change them: the registry
// store and the library it names. A file qualifies when it is a regular file (not a symbolic link)
// owned by root or the current user that neither its group nor others may write, in a folder of
// the same owners that neither its group nor others may write. The checks are made on the open
// file and folder, so a file swapped in between cannot slip through; whoever uses the file
// afterwards must use that open file, never the path again. Stateless.
class TrustedFile
{
public:
    // The whole file, or nothing when it is not trusted, unreadable or longer than `maxSize`.
    static std::optional<std::string> Read(const std::string& path, std::size_t maxSize);
    // The file open for reading, or a closed descriptor when it is not trusted.
    static UniqueFd Open(const std::string& path);
};

} // namespace Orvo::Platform

/*
 * Opens a file only after checking, on open descriptors, that it and its folder belong to root or
 * the effective user and are not group- or world-writable; Read then reads that same descriptor.
 */
#include "framework/platform/TrustedFile.h"

#include "framework/platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvo::Platform
{
namespace
{

bool IsTrustedOwnerAndMode(const struct stat& status)
{
    const bool trustedOwner = status.st_uid == 0 || status.st_uid == geteuid();
    return trustedOwner && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

UniqueFd TrustedFile::Open(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // The path splits at its last slash: "conf" uses folder ".", "/conf" uses "/", "a/b/conf" uses
    // "a/b"; a trailing slash leaves an empty name, which fails.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return UniqueFd();
    const UniqueFd folderFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat status = {};
    if (!folderFd.IsOpen() || fstat(folderFd.Get(), &status) != 0 || !IsTrustedOwnerAndMode(status))
        return UniqueFd();
    // Non-blocking, so that a fifo in the file's place cannot hold the open.
    UniqueFd fd(openat(folderFd.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // A failed check closes fd, so the caller sees a closed descriptor just as for a failed open;
    // O_NOFOLLOW makes a symbolic link in the name's place fail to open.
    if (fd.IsOpen() &&
        (fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode) || !IsTrustedOwnerAndMode(status)))
        fd.Reset();
    return fd;
}

std::optional<std::string> TrustedFile::Read(const std::string& path, std::size_t maxSize)
{
    return RegularFile::ReadOpened(Open(path), maxSize);
}

} // namespace Orvo::Platform

#include "libs/inifilemanager/IniFile.h"

#include "framework/platform/UniqueFd.h"
#include "libs/inifilemanager/IniFileManager.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Ini
{

namespace
{

using Orvo::Platform::UniqueFd;

// Another process holding the file longer than this is stuck; the caller gets an error, not a hang.
constexpr auto LockTimeout = std::chrono::seconds(5);
constexpr auto LockPoll = std::chrono::milliseconds(2);
constexpr std::string_view TemporarySuffix = ".tmp";

std::int32_t ResultFromErrno(int error)
{
    return error == EACCES || error == EPERM || error == EROFS ? INIFILE_E_ACCESSDENIED : INIFILE_E_FAIL;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

bool IsTrustedLinkOwner(uid_t owner)
{
    return owner == ::geteuid() || owner == 0;
}

// A settings file that is a link to a file elsewhere stays a link: the file it points to is replaced.
// The path is resolved one component and one link at a time, and a link placed by another user is
// never followed, or that user could choose which of our files is replaced. A link that points
// nowhere is not written through either: creating its target would be the link owner's choice.
std::int32_t ResolveLinks(const std::string& path, std::string& resolved)
{
    // Highest link count the kernel follows in one lookup.
    constexpr int MaxLinks = 40;
    std::vector<std::string> pending;
    const auto push = [&pending](std::string_view text)
    {
        std::vector<std::string> parts;
        for (size_t start = 0; start <= text.size();)
        {
            const size_t slash = std::min(text.find('/', start), text.size());
            if (slash > start)
                parts.emplace_back(text.substr(start, slash - start));
            start = slash + 1;
        }
        pending.insert(pending.end(), parts.rbegin(), parts.rend());
    };
    push(path);
    resolved.clear();
    if (path.empty() || path.front() != '/')
    {
        char* cwd = ::getcwd(nullptr, 0);
        if (!cwd)
            return ResultFromErrno(errno);
        resolved = cwd;
        ::free(cwd);
        if (resolved == "/")
            resolved.clear();
    }
    int links = 0;
    bool finalIsLink = false;
    while (!pending.empty())
    {
        const std::string part = std::move(pending.back());
        pending.pop_back();
        if (part == ".")
            continue;
        if (part == "..")
        {
            resolved.erase(std::min(resolved.rfind('/'), resolved.size()));
            continue;
        }
        const std::string candidate = resolved + "/" + part;
        struct stat info
        {
        };
        if (::lstat(candidate.c_str(), &info) != 0)
        {
            if (errno != ENOENT || !pending.empty() || finalIsLink)
                return errno == ENOENT ? INIFILE_E_FAIL : ResultFromErrno(errno);
            resolved = candidate;
            break;
        }
        if (!S_ISLNK(info.st_mode))
        {
            resolved = candidate;
            continue;
        }
        if (!IsTrustedLinkOwner(info.st_uid))
            return INIFILE_E_ACCESSDENIED;
        if (++links > MaxLinks)
            return INIFILE_E_FAIL;
        std::string target(static_cast<size_t>(info.st_size) + 1, '\0');
        const ssize_t length = ::readlink(candidate.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<size_t>(length) >= target.size())
            return INIFILE_E_FAIL;
        target.resize(static_cast<size_t>(length));
        finalIsLink = finalIsLink || pending.empty();
        if (target.starts_with('/'))
            resolved.clear();
        push(target);
    }
    // Appended, not assigned: GCC 12 at -O3 misreads assigning "/" here as an overlapping copy.
    if (resolved.empty())
        resolved.push_back('/');
    return INIFILE_S_OK;
}

struct Content
{
    std::string bytes;
    struct stat info
    {
    };
    bool tooLarge = false;
};

std::int32_t ReadContent(int fd, Content& content)
{
    if (::fstat(fd, &content.info) != 0)
        return ResultFromErrno(errno);
    // A fifo, device or folder under the settings name is not ours to read or replace.
    if (!S_ISREG(content.info.st_mode))
        return INIFILE_E_FAIL;
    content.tooLarge = static_cast<std::size_t>(content.info.st_size) > IniFile::MaxFileSize;
    content.bytes.resize(std::min(static_cast<std::size_t>(content.info.st_size), IniFile::MaxFileSize));
    std::size_t done = 0;
    while (done < content.bytes.size())
    {
        const ssize_t count =
            ::pread(fd, content.bytes.data() + done, content.bytes.size() - done, static_cast<off_t>(done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return ResultFromErrno(errno);
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    content.bytes.resize(done);
    // A line cut off at the limit would read as another value (Count=12345 as Count=12): a file
    // cut short ends at its last whole line.
    if (content.tooLarge)
        content.bytes.resize(content.bytes.rfind('\n') + 1);
    return INIFILE_S_OK;
}

// The lock is taken on a lock file of the user's own beside the settings, never on the settings
// file itself: anyone who may read that could hold its lock and block every write.
std::int32_t LockSettings(const std::string& path, UniqueFd& locked)
{
    const std::string lockPath = FolderOf(path) + "/." + NameOf(path) + ".lock";
    UniqueFd fd(
        ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0600));
    if (!fd.IsOpen())
        return ResultFromErrno(errno);
    struct stat info
    {
    };
    if (::fstat(fd.Get(), &info) != 0)
        return ResultFromErrno(errno);
    // One that others may open is not a lock they cannot take: made so by someone else, refused.
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return INIFILE_E_ACCESSDENIED;
    const auto deadline = std::chrono::steady_clock::now() + LockTimeout;
    while (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
    {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return ResultFromErrno(errno);
        if (std::chrono::steady_clock::now() >= deadline)
            return INIFILE_E_LOCKED;
        std::this_thread::sleep_for(LockPoll);
    }
    locked.Reset(fd.Release());
    return INIFILE_S_OK;
}

bool IsTemporaryOf(std::string_view entry, std::string_view prefix)
{
    if (!entry.starts_with(prefix) || !entry.ends_with(TemporarySuffix))
        return false;
    const std::string_view middle =
        entry.substr(prefix.size(), entry.size() - prefix.size() - TemporarySuffix.size());
    return !middle.empty() && middle.find_first_not_of("0123456789.") == std::string_view::npos;
}

// Temporaries exist only while their writer holds the lock, so under the lock every one left
// over belongs to a writer that was killed.
void RemoveOrphanedTemporaries(const std::string& folder, const std::string& prefix)
{
    DIR* directory = ::opendir(folder.c_str());
    if (!directory)
        return;
    while (const dirent* entry = ::readdir(directory))
    {
        if (IsTemporaryOf(entry->d_name, prefix))
            ::unlinkat(::dirfd(directory), entry->d_name, 0);
    }
    ::closedir(directory);
}

std::int32_t WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty())
    {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return ResultFromErrno(errno);
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return INIFILE_S_OK;
}

// Writes a temporary beside the file, makes it durable, then renames it over the file: at no
// moment does the path name a partly written file.
// A new file takes the permissions the user's umask gives; an existing one keeps its own.
std::int32_t ReplaceFile(const std::string& path, std::string_view bytes, std::optional<mode_t> mode)
{
    static std::atomic<unsigned> s_sequence{0};
    const std::string folder = FolderOf(path);
    std::string prefix(1, '.');
    prefix += NameOf(path);
    prefix += '.';
    RemoveOrphanedTemporaries(folder, prefix);
    const std::string temporary = folder + "/" + prefix + std::to_string(::getpid()) + "." +
                                  std::to_string(s_sequence.fetch_add(1)) + std::string(TemporarySuffix);
    UniqueFd fd(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode ? 0600 : 0666));
    if (!fd.IsOpen())
        return ResultFromErrno(errno);
    std::int32_t result = WriteAll(fd.Get(), bytes);
    if (result == INIFILE_S_OK &&
        ((mode && ::fchmod(fd.Get(), *mode & 07777) != 0) || ::fsync(fd.Get()) != 0))
        result = ResultFromErrno(errno);
    if (fd.Close() != 0 && result == INIFILE_S_OK)
        result = ResultFromErrno(errno);
    if (result == INIFILE_S_OK && ::rename(temporary.c_str(), path.c_str()) != 0)
        result = ResultFromErrno(errno);
    if (result != INIFILE_S_OK)
    {
        ::unlink(temporary.c_str());
        return result;
    }
    // The rename itself must reach the disk, or a power cut could bring back the old file.
    UniqueFd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.IsOpen())
        ::fsync(directory.Get());
    return INIFILE_S_OK;
}

} // namespace

bool IniFile::Identity::operator==(const Identity& other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
}

std::int32_t IniFile::CheckPath(const std::string& path)
{
    struct stat info
    {
    };
    if (path.empty() || path.back() == '/')
        return INIFILE_E_INVALIDARG;
    if (::stat(FolderOf(path).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return INIFILE_E_FAIL;
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return INIFILE_E_FAIL;
    return INIFILE_S_OK;
}

IniFile::IniFile(std::string path, std::string version, std::string product)
    : m_path(std::move(path)), m_version(std::move(version)), m_product(std::move(product))
{
}

std::int32_t IniFile::Read(const IniDocument*& document)
{
    document = &m_cache;
    struct stat info
    {
    };
    Identity now;
    if (::stat(m_path.c_str(), &info) == 0)
        now = Identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    else if (errno != ENOENT)
        return ResultFromErrno(errno);
    if (m_cacheIdentity && *m_cacheIdentity == now)
        return INIFILE_S_OK;
    m_cache = IniDocument();
    m_cacheIdentity.reset();
    if (now.inode == 0)
    {
        m_cacheIdentity = now;
        return INIFILE_S_OK;
    }
    UniqueFd fd(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.IsOpen())
        return ResultFromErrno(errno);
    Content content;
    if (const std::int32_t result = ReadContent(fd.Get(), content); result != INIFILE_S_OK)
        return result;
    m_cache = IniDocument::Parse(content.bytes);
    const struct stat& read = content.info;
    m_cacheIdentity = Identity{read.st_dev, read.st_ino, read.st_size, read.st_mtim, read.st_ctim};
    return INIFILE_S_OK;
}

std::int32_t IniFile::Modify(const std::function<std::int32_t(IniDocument&)>& edit)
{
    std::string path;
    if (const std::int32_t result = ResolveLinks(m_path, path); result != INIFILE_S_OK)
        return result;
    // Renaming over the file would succeed even where the file itself is read-only; a user who
    // made it read-only means it to stay as it is.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
        return ResultFromErrno(errno);
    UniqueFd locked;
    if (const std::int32_t result = LockSettings(path, locked); result != INIFILE_S_OK)
        return result;
    // The path is resolved already: a link appearing under it now is refused, not followed.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
    if (!fd.IsOpen() && errno != ENOENT)
        return ResultFromErrno(errno);
    Content content;
    if (fd.IsOpen())
    {
        if (const std::int32_t result = ReadContent(fd.Get(), content); result != INIFILE_S_OK)
            return result;
    }
    if (content.tooLarge)
        return INIFILE_E_FILE_TOO_LARGE;
    IniDocument document = IniDocument::Parse(content.bytes);
    if (!document.IsComplete())
        return INIFILE_E_FILE_TOO_LARGE;
    const bool isNew = document.IsEmpty();
    if (const std::int32_t result = edit(document); result < 0)
        return result;
    if (isNew && !(m_product.empty() && m_version.empty()))
    {
        std::string comment = m_product.empty() ? std::string("Settings") : m_product + " settings";
        if (!m_version.empty())
            comment += ", version " + m_version;
        document.PrependComment(comment);
    }
    const std::string bytes = document.Serialize();
    // Never write what the next read would cut short.
    if (bytes.size() > MaxFileSize || document.GetLineCount() > IniDocument::MaxLineCount)
        return INIFILE_E_FILE_TOO_LARGE;
    const std::int32_t result =
        ReplaceFile(path, bytes, fd.IsOpen() ? std::optional<mode_t>(content.info.st_mode) : std::nullopt);
    // The rename touched the new file's status, so the next read takes it from disk once.
    m_cacheIdentity.reset();
    return result;
}

} // namespace Ini

#include "framework/platform/SingleInstanceGuard.h"

#include "framework/platform/UniqueFd.h"
#include "framework/platform/UserFolders.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace Orvo::Platform
{
namespace
{

using Clock = std::chrono::steady_clock;

// A peer that connects and then stalls must not hold up the instance it talks to for long.
constexpr auto ReadTimeout = std::chrono::seconds(2);
// How long a second instance waits for the first to confirm the hand-over.
constexpr auto AnswerTimeout = std::chrono::seconds(5);
// How often a start that found the lock taken looks again for the holder's socket.
constexpr auto RetryInterval = std::chrono::milliseconds(20);
// Below the state home; short, so that most socket paths fit a socket address as they are.
constexpr const char* FallbackFolderName = "orvo";

struct Frame
{
    std::uint32_t tag;
    std::uint32_t length;
};

// A folder only this user can put names into: a real directory (not a link) of this user that
// nobody else may write to. Another user who could plant a lock file or a socket there could
// switch the single-instance check off or answer in the first instance's place.
bool IsPrivateFolder(const std::string& path)
{
    struct stat info
    {
    };
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 022) == 0;
}

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The address of a socket name in a folder. A deep folder can make the full path longer than a
// socket address holds; the name is then reached through an open descriptor of the folder,
// whose /proc name is short however deep the folder lies.
class SocketAddress
{
public:
    explicit SocketAddress(const std::string& path)
    {
        if (FillAddress(path, m_address))
        {
            m_valid = true;
            return;
        }
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos)
            return;
        m_folder.Reset(open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        m_valid =
            m_folder.IsOpen() &&
            FillAddress("/proc/self/fd/" + std::to_string(m_folder.Get()) + path.substr(slash), m_address);
    }

    bool IsValid() const { return m_valid; }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&m_address); }
    socklen_t GetSize() const { return sizeof m_address; }

private:
    sockaddr_un m_address{};
    UniqueFd m_folder;
    bool m_valid = false;
};

bool PeerIsThisUser(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == getuid();
}

int Milliseconds(Clock::duration d)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

// Reads or writes exactly size bytes before the deadline; false on end of stream, error or time-out.
template <typename Transfer>
bool TransferAll(int fd, std::size_t size, short events, Clock::time_point deadline, Transfer transfer)
{
    std::size_t done = 0;
    while (done < size)
    {
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            return false;
        pollfd p{fd, events, 0};
        const int ready = poll(&p, 1, Milliseconds(left) + 1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t n = transfer(done);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t size, Clock::time_point deadline)
{
    auto* bytes = static_cast<char*>(data);
    return TransferAll(fd, size, POLLIN, deadline,
                       [&](std::size_t done) { return recv(fd, bytes + done, size - done, 0); });
}

bool WriteAll(int fd, const void* data, std::size_t size, Clock::time_point deadline)
{
    const auto* bytes = static_cast<const char*>(data);
    return TransferAll(fd, size, POLLOUT, deadline,
                       [&](std::size_t done) { return send(fd, bytes + done, size - done, MSG_NOSIGNAL); });
}

UniqueFd Connect(const std::string& path)
{
    const SocketAddress address(path);
    if (!address.IsValid())
        return UniqueFd();
    UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.IsOpen() && connect(fd.Get(), address.Get(), address.GetSize()) != 0)
        fd.Reset();
    return fd;
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(std::string className, std::string folder,
                                         std::chrono::milliseconds windowWait)
    : m_folder(std::move(folder)), m_windowWait(windowWait)
{
    if (!m_folder.empty())
    {
        m_lockPath = m_folder + "/" + UserFolders::MakeFileSafe(className + "Prevent");
        m_socketPath = m_lockPath + ".socket";
    }
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    StopListening();
}

std::string SingleInstanceGuard::RuntimeFolder(std::string* problem)
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/')
    {
        if (IsPrivateFolder(runtime))
            return runtime;
    }
    // Never a fixed name in a folder that everyone can write to (the temporary folder): another
    // user could make it first. The user's own state folder has no such neighbours.
    const std::string state = UserFolders::StateHome();
    const std::string folder = state.empty() ? std::string() : state + "/" + FallbackFolderName;
    const auto refuse = [&](const std::string& why)
    {
        if (problem != nullptr)
            *problem = why;
        return std::string();
    };
    if (folder.empty())
        return refuse("no private runtime folder: XDG_RUNTIME_DIR is unusable and there is no home folder");
    if (!UserFolders::CreateIfMissing(folder))
        return refuse(folder + " cannot be created");
    if (!IsPrivateFolder(folder))
        return refuse(folder + " is not a folder of this user that only this user can write to");
    return folder;
}

SingleInstanceGuard::Outcome SingleInstanceGuard::Claim(const std::string& commandLine)
{
    if (m_lockPath.empty())
        return Outcome::First;
    if (!m_lockFd.IsOpen())
    {
        m_lockFd.Reset(open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!m_lockFd.IsOpen())
            return Outcome::First;
    }
    // A holder without a socket is usually an instance started a moment ago that has no window
    // yet: give it a little time rather than open a second panel. One that stays silent (hung)
    // must not lock the user out, so after the wait this start runs anyway.
    const auto deadline = Clock::now() + m_windowWait;
    for (;;)
    {
        if (flock(m_lockFd.Get(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
            return Outcome::First;
        if (Forward(commandLine))
        {
            m_lockFd.Reset();
            return Outcome::Forwarded;
        }
        if (Clock::now() >= deadline)
            return Outcome::FirstHasNoWindow;
        std::this_thread::sleep_for(RetryInterval);
    }
}

bool SingleInstanceGuard::Forward(const std::string& commandLine) const
{
    const UniqueFd connection = Connect(m_socketPath);
    if (connection.Get() < 0 || !PeerIsThisUser(connection.Get()))
        return false;
    // An over-long command line is cut rather than refused: the activation matters more.
    const std::size_t length = std::min(commandLine.size(), MaxCommandLine);
    const Frame frame{CommandLineTag, static_cast<std::uint32_t>(length)};
    const auto deadline = Clock::now() + AnswerTimeout;
    if (!WriteAll(connection.Get(), &frame, sizeof frame, deadline) ||
        !WriteAll(connection.Get(), commandLine.data(), length, deadline))
        return false;
    // The answer only tells that the text arrived; a busy first instance still counts as found.
    char answer = 0;
    ReadAll(connection.Get(), &answer, 1, deadline);
    return true;
}

bool SingleInstanceGuard::Listen(ActivationHandler handler)
{
    if (m_listenFd.IsOpen() || m_socketPath.empty())
        return false;
    if (Connect(m_socketPath).IsOpen())
        return false;

    // Bound under a private name and renamed into place, so a socket left by a killed instance
    // is replaced in one step and a reader never sees the name missing.
    const std::string temporary = m_socketPath + "." + std::to_string(getpid());
    const SocketAddress address(temporary);
    if (!address.IsValid())
        return false;
    UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Everything that can fail without touching the folder comes first, so a failure later
    // leaves at most the private name behind, which is removed here.
    int stopPipe[2] = {-1, -1};
    if (!fd.IsOpen() || pipe2(stopPipe, O_CLOEXEC) != 0)
        return false;
    UniqueFd stopRead(stopPipe[0]);
    UniqueFd stopWrite(stopPipe[1]);
    unlink(temporary.c_str());
    struct stat info
    {
    };
    const bool ready = bind(fd.Get(), address.Get(), address.GetSize()) == 0 &&
                       chmod(temporary.c_str(), 0600) == 0 && listen(fd.Get(), 8) == 0 &&
                       stat(temporary.c_str(), &info) == 0 &&
                       rename(temporary.c_str(), m_socketPath.c_str()) == 0;
    if (!ready)
    {
        unlink(temporary.c_str());
        return false;
    }
    m_stopPipe[0] = std::move(stopRead);
    m_stopPipe[1] = std::move(stopWrite);
    m_listenFd = std::move(fd);
    m_socketDevice = info.st_dev;
    m_socketInode = info.st_ino;
    m_handler = std::move(handler);
    m_thread = std::thread([this] { Serve(); });
    return true;
}

void SingleInstanceGuard::StopListening()
{
    if (!m_listenFd.IsOpen())
        return;
    const char stop = 1;
    while (write(m_stopPipe[1].Get(), &stop, 1) < 0 && errno == EINTR)
    {
    }
    m_thread.join();
    // Remove the name only while it is still ours; a newer instance may have taken it over.
    struct stat info
    {
    };
    if (stat(m_socketPath.c_str(), &info) == 0 && info.st_dev == m_socketDevice &&
        info.st_ino == m_socketInode)
        unlink(m_socketPath.c_str());
    m_listenFd.Reset();
    m_stopPipe[0].Reset();
    m_stopPipe[1].Reset();
}

void SingleInstanceGuard::Serve()
{
    for (;;)
    {
        pollfd waits[2] = {{m_listenFd.Get(), POLLIN, 0}, {m_stopPipe[0].Get(), POLLIN, 0}};
        if (poll(waits, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (waits[1].revents != 0)
            return;
        if ((waits[0].revents & POLLIN) == 0)
            continue;
        const UniqueFd connection(accept4(m_listenFd.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (connection.Get() >= 0 && PeerIsThisUser(connection.Get()))
            Answer(connection.Get());
    }
}

void SingleInstanceGuard::Answer(int connection) const
{
    const auto deadline = Clock::now() + ReadTimeout;
    Frame frame{};
    if (!ReadAll(connection, &frame, sizeof frame, deadline) || frame.tag != CommandLineTag ||
        frame.length > MaxCommandLine)
        return;
    std::string commandLine(frame.length, '\0');
    if (!ReadAll(connection, commandLine.data(), commandLine.size(), deadline))
        return;
    m_handler(commandLine);
    const char answer = 1;
    WriteAll(connection, &answer, 1, deadline);
}

} // namespace Orvo::Platform

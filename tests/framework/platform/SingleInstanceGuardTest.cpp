/*
 * Tests for the single-instance guard, run with several guards in one process against a temporary
 * folder. Claim takes a lock file named after the class, and a guard that finds the lock held
 * hands its command line over a Unix socket to the holder once that holder calls Listen.
 * StopListening removes the socket, and RuntimeFolder picks the folder the guard should use. Each
 * test calls Claim before Listen, and Inbox gathers what the handler receives on the listening
 * thread.
 */
#include "framework/platform/SingleInstanceGuard.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Orvo::Platform
{
namespace
{

using Outcome = SingleInstanceGuard::Outcome;
// The lock file's name is built from this, as the first test checks: folder + "/" + ClassName +
// "Prevent".
constexpr const char* ClassName = "{7D0C-TEST}_ControlPanel";

// Collects what a listening guard hears, from the guard's thread.
class Inbox
{
public:
    // The lambda captures this. Each test therefore declares its Inbox before the guard that
    // listens, so the Inbox is destroyed after that guard.
    SingleInstanceGuard::ActivationHandler Handler()
    {
        return [this](const std::string& text)
        {
            std::lock_guard lock(m_mutex);
            m_received.push_back(text);
            m_changed.notify_all();
        };
    }

    // Waits at most five seconds, then returns a copy of whatever has arrived, even if that is
    // fewer than count. A missing message then fails the comparison instead of hanging the test.
    std::vector<std::string> WaitFor(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_received.size() >= count; });
        return m_received;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_received;
};

// lstat reports a symbolic link's own mode rather than its target's. The zero-initialised stat
// makes a failed lstat return 0, which no expected mode matches.
mode_t ModeOf(const std::string& path)
{
    struct stat info
    {
    };
    lstat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// The socket names in a folder, final or still private.
std::vector<std::string> SocketsIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        // Any name containing ".socket" counts, whatever comes before or after it, so unfinished
        // socket files are caught too.
        if (entry.path().filename().string().find(".socket") != std::string::npos)
            names.push_back(entry.path().filename().string());
    }
    return names;
}

class SingleInstanceGuardTest : public ::testing::Test
{
protected:
    Orvo::Test::TemporaryFolder m_folder;
};

TEST_F(SingleInstanceGuardTest, TheFirstHoldsTheLockAndALaterStartWithoutAWindowRunsAnyway)
{
    SingleInstanceGuard first(ClassName, m_folder.GetPath());
    EXPECT_EQ(first.Claim(""), Outcome::First);
    EXPECT_EQ(first.GetLockPath(), m_folder.GetPath() + "/" + ClassName + "Prevent");
    EXPECT_EQ(ModeOf(first.GetLockPath()), 0600u);

    // It is given a while to make its window; one that never does cannot lock later starts out.
    SingleInstanceGuard second(ClassName, m_folder.GetPath(), std::chrono::milliseconds(300));
    // The timing shows the second guard waited for its whole 300 ms before giving up on a window
    // that never appeared.
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(second.Claim("-x"), Outcome::FirstHasNoWindow);
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(300));

    // A different class name gives a separate lock file, so this guard is first even while the
    // other lock is held.
    SingleInstanceGuard otherProgram("{OTHER}_ControlPanel", m_folder.GetPath());
    EXPECT_EQ(otherProgram.Claim(""), Outcome::First);
}

TEST_F(SingleInstanceGuardTest, ALaterStartWaitsForAFirstInstanceThatIsStillMakingItsWindow)
{
    Inbox inbox;
    SingleInstanceGuard first(ClassName, m_folder.GetPath());
    ASSERT_EQ(first.Claim(""), Outcome::First);
    // Listen starts only after 300 ms. The Forwarded outcome below is therefore only reached if
    // Claim's default wait outlasts this delay.
    std::thread listenSoon(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            first.Listen(inbox.Handler());
        });
    EXPECT_EQ(SingleInstanceGuard(ClassName, m_folder.GetPath()).Claim("soon"), Outcome::Forwarded);
    listenSoon.join();
    EXPECT_EQ(inbox.WaitFor(1), std::vector<std::string>{"soon"});
}

TEST_F(SingleInstanceGuardTest, ALaterStartHandsItsCommandLineToTheListeningInstance)
{
    Inbox inbox;
    SingleInstanceGuard first(ClassName, m_folder.GetPath());
    ASSERT_EQ(first.Claim(""), Outcome::First);
    ASSERT_TRUE(first.Listen(inbox.Handler()));
    EXPECT_EQ(ModeOf(first.GetSocketPath()), 0600u);

    // Quotes, backslashes and spaces must arrive unchanged. The empty command line that follows is
    // still delivered, as an empty string.
    EXPECT_EQ(SingleInstanceGuard(ClassName, m_folder.GetPath()).Claim("/renderer_gdi \"C:\\x y\""),
              Outcome::Forwarded);
    EXPECT_EQ(SingleInstanceGuard(ClassName, m_folder.GetPath()).Claim(""), Outcome::Forwarded);
    const std::vector<std::string> expected = {"/renderer_gdi \"C:\\x y\"", ""};
    EXPECT_EQ(inbox.WaitFor(2), expected);
}

TEST_F(SingleInstanceGuardTest, AnOverlongCommandLineIsCutToTheLimit)
{
    Inbox inbox;
    SingleInstanceGuard first(ClassName, m_folder.GetPath());
    ASSERT_EQ(first.Claim(""), Outcome::First);
    ASSERT_TRUE(first.Listen(inbox.Handler()));
    // Sends MaxCommandLine + 100 bytes. The listener must receive exactly the first MaxCommandLine
    // of them.
    const std::string huge(SingleInstanceGuard::MaxCommandLine + 100, 'a');
    EXPECT_EQ(SingleInstanceGuard(ClassName, m_folder.GetPath()).Claim(huge), Outcome::Forwarded);
    const auto received = inbox.WaitFor(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], huge.substr(0, SingleInstanceGuard::MaxCommandLine));
}

TEST_F(SingleInstanceGuardTest, OnlyOneInstanceListensAndItsSocketGoesWithIt)
{
    Inbox inbox;
    SingleInstanceGuard first(ClassName, m_folder.GetPath());
    ASSERT_EQ(first.Claim(""), Outcome::First);
    ASSERT_TRUE(first.Listen(inbox.Handler()));
    SingleInstanceGuard second(ClassName, m_folder.GetPath());
    // second never claimed anything, but Listen still fails because the socket is already being
    // served.
    EXPECT_FALSE(second.Listen(inbox.Handler()));
    first.StopListening();
    // access fails once StopListening has removed the socket file.
    EXPECT_NE(access(first.GetSocketPath().c_str(), F_OK), 0);
}

TEST_F(SingleInstanceGuardTest, ALeftOverSocketNeverBlocksAndIsReplaced)
{
    std::string socketPath;
    {
        // This guard never claims the lock. It only supplies the socket path, and its lock is gone
        // once the block ends.
        SingleInstanceGuard gone(ClassName, m_folder.GetPath());
        socketPath = gone.GetSocketPath();
    }
    // What a killed instance leaves: a socket file nobody listens on.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketPath.c_str());
    // bind creates the socket file. Closing without listen leaves a file that refuses every
    // connection.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);

    Inbox inbox;
    SingleInstanceGuard next(ClassName, m_folder.GetPath());
    EXPECT_EQ(next.Claim(""), Outcome::First);
    // A leftover socket does not count as a listener: this start waits out its default time and
    // then reports FirstHasNoWindow.
    EXPECT_EQ(SingleInstanceGuard(ClassName, m_folder.GetPath()).Claim("early"), Outcome::FirstHasNoWindow);
    // Listen must succeed even though a socket file already sits at the path.
    ASSERT_TRUE(next.Listen(inbox.Handler()));
    EXPECT_EQ(SingleInstanceGuard(ClassName, m_folder.GetPath()).Claim("late"), Outcome::Forwarded);
    EXPECT_EQ(inbox.WaitFor(1), std::vector<std::string>{"late"});
}

// A deep home folder makes the socket path longer than a socket address holds.
TEST_F(SingleInstanceGuardTest, AFallbackFolderInADeepHomeStillHandsOverTheCommandLine)
{
    std::string home = m_folder.GetPath();
    // Grows the home path to at least twice sun_path's size, so the socket path cannot fit in a
    // socket address.
    while (home.size() < 2 * sizeof(sockaddr_un::sun_path))
        home += "/a-rather-long-folder-name";
    std::filesystem::create_directories(home);
    // With both XDG variables unset, RuntimeFolder falls back to HOME/.local/state/orvo.
    Orvo::Test::ScopedEnvironment environment{
        {"XDG_RUNTIME_DIR", std::nullopt}, {"XDG_STATE_HOME", std::nullopt}, {"HOME", home}};
    const std::string folder = SingleInstanceGuard::RuntimeFolder();
    ASSERT_EQ(folder, home + "/.local/state/orvo");

    Inbox inbox;
    SingleInstanceGuard first(ClassName, folder);
    ASSERT_EQ(first.Claim(""), Outcome::First);
    ASSERT_TRUE(first.Listen(inbox.Handler()));
    EXPECT_EQ(ModeOf(first.GetSocketPath()), 0600u);
    EXPECT_FALSE(SingleInstanceGuard(ClassName, folder).Listen(inbox.Handler()));
    EXPECT_EQ(SingleInstanceGuard(ClassName, folder).Claim("deep"), Outcome::Forwarded);
    EXPECT_EQ(inbox.WaitFor(1), std::vector<std::string>{"deep"});
    first.StopListening();
    // Even in this deep folder, StopListening leaves no socket file, final or unfinished.
    EXPECT_EQ(SocketsIn(folder), std::vector<std::string>{});
}

// Out of descriptors half-way: the socket file must not be left behind with nobody serving it.
TEST_F(SingleInstanceGuardTest, AFailedListenLeavesNoSocketBehind)
{
    SingleInstanceGuard first(ClassName, m_folder.GetPath());
    ASSERT_EQ(first.Claim(""), Outcome::First);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    // dup returns the lowest free descriptor number. Closing it again means the limit below can be
    // counted from that number.
    const int lowestFree = dup(0);
    close(lowestFree);
    // Room for the socket and one end of the stop pipe, not both.
    rlimit tight = saved;
    // The limit is one past the highest descriptor that may be opened. For example, a lowest free
    // number of 5 gives a limit of 7, which allows only descriptors 5 and 6.
    tight.rlim_cur = static_cast<rlim_t>(lowestFree) + 2;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    const bool listening = first.Listen([](const std::string&) {});
    // The limit is restored before any checks, so the retry below and the test framework can open
    // descriptors again.
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_FALSE(listening);
    EXPECT_EQ(SocketsIn(m_folder.GetPath()), std::vector<std::string>{});
    // With descriptors available again, Listen succeeds, so the failed attempt left nothing behind
    // that blocks it.
    EXPECT_TRUE(first.Listen([](const std::string&) {}));
}

TEST_F(SingleInstanceGuardTest, TheLockIsFreeOnceItsHolderIsGone)
{
    {
        // The guard's destructor releases the lock when the block ends.
        SingleInstanceGuard first(ClassName, m_folder.GetPath());
        ASSERT_EQ(first.Claim(""), Outcome::First);
    }
    SingleInstanceGuard next(ClassName, m_folder.GetPath());
    EXPECT_EQ(next.Claim(""), Outcome::First);
}

TEST_F(SingleInstanceGuardTest, MalformedMessagesAreIgnoredAndServingGoesOn)
{
    Inbox inbox;
    SingleInstanceGuard first(ClassName, m_folder.GetPath());
    ASSERT_EQ(first.Claim(""), Outcome::First);
    ASSERT_TRUE(first.Listen(inbox.Handler()));

    // Each frame is two raw 32-bit words, 8 bytes in all, written straight to the listening
    // socket.
    const std::uint32_t badFrames[][2] = {{1124, 0}, {1125, 0x7FFFFFFF}};
    for (const auto& frame : badFrames)
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, first.GetSocketPath().c_str());
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(send(fd, frame, sizeof frame, 0), static_cast<ssize_t>(sizeof frame));
        char answer = 0;
        // recv returning 0 means the guard closed the connection in an orderly way without writing
        // anything.
        EXPECT_EQ(recv(fd, &answer, 1, 0), 0); // closed without an answer
        close(fd);
    }
    // A proper hand-over after the bad frames shows the listener is still serving.
    EXPECT_EQ(SingleInstanceGuard(ClassName, m_folder.GetPath()).Claim("good"), Outcome::Forwarded);
    EXPECT_EQ(inbox.WaitFor(1), std::vector<std::string>{"good"});
}

TEST_F(SingleInstanceGuardTest, NoUsableFolderMeansEveryStartIsTheFirst)
{
    // An empty folder gives no lock to hold: Claim reports First, and Listen fails.
    SingleInstanceGuard guard(ClassName, "");
    EXPECT_EQ(guard.Claim(""), Outcome::First);
    EXPECT_FALSE(guard.Listen([](const std::string&) {}));
}

TEST_F(SingleInstanceGuardTest, RuntimeFolderIsPrivateOrAFolderOfTheUserInTheStateHome)
{
    const std::string privateFolder = m_folder.GetPath() + "/run";
    const std::string temporary = m_folder.GetPath() + "/tmp";
    mkdir(privateFolder.c_str(), 0700);
    // mkdir applies the umask. The later chmod, not this call, is what makes the runtime folder
    // writable by others.
    mkdir(temporary.c_str(), 0777);
    Orvo::Test::ScopedEnvironment environment{{"XDG_RUNTIME_DIR", privateFolder},
                                              {"XDG_STATE_HOME", m_folder.GetPath() + "/state"},
                                              {"TMPDIR", temporary}};
    // A runtime folder only its owner can write to is used as it is.
    EXPECT_EQ(SingleInstanceGuard::RuntimeFolder(), privateFolder);

    // A runtime folder others may write to is passed over for one in the user's state home;
    // the shared temporary folder, where anyone could take the name first, is never used.
    chmod(privateFolder.c_str(), 0777);
    const std::string fallback = m_folder.GetPath() + "/state/orvo";
    EXPECT_EQ(SingleInstanceGuard::RuntimeFolder(), fallback);
    // The fallback folder is created with owner-only permissions.
    EXPECT_EQ(ModeOf(fallback), 0700u);
    EXPECT_TRUE(std::filesystem::is_empty(temporary));
    // An unset runtime variable leads to the same fallback folder.
    environment.Set("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(SingleInstanceGuard::RuntimeFolder(), fallback);
}

TEST_F(SingleInstanceGuardTest, AFallbackFolderOthersCouldHaveTouchedIsRefusedWithAReason)
{
    Orvo::Test::ScopedEnvironment environment{{"XDG_RUNTIME_DIR", std::nullopt},
                                              {"XDG_STATE_HOME", m_folder.GetPath()}};
    const std::string fallback = m_folder.GetPath() + "/orvo";
    // Each spoiler prepares the fallback path in a form RuntimeFolder must refuse: writable by
    // others, writable by the group, a symbolic link, or owned by another user. chmod follows
    // mkdir because mkdir applies the umask.
    const std::function<bool()> spoilers[] = {
        [&] { return mkdir(fallback.c_str(), 0777) == 0 && chmod(fallback.c_str(), 0777) == 0; },
        [&] { return mkdir(fallback.c_str(), 0720) == 0 && chmod(fallback.c_str(), 0720) == 0; },
        [&] { return symlink(m_folder.GetPath().c_str(), fallback.c_str()) == 0; },
        [&] {
            // Changing the owner to another uid needs privilege, so this case may fail to set up.
            return mkdir(fallback.c_str(), 0700) == 0 && chown(fallback.c_str(), getuid() + 1, getgid()) == 0;
        },
    };
    for (std::size_t i = 0; i < std::size(spoilers); ++i)
    {
        SCOPED_TRACE(i);
        // Clears the previous case. filesystem::remove deletes a link itself, not its target, and
        // removes only an empty folder.
        std::filesystem::remove(fallback);
        if (!spoilers[i]())
        {
            EXPECT_EQ(i, 3u) << "only handing a folder to another user may be out of reach";
            continue;
        }
        std::string problem;
        // A refused fallback yields an empty folder, and the problem text must name the rejected
        // path.
        EXPECT_EQ(SingleInstanceGuard::RuntimeFolder(&problem), "");
        EXPECT_NE(problem.find(fallback), std::string::npos) << problem;
    }
}

} // namespace
} // namespace Orvo::Platform

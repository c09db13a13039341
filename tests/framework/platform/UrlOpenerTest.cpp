/*
 * Tests that UrlOpener refuses texts that could act as options or that hold control characters,
 * passes the address as one argument without a shell, and reports both a failed start and the
 * opener's exit status.
 */
#include "framework/platform/UrlOpener.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>

namespace Orvo::Platform
{
namespace
{

TEST(UrlOpenerTest, RefusesTextsThatCouldActAsOptionsOrCarryControlCharacters)
{
    EXPECT_TRUE(UrlOpener::IsAcceptable("https://example.org/a?b=c&d=e"));
    EXPECT_TRUE(UrlOpener::IsAcceptable("file:///home/user/My Documents/x.pdf"));
    // Shell characters are accepted, because the address never passes through a shell.
    EXPECT_TRUE(UrlOpener::IsAcceptable("https://example.org/$(reboot);`x`|y"));
    EXPECT_FALSE(UrlOpener::IsAcceptable(""));
    EXPECT_FALSE(UrlOpener::IsAcceptable("--help"));
    EXPECT_FALSE(UrlOpener::IsAcceptable("https://example.org/\nsecond"));
    // Uses an explicit length of 3 so the embedded NUL stays in the string.
    EXPECT_FALSE(UrlOpener::IsAcceptable(std::string("a\0b", 3)));
    // Open refuses an unacceptable text, here one starting with a dash, and reports failure.
    EXPECT_FALSE(UrlOpener("/bin/true").Open("-x"));
}

TEST(UrlOpenerTest, PassesTheAddressAsOneArgumentWithoutAShell)
{
    Orvo::Test::TemporaryFolder folder;
    const std::string output = folder.GetPath() + "/arguments";
    const std::string script = folder.GetPath() + "/opener";
    // The script writes its argument count, then each argument, each followed by "|". It writes to
    // a .part file and renames it, so the test never reads a half-written file.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << output << ".part'\nmv '" << output
                          << ".part' '" << output << "'\n";
    chmod(script.c_str(), 0700);

    const std::string url = "https://example.org/a b;$(touch " + folder.GetPath() + "/pwned)";
    ASSERT_TRUE(UrlOpener(script).Open(url));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls every 10 ms for up to 10 s, because the opener runs on its own.
    while (!std::filesystem::exists(output) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::stringstream received;
    received << std::ifstream(output).rdbuf();
    // "1|" shows the spaces and semicolon did not split the address into several arguments.
    EXPECT_EQ(received.str(), "1|" + url + "|");
    // The command substitution in the address was never run.
    EXPECT_FALSE(std::filesystem::exists(folder.GetPath() + "/pwned"));
}

TEST(UrlOpenerTest, AMissingOpenerIsReported)
{
    EXPECT_FALSE(UrlOpener("/no/such/opener").Open("https://example.org"));
}

// xdg-open ends with a failure status when no program takes the address.
TEST(UrlOpenerTest, TheOutcomeTellsWhetherTheOpenerSucceeded)
{
    // /bin/true exits with 0 and /bin/false with a failure status, so the callback should get true
    // and then false.
    for (const auto& [opener, opened] : {std::pair{"/bin/true", true}, std::pair{"/bin/false", false}})
    {
        // Shared with the opener's thread, which may outlive a failed wait.
        const auto outcome = std::make_shared<std::promise<bool>>();
        std::future<bool> told = outcome->get_future();
        ASSERT_TRUE(
            UrlOpener(opener).Open("https://example.org", [outcome](bool ok) { outcome->set_value(ok); }));
        ASSERT_EQ(told.wait_for(std::chrono::seconds(10)), std::future_status::ready) << opener;
        EXPECT_EQ(told.get(), opened) << opener;
    }
}

} // namespace
} // namespace Orvo::Platform

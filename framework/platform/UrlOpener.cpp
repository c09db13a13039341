#include "framework/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <utility>

extern char** environ;

namespace Orvo::Platform
{

UrlOpener::UrlOpener(std::string program) : m_program(std::move(program)) {}

bool UrlOpener::IsAcceptable(const std::string& url)
{
    if (url.empty() || url.front() == '-')
        return false;
    for (const char c : url)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

bool UrlOpener::Open(const std::string& url, Outcome outcome) const
{
    if (!IsAcceptable(url))
        return false;
    std::string program = m_program;
    std::string argument = url;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return false;
    // xdg-open may keep running as long as the browser it started; reaping it must not hold up
    // the user-interface thread, and an unreaped child would linger as a zombie.
    std::thread(
        [child, outcome = std::move(outcome)]
        {
            const auto started = std::chrono::steady_clock::now();
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR)
            {
            }
            const bool succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (outcome)
                outcome(succeeded || std::chrono::steady_clock::now() - started >= SettleTime);
        })
        .detach();
    return true;
}

} // namespace Orvo::Platform

#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace Orvo::Platform
{

// Opens an address (web link, file, mail address) with the desktop's preferred program through
// xdg-open. The address is passed as one argument, never through a shell, and one that could be
// read as an option or that carries control characters is refused. Stateless apart from the
// program to start, which tests replace.
class UrlOpener
{
public:
    // Told on a thread of its own when the opener ends: false when it failed (no program for the
    // address, say). An opener may run as long as the browser it started, so one that ran for
    // SettleTime counts as having opened the address, whatever its end.
    using Outcome = std::function<void(bool opened)>;
    static constexpr std::chrono::seconds SettleTime{10};

    explicit UrlOpener(std::string program = "xdg-open");

    // True when the opener was started (false when it is not installed or the address is
    // refused); its exit is collected in the background and handed to `outcome`, when given.
    bool Open(const std::string& url, Outcome outcome = {}) const;

    static bool IsAcceptable(const std::string& url);

private:
    std::string m_program;
};

} // namespace Orvo::Platform

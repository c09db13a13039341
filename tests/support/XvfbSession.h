#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace Orvo::Test
{

// A private X display for window tests: starts "Xvfb :N -nolisten tcp" on a free display number
// (a taken number makes the server exit; -displayfd says when it is ready), points DISPLAY at it
// for this process and its children, and stops the server and restores DISPLAY when it goes
// away. Never waits longer than a few seconds for the server. Owned by a test fixture or a
// suite's environment.
class XvfbSession
{
public:
    XvfbSession();
    ~XvfbSession();
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    bool IsRunning() const { return m_server > 0 && !m_display.empty(); }
    // ":N", or empty when the server did not start.
    const std::string& GetDisplay() const { return m_display; }
    // Why the server did not start.
    const std::string& GetError() const { return m_error; }
    // Ends the server now, as a crash or a logout would; DISPLAY keeps its name until the session
    // goes away. Clients of this process must have closed their connections first: Xlib ends a
    // process whose connection breaks.
    void Stop();

private:
    void TryDisplay(int number);

    pid_t m_server = -1;
    std::string m_display;
    std::string m_error;
    std::optional<std::string> m_previousDisplay;
};

} // namespace Orvo::Test

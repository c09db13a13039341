#pragma once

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
    explicit UrlOpener(std::string program = "xdg-open");

    // True when the opener was started; its exit is collected in the background.
    bool Open(const std::string& url) const;

    static bool IsAcceptable(const std::string& url);

private:
    std::string m_program;
};

} // namespace Orvo::Platform

#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

namespace Orvo::Test
{

// Another program's view of the X clipboard: reads the CLIPBOARD selection as UTF-8 text, or
// takes it over with a text of its own and hands that out to whoever asks. Owns one connection to
// $DISPLAY and a small unmapped window; use it from one thread at a time.
class X11Selection
{
public:
    X11Selection();
    ~X11Selection();
    X11Selection(const X11Selection&) = delete;
    X11Selection& operator=(const X11Selection&) = delete;

    bool IsConnected() const { return m_display != nullptr; }

    // The clipboard's text, asked of its owner until it answers with text or the time is up.
    std::optional<std::string> ReadClipboard(std::chrono::milliseconds timeout);
    // Becomes the clipboard's owner with the text; false when the server did not agree.
    bool OwnClipboard(const std::string& text);
    // Answers requests for the owned text until stop is set; returns how many it answered.
    int Serve(const std::atomic<bool>& stop);

private:
    void* m_display = nullptr;
    unsigned long m_window = 0;
    std::string m_text;
};

} // namespace Orvo::Test

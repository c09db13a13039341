#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orvo::Test
{

// A window-manager's-eye view of the test display: finds top-level windows by title, reads
// their geometry and asks them to close as a title bar's close button would. Owns one
// connection to $DISPLAY. For window tests that drive other processes.
class X11Client
{
public:
    struct Geometry
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool mapped = false;
    };

    // WM_NORMAL_HINTS's size limits; 0 where the window sets none.
    struct SizeLimits
    {
        int minWidth = 0;
        int minHeight = 0;
        int maxWidth = 0;
        int maxHeight = 0;
    };

    struct TopLevel
    {
        unsigned long id = 0;
        std::string title;
        bool mapped = false;
    };

    X11Client();
    ~X11Client();
    X11Client(const X11Client&) = delete;
    X11Client& operator=(const X11Client&) = delete;

    bool IsConnected() const { return m_display != nullptr; }

    // The first mapped top-level window with the title, waiting for it up to the timeout. Under
    // a window manager that frames windows, the client window inside the frame.
    std::optional<unsigned long> FindWindow(const std::string& title, std::chrono::milliseconds timeout);
    std::optional<Geometry> GetGeometry(unsigned long window);
    // The geometry of the outermost window holding this one: the window manager's frame, or the
    // window itself when nothing frames it.
    std::optional<Geometry> GetFrameGeometry(unsigned long window);
    // Every top-level window now, for diagnostics when a window is not found.
    std::vector<TopLevel> GetTopLevels();
    // Whether a window manager runs on the display (it names itself on the root window).
    bool HasWindowManager();
    // The window's pixels as 0xRRGGBB, row after row, as the display shows them now; empty when
    // the window cannot be read.
    std::vector<std::uint32_t> CaptureWindow(unsigned long window, int& width, int& height);
    // Sends WM_DELETE_WINDOW, the message a close button sends.
    bool RequestClose(unsigned long window);
    std::optional<SizeLimits> GetSizeLimits(unsigned long window);
    // The actions the window manager offers for the window (_NET_WM_ALLOWED_ACTIONS), by name.
    std::vector<std::string> GetAllowedActions(unsigned long window);
    // Asks the window manager to maximise the window, as its maximise button would.
    bool RequestMaximize(unsigned long window);

private:
    void* m_display = nullptr;
};

} // namespace Orvo::Test

#include "tests/support/X11Client.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

namespace Orvo::Test
{
namespace
{

Display* AsDisplay(void* display)
{
    return static_cast<Display*>(display);
}

// Errors for windows that vanish while being looked at are expected; Xlib's default handler
// would end the test program.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

X11Client::X11Client()
{
    XSetErrorHandler(&IgnoreErrors);
    m_display = XOpenDisplay(nullptr);
}

X11Client::~X11Client()
{
    if (m_display != nullptr)
        XCloseDisplay(AsDisplay(m_display));
}

std::optional<unsigned long> X11Client::FindWindow(const std::string& title,
                                                   std::chrono::milliseconds timeout)
{
    if (m_display == nullptr)
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do
    {
        for (const TopLevel& window : TopLevels())
        {
            if (window.mapped && window.title == title)
                return window.id;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

std::vector<X11Client::TopLevel> X11Client::TopLevels()
{
    std::vector<TopLevel> found;
    if (m_display == nullptr)
        return found;
    Display* display = AsDisplay(m_display);
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return found;
    for (unsigned i = 0; i < count; ++i)
    {
        TopLevel window;
        window.id = children[i];
        // Toolkits write the title as UTF-8 in _NET_WM_NAME and may leave WM_NAME in another
        // encoding, so the UTF-8 one is asked first.
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(display, children[i], netWmName, 0, 1024, False, utf8, &type, &format, &items,
                               &after, &value) == Success &&
            value != nullptr)
        {
            window.title.assign(reinterpret_cast<const char*>(value), items);
            XFree(value);
        }
        char* name = nullptr;
        if (window.title.empty() && XFetchName(display, children[i], &name) != 0 && name != nullptr)
        {
            window.title = name;
            XFree(name);
        }
        XWindowAttributes attributes{};
        window.mapped = XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                        attributes.map_state == IsViewable;
        found.push_back(window);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

std::optional<X11Client::Geometry> X11Client::GeometryOf(unsigned long window)
{
    if (m_display == nullptr)
        return std::nullopt;
    Display* display = AsDisplay(m_display);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return std::nullopt;
    Window child = 0;
    Geometry geometry;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &geometry.x, &geometry.y,
                          &child);
    geometry.width = attributes.width;
    geometry.height = attributes.height;
    geometry.mapped = attributes.map_state == IsViewable;
    return geometry;
}

bool X11Client::RequestClose(unsigned long window)
{
    if (m_display == nullptr)
        return false;
    Display* display = AsDisplay(m_display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    XFlush(display);
    return sent;
}

} // namespace Orvo::Test

/*
 * Inspects and drives windows on the X display for tests through Xlib. It finds windows by title,
 * reads their position, size, frame, size hints and allowed actions, captures their pixels, and
 * sends close and maximise requests. The constructor installs an error handler that ignores X
 * errors and opens the default display. Each method returns an empty or false result when that
 * open failed. Lookups walk down from the root a few levels, since a window manager may wrap
 * clients in untitled frames.
 */
#include "tests/support/X11Client.h"

#include <X11/Xatom.h>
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
    // Returning 0 lets the program continue past the error.
    return 0;
}

// Frames sit between the root and a client window; a client is looked for this deep.
constexpr int FrameDepth = 3;

std::string TitleOf(Display* display, Window window)
{
    // Toolkits write the title as UTF-8 in _NET_WM_NAME and may leave WM_NAME in another
    // encoding, so the UTF-8 one is asked first.
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    std::string title;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    // Reads up to 1024 32-bit units, that is 4096 bytes, of the property; for 8-bit data items
    // counts bytes, so a longer title is cut at that length.
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &items, &after,
                           &value) == Success &&
        value != nullptr)
    {
        title.assign(reinterpret_cast<const char*>(value), items);
        XFree(value);
    }
    char* name = nullptr;
    // WM_NAME is asked only when _NET_WM_NAME gave nothing; a window with neither gives an empty
    // title.
    if (title.empty() && XFetchName(display, window, &name) != 0 && name != nullptr)
    {
        title = name;
        XFree(name);
    }
    return title;
}

// The children of the window with their titles; an untitled child (a window manager's frame) is
// looked into for the client it holds.
void CollectTitled(Display* display, Window parentWindow, int depth, std::vector<X11Client::TopLevel>& found)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parentWindow, &root, &parent, &children, &count) == 0)
        return;
    // Every child of the root is reported, titled or not, so GetTopLevels lists frames too; deeper
    // down only titled windows are kept.
    const bool atRoot = parentWindow == DefaultRootWindow(display);
    for (unsigned i = 0; i < count; ++i)
    {
        X11Client::TopLevel window;
        window.id = children[i];
        window.title = TitleOf(display, children[i]);
        XWindowAttributes attributes{};
        // IsViewable needs all ancestors mapped as well, so a mapped window inside an unmapped
        // frame counts as unmapped.
        window.mapped = XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                        attributes.map_state == IsViewable;
        // An untitled window is searched before it is itself appended, so a frame's client comes
        // ahead of its frame in the list.
        if (window.title.empty() && depth > 1)
            CollectTitled(display, children[i], depth - 1, found);
        if (atRoot || !window.title.empty())
            found.push_back(window);
    }
    if (children != nullptr)
        XFree(children);
}

} // namespace

X11Client::X11Client()
{
    // Xlib's error handler is process-wide, and it is installed before the display is opened, so
    // errors while opening are covered too.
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
    // The do-while searches at least once, so a zero timeout still makes one full search;
    // afterwards the search repeats every 10 ms.
    do
    {
        for (const TopLevel& window : GetTopLevels())
        {
            // The title must match exactly and the window must be viewable; the first match in
            // GetTopLevels order wins.
            if (window.mapped && window.title == title)
                return window.id;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

std::vector<X11Client::TopLevel> X11Client::GetTopLevels()
{
    std::vector<TopLevel> found;
    if (m_display != nullptr)
        CollectTitled(AsDisplay(m_display), DefaultRootWindow(AsDisplay(m_display)), FrameDepth, found);
    return found;
}

bool X11Client::HasWindowManager()
{
    if (m_display == nullptr)
        return false;
    Display* display = AsDisplay(m_display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    // A window manager advertises itself by holding one window in _NET_SUPPORTING_WM_CHECK on the
    // root, so exactly one item must come back.
    const bool present = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                            XA_WINDOW, &type, &format, &items, &after, &value) == Success &&
                         value != nullptr && items == 1;
    if (value != nullptr)
        XFree(value);
    return present;
}

std::optional<X11Client::Geometry> X11Client::GetGeometry(unsigned long window)
{
    if (m_display == nullptr)
        return std::nullopt;
    Display* display = AsDisplay(m_display);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return std::nullopt;
    Window child = 0;
    Geometry geometry;
    // The attributes give a position relative to the parent, so the origin is translated to root
    // coordinates instead; the call's result is not checked.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &geometry.x, &geometry.y,
                          &child);
    geometry.width = attributes.width;
    geometry.height = attributes.height;
    geometry.mapped = attributes.map_state == IsViewable;
    return geometry;
}

std::optional<X11Client::Geometry> X11Client::GetFrameGeometry(unsigned long window)
{
    if (m_display == nullptr)
        return std::nullopt;
    Display* display = AsDisplay(m_display);
    Window outermost = window;
    for (;;)
    {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, outermost, &root, &parent, &children, &count) == 0)
            return std::nullopt;
        if (children != nullptr)
            XFree(children);
        // Climbs to the ancestor whose parent is the root, the outermost frame; for an undecorated
        // top-level window that is the window itself.
        if (parent == root || parent == 0)
            break;
        outermost = parent;
    }
    return GetGeometry(outermost);
}

std::vector<std::uint32_t> X11Client::CaptureWindow(unsigned long window, int& width, int& height)
{
    width = 0;
    height = 0;
    const auto geometry = GetGeometry(window);
    if (!geometry || !geometry->mapped)
        return {};
    Display* display = AsDisplay(m_display);
    // Reads the window's full size from its own origin in Z format; this needs the window
    // viewable, which is checked above.
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(geometry->width),
                              static_cast<unsigned>(geometry->height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(geometry->width) * static_cast<std::size_t>(geometry->height));
    for (int y = 0; y < geometry->height; ++y)
    {
        for (int x = 0; x < geometry->width; ++x)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    }
    XDestroyImage(image);
    // width and height are set only on success; any earlier return leaves them 0 with an empty
    // vector.
    width = geometry->width;
    height = geometry->height;
    return pixels;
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
    // A WM_DELETE_WINDOW message in WM_PROTOCOLS form, as the ICCCM defines it, goes to the window
    // itself, and its client decides whether to close.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    // XFlush sends the queued event now instead of waiting for a later call that flushes.
    XFlush(display);
    return sent;
}

std::optional<X11Client::SizeLimits> X11Client::GetSizeLimits(unsigned long window)
{
    if (m_display == nullptr)
        return std::nullopt;
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(AsDisplay(m_display), window, &hints, &supplied) == 0)
        return std::nullopt;
    SizeLimits limits;
    // Only the limits whose flag is set are copied; the others keep SizeLimits' defaults.
    if ((hints.flags & PMinSize) != 0)
    {
        limits.minWidth = hints.min_width;
        limits.minHeight = hints.min_height;
    }
    if ((hints.flags & PMaxSize) != 0)
    {
        limits.maxWidth = hints.max_width;
        limits.maxHeight = hints.max_height;
    }
    return limits;
}

std::vector<std::string> X11Client::GetAllowedActions(unsigned long window)
{
    std::vector<std::string> actions;
    if (m_display == nullptr)
        return actions;
    Display* display = AsDisplay(m_display);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    // Reads up to 64 atoms; each is turned into its name, such as _NET_WM_ACTION_CLOSE, and an
    // atom whose name cannot be fetched is skipped.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ALLOWED_ACTIONS", False), 0, 64,
                           False, XA_ATOM, &type, &format, &items, &after, &value) != Success ||
        value == nullptr)
        return actions;
    // Xlib hands back 32-bit property data as an array of long, which has the size of Atom.
    const auto* atoms = reinterpret_cast<const Atom*>(value);
    for (unsigned long i = 0; i < items; ++i)
    {
        if (char* name = XGetAtomName(display, atoms[i]))
        {
            actions.emplace_back(name);
            XFree(name);
        }
    }
    XFree(value);
    return actions;
}

bool X11Client::RequestMaximize(unsigned long window)
{
    if (m_display == nullptr)
        return false;
    Display* display = AsDisplay(m_display);
    constexpr long Add = 1;
    constexpr long FromApplication = 1;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    // These fields form an EWMH _NET_WM_STATE message: action 1 adds the state, the two atoms name
    // both maximised directions, and source 1 marks a normal application.
    event.xclient.data.l[0] = Add;
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[2] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[3] = FromApplication;
    // State requests go to the root with the substructure masks, so that the window manager
    // receives them instead of the client.
    const bool sent = XSendEvent(display, DefaultRootWindow(display), False,
                                 SubstructureRedirectMask | SubstructureNotifyMask, &event) != 0;
    XFlush(display);
    return sent;
}

} // namespace Orvo::Test

/*
 * Reads and takes over the X CLIPBOARD selection through a private connection and a 1x1 window
 * that is the requestor for reads and the owner for writes. ReadClipboard asks the owner to
 * convert the selection to UTF8_STRING into a property on that window, then polls for the
 * SelectionNotify answer. OwnClipboard stores the text and claims ownership; Serve must then keep
 * running to answer each SelectionRequest by writing m_text onto the requestor's window. Every
 * loop polls with short sleeps rather than blocking, so it can honour its deadline or stop flag.
 */
#include "tests/support/X11Selection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <thread>

namespace Orvo::Test
{

namespace
{

Display* AsDisplay(void* display)
{
    return static_cast<Display*>(display);
}

Atom Intern(Display* display, const char* name)
{
    return XInternAtom(display, name, False);
}

} // namespace

X11Selection::X11Selection()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    m_display = display;
    // The window is never mapped; it only has to exist as a selection owner and as the window an
    // owner writes converted text to.
    m_window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, m_window, PropertyChangeMask);
}

X11Selection::~X11Selection()
{
    if (m_display == nullptr)
        return;
    XDestroyWindow(AsDisplay(m_display), m_window);
    XCloseDisplay(AsDisplay(m_display));
}

std::optional<std::string> X11Selection::ReadClipboard(std::chrono::milliseconds timeout)
{
    Display* display = AsDisplay(m_display);
    if (display == nullptr)
        return std::nullopt;
    // The owner writes the converted text into this property on m_window, and the read below
    // deletes it again.
    const Atom property = Intern(display, "ORVO_TEST_CLIPBOARD");
    const auto ask = [&]
    {
        XConvertSelection(display, Intern(display, "CLIPBOARD"), Intern(display, "UTF8_STRING"), property,
                          m_window, CurrentTime);
        XFlush(display);
    };
    ask();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline)
    {
        XEvent event;
        if (!XCheckTypedWindowEvent(display, m_window, SelectionNotify, &event))
        {
            // Short polls let the loop notice the deadline within about 5 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // A program that has just copied may not own the clipboard yet on the server: ask again.
        if (event.xselection.property == None)
        {
            // The pause keeps the retries from flooding the server, while the deadline still
            // bounds how long they go on.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ask();
            continue;
        }
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        // Passing True deletes the property as it is read, so a later read cannot pick up stale
        // text. The length is counted in 32-bit units, so up to 4 MiB is fetched, and for 8-bit
        // text count is the byte count.
        if (XGetWindowProperty(display, m_window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                               &count, &remaining, &data) != Success ||
            data == nullptr)
            return std::nullopt;
        std::string text(reinterpret_cast<const char*>(data), count);
        XFree(data);
        return text;
    }
    return std::nullopt;
}

bool X11Selection::OwnClipboard(const std::string& text)
{
    Display* display = AsDisplay(m_display);
    if (display == nullptr)
        return false;
    m_text = text;
    const Atom clipboard = Intern(display, "CLIPBOARD");
    XSetSelectionOwner(display, clipboard, m_window, CurrentTime);
    XFlush(display);
    // XGetSelectionOwner is a round trip, so the answer reflects the server's decision on the
    // request just flushed.
    return XGetSelectionOwner(display, clipboard) == m_window;
}

int X11Selection::Serve(const std::atomic<bool>& stop)
{
    Display* display = AsDisplay(m_display);
    if (display == nullptr)
        return 0;
    const Atom targets = Intern(display, "TARGETS");
    const Atom utf8 = Intern(display, "UTF8_STRING");
    int answered = 0;
    while (!stop)
    {
        XEvent event;
        // Takes a SelectionRequest for any window on this connection and leaves other event types
        // queued.
        if (!XCheckTypedEvent(display, SelectionRequest, &event))
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        // A requestor that names no property gets the reply in a property named after the target,
        // as the ICCCM asks for obsolete clients.
        reply.xselection.property = request.property != None ? request.property : request.target;
        if (request.target == targets)
        {
            // The target list is three atoms in 32-bit format. It does not add to the returned
            // count, which counts only text deliveries.
            const Atom offered[] = {targets, utf8, XA_STRING};
            XChangeProperty(display, request.requestor, reply.xselection.property, XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(offered), 3);
        }
        else if (request.target == utf8 || request.target == XA_STRING)
        {
            XChangeProperty(display, request.requestor, reply.xselection.property, request.target, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(m_text.data()),
                            static_cast<int>(m_text.size()));
            ++answered;
        }
        else
        {
            // None in the reply tells the requestor that this target is refused.
            reply.xselection.property = None;
        }
        // With an event mask of 0 the event goes to the client that created the requestor window.
        XSendEvent(display, request.requestor, False, 0, &reply);
        XFlush(display);
    }
    return answered;
}

} // namespace Orvo::Test

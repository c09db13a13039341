/*
 * Sends synthetic key, button and motion events through XTEST on a connection the constructor
 * keeps only when the server supports that extension. Every press and release flows through
 * SendKey or SendButton, which record what is down in m_heldKeys and m_heldButtons. The destructor
 * uses those sets to release whatever is still held before closing the connection.
 */
#include "tests/support/XTestInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace Orvo::Test
{
namespace
{

Display* AsDisplay(void* display)
{
    return static_cast<Display*>(display);
}

} // namespace

XTestInput::XTestInput()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
    {
        // Without XTEST the connection is dropped at once, so m_display stays null and every call
        // returns false.
        XCloseDisplay(display);
        return;
    }
    m_display = display;
}

XTestInput::~XTestInput()
{
    if (m_display == nullptr)
        return;
    // Iterates over copies because SendKey and SendButton erase from the very sets being released.
    for (const unsigned int key : std::set<unsigned int>(m_heldKeys))
        SendKey(key, false);
    for (const unsigned int button : std::set<unsigned int>(m_heldButtons))
        SendButton(button, false);
    XCloseDisplay(AsDisplay(m_display));
}

unsigned int XTestInput::KeyCodeOf(const std::string& keysym) const
{
    const KeySym symbol = XStringToKeysym(keysym.c_str());
    // Gives 0 when the name is unknown or no key in the current keymap produces it; SendKey
    // rejects 0.
    return symbol == NoSymbol ? 0 : XKeysymToKeycode(AsDisplay(m_display), symbol);
}

bool XTestInput::SendKey(unsigned int keyCode, bool press)
{
    if (m_display == nullptr || keyCode == 0 ||
        !XTestFakeKeyEvent(AsDisplay(m_display), keyCode, press ? True : False, CurrentTime))
        return false;
    // The held sets change only after the server has accepted the event.
    if (press)
        m_heldKeys.insert(keyCode);
    else
        m_heldKeys.erase(keyCode);
    // XSync waits until the server has processed the event, so the next call or check sees its
    // effect.
    XSync(AsDisplay(m_display), False);
    return true;
}

bool XTestInput::SendButton(unsigned int button, bool press)
{
    if (m_display == nullptr ||
        !XTestFakeButtonEvent(AsDisplay(m_display), button, press ? True : False, CurrentTime))
        return false;
    if (press)
        m_heldButtons.insert(button);
    else
        m_heldButtons.erase(button);
    XSync(AsDisplay(m_display), False);
    return true;
}

bool XTestInput::PressKey(const std::string& keysym)
{
    return m_display != nullptr && SendKey(KeyCodeOf(keysym), true);
}

bool XTestInput::ReleaseKey(const std::string& keysym)
{
    return m_display != nullptr && SendKey(KeyCodeOf(keysym), false);
}

bool XTestInput::TapKey(const std::string& keysym)
{
    // The release is sent only if the press succeeded; TapKey and Click both short-circuit this
    // way.
    return PressKey(keysym) && ReleaseKey(keysym);
}

bool XTestInput::PressButton(unsigned int button)
{
    return SendButton(button, true);
}

bool XTestInput::ReleaseButton(unsigned int button)
{
    return SendButton(button, false);
}

bool XTestInput::Click(unsigned int button)
{
    return PressButton(button) && ReleaseButton(button);
}

bool XTestInput::MoveTo(int x, int y)
{
    if (m_display == nullptr)
        return false;
    // Screen -1: the screen the pointer is on.
    if (!XTestFakeMotionEvent(AsDisplay(m_display), -1, x, y, CurrentTime))
        return false;
    XSync(AsDisplay(m_display), False);
    return true;
}

} // namespace Orvo::Test

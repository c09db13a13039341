#pragma once

#include <set>
#include <string>

namespace Orvo::Test
{

// Real keyboard and pointer input on the test display through the XTEST extension, as if a user
// typed and clicked: the events reach every client through the X server, so programs under test
// see them exactly as they see a person's. Each call waits until the server has taken the event.
// Keys and buttons still held when the object goes away are released, so a failing test leaves
// no stuck key behind. Owns one connection to $DISPLAY; owned by a window test.
class XTestInput
{
public:
    XTestInput();
    ~XTestInput();
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    // False when there is no display or the server lacks XTEST.
    bool IsReady() const { return m_display != nullptr; }

    // Keys by X keysym name: "a", "Return", "Shift_L", "F1".
    bool PressKey(const std::string& keysym);
    bool ReleaseKey(const std::string& keysym);
    bool TapKey(const std::string& keysym);

    // X button numbers: 1 left, 2 middle, 3 right, 4 and 5 the wheel.
    bool PressButton(unsigned int button);
    bool ReleaseButton(unsigned int button);
    bool Click(unsigned int button);

    // Root-window (screen) coordinates.
    bool MoveTo(int x, int y);

private:
    unsigned int KeyCodeOf(const std::string& keysym) const;
    bool SendKey(unsigned int keyCode, bool press);
    bool SendButton(unsigned int button, bool press);

    void* m_display = nullptr;
    std::set<unsigned int> m_heldKeys;
    std::set<unsigned int> m_heldButtons;
};

} // namespace Orvo::Test

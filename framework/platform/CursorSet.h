#pragma once

#include "framework/platform/CursorHandle.h"

#include <array>
#include <string_view>

struct SDL_Cursor;

namespace Orvo::Platform
{

// The mouse cursors the framework asks for by name ("UI_CURSOR_ARROW", "UI_CURSOR_IBEAM", ...),
// made from the system's cursor theme on first use and freed with the set. Also the show/hide
// count and pointer warping. Owned by the application object; needs a running event loop and
// must go before it.
class CursorSet
{
public:
    CursorSet() = default;
    ~CursorSet();
    CursorSet(const CursorSet&) = delete;
    CursorSet& operator=(const CursorSet&) = delete;

    // The cursor for a framework name; unknown names get the arrow. No cursor only when the
    // system cannot make cursors.
    CursorHandle GetForName(std::string_view name);

    // Makes the cursor current for the process and returns the previous one. No cursor leaves
    // the current one in place.
    static CursorHandle MakeCurrent(CursorHandle cursor);

    // Counts shows and hides as the desktop's cursor display count does: visible while it is
    // not negative. Returns the new count.
    int Show(bool show);

    // Moves the pointer to screen coordinates.
    static bool MovePointer(int x, int y);

private:
    static constexpr std::size_t SystemCursors = 12;
    std::array<SDL_Cursor*, SystemCursors> m_cursors{};
    int m_displayCount = 0;
};

} // namespace Orvo::Platform

/*
 * Gives named cursors as SDL system cursors. Each is created on first request, kept in m_cursors
 * indexed by its SDL_SystemCursor value and freed in the destructor. Handles are bare pointers
 * into that cache. MakeCurrent, Show and MovePointer act on SDL's single global mouse state.
 */
#include "framework/platform/CursorSet.h"

#include <SDL.h>

#include <utility>

namespace Orvo::Platform
{
namespace
{

// The cache is indexed by SDL_SystemCursor value, so this pins how many such values exist.
static_assert(SDL_NUM_SYSTEM_CURSORS == 12);

// SDL's themes have no up arrow and no help cursor; the plain arrow stands in for both.
constexpr std::pair<std::string_view, SDL_SystemCursor> Names[] = {
    {"UI_CURSOR_ARROW", SDL_SYSTEM_CURSOR_ARROW},
    {"UI_CURSOR_IBEAM", SDL_SYSTEM_CURSOR_IBEAM},
    {"UI_CURSOR_WAIT", SDL_SYSTEM_CURSOR_WAIT},
    {"UI_CURSOR_CROSS", SDL_SYSTEM_CURSOR_CROSSHAIR},
    {"UI_CURSOR_UP_ARROW", SDL_SYSTEM_CURSOR_ARROW},
    {"UI_CURSOR_SIZE_ALL", SDL_SYSTEM_CURSOR_SIZEALL},
    {"UI_CURSOR_SIZE_NWSE", SDL_SYSTEM_CURSOR_SIZENWSE},
    {"UI_CURSOR_SIZE_NESW", SDL_SYSTEM_CURSOR_SIZENESW},
    {"UI_CURSOR_SIZE_WE", SDL_SYSTEM_CURSOR_SIZEWE},
    {"UI_CURSOR_SIZE_NS", SDL_SYSTEM_CURSOR_SIZENS},
    {"UI_CURSOR_NO_DROP", SDL_SYSTEM_CURSOR_NO},
    {"UI_CURSOR_HAND", SDL_SYSTEM_CURSOR_HAND},
    {"UI_CURSOR_APP_STARTING", SDL_SYSTEM_CURSOR_WAITARROW},
    {"UI_CURSOR_HELP", SDL_SYSTEM_CURSOR_ARROW},
};

} // namespace

CursorSet::~CursorSet()
{
    for (SDL_Cursor* cursor : m_cursors)
    {
        if (cursor != nullptr)
            SDL_FreeCursor(cursor);
    }
}

CursorHandle CursorSet::GetForName(std::string_view name)
{
    // An unknown name falls back to the arrow.
    SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
    for (const auto& [known, systemCursor] : Names)
    {
        if (known == name)
            id = systemCursor;
    }
    SDL_Cursor*& cursor = m_cursors[static_cast<std::size_t>(id)];
    // If creation fails, the slot stays null, a null handle is returned, and the next call tries
    // again.
    if (cursor == nullptr)
        cursor = SDL_CreateSystemCursor(id);
    return CursorHandle(cursor);
}

CursorHandle CursorSet::MakeCurrent(CursorHandle cursor)
{
    // The previous cursor is returned so the caller can restore it. A null handle changes nothing.
    SDL_Cursor* previous = SDL_GetCursor();
    auto* wanted = static_cast<SDL_Cursor*>(cursor.m_cursor);
    if (wanted != nullptr && wanted != previous)
        SDL_SetCursor(wanted);
    return CursorHandle(previous);
}

int CursorSet::Show(bool show)
{
    // A counter: the cursor is visible while it is 0 or more. From 0, Show(false) gives -1 and
    // hides it; Show(true) then gives 0 and shows it.
    m_displayCount += show ? 1 : -1;
    SDL_ShowCursor(m_displayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return m_displayCount;
}

bool CursorSet::MovePointer(int x, int y)
{
    // Coordinates are global to the desktop, not to a window. The result is true when SDL
    // succeeds.
    return SDL_WarpMouseGlobal(x, y) == 0;
}

} // namespace Orvo::Platform

#pragma once

namespace Orvo::Platform
{

// A mouse cursor as the framework passes it around: opaque outside the platform layer, which
// alone knows the window system's cursor behind it. The default handle is "no cursor". The
// CursorSet that handed it out owns the cursor; a handle must not outlive it.
class CursorHandle
{
public:
    CursorHandle() = default;

    explicit operator bool() const { return m_cursor != nullptr; }
    bool operator==(const CursorHandle&) const = default;

private:
    friend class CursorSet;
    explicit CursorHandle(void* cursor) : m_cursor(cursor) {}

    void* m_cursor = nullptr;
};

} // namespace Orvo::Platform

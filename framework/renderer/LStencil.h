#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/renderer/Geometry.h"

namespace Orvo
{

// A stencil carried through the renderer's state stack. No back-end masks with it; it is kept so
// that a look's stencil reaches the renderer and comes back unchanged. Shared by whoever passes it.
class LStencil : public virtual LRefCountedObject
{
public:
    LStencil(std::int32_t width, std::int32_t height) : m_width(width), m_height(height) {}

    std::int32_t GetWidth() const { return m_width; }
    std::int32_t GetHeight() const { return m_height; }
    RectL GetRect() const { return {0, 0, m_width, m_height}; }

private:
    std::int32_t m_width;
    std::int32_t m_height;
};

} // namespace Orvo

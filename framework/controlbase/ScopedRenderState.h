#pragma once

#include "framework/renderer/LRenderer.h"

namespace Orvo
{

// Pops the renderer state pushed or saved just before it when the scope ends, so that a part or a
// control that throws while drawing still leaves the renderer's stack as it found it.
class ScopedRenderState
{
public:
    explicit ScopedRenderState(LRenderer& renderer) : m_renderer(renderer) {}
    ScopedRenderState(const ScopedRenderState&) = delete;
    ScopedRenderState& operator=(const ScopedRenderState&) = delete;
    ~ScopedRenderState() { m_renderer.PopState(); }

private:
    LRenderer& m_renderer;
};

} // namespace Orvo

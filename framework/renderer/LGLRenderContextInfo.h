#pragma once

#include "framework/renderer/LRenderContextInfo.h"

namespace Orvo
{

namespace Platform
{
class NativeWindow;
}

// The OpenGL back-end's target for one window: the GL window the context is made current on and
// its client rectangle, as the window bridge fills it. Made by LGLRenderer::InitRenderContextInfo,
// owned by the window bridge.
class LGLRenderContextInfo : public LRenderContextInfo
{
public:
    LGLRenderContextInfo(const RectL& target, Platform::NativeWindow& window)
        : LRenderContextInfo(target, &window), m_window(window)
    {
    }

    Platform::NativeWindow& GetWindow() const { return m_window; }

private:
    Platform::NativeWindow& m_window;
};

} // namespace Orvo

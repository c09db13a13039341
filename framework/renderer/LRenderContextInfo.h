#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/renderer/Geometry.h"

#include <cstdint>
#include <vector>

namespace Orvo
{

// One rectangle of a window's update region, as left, top, right, bottom.
struct UpdateRect
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool operator==(const UpdateRect&) const = default;
};

// The per-window drawing target a renderer draws into. Created once per native window by the
// renderer's InitRenderContextInfo and owned by the window bridge, which refreshes the target
// rectangle and the update region before every frame. Back-ends derive their own.
class LRenderContextInfo : public virtual LRefCountedObject
{
public:
    LRenderContextInfo(const RectL& target, void* nativeWindow)
        : m_target(target), m_nativeWindow(nativeWindow)
    {
    }

    const RectL& GetTargetRect() const { return m_target; }
    void SetTargetRect(const RectL& target) { m_target = target; }
    // The window's identity, as the window layer hands it over; never dereferenced here.
    void* GetNativeWindow() const { return m_nativeWindow; }

    const std::vector<UpdateRect>& GetUpdateRegion() const { return m_updateRegion; }
    void SetUpdateRegion(std::vector<UpdateRect> region) { m_updateRegion = std::move(region); }

private:
    RectL m_target;
    void* m_nativeWindow;
    std::vector<UpdateRect> m_updateRegion;
};

} // namespace Orvo

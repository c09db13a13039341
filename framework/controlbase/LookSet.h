#pragma once

#include "framework/controlbase/LLook.h"
#include "framework/controlbase/LLookDescriptor.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/Geometry.h"
#include "framework/utilities/Result.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace Orvo
{

class LFont;
class LRenderer;

// The looks of one control, one per slot of its look list (an empty slot has none), each with a
// weight from 0 to 1 saying how strongly it is shown; the control class shows a state by selecting
// a slot. Draws the shown looks in order around the control's own content, and answers whether a
// point is covered for hit testing. A member of its control; it tells the control to repaint
// itself through the invalidate handler, as it knows no control.
class LookSet
{
public:
    using InvalidateHandler = std::function<void()>;

    LookSet() = default;
    explicit LookSet(InvalidateHandler invalidate) : m_invalidate(std::move(invalidate)) {}

    void SetInvalidateHandler(InvalidateHandler invalidate) { m_invalidate = std::move(invalidate); }

    // One look per filled slot, built with the given wrap flag and font; every weight is 0.
    void Build(const LLookList& lookList, bool wrap, const ConstRCPtr<LFont>& font);

    // Each passes the change to every look and returns whether any look changed.
    bool SetSize(std::int32_t width, std::int32_t height);
    bool SetText(const StringW& text);
    bool SetFont(const ConstRCPtr<LFont>& font);

    std::int32_t GetLookCount() const { return static_cast<std::int32_t>(m_looks.size()); }
    // Out of range: E_INVALIDARG and nothing changes. A weight outside 0..1 is not stored, but
    // exclusive still clears the others. S_OK and a repaint when anything changed, else S_FALSE.
    HRESULT SetLookWeight(std::int32_t index, float weight, bool exclusive);
    // Shows one slot alone.
    HRESULT SelectLook(std::int32_t index);
    // 0 out of range.
    float GetLookWeight(std::int32_t index) const;
    // The look in the slot; out of range (-1 asks for the look shown) the first look with a weight
    // above 0, else the first look at all; empty when there is none.
    RCPtr<LLook> GetLook(std::int32_t index) const;
    const std::vector<RCPtr<LLook>>& GetLooks() const { return m_looks; }

    // Confine the drawing of the look that GetLook finds for the slot; each repaints the control.
    void SetDrawRegion(std::int32_t index, std::vector<RectL> region);
    void ClearDrawRegion(std::int32_t index);
    void ClearAllDrawRegions();
    // The look in slot index draws everywhere in the control except where the look in slot other
    // draws; E_INVALIDARG unless both slots hold a look.
    HRESULT SetDrawRegionOutside(std::int32_t index, std::int32_t other);

    // Every look with a weight above 0, in slot order, at the renderer's opacity times its weight:
    // client parts, then non-client parts, then drawContent (the control's own content, may be
    // empty), then label text.
    void Draw(LRenderer& renderer, std::span<const RectL> updateRegion, const PointD& textScrollOffset,
              const std::function<void()>& drawContent) const;

    // Whether a look with a weight above 0 shows a colour that is not fully transparent at the
    // point (control coordinates).
    bool IsVisibleAt(const PointL& point) const;

private:
    bool IsInRange(std::int32_t index) const { return index >= 0 && index < GetLookCount(); }
    void Invalidate() const;
    void DrawShown(LRenderer& renderer, const std::function<void(const LLook&)>& draw) const;

    std::vector<RCPtr<LLook>> m_looks;
    std::vector<float> m_weights;
    InvalidateHandler m_invalidate;
};

} // namespace Orvo

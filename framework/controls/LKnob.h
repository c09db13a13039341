#pragma once

#include "framework/controlbase/LControl.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/Geometry.h"

#include <cstdint>

namespace Orvo
{

class LBitmap;

// A rotary value control drawn as a film strip: its look list holds one frame per slot in the
// order of increasing value, then an empty slot, then optional focus and disabled looks whose
// images are laid over every frame. It is turned by dragging, linearly (right or up increases)
// or radially (the pointer's angle around the centre gives the value), and by arrow keys and the
// wheel. While it is dragged it keeps its value for itself: values set from outside wait for the
// drag's end. Owned by its parent like every control.
class LKnob : public LControl
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.Knob";
    static constexpr const wchar_t* LinearFullRangeParameter = L"LINEAR_GESTURE_FULL_RANGE";
    static constexpr const wchar_t* StartAngleParameter = L"RADIAL_GESTURE_START_ANGLE";
    static constexpr const wchar_t* EndAngleParameter = L"RADIAL_GESTURE_END_ANGLE";
    static constexpr const wchar_t* FineAdjustParameter = L"FINE_ADJUST_MULTIPLIER";

    LKnob(LControl* parent, const StringW& name);

    // The factory's create function for "Framework.Knob".
    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    // While the knob is dragged the value is kept for the drag's end instead.
    void SetValue(double value) override;

    bool IsRadial() const { return m_radial; }
    // Pointer travel, in pixels, for the whole range of a linear drag.
    std::int32_t GetLinearFullRange() const { return m_linearFullRange; }
    // The arc of a radial drag in degrees from straight up, clockwise, within [0, 360).
    double GetStartAngle() const { return m_startAngle; }
    double GetEndAngle() const { return m_endAngle; }
    // What a linear drag is scaled by while Control is held.
    double GetFineAdjustMultiplier() const { return m_fineAdjustMultiplier; }
    std::uint32_t GetFrameCount() const { return m_frameCount; }
    // Slots of the overlay looks, -1 when the look list has none.
    std::int32_t GetFocusLook() const { return m_focusLook; }
    std::int32_t GetDisabledLook() const { return m_disabledLook; }
    const PointL& GetCentre() const { return m_centre; }
    // -1 when no value waits for the drag's end.
    double GetPendingValue() const { return m_pendingValue; }
    bool IsKeyHeld() const { return m_keyHeld; }

protected:
    void Initialize() override;
    void FinishCreation() override;
    void ValueChanged() override;
    void ConditionsChanged(std::uint32_t previous) override;
    void OnMouseMove(LPointWithModifiersParam* point) override;
    HRESULT OnKeyHook(LKeyParam* key) override;
    HRESULT OnVerticalWheelHook(LMouseWheelParam* wheel) override;
    HRESULT OnHorizontalWheelHook(LMouseWheelParam* wheel) override;

private:
    void ReadCreateParameters();
    void CountFrames();
    void ShowFrame();
    // The image of an overlay look's client part over every frame; -1 removes the overlay.
    void SetFrameOverlay(std::int32_t overlayLook);
    ConstRCPtr<LBitmap> GetOverlayImage(std::int32_t overlayLook) const;
    void BeginDrag();
    void EndDrag();
    void DragLinearly(const PointL& point, bool fine);
    void TakeValueFromAngle(const PointL& point);

    bool m_radial = false;
    std::int32_t m_linearFullRange = 0;
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
    double m_fineAdjustMultiplier = 0.0;
    std::uint32_t m_frameCount = 0;
    PointL m_lastPoint;
    PointL m_previousPoint;
    PointL m_centre;
    double m_pendingValue = -1.0;
    std::int32_t m_focusLook = -1;
    std::int32_t m_disabledLook = -1;
    bool m_keyHeld = false;
};

} // namespace Orvo

#pragma once

#include "framework/controlbase/LControl.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/Geometry.h"

#include <cstdint>

namespace Orvo
{

// A display-only level bar built from skin children: "activeOverlay" is resized along the meter's
// axis with the level, "peakLo" (up to "peakHi") marks the peak, and the button "clipButton" is a
// clip light that can latch until clicked. The axis is the longer side at creation. Owned by its
// parent like every control; its owner feeds it levels and hears "NID_CLIPLIGHT_UNLATCHED".
class LLevelMeter : public LControl
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.LevelMeter";
    static constexpr const wchar_t* OverlayName = L"activeOverlay";
    static constexpr const wchar_t* PeakLowName = L"peakLo";
    static constexpr const wchar_t* PeakHighName = L"peakHi";
    static constexpr const wchar_t* ClipLightName = L"clipButton";

    LLevelMeter(LControl* parent, const StringW& name);

    // The factory's create function for "Framework.LevelMeter".
    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    void SetLevelAndPeak(double level, double peak);
    // A clip count other than the stored one lights the clip light; an unchanged one puts it out
    // unless the light latches.
    void SetLevelPeakAndClipCount(double level, double peak, std::int32_t clipCount);
    // E_FAIL without a clip light; S_OK otherwise (the light goes out either way).
    HRESULT SetClipLatching(bool latching);
    bool IsClipLatching() const { return m_clipLatching; }
    bool IsClipping() const;
    std::int32_t GetClipCount() const { return m_clipCount; }
    // Overwrites the stored count without touching the display.
    void SetClipCount(std::int32_t clipCount) { m_clipCount = clipCount; }
    bool IsVertical() const { return m_vertical != 0; }

    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;

protected:
    void Initialize() override;
    void FinishCreation() override;
    void ValueChanged() override;

private:
    HRESULT OnClipLightClick(LNotificationDistributor* sender, LNotification* notification);
    // Shows the part at the given length along the meter's axis, or hides it at 0.
    void SetLengthOnAxis(LControl& part, std::int32_t length) const;

    RCPtr<LNotificationHandler<LLevelMeter>> m_handler;
    std::int32_t m_clipCount = 0;
    bool m_clipLatching = false;
    PointD m_peakBase;
    PointD m_peakTop;
    RCPtr<LControl> m_peakMarker;
    RCPtr<LControl> m_activeOverlay;
    RCPtr<LControl> m_clipLight;
    bool m_updating = false;
    // 1 for a meter taller than wide: the layout axis used (0 x, 1 y).
    std::int32_t m_vertical = 0;
};

} // namespace Orvo

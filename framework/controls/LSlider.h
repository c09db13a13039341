#pragma once

#include "framework/controls/LPanel.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/Geometry.h"

#include <cstdint>

namespace Orvo
{

// A linear value control: a thumb slides along the straight track between the skin children
// "thumbStart" and "thumbEnd" (hidden once the slider is made; the thumb is a copy of
// "thumbStart"). The thumb is dragged, the track stepped by clicks and held presses, and arrow
// keys and the wheel move the scaled value by 1. While the thumb is dragged the slider keeps its
// value for itself: values set from outside wait for the drag's end. Owned by its parent like
// every control; its owner listens to "NID_VALUE_CHANGE" and, to batch its writes, to the capture
// and key notifications.
class LSlider : public LPanel
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.Slider";
    static constexpr const wchar_t* StartMarkerName = L"thumbStart";
    static constexpr const wchar_t* EndMarkerName = L"thumbEnd";
    static constexpr const wchar_t* ThumbName = L"thumb";

    enum LookSlot : std::int32_t
    {
        EnabledLook = 0,
        FocusedLook = 1,
        DisabledLook = 2,
    };

    LSlider(LControl* parent, const StringW& name);

    // The factory's create function for "Framework.Slider".
    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    // While the thumb is dragged the value is kept for the drag's end instead.
    void SetValue(double value) override;
    // Arrow keys that the focused thumb did not use move the value; other keys go on as in a panel.
    HRESULT HandleParentKey(LKeyParam* key, LControl* from) override;
    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;

    // --- Settings ----------------------------------------------------------------------------
    // The distance (0 to 1) that one track click moves the value.
    double GetStep() const { return m_step; }
    void SetStep(double step) { m_step = step; }
    // The value grows with the square of the thumb's distance along the track.
    bool IsSquared() const { return m_squared; }
    void SetSquared(bool squared);
    // A value set during a drag is announced at its end even when it equals the current value.
    bool GetNotifyUnchanged() const { return m_notifyUnchanged; }
    void SetNotifyUnchanged(bool notifyUnchanged) { m_notifyUnchanged = notifyUnchanged; }

    // --- State -------------------------------------------------------------------------------
    LControl* GetThumb() const { return m_thumb.Get(); }
    LControl* GetStartMarker() const { return m_startMarker.Get(); }
    LControl* GetEndMarker() const { return m_endMarker.Get(); }
    bool IsDragging() const { return m_dragging; }
    bool IsHolding() const { return m_holding; }
    bool IsKeyHeld() const { return m_keyHeld; }
    // -1 when no value waits for the drag's end.
    double GetPendingValue() const { return m_pendingValue; }

protected:
    void Initialize() override;
    void FinishCreation() override;
    void EndChange() override;
    void ChildRectChanged(LControl& child) override;
    void AdoptChildDescriptor(LControl& child, const RCPtr<LControlDescriptor>& descriptor) override;
    void ConditionsChanged(std::uint32_t previous) override;
    void OnLeftClick(LMouseButtonParam* click) override;
    void OnIdle() override;
    HRESULT OnVerticalWheelHook(LMouseWheelParam* wheel) override;
    HRESULT OnHorizontalWheelHook(LMouseWheelParam* wheel) override;

private:
    HRESULT OnThumbDrag(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnThumbMove(LNotificationDistributor* sender, LNotification* notification);

    // The thumb's descriptor: the start marker's, placed only by absolute positions.
    RCPtr<LControlDescriptor> MakeThumbDescriptor(const LControlDescriptor& marker) const;
    void MakeThumb();
    void FindThumb();
    void UpdateTrackLook(std::uint32_t previous, std::uint32_t current);
    void UpdateHolding(std::uint32_t current);
    void EndDrag();

    // Positions are top-left corners in the slider's client coordinates.
    bool HasTrack() const;
    double GetTrackLength() const;
    // The ratio (0 to 1) of a thumb position's distance from the start marker to the track's
    // length, as a value.
    double ValueAtDistance(double distance) const;
    void PlaceThumb();
    void MoveThumb(const PointL& position);
    void TakeValueFromThumb();
    // The point on the track nearest to the given thumb position, within the markers.
    PointL ConstrainToTrack(const PointL& position) const;
    // One step towards a point in the slider's coordinates, or onto its value when that is nearer.
    void StepTowards(const PointD& point);

    RCPtr<LNotificationHandler<LSlider>> m_handler;
    RCPtr<LControl> m_thumb;
    RCPtr<LControl> m_startMarker;
    RCPtr<LControl> m_endMarker;
    bool m_dragging = false;
    PointL m_grabOffset;
    double m_step = 0.1;
    bool m_holding = false;
    double m_lastTime = 0.0;
    double m_timeToNextStep = 0.0;
    double m_pendingValue = -1.0;
    bool m_notifyUnchanged = false;
    bool m_keyHeld = false;
    bool m_squared = false;
};

} // namespace Orvo

#pragma once

#include "framework/controlbase/LControl.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orvo
{

class KeyCode;
class LButton;

// A scroll bar: a value control (0 to 1, the scroll position; the scaled value in its owner's
// units) made of the skin children "dec" and "inc" (line steps, auto-repeating) and a "channel"
// holding the "thumb" (pages while held, drags the value). Its owner, a scroll view, sets the
// value range, thumb size and steps and listens to its "NID_VALUE_CHANGE". Owned by its parent
// like every control; it takes the keys of its mask from the parent's "NID_SIBLING_KEY".
class LScrollbar : public LControl
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.ScrollBar";

    // The keys the bar reacts to, as bits of the key mask.
    enum KeyMaskBit : std::uint32_t
    {
        UpKey = 1,
        DownKey = 2,
        LeftKey = 4,
        RightKey = 8,
        PageUpKey = 16,
        PageDownKey = 32,
        HomeKey = 64,
        EndKey = 128,
    };

    // Which way a held channel pages.
    enum class Paging : std::int32_t
    {
        None = 0,
        TowardsStart = 1,
        TowardsEnd = 2,
    };

    LScrollbar(LControl* parent, const StringW& name);

    // The factory's create function for "Framework.ScrollBar".
    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    // While the thumb is dragged the value is kept for the drag's end instead.
    void SetValue(double value) override;
    // Keeps the scaled value where the new range allows.
    HRESULT SetValueRange(double minimum, double maximum, std::int32_t mapping) override;

    bool IsVertical() const { return m_vertical; }
    double GetLineStep() const { return m_lineStep; }
    void SetLineStep(double step) { m_lineStep = step; }
    double GetPageStep() const { return m_pageStep; }
    void SetPageStep(double step) { m_pageStep = step; }
    double GetThumbSize() const { return m_thumbSize; }
    // A fraction of the track; the thumb is resized and placed at once.
    void SetThumbSize(double size);
    double GetThumbLength() const { return m_thumbLength; }
    double GetMinimumThumbLength() const { return m_minimumThumbLength; }
    double GetTrackStart() const { return m_trackStart; }
    double GetTrackEnd() const { return m_trackEnd; }
    double GetRepeatDelay() const { return m_repeatDelay; }
    void SetRepeatDelay(double seconds) { m_repeatDelay = seconds; }
    double GetRepeatInterval() const { return m_repeatInterval; }
    void SetRepeatInterval(double seconds) { m_repeatInterval = seconds; }
    bool IsDragging() const { return m_dragging; }
    Paging GetPaging() const { return m_paging; }
    std::uint32_t GetKeyMask() const { return m_keyMask; }
    // E_INVALIDARG above 255, the low eight bits still taken. The bar listens to its parent's
    // sibling keys while the mask is not 0.
    HRESULT SetKeyMask(std::uint32_t mask);

    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;

protected:
    void Initialize() override;
    void FinishCreation() override;
    void EndChange() override;
    void ChildRectChanged(LControl& child) override;
    void OnIdle() override;
    HRESULT OnKeyHook(LKeyParam* key) override;

private:
    HRESULT OnChannelPress(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnChannelHover(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnThumbDrag(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnThumbMove(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnDecRepeat(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnIncRepeat(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnSiblingKey(LNotificationDistributor* sender, LNotification* notification);
    // Steps the value for a key the mask lets through on this bar's axis; false for any other.
    bool StepForKey(const KeyCode& code);

    // The track from the channel, then the thumb sized and placed on it.
    void LayOutTrack();
    void SizeThumb();
    void PlaceThumb();
    // Where a point along the axis (channel client coordinates) lies against the thumb.
    Paging ClassifyAgainstThumb(double along) const;
    void Page();
    void StopPaging();
    void Listen(HRESULT (LScrollbar::*method)(LNotificationDistributor*, LNotification*), LControl* source,
                const wchar_t* identifier, std::int32_t line);

    RCPtr<LNotificationHandler<LScrollbar>> m_handler;
    // Children found at initialise; the bar owns them through its children.
    LButton* m_dec = nullptr;
    LButton* m_inc = nullptr;
    LControl* m_channel = nullptr;
    LButton* m_thumb = nullptr;
    bool m_vertical = true;
    double m_lineStep = 0.02;
    double m_pageStep = 0.2;
    double m_thumbSize = 0.1;
    double m_minimumThumbLength = 10.0;
    double m_trackStart = 0.0;
    double m_trackEnd = 0.0;
    double m_channelOffset = 0.0;
    double m_thumbLength = 0.0;
    bool m_dragging = false;
    double m_grabOffset = 0.0;
    double m_pendingValue = -1.0;
    Paging m_paging = Paging::None;
    double m_repeatDelay = 0.4;
    double m_repeatInterval = 0.2;
    double m_repeatCountdown = 0.0;
    double m_lastTime = 0.0;
    std::uint32_t m_keyMask = 0;
};

} // namespace Orvo

#pragma once

#include "framework/controlbase/LControl.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orvo
{

class LScrollbar;

// The base of every control whose content can be larger than what it shows (list boxes, text
// boxes, panels, the application's views). It keeps a content size, shows its horizontal and
// vertical scroll bars (its own skin children "hBar" and "vBar", with an optional "corner"
// that sizes both) when the content does not fit, and keeps the bars and its scroll offset in
// step. Owned by its parent like every control; the bars and corner belong to it as children.
class LScrollView : public LControl
{
public:
    // Where the content size comes from.
    enum ContentMode : std::int32_t
    {
        ExplicitContent = 0,
        WidthFromChildren = 1,
        HeightFromChildren = 2,
        SizeFromChildren = 3,
    };

    LScrollView(LControl* parent, const StringW& name);

    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    // The look's client area less the room the shown bars take: children are placed against it,
    // and bars placed at its edges lie beside it.
    RectD GetClientRect() const override;
    // The same rectangle, named for what scrolls in it.
    RectD GetViewClientRect() const { return GetClientRect(); }
    // (0, 0, furthest offset X, furthest offset Y); an axis without content is unbounded.
    RectD GetScrollRange() const;

    double GetContentWidth() const { return m_contentWidth; }
    double GetContentHeight() const { return m_contentHeight; }
    // S_FALSE when the size is unchanged; otherwise "NID_CLIENT_EXTENT_CHANGE" goes out and the
    // bars follow.
    HRESULT SetContentSize(double width, double height);
    ContentMode GetContentMode() const { return m_contentMode; }
    // Modes 1 to 3 measure the children, plus the extra room, on their axes.
    HRESULT SetContentSizing(ContentMode mode, double extraWidth, double extraHeight);

    LScrollbar* GetHorizontalBar() const { return m_horizontalBar; }
    LScrollbar* GetVerticalBar() const { return m_verticalBar; }
    LControl* GetCorner() const { return m_corner; }
    bool IsHorizontalBarShown() const { return m_horizontalShown; }
    bool IsVerticalBarShown() const { return m_verticalShown; }
    double GetBarThicknessX() const { return m_barThicknessX; }
    double GetBarThicknessY() const { return m_barThicknessY; }

    // Shows the bars the content needs and sets their ranges and steps from it.
    void UpdateBars();

    // Whole pixels; the bars follow and "NID_SCROLL_OFFSET_CHANGE" goes out once per change.
    HRESULT SetScrollOffset(const PointD& offset) override;
    void ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor) override;
    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;

protected:
    void Initialize() override;
    void BeginChange() override;
    void EndChange() override;
    void ChildRectChanged(LControl& child) override;
    HRESULT OnVerticalWheelHook(LMouseWheelParam* wheel) override;
    HRESULT OnHorizontalWheelHook(LMouseWheelParam* wheel) override;

    // Row-wise scrolling: the axis moves in whole steps of the given pixels (a list box's rows).
    void SetSteppedX(bool stepped, std::int32_t step);
    void SetSteppedY(bool stepped, std::int32_t step);

    // Hooks for derived classes.
    virtual void ContentSizeChanged() {}
    virtual void ClientRectChanged() {}
    virtual void BarVisibilityChanged() {}

private:
    HRESULT OnBarValueChange(LNotificationDistributor* sender, LNotification* notification);
    void UnclipBars();
    void ReadBarThickness();
    void UpdateContentSize();
    void SetBarRange(LScrollbar& bar, bool xAxis);
    // The bars show the offset without answering it with a change of their own.
    void ShowOffsetOnBars();
    HRESULT ScrollWithBar(LScrollbar* bar, const LMouseWheelParam& wheel, bool forward);
    // The width a shown vertical bar takes (xAxis) or the height of a shown horizontal one.
    double GetShownThickness(bool xAxis) const;
    bool IsStepped(bool xAxis) const { return xAxis ? m_steppedX : m_steppedY; }
    std::int32_t GetStep(bool xAxis) const { return xAxis ? m_stepX : m_stepY; }

    RCPtr<LNotificationHandler<LScrollView>> m_handler;
    // Children found at initialise; the view owns them through its children.
    LScrollbar* m_horizontalBar = nullptr;
    LScrollbar* m_verticalBar = nullptr;
    LControl* m_corner = nullptr;
    double m_contentWidth = 0.0;
    double m_contentHeight = 0.0;
    double m_barThicknessX = 0.0;
    double m_barThicknessY = 0.0;
    bool m_horizontalShown = false;
    bool m_verticalShown = false;
    bool m_updating = false;
    bool m_offsetBeingSet = false;
    bool m_changeInProgress = false;
    bool m_steppedX = false;
    bool m_steppedY = false;
    std::int32_t m_stepX = 0;
    std::int32_t m_stepY = 0;
    ContentMode m_contentMode = ExplicitContent;
    double m_extraWidth = 0.0;
    double m_extraHeight = 0.0;
};

} // namespace Orvo

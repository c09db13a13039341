#pragma once

#include "framework/controlbase/IRootWindow.h"
#include "framework/controlbase/LHotKeyManager.h"
#include "framework/notification/LNotificationDistributor.h"
#include "framework/notification/LNotificationQueue.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/platform/CursorHandle.h"
#include "framework/renderer/Geometry.h"
#include "framework/utilities/Result.h"
#include "framework/utilities/StringT.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace Orvo
{

class IWindowOSServices;
class LControl;
class LKeyParam;
class LRenderer;

// The framework side of one native window: it owns the window's root control and routes the
// bridge's input, focus, capture, painting and sizing into the control tree. It is a distributor
// with a queue of its own whose target is itself; its "NID_IDLE" is what the controls' idle ticks
// hear. Focus, capture, hover and popup are counted references, so a control removed from the tree
// is never pointed at after it has gone.
// Created and held by the window bridge (OSWindow), which calls Close before it lets go; tests
// hold one without a bridge and drive it with synthetic input.
class LRootWindow : public LNotificationDistributor, public LNotificationQueue, public IRootWindow
{
public:
    enum MouseEventKind : std::int32_t
    {
        ButtonDown = 0,
        ButtonUp = 1,
        DoubleClick = 2,
    };

    // services may be null: the window then answers from its stored values alone.
    explicit LRootWindow(IWindowOSServices* services);
    ~LRootWindow() override;

    IWindowOSServices* GetWindowServices() const { return m_services; }
    // The bridge is going: from now on the window answers from its stored values.
    void DetachWindowServices() { m_services = nullptr; }

    // --- The root control ----------------------------------------------------------------------
    // Creates the current skin's top-level control of that name in this window and fills the
    // client area with it; E_FAIL when the skin has none.
    HRESULT HostControl(const StringW& name);
    // Attaches the control as the window's root (null detaches the present one).
    void SetRootControl(const RCPtr<LControl>& control);
    const RCPtr<LControl>& GetRootControl() const { return m_rootControl; }
    // The root control applies the current skin's descriptor again; S_FALSE without one.
    HRESULT ReapplyRootControl();
    // Lets the root control go and forgets every control of its tree; the queue and the idle
    // registrations stay until ReleaseInternalReferences.
    void Close();

    LControl* GetCaptureControl() const { return m_captureControl.Get(); }
    LControl* GetHoveredControl() const { return m_hoveredControl.Get(); }
    LControl* GetLastFocusedControl() const { return m_lastFocusedControl.Get(); }
    // The control whose tooltip is shown or on its way, or null.
    LControl* GetTooltipOwner() const { return m_tooltipOwner.Get(); }

    // While set (and always without window services), the buttons held and the pointer position
    // are answered from what the routed input said, not asked of the system.
    void SetSyntheticInput(bool synthetic) { m_syntheticInput = synthetic; }
    bool IsSyntheticInput() const { return m_syntheticInput; }

    // --- Input from the bridge (nothing happens without an enabled root control) ---------------
    // Client coordinates; kind is one of MouseEventKind.
    void OnMouseButton(std::int32_t kind, std::uint32_t button, std::uint32_t modifiers, const PointD& point);
    void OnMouseMove(const PointD& point, std::uint32_t modifiers);
    // The pointer left the window with no button held.
    void OnPointerLeftWindow();
    // Directions: 0 down, 1 up, 2 left, 3 right.
    void OnWheel(const PointD& point, std::uint32_t modifiers, std::uint32_t direction);
    void OnKey(LKeyParam* key);
    // Files dropped from the desktop at a client point: offered to the control under it, then to
    // its ancestors, until one takes them.
    void OnFilesDropped(const PointD& point, const std::vector<StringW>& paths);
    void OnFocusGained();
    void OnFocusLost();
    void OnCaptureLost();

    // --- Sizing, painting, idle ------------------------------------------------------------------
    void SetSize(double width, double height);
    // A proposed client size brought within the root control's absolute limits; 1 when changed.
    std::int32_t ConstrainSize(double& width, double& height) const;
    // Lays the tree out again at the present client size with the origin at 0, 0.
    void Relayout();
    // Draws the tree for the update rectangles (client coordinates) inside clip; the caller
    // begins and ends the renderer's frame around it.
    void Paint(LRenderer& renderer, std::span<const RectL> update, const RectD& clip);
    // Delivers what was posted to the window, "NID_IDLE" when first is set, then a pending close
    // request. True when notifications are still queued.
    bool Idle(bool first);
    // Executed at the next idle pass through the window services' End.
    void RequestClose(std::int32_t result);
    bool IsCloseRequested() const { return m_closeRequested; }
    // Idle passes matter to this window: controls listen for "NID_IDLE", something is posted to
    // it, or a close request waits.
    bool NeedsIdleTicks() const;
    void SetPlacement(const RectL& placement) { m_placement = placement; }
    const RectL& GetPlacement() const { return m_placement; }
    // The size of the desktop's work area, for the top-level control's screen frame.
    void SetWorkAreaSize(double width, double height);
    // Keys no control used go to this window's hot-key table, then to the application's.
    const RCPtr<LHotKeyManager>& GetHotKeys() const { return m_hotKeys; }
    // Not owned: the application's table outlives its windows.
    void SetGlobalHotKeys(LHotKeyManager* hotKeys) { m_globalHotKeys = hotKeys; }

    // The deepest shown control under a client point, enabled or not, topmost first, leaving out
    // the excluded controls with their subtrees.
    virtual LControl* HitTest(const PointD& point, std::span<LControl* const> excluded = {});
    // A client point in the control's own coordinates.
    PointD ToControl(const LControl& control, const PointD& point) const;

    // --- IRootWindow ---------------------------------------------------------------------------
    RectD GetClientArea() const override;
    RectD GetScreenFrame() const override;
    PointD GetPointerPosition() const override;
    void SetTitle(const StringW& title) override;
    void MoveClientArea(const RectD& area) override;
    void Invalidate(const RectD& area) override;
    void UpdateNow() override;
    LControl* GetFocusControl() const override { return m_focusControl.Get(); }
    void SetFocusControl(LControl* control) override;
    void SetCaptureControl(LControl* control) override;
    // Any press the popup does not keep, key it does not take or wheel turn closes it.
    void SetPopupControl(LControl* popup) override;
    LControl* GetPopupControl() const override { return m_popupControl.Get(); }
    std::uint32_t GetButtonsHeld() const override;
    void TrackPointer() override;
    Platform::CursorHandle SetCursor(Platform::CursorHandle cursor) override;
    LNotificationDistributor* GetIdleSource() override { return this; }
    LControl* FindControlAt(const PointD& point, std::span<LControl* const> excluded) override;
    HRESULT HandleUnusedKey(LKeyParam* key) override;

    // Closes the window's tree, then shuts down both the queue and the distribution.
    HRESULT ReleaseInternalReferences() override;

private:
    bool AcceptsInput() const;
    bool UsesStoredInput() const { return m_syntheticInput || m_services == nullptr; }
    void UpdateHover(const PointD& point);
    // The hovered control, or the nearest ancestor whose tooltip it shows, when it has a text. The
    // pointer over the shown tooltip keeps its owner.
    void UpdateTooltipOwner();
    void HideTooltip();
    void DrawAbove(LRenderer& renderer, LControl& control, std::span<const RectL> update, const RectD& clip);
    void ClosePopup();
    void PressPopup(const PointD& point);
    bool BelongsHere(const LControl* control) const;

    // Back-reference: the bridge outlives the root window's use of it and clears it on close.
    IWindowOSServices* m_services;
    RCPtr<LControl> m_rootControl;
    RCPtr<LControl> m_focusControl;
    RCPtr<LControl> m_lastFocusedControl;
    RCPtr<LControl> m_captureControl;
    RCPtr<LControl> m_hoveredControl;
    RCPtr<LControl> m_popupControl;
    RCPtr<LControl> m_tooltipOwner;
    // Per button (1, 2, 4): its last press was a double-click.
    std::uint32_t m_doubleClickBits = 0;
    bool m_closeRequested = false;
    std::int32_t m_closeResult = 0;
    RectL m_placement;
    SizeT<double> m_workArea;
    bool m_syntheticInput = false;
    std::uint32_t m_storedButtons = 0;
    PointD m_lastPointer;
    bool m_pointerKnown = false;
    Platform::CursorHandle m_cursor;
    RCPtr<LHotKeyManager> m_hotKeys = MakeRC<LHotKeyManager>();
    LHotKeyManager* m_globalHotKeys = nullptr;
};

} // namespace Orvo

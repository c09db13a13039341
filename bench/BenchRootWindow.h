#pragma once

#include "framework/controlbase/IRootWindow.h"
#include "framework/controlbase/LControl.h"

namespace Orvo::Bench
{

// A window of the panel's fixed size for benchmarks that build and draw control trees without a
// native one: it remembers the focus and the open popup, and takes no input. The benchmark's host
// derives from it and outlives the trees attached to it.
class BenchRootWindow : public IRootWindow
{
public:
    static constexpr double Width = 324.0;
    static constexpr double Height = 200.0;

    // Detaches a top-level control and breaks its tree's references, so that it goes.
    static void Release(RCPtr<LControl>& control)
    {
        control->AttachToRootWindow(nullptr);
        control->ReleaseInternalReferences();
        control = nullptr;
    }

    RectD GetClientArea() const override { return {0.0, 0.0, Width, Height}; }
    RectD GetScreenFrame() const override { return {0.0, 0.0, 1920.0, 1040.0}; }
    PointD GetPointerPosition() const override { return {}; }
    void SetTitle(const StringW&) override {}
    void MoveClientArea(const RectD&) override {}
    void Invalidate(const RectD&) override {}
    LControl* GetFocusControl() const override { return m_focus; }
    void SetFocusControl(LControl* control) override { m_focus = control; }
    void SetPopupControl(LControl* popup) override { m_popup = popup; }
    LControl* GetPopupControl() const override { return m_popup; }
    void SetCaptureControl(LControl*) override {}
    std::uint32_t GetButtonsHeld() const override { return 0; }
    void TrackPointer() override {}
    Platform::CursorHandle SetCursor(Platform::CursorHandle) override { return {}; }
    LNotificationDistributor* GetIdleSource() override { return nullptr; }
    LControl* FindControlAt(const PointD&, std::span<LControl* const>) override { return nullptr; }
    HRESULT HandleUnusedKey(LKeyParam*) override { return S_FALSE; }

private:
    LControl* m_focus = nullptr;
    LControl* m_popup = nullptr;
};

} // namespace Orvo::Bench

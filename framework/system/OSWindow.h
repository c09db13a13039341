#pragma once

#include "framework/objectbase/RCPtr.h"
#include "framework/platform/CursorHandle.h"
#include "framework/platform/NativeWindow.h"
#include "framework/platform/WindowEvent.h"
#include "framework/renderer/Geometry.h"
#include "framework/system/IWindowOSServices.h"
#include "framework/system/LRootWindow.h"
#include "framework/system/WheelAccumulator.h"
#include "framework/utilities/Result.h"
#include "framework/utilities/StringT.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orvo
{

class LRenderContextInfo;
class LRenderer;

// The bridge between one native window and the framework: it owns the native window, its
// renderer with the render context info and the window's LRootWindow, turns the window's events
// into the root window's input (buttons with the capture bookkeeping, double-clicks, wheel
// notches, keys and characters as key codes, focus, size, close), collects invalid rectangles and
// paints them at the end of the idle pass or on exposure, presenting only what changed, and
// offers the window services to the framework.
// Owned by whoever opened the window (the application for its main window); Close, or the
// destructor, lets the tree and the native window go.
class OSWindow : public Platform::WindowListener, public IWindowOSServices
{
public:
    static constexpr unsigned TimerIntervalMs = 33;
    // The command line of a later start, handed over by the single-instance guard.
    static constexpr std::uint32_t ForwardedCommandLineTag = 1125;

    // The renderer measures text from now on; a kind that cannot draw into this window gets the
    // 2D one.
    OSWindow(std::unique_ptr<Platform::NativeWindow> window, std::int32_t rendererKind);
    // Null, with the reason in *error, when the window system refuses the window.
    static std::unique_ptr<OSWindow> Create(Platform::EventLoop& loop,
                                            const Platform::WindowDescription& description,
                                            std::int32_t rendererKind, std::string* error);
    ~OSWindow() override;
    OSWindow(const OSWindow&) = delete;
    OSWindow& operator=(const OSWindow&) = delete;

    const RCPtr<LRootWindow>& GetRootWindow() const { return m_rootWindow; }
    const RCPtr<LRenderer>& GetRenderer() const { return m_renderer; }
    Platform::NativeWindow* GetNativeWindow() const { return m_window.get(); }
    bool IsOpen() const { return m_window != nullptr; }

    // Creates the current skin's top-level control of that name as the root control; E_FAIL when
    // the window is closed or the skin has no such control.
    HRESULT HostControl(const StringW& name);
    // The root control applies the current skin again; S_FALSE without one.
    HRESULT ReapplyControl();

    // The window's part of an idle pass: the root window's queue, "NID_IDLE" when first is set,
    // a pending close, then the invalid parts painted. True when notifications are still queued.
    bool ProcessIdle(bool first);
    // Draws the invalid parts and puts them on screen.
    void PaintInvalid();
    // The rectangles put on screen by the last paint.
    const std::vector<Platform::Rect>& GetPresented() const { return m_presented; }

    // Copy data from another process; only the forwarded command line is known, and only while
    // the window takes input.
    void ReceiveCopyData(std::uint32_t tag, const std::string& payload);
    // A modal loop of another window disables this one.
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    // While set, the pointer position and the buttons held are the stored ones, so that tests and
    // benchmarks can hand events to the bridge that no pointer made.
    void SetSyntheticInput(bool synthetic);
    // Runs on the idle passes of a modal loop of this window: the application's idle processing.
    void SetModalIdleHandler(std::function<bool(bool first)> handler) { m_modalIdle = std::move(handler); }

    // Lets the tree go and destroys the native window; the object stays as an empty shell.
    virtual void Close();

    void OnWindowEvent(Platform::NativeWindow& window, const Platform::WindowEvent& event) override;

    // --- IWindowOSServices ---------------------------------------------------------------------
    HRESULT SetTitle(const StringW& title) override;
    void InvalidateAll() override;
    void Invalidate(const RectL& rect) override;
    RectL GetClientRect() const override;
    PointL ScreenToClient(const PointL& point) const override;
    PointL ClientToScreen(const PointL& point) const override;
    // In screen coordinates: the window is top-level.
    HRESULT SetClientRect(const RectL& rect) override;
    bool Show(ShowCommand command) override;
    HRESULT UpdateNow() override;
    HRESULT BringToTop() override;
    HRESULT SetTopMost(bool topMost) override;
    HRESULT End(std::int32_t result) override;
    std::int32_t RunModal() override;
    bool IsModal() const override { return m_modal; }
    bool IsActive() const override { return m_window != nullptr && m_hasFocus; }
    bool HasFocus() const override { return m_window != nullptr && m_hasFocus; }
    HRESULT SetFocus() override;
    Platform::CursorHandle SetCursor(Platform::CursorHandle cursor) override;
    PointL GetPointerPosition() override;
    // As of the event being handled, like the native key state: the live state may already say
    // released while the press of a quick click is still being routed.
    std::uint32_t GetButtonsHeld() const override { return m_buttonsHeld; }
    void* GetNativeHandle() const override;

protected:
    // The title bar's close button: a modal window ends with 2, another closes at the next idle
    // pass. The main window turns it into the application's exit request instead.
    virtual void OnCloseCommand();
    virtual void OnForwardedCommandLine(const StringW& commandLine);

private:
    void OnMouseButton(const Platform::WindowEvent& event);
    void OnKey(const Platform::WindowEvent& event);
    void OnText(const Platform::WindowEvent& event);
    void OnResized(int width, int height);
    // Files come one by one between a drop's begin and its end, and go to the root window together.
    void OnDropFile(const Platform::WindowEvent& event);
    void DeliverDroppedFiles(const Platform::WindowEvent& event);
    void UpdateWorkArea();
    // Runs the tick only while an idle pass has work to find.
    void UpdateTimer();

    std::unique_ptr<Platform::NativeWindow> m_window;
    RCPtr<LRenderer> m_renderer;
    RCPtr<LRenderContextInfo> m_renderInfo;
    RCPtr<LRootWindow> m_rootWindow;
    // Presses since the capture was taken.
    std::int32_t m_buttonsDown = 0;
    std::uint32_t m_buttonsHeld = 0;
    bool m_buttonCapture = false;
    PointL m_lastPointer;
    bool m_syntheticInput = false;
    WheelAccumulator m_wheel;
    bool m_modal = false;
    std::int32_t m_modalResult = 0;
    bool m_enabled = true;
    bool m_hasFocus = false;
    bool m_timerRunning = false;
    std::function<bool(bool first)> m_modalIdle;
    Platform::CursorHandle m_cursor;
    // Client rectangles waiting for the next paint.
    std::vector<RectL> m_invalid;
    // The frame being presented: the window's pixels and the rectangles copied into them.
    Platform::NativeWindow::PixelSurface m_surface;
    std::vector<Platform::Rect> m_presented;
    std::vector<StringW> m_droppedFiles;
    bool m_dropping = false;
};

} // namespace Orvo

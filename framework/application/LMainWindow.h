#pragma once

#include "framework/controlbase/IRootWindow.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/platform/NativeWindow.h"
#include "framework/platform/PlacementStore.h"
#include "framework/platform/WindowEvent.h"
#include "framework/renderer/Geometry.h"
#include "framework/utilities/Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvo
{

class LControl;
class LFrameworkApp;
class LRenderContextInfo;
class LRenderer;

// The application's main window: a hidden top-level window with its 33 ms tick that keeps the run
// loop passing through idle, the root window of the skin's main control, which it lays out to its
// client area and paints through its own renderer (the invalid parts on exposure and at the next
// tick), the close button turned into the exit request, the placement saved as "WP" when the
// window goes and restored when it comes, and the activation by a later start. Owned by the
// application object, in whose list of root windows it stands while it is open.
class LMainWindow : public Platform::WindowListener, public IRootWindow
{
public:
    static constexpr unsigned TimerIntervalMs = 33;
    static constexpr const char* PlacementEntry = "WP";

    // Null, with the reason in *error, when the window system refuses the window. The renderer
    // measures text from now on; a kind that cannot draw into this window gets the 2D one.
    static std::unique_ptr<LMainWindow> Create(Platform::EventLoop& loop,
                                               const Platform::WindowDescription& description,
                                               Platform::PlacementStore store, LFrameworkApp& application,
                                               std::int32_t rendererKind, std::string* error);
    ~LMainWindow() override;
    LMainWindow(const LMainWindow&) = delete;
    LMainWindow& operator=(const LMainWindow&) = delete;

    // Creates the named top-level control of the current skin in this window and lays it out to
    // the client area; E_FAIL when the window is closed or the skin has no such control.
    HRESULT HostControl(const StringW& name);
    // The control applies the current skin's descriptor of its name again and fills the client
    // area anew; S_FALSE without a control.
    HRESULT ReapplyControl();
    const RCPtr<LControl>& GetControl() const { return m_control; }
    const RCPtr<LRenderer>& GetRenderer() const { return m_renderer; }

    // Applies the saved placement, brought back into the work area: its position, and its size
    // when the window is resizable.
    void RestorePlacement();
    void Show();
    // Raises the window, restoring it when minimised, and hands a later start's command line to
    // the application.
    void Activate(const std::string& commandLine);
    // Saves the placement, lets the control go and destroys the native window; the object stays
    // as an empty shell.
    void Close();

    bool IsOpen() const { return m_window != nullptr; }
    Platform::NativeWindow* GetNativeWindow() const { return m_window.get(); }

    RectD GetClientArea() const override;
    RectD GetScreenFrame() const override;
    PointD GetPointerPosition() const override;
    void SetTitle(const StringW& title) override;
    void MoveClientArea(const RectD& area) override;
    void Invalidate(const RectD& area) override;

    void OnWindowEvent(Platform::NativeWindow& window, const Platform::WindowEvent& event) override;

private:
    LMainWindow(std::unique_ptr<Platform::NativeWindow> window, Platform::PlacementStore store,
                LFrameworkApp& application, const RCPtr<LRenderer>& renderer);

    void LayOutControl();
    void InvalidateAll();
    // Draws the invalid parts and puts them on screen.
    void Paint();

    std::unique_ptr<Platform::NativeWindow> m_window;
    Platform::PlacementStore m_store;
    LFrameworkApp& m_application;
    RCPtr<LRenderer> m_renderer;
    RCPtr<LRenderContextInfo> m_renderInfo;
    RCPtr<LControl> m_control;
    // Client rectangles waiting for the next paint.
    std::vector<RectL> m_invalid;
    // The frame being presented: the window's pixels and the rectangles copied into them.
    Platform::NativeWindow::PixelSurface m_surface;
    std::vector<Platform::Rect> m_presented;
};

} // namespace Orvo

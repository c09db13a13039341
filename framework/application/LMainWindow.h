#pragma once

#include "framework/platform/NativeWindow.h"
#include "framework/platform/PlacementStore.h"
#include "framework/platform/WindowEvent.h"

#include <memory>
#include <string>

namespace Orvo
{

class LFrameworkApp;

// The native side of the application's main window: a hidden top-level window with its 33 ms
// tick that keeps the run loop passing through idle, the close button turned into the exit
// request, the placement saved as "WP" when the window goes and restored when it comes, and the
// activation by a later start. Owned by the application object; hosts the root window once the
// window bridge provides one.
class LMainWindow : public Platform::WindowListener
{
public:
    static constexpr unsigned TimerIntervalMs = 33;
    static constexpr const char* PlacementEntry = "WP";

    // Null, with the reason in *error, when the window system refuses the window.
    static std::unique_ptr<LMainWindow> Create(Platform::EventLoop& loop,
                                               const Platform::WindowDescription& description,
                                               Platform::PlacementStore store, LFrameworkApp& application,
                                               std::string* error);
    ~LMainWindow() override;
    LMainWindow(const LMainWindow&) = delete;
    LMainWindow& operator=(const LMainWindow&) = delete;

    // Applies the saved placement, brought back into the work area: its position, and its size
    // when the window is resizable.
    void RestorePlacement();
    void Show();
    // Raises the window, restoring it when minimised, and hands a later start's command line to
    // the application.
    void Activate(const std::string& commandLine);
    // Saves the placement and destroys the native window; the object stays as an empty shell.
    void Close();

    bool IsOpen() const { return m_window != nullptr; }
    Platform::NativeWindow* GetNativeWindow() const { return m_window.get(); }

    void OnWindowEvent(Platform::NativeWindow& window, const Platform::WindowEvent& event) override;

private:
    LMainWindow(std::unique_ptr<Platform::NativeWindow> window, Platform::PlacementStore store,
                LFrameworkApp& application);

    std::unique_ptr<Platform::NativeWindow> m_window;
    Platform::PlacementStore m_store;
    LFrameworkApp& m_application;
};

} // namespace Orvo

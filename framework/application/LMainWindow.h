#pragma once

#include "framework/objectbase/RCPtr.h"
#include "framework/platform/NativeWindow.h"
#include "framework/platform/PlacementStore.h"
#include "framework/system/OSWindow.h"
#include "framework/utilities/Result.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Orvo
{

class LControl;
class LFrameworkApp;

// The application's main window: the window bridge hosting the skin's main control, with the
// close button turned into the exit request, the placement saved as "WP" when the window goes and
// restored when it comes, the activation by a later start, and its renderer measuring the text of
// every control. Owned by the application object, in whose list of root windows it stands while it
// is open.
class LMainWindow : public OSWindow
{
public:
    static constexpr const char* PlacementEntry = "WP";

    // Null, with the reason in *error, when the window system refuses the window.
    static std::unique_ptr<LMainWindow> Create(Platform::EventLoop& loop,
                                               const Platform::WindowDescription& description,
                                               Platform::PlacementStore store, LFrameworkApp& application,
                                               std::int32_t rendererKind, std::string* error);
    LMainWindow(std::unique_ptr<Platform::NativeWindow> window, Platform::PlacementStore store,
                LFrameworkApp& application, std::int32_t rendererKind);
    ~LMainWindow() override;

    const RCPtr<LControl>& GetControl() const;

    // Applies the saved placement, brought back into the work area: its position, and its size
    // when the window is resizable. Without one (a first start) the window goes to the middle of
    // the display the pointer is on.
    void RestorePlacement();
    // Raises the window, restoring it when minimised, and hands a later start's command line to
    // the application.
    void Activate(const std::string& commandLine);
    // Saves where the window is now (also when the display is gone: from what the window last
    // knew of itself).
    void SavePlacement();
    // Saves the placement, then lets the control and the native window go.
    void Close() override;

protected:
    // The window stays open: the exit request closes it once the application agrees.
    void OnCloseCommand() override;
    void OnForwardedCommandLine(const StringW& commandLine) override;

private:
    Platform::PlacementStore m_store;
    LFrameworkApp& m_application;
};

} // namespace Orvo

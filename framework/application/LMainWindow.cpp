/*
 * Creating the main window wraps a new native window. The constructor makes its renderer the one
 * fonts measure text with and enters the window in the application's root windows. Close saves the
 * placement and then undoes both steps. Close acts only while the window is open, so the
 * destructor's call after an earlier Close does nothing.
 */
#include "framework/application/LMainWindow.h"

#include "framework/application/LFrameworkApp.h"
#include "framework/controlbase/LControl.h"
#include "framework/objectbase/DebugTracer.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LRenderer.h"
#include "framework/utilities/StringConversion.h"

namespace Orvo
{

std::unique_ptr<LMainWindow> LMainWindow::Create(Platform::EventLoop& loop,
                                                 const Platform::WindowDescription& description,
                                                 Platform::PlacementStore store, LFrameworkApp& application,
                                                 std::int32_t rendererKind, std::string* error)
{
    // On failure nothing is built, and null is returned; error was handed to the platform call to
    // fill.
    auto window = Platform::NativeWindow::Create(loop, WithRendererKind(description, rendererKind), error);
    if (!window)
        return nullptr;
    return std::make_unique<LMainWindow>(std::move(window), std::move(store), application, rendererKind);
}

LMainWindow::LMainWindow(std::unique_ptr<Platform::NativeWindow> window, Platform::PlacementStore store,
                         LFrameworkApp& application, std::int32_t rendererKind)
    : OSWindow(std::move(window), rendererKind), m_store(std::move(store)), m_application(application)
{
    LFont::SetMeasurementRenderer(GetRenderer().Get());
    m_application.AddRootWindow(this);
}

LMainWindow::~LMainWindow()
{
    // The call is qualified so it stays on this class's Close while the object is being destroyed.
    LMainWindow::Close();
}

const RCPtr<LControl>& LMainWindow::GetControl() const
{
    // A reference is returned, so a window without a root window needs a lasting empty pointer to
    // refer to.
    static const RCPtr<LControl> none;
    return GetRootWindow() ? GetRootWindow()->GetRootControl() : none;
}

void LMainWindow::RestorePlacement()
{
    if (!IsOpen() || !Platform::NativeWindow::CanBePlaced())
        return;
    // A stored placement is applied; without one, the window is centred on the display the pointer
    // is on.
    if (const auto placement = m_store.Load(PlacementEntry))
        GetNativeWindow()->SetPlacement(*placement);
    else
        GetNativeWindow()->CentreOnPointerDisplay();
}

void LMainWindow::Activate(const std::string& commandLine)
{
    if (!IsOpen())
        return;
    if (GetNativeWindow()->IsMinimized())
        GetNativeWindow()->Restore();
    GetNativeWindow()->Raise();
    // An empty command line only brings the window forward, and nothing is handed on.
    if (!commandLine.empty())
        ReceiveCopyData(ForwardedCommandLineTag, commandLine);
}

void LMainWindow::SavePlacement()
{
    // Where a window cannot be placed its place is unknown; the one saved before stays.
    if (IsOpen() && Platform::NativeWindow::CanBePlaced() &&
        !m_store.Save(PlacementEntry, GetNativeWindow()->GetPlacement()))
        DebugTracer::Instance().TraceLine(1, "The window placement could not be saved in %s",
                                          m_store.GetFolder().c_str());
}

void LMainWindow::Close()
{
    if (!IsOpen())
        return;
    SavePlacement();
    m_application.RemoveRootWindow(this);
    // The measuring renderer is cleared only while it is still this window's, so one set by
    // another window stays in place.
    if (LFont::GetMeasurementRenderer() == GetRenderer().Get())
        LFont::SetMeasurementRenderer(nullptr);
    OSWindow::Close();
}

void LMainWindow::OnCloseCommand()
{
    LFrameworkApp::PostExitRequest();
}

void LMainWindow::OnForwardedCommandLine(const StringW& commandLine)
{
    DebugTracer::Instance().TraceLine(1, "Forwarded command line: %s", Narrow(commandLine).c_str());
    m_application.OnForwardedCommandLine(commandLine);
}

} // namespace Orvo

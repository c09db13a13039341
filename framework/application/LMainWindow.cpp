#include "framework/application/LMainWindow.h"

#include "framework/application/LFrameworkApp.h"
#include "framework/objectbase/DebugTracer.h"

namespace Orvo
{

std::unique_ptr<LMainWindow> LMainWindow::Create(Platform::EventLoop& loop,
                                                 const Platform::WindowDescription& description,
                                                 Platform::PlacementStore store, LFrameworkApp& application,
                                                 std::string* error)
{
    auto window = Platform::NativeWindow::Create(loop, description, error);
    if (!window)
        return nullptr;
    std::unique_ptr<LMainWindow> mainWindow(
        new LMainWindow(std::move(window), std::move(store), application));
    mainWindow->m_window->StartTimer(TimerIntervalMs);
    return mainWindow;
}

LMainWindow::LMainWindow(std::unique_ptr<Platform::NativeWindow> window, Platform::PlacementStore store,
                         LFrameworkApp& application)
    : m_window(std::move(window)), m_store(std::move(store)), m_application(application)
{
    m_window->SetListener(this);
}

LMainWindow::~LMainWindow()
{
    Close();
}

void LMainWindow::RestorePlacement()
{
    if (!m_window)
        return;
    if (const auto placement = m_store.Load(PlacementEntry))
        m_window->SetPlacement(*placement);
}

void LMainWindow::Show()
{
    if (m_window)
        m_window->Show();
}

void LMainWindow::Activate(const std::string& commandLine)
{
    if (!m_window)
        return;
    if (m_window->IsMinimized())
        m_window->Restore();
    m_window->Raise();
    if (!commandLine.empty())
    {
        DebugTracer::Instance().TraceLine(1, "Forwarded command line: %s", commandLine.c_str());
        m_application.OnForwardedCommandLine(StringW(commandLine.c_str()));
    }
}

void LMainWindow::Close()
{
    if (!m_window)
        return;
    if (!m_store.Save(PlacementEntry, m_window->GetPlacement()))
        DebugTracer::Instance().TraceLine(1, "The window placement could not be saved in %s",
                                          m_store.GetFolder().c_str());
    m_window->StopTimer();
    m_window->SetListener(nullptr);
    m_window.reset();
}

void LMainWindow::OnWindowEvent(Platform::NativeWindow&, const Platform::WindowEvent& event)
{
    // The window stays open: the exit request closes it once the application agrees.
    if (event.kind == Platform::WindowEvent::CloseRequest)
        LFrameworkApp::PostExitRequest();
}

} // namespace Orvo

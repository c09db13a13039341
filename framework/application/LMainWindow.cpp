#include "framework/application/LMainWindow.h"

#include "framework/application/LFrameworkApp.h"
#include "framework/controlbase/LControl.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/objectbase/DebugTracer.h"
#include "framework/platform/EventLoop.h"
#include "framework/platform/InputState.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LGDIRenderContextInfo.h"
#include "framework/renderer/LRenderer.h"
#include "framework/utilities/StringConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orvo
{

namespace
{

// Only the 2D back-end draws into a native window's pixels; the others fall back to it.
RCPtr<LRenderer> CreateRenderer(std::int32_t kind, Platform::NativeWindow& window)
{
    constexpr auto TwoD = static_cast<std::int32_t>(RendererKind::TwoD);
    RCPtr<LRenderer> renderer =
        LRenderer::IsKindAvailable(kind) ? LRenderer::Create(kind, &window) : RCPtr<LRenderer>();
    if (renderer && renderer->GetRendererKind() == TwoD)
        return renderer;
    DebugTracer::Instance().TraceLine(1, "Renderer type %d cannot draw this window; the 2D renderer does",
                                      kind);
    return LRenderer::Create(TwoD, &window);
}

// The whole pixels a rectangle touches.
RectL Enclosing(const RectD& area)
{
    const double left = std::floor(area.x);
    const double top = std::floor(area.y);
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
            static_cast<std::int32_t>(std::ceil(area.GetRight()) - left),
            static_cast<std::int32_t>(std::ceil(area.GetBottom()) - top)};
}

bool Contains(const RectL& outer, const RectL& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.GetRight() <= outer.GetRight() &&
           inner.GetBottom() <= outer.GetBottom();
}

RectL Clip(const RectL& rect, std::int32_t width, std::int32_t height)
{
    const std::int32_t left = std::clamp(rect.x, 0, width);
    const std::int32_t top = std::clamp(rect.y, 0, height);
    return {left, top, std::clamp(rect.GetRight(), left, width) - left,
            std::clamp(rect.GetBottom(), top, height) - top};
}

} // namespace

std::unique_ptr<LMainWindow> LMainWindow::Create(Platform::EventLoop& loop,
                                                 const Platform::WindowDescription& description,
                                                 Platform::PlacementStore store, LFrameworkApp& application,
                                                 std::int32_t rendererKind, std::string* error)
{
    auto window = Platform::NativeWindow::Create(loop, description, error);
    if (!window)
        return nullptr;
    const RCPtr<LRenderer> renderer = CreateRenderer(rendererKind, *window);
    std::unique_ptr<LMainWindow> mainWindow(
        new LMainWindow(std::move(window), std::move(store), application, renderer));
    mainWindow->m_window->StartTimer(TimerIntervalMs);
    return mainWindow;
}

LMainWindow::LMainWindow(std::unique_ptr<Platform::NativeWindow> window, Platform::PlacementStore store,
                         LFrameworkApp& application, const RCPtr<LRenderer>& renderer)
    : m_window(std::move(window)), m_store(std::move(store)), m_application(application), m_renderer(renderer)
{
    m_window->SetListener(this);
    const Platform::Rect client = m_window->GetClientRect();
    m_renderer->InitRenderContextInfo({0, 0, client.width, client.height}, m_window.get(), m_renderInfo);
    if (const RCPtr<LGDIRenderContextInfo> info(m_renderInfo); info)
    {
        info->SetPresenter(
            [this](const BackBufferView& backBuffer, const RectL& rect)
            {
                const RectL inside = Clip(rect, m_surface.width, m_surface.height);
                for (std::int32_t y = inside.y; y < inside.GetBottom(); ++y)
                {
                    const auto* source =
                        reinterpret_cast<const std::uint32_t*>(backBuffer.pixels + y * backBuffer.stride);
                    auto* target = reinterpret_cast<std::uint32_t*>(
                        static_cast<std::uint8_t*>(m_surface.pixels) + y * m_surface.pitch);
                    for (std::int32_t x = inside.x; x < inside.GetRight(); ++x)
                        target[x] = source[x] | 0xFF000000u;
                }
                if (inside.width > 0 && inside.height > 0)
                    m_presented.push_back({inside.x, inside.y, inside.width, inside.height});
            });
    }
    LFont::SetMeasurementRenderer(m_renderer.Get());
    m_application.AddRootWindow(this);
}

LMainWindow::~LMainWindow()
{
    Close();
}

HRESULT LMainWindow::HostControl(const StringW& name)
{
    if (!m_window)
        return E_FAIL;
    m_control = m_application.GetControlFactory()->CreateTopLevelControl(name, this);
    if (!m_control)
        return E_FAIL;
    LayOutControl();
    InvalidateAll();
    return S_OK;
}

HRESULT LMainWindow::ReapplyControl()
{
    if (!m_control)
        return S_FALSE;
    const HRESULT result = m_application.GetControlFactory()->ReapplyDescriptor(m_control.Get());
    LayOutControl();
    InvalidateAll();
    return result;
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
    m_application.RemoveRootWindow(this);
    if (m_control)
    {
        m_control->AttachToRootWindow(nullptr);
        m_control = nullptr;
    }
    if (LFont::GetMeasurementRenderer() == m_renderer.Get())
        LFont::SetMeasurementRenderer(nullptr);
    m_renderInfo = nullptr;
    m_renderer = nullptr;
    m_window->StopTimer();
    m_window->SetListener(nullptr);
    m_window.reset();
}

RectD LMainWindow::GetClientArea() const
{
    if (!m_window)
        return {};
    const Platform::Rect client = m_window->GetClientRect();
    return {0.0, 0.0, static_cast<double>(client.width), static_cast<double>(client.height)};
}

RectD LMainWindow::GetScreenFrame() const
{
    if (!m_window)
        return {};
    const Platform::Rect client = m_window->GetClientRect();
    const Platform::Rect work = m_window->GetLoop().GetWorkArea();
    return {static_cast<double>(-client.x), static_cast<double>(-client.y), static_cast<double>(work.width),
            static_cast<double>(work.height)};
}

PointD LMainWindow::GetPointerPosition() const
{
    if (!m_window)
        return {};
    const Platform::Rect client = m_window->GetClientRect();
    const Platform::InputState::Point pointer = Platform::InputState::PointerPosition();
    return {static_cast<double>(pointer.x - client.x), static_cast<double>(pointer.y - client.y)};
}

void LMainWindow::SetTitle(const StringW& title)
{
    if (m_window)
        m_window->SetTitle(Narrow(title));
}

void LMainWindow::MoveClientArea(const RectD& area)
{
    if (!m_window)
        return;
    const Platform::Rect client = m_window->GetClientRect();
    const RectL moved{RoundToInt(area.x), RoundToInt(area.y), RoundToInt(area.width),
                      RoundToInt(area.height)};
    if (moved == RectL{0, 0, client.width, client.height})
        return;
    m_window->SetClientRect({client.x + moved.x, client.y + moved.y, moved.width, moved.height});
}

void LMainWindow::Invalidate(const RectD& area)
{
    if (!m_window || IsEmpty(area))
        return;
    const RectL rect = Enclosing(area);
    for (const RectL& pending : m_invalid)
    {
        if (Contains(pending, rect))
            return;
    }
    std::erase_if(m_invalid, [&rect](const RectL& pending) { return Contains(rect, pending); });
    m_invalid.push_back(rect);
}

void LMainWindow::OnWindowEvent(Platform::NativeWindow&, const Platform::WindowEvent& event)
{
    switch (event.kind)
    {
    case Platform::WindowEvent::CloseRequest:
        // The window stays open: the exit request closes it once the application agrees.
        LFrameworkApp::PostExitRequest();
        break;
    case Platform::WindowEvent::Exposed:
        InvalidateAll();
        Paint();
        break;
    case Platform::WindowEvent::Resized:
        LayOutControl();
        InvalidateAll();
        break;
    case Platform::WindowEvent::Timer:
        Paint();
        break;
    default:
        break;
    }
}

void LMainWindow::LayOutControl()
{
    if (m_control && m_window)
        m_control->SetRect(GetClientArea());
}

void LMainWindow::InvalidateAll()
{
    m_invalid.clear();
    Invalidate(GetClientArea());
}

void LMainWindow::Paint()
{
    if (!m_window || !m_control || m_invalid.empty())
        return;
    m_surface = m_window->GetSurface();
    if (m_surface.pixels == nullptr)
        return;
    std::vector<UpdateRect> region;
    std::vector<RectL> update;
    UpdateRect bounds{m_surface.width, m_surface.height, 0, 0};
    for (const RectL& invalid : m_invalid)
    {
        const RectL rect = Clip(invalid, m_surface.width, m_surface.height);
        if (rect.width <= 0 || rect.height <= 0)
            continue;
        region.push_back({rect.x, rect.y, rect.GetRight(), rect.GetBottom()});
        update.push_back(rect);
        bounds = {std::min(bounds.left, rect.x), std::min(bounds.top, rect.y),
                  std::max(bounds.right, rect.GetRight()), std::max(bounds.bottom, rect.GetBottom())};
    }
    m_invalid.clear();
    if (region.empty())
        return;
    m_renderInfo->SetTargetRect({0, 0, m_surface.width, m_surface.height});
    m_renderInfo->SetUpdateRegion(std::move(region));
    m_presented.clear();
    m_renderer->BeginDraw(m_renderInfo);
    const RectD clip{static_cast<double>(bounds.left), static_cast<double>(bounds.top),
                     static_cast<double>(bounds.right - bounds.left),
                     static_cast<double>(bounds.bottom - bounds.top)};
    m_renderer->PushState(m_control->GetRect(), clip, nullptr, false);
    m_control->Draw(*m_renderer, update);
    m_renderer->PopState();
    m_renderer->EndDraw();
    if (!m_presented.empty())
        m_window->Present(m_presented);
}

} // namespace Orvo

/*
 * Bridges a native platform window to an LRootWindow. Native events become the root window's
 * mouse, wheel, key, text, drop, focus and sizing calls, and the window services the root window
 * calls back into are answered here. Invalid rectangles collect in m_invalid; PaintInvalid draws
 * them in one renderer frame, and the presenter copies each drawn rectangle from the back buffer
 * into the window surface for Present. A timer runs only while an idle pass has work, and
 * ProcessIdle drives the root window's idle pass and then paints. Close detaches the root window
 * before the native window is destroyed.
 */
#include "framework/system/OSWindow.h"

#include "framework/notification/KeyCode.h"
#include "framework/notification/NotificationParams.h"
#include "framework/objectbase/DebugTracer.h"
#include "framework/platform/CursorSet.h"
#include "framework/platform/EventLoop.h"
#include "framework/platform/InputCodes.h"
#include "framework/platform/InputState.h"
#include "framework/renderer/LGDIRenderContextInfo.h"
#include "framework/renderer/LRenderer.h"
#include "framework/utilities/StringConversion.h"
#include "framework/utilities/UtfConversion.h"

#include <algorithm>
#include <vector>

// Services with no meaning here, and what they do instead:
// - set top-most: a request the window manager may refuse;
// - set focus: raising the window is SDL's only way to ask for the input focus;
// - is active: the window with the input focus is the active one; a parent frame does not exist;
// - the hover capture: SDL says when the pointer leaves the window (PointerLeft), so no capture is
//   taken to notice it, and the button capture is SDL's own while a button is held;
// - the sizing message has no SDL counterpart: a resizable window is laid out after the size.

namespace Orvo
{

namespace
{

// Only the 2D back-end draws into a native window's pixels; the others fall back to it.
RCPtr<LRenderer> CreateRenderer(std::int32_t kind, Platform::NativeWindow& window)
{
    constexpr auto TwoD = static_cast<std::int32_t>(RendererKind::TwoD);
    // A renderer kind that is unavailable, or one that comes back as something other than 2D,
    // falls through to the 2D renderer.
    RCPtr<LRenderer> renderer =
        LRenderer::IsKindAvailable(kind) ? LRenderer::Create(kind, &window) : RCPtr<LRenderer>();
    if (renderer && renderer->GetRendererKind() == TwoD)
        return renderer;
    DebugTracer::Instance().TraceLine(1, "Renderer type %d cannot draw this window; the 2D renderer does",
                                      kind);
    return LRenderer::Create(TwoD, &window);
}

bool Contains(const RectL& outer, const RectL& inner)
{
    // The edges are inclusive: a rectangle contains itself.
    return inner.x >= outer.x && inner.y >= outer.y && inner.GetRight() <= outer.GetRight() &&
           inner.GetBottom() <= outer.GetBottom();
}

RectL Clip(const RectL& rect, std::int32_t width, std::int32_t height)
{
    // For example, x -5 with width 20 in a width of 10 gives left 0 and right clamp(15, 0, 10) =
    // 10, so the width is 10. A rectangle fully outside ends with width or height 0.
    const std::int32_t left = std::clamp(rect.x, 0, width);
    const std::int32_t top = std::clamp(rect.y, 0, height);
    return {left, top, std::clamp(rect.GetRight(), left, width) - left,
            std::clamp(rect.GetBottom(), top, height) - top};
}

PointD ToPointD(int x, int y)
{
    return {static_cast<double>(x), static_cast<double>(y)};
}

// The key message's data word as the native one lays it out: repeat count 1, the scan code, the
// Alt context bit, the previous key state and the transition bit.
std::uint32_t NativeKeyData(const Platform::WindowEvent& event, bool repeat)
{
    // Only the low 8 bits of the scan code are kept, in bits 16 to 23. Alt sets bit 29, a repeat
    // sets bit 30 and a release sets bit 31.
    std::uint32_t data = 1u | ((static_cast<std::uint32_t>(event.scancode) & 0xFFu) << 16);
    if ((event.modifiers & Platform::Modifier::Alt) != 0)
        data |= 1u << 29;
    if (repeat)
        data |= 1u << 30;
    if (!event.down)
        data |= 1u << 31;
    return data;
}

// UTF-16 units of a UTF-8 text: characters beyond the basic plane become surrogate pairs.
std::vector<std::uint32_t> Utf16Units(const std::string& text)
{
    // UTF-8 never yields more characters than bytes, so size + 1 is enough; the resize trims the
    // vector to the converted count.
    std::vector<wchar_t> wide(text.size() + 1);
    wide.resize(ConvertUtf8ToWide(text.data(), text.size(), wide.data()));
    std::vector<std::uint32_t> units;
    for (const wchar_t character : wide)
    {
        const auto code = static_cast<std::uint32_t>(character);
        // Where wchar_t holds 16 bits, the units pass through unchanged. Larger code points are
        // split; for example, 0x1F600 minus 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
        if (code < 0x10000u)
        {
            units.push_back(code);
            continue;
        }
        units.push_back(0xD800u + ((code - 0x10000u) >> 10));
        units.push_back(0xDC00u + ((code - 0x10000u) & 0x3FFu));
    }
    return units;
}

} // namespace

std::unique_ptr<OSWindow> OSWindow::Create(Platform::EventLoop& loop,
                                           const Platform::WindowDescription& description,
                                           std::int32_t rendererKind, std::string* error)
{
    // On failure the native window's Create receives error, and null is returned.
    auto window = Platform::NativeWindow::Create(loop, description, error);
    if (!window)
        return nullptr;
    return std::make_unique<OSWindow>(std::move(window), rendererKind);
}

OSWindow::OSWindow(std::unique_ptr<Platform::NativeWindow> window, std::int32_t rendererKind)
    : m_window(std::move(window)), m_renderer(CreateRenderer(rendererKind, *m_window)),
      m_rootWindow(MakeRC<LRootWindow>(this))
{
    // Native events reach OnWindowEvent from here on.
    m_window->SetListener(this);
    const Platform::Rect client = m_window->GetClientRect();
    m_renderer->InitRenderContextInfo({0, 0, client.width, client.height}, m_window.get(), m_renderInfo);
    // The presenter is installed only when the render info converts to a non-null
    // LGDIRenderContextInfo.
    if (const RCPtr<LGDIRenderContextInfo> info(m_renderInfo); info)
    {
        info->SetPresenter(
            [this](const BackBufferView& backBuffer, const RectL& rect)
            {
                // Only the part inside the surface that PaintInvalid fetched is written. Each
                // pixel is copied as 32 bits with the alpha byte forced to opaque.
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
    // The initial size and placement come from the native client rectangle.
    m_rootWindow->SetSize(client.width, client.height);
    m_rootWindow->SetPlacement({client.x, client.y, client.width, client.height});
    UpdateWorkArea();
}

OSWindow::~OSWindow()
{
    // Qualified, so this class's Close runs.
    OSWindow::Close();
}

HRESULT OSWindow::HostControl(const StringW& name)
{
    if (!m_window)
        return E_FAIL;
    // The client area is repainted and the timer updated whether hosting succeeded or not.
    const HRESULT result = m_rootWindow->HostControl(name);
    InvalidateAll();
    UpdateTimer();
    return result;
}

HRESULT OSWindow::ReapplyControl()
{
    if (!m_rootWindow)
        return S_FALSE;
    const HRESULT result = m_rootWindow->ReapplyRootControl();
    InvalidateAll();
    return result;
}

void OSWindow::Close()
{
    if (!m_window)
        return;
    // Moving the root window out leaves m_rootWindow null for reentrant calls. Detaching services
    // first means the root window's shutdown no longer calls into this bridge.
    if (const RCPtr<LRootWindow> root = std::move(m_rootWindow))
    {
        root->DetachWindowServices();
        root->ReleaseInternalReferences();
    }
    m_renderInfo = nullptr;
    m_renderer = nullptr;
    m_invalid.clear();
    m_window->StopTimer();
    m_timerRunning = false;
    // The listener is cleared before the native window is destroyed.
    m_window->SetListener(nullptr);
    m_window.reset();
}

bool OSWindow::ProcessIdle(bool first)
{
    // The local reference keeps the root window alive if its idle pass ends in Close, which drops
    // m_rootWindow.
    const RCPtr<LRootWindow> root = m_rootWindow;
    if (!root)
        return false;
    const bool more = root->Idle(first);
    // The idle pass may have closed the window, so painting and the timer depend on m_window.
    if (m_window)
    {
        PaintInvalid();
        UpdateTimer();
    }
    return more;
}

void OSWindow::ReceiveCopyData(std::uint32_t tag, const std::string& payload)
{
    // A forwarded command line is handled only while the window is open and m_enabled is set.
    if (tag == ForwardedCommandLineTag && m_window && m_enabled)
        OnForwardedCommandLine(StringW(payload.c_str()));
}

void OSWindow::SetSyntheticInput(bool synthetic)
{
    m_syntheticInput = synthetic;
    if (m_rootWindow)
        m_rootWindow->SetSyntheticInput(synthetic);
}

void OSWindow::OnCloseCommand()
{
    // In a modal run, the loop ends with result 2. Otherwise the root window closes at its next
    // idle pass.
    if (m_modal)
        End(2);
    else if (m_rootWindow)
        m_rootWindow->RequestClose(0);
}

void OSWindow::OnForwardedCommandLine(const StringW&) {}

// ---------------------------------------------------------------------------------------------
// Events

void OSWindow::OnWindowEvent(Platform::NativeWindow&, const Platform::WindowEvent& event)
{
    const RCPtr<LRootWindow> root = m_rootWindow;
    if (!root)
        return;
    using Event = Platform::WindowEvent;
    switch (event.kind)
    {
    case Event::CloseRequest:
        OnCloseCommand();
        break;
    case Event::Exposed:
        // An exposure repaints the whole client area at once.
        InvalidateAll();
        PaintInvalid();
        break;
    case Event::Resized:
        OnResized(event.width, event.height);
        break;
    case Event::Moved:
        // A move changes the position and keeps the stored size.
        root->SetPlacement({event.x, event.y, root->GetPlacement().width, root->GetPlacement().height});
        break;
    case Event::FocusGained:
        m_hasFocus = true;
        root->OnFocusGained();
        break;
    case Event::FocusLost:
        m_hasFocus = false;
        root->OnFocusLost();
        break;
    case Event::PointerLeft:
        // While a button is held, leaving the window is ignored, so hover holds for the drag.
        if (m_buttonsHeld == 0)
            root->OnPointerLeftWindow();
        break;
    case Event::DisplayChanged:
        UpdateWorkArea();
        root->Relayout();
        break;
    case Event::MouseButton:
        OnMouseButton(event);
        break;
    case Event::MouseMove:
        m_lastPointer = {event.x, event.y};
        root->OnMouseMove(ToPointD(event.x, event.y), event.modifiers);
        break;
    case Event::Wheel:
        // Each axis accumulates on its own and yields a direction only when enough travel has
        // built up. The vertical turn is delivered first.
        if (const auto direction = m_wheel.Add(WheelAccumulator::Vertical, event.wheelY))
            root->OnWheel(ToPointD(event.x, event.y), event.modifiers, *direction);
        if (const auto direction = m_wheel.Add(WheelAccumulator::Horizontal, event.wheelX))
            root->OnWheel(ToPointD(event.x, event.y), event.modifiers, *direction);
        break;
    case Event::Key:
        OnKey(event);
        break;
    case Event::Text:
        OnText(event);
        break;
    case Event::DropBegin:
        m_droppedFiles.clear();
        m_dropping = true;
        break;
    case Event::DropFile:
        OnDropFile(event);
        break;
    case Event::DropComplete:
        m_dropping = false;
        DeliverDroppedFiles(event);
        break;
    default:
        break;
    }
    // Handling a close request may have closed the window, hence the check before the timer is
    // touched.
    if (m_window)
        UpdateTimer();
}

void OSWindow::OnMouseButton(const Platform::WindowEvent& event)
{
    const RCPtr<LRootWindow> root = m_rootWindow;
    const PointD point = ToPointD(event.x, event.y);
    const auto button = static_cast<std::uint32_t>(event.button);
    m_lastPointer = {event.x, event.y};
    if (event.down)
    {
        // A press on a window that has neither input focus nor a focused control asks for focus
        // before the press is routed.
        if (root->GetFocusControl() == nullptr && !m_hasFocus)
            SetFocus();
        m_buttonsHeld |= button;
        // m_buttonsDown counts presses until every button is up, and the first press starts the
        // button capture.
        if (m_buttonsDown++ == 0)
            m_buttonCapture = true;
        // Every second click of a run is a double-click, as the native double-click message is.
        const bool doubleClick = event.clicks >= 2 && event.clicks % 2 == 0;
        root->OnMouseButton(doubleClick ? LRootWindow::DoubleClick : LRootWindow::ButtonDown, button,
                            event.modifiers, point);
        return;
    }
    m_buttonsHeld &= ~button;
    const RectL client = GetClientRect();
    const bool outside = event.x < 0 || event.y < 0 || event.x >= client.width || event.y >= client.height;
    // The capture counts as lost only for the last button released outside the client area. The
    // release is delivered first, so the captured control gets its button-up before OnCaptureLost.
    const bool releasesCapture = outside && m_buttonsHeld == 0 && m_buttonCapture;
    root->OnMouseButton(LRootWindow::ButtonUp, button, event.modifiers, point);
    if (releasesCapture)
        root->OnCaptureLost();
    // The counters reset only once every button is up.
    if (m_buttonsHeld == 0)
    {
        m_buttonsDown = 0;
        m_buttonCapture = false;
    }
}

void OSWindow::OnKey(const Platform::WindowEvent& event)
{
    // SDL does not tell system keys from others; a key with Alt held is one.
    const bool systemKey = (event.modifiers & Platform::Modifier::Alt) != 0;
    // Keys without a virtual-key code are dropped unless Alt is held.
    if (event.virtualKey == 0 && !systemKey)
        return;
    // A release is marked as a repeat, which sets the previous-state bit, since the key was down
    // before.
    const bool repeat = event.down ? event.repeat : true;
    const KeyCode code =
        KeyCode::FromVirtualKey(event.virtualKey, event.down, NativeKeyData(event, repeat), event.modifiers);
    const RCPtr<LKeyParam> key = MakeRC<LKeyParam>(code.GetWords(), event.down);
    m_rootWindow->OnKey(key.Get());
}

void OSWindow::OnDropFile(const Platform::WindowEvent& event)
{
    std::wstring path(event.text.size(), L'\0');
    // The buffer is sized to the byte count and trimmed to the converted length.
    path.resize(ConvertUtf8ToWide(event.text.data(), event.text.size(), path.data()));
    m_droppedFiles.emplace_back(path.c_str(), static_cast<std::int32_t>(path.size()));
    // A file that arrives outside a begin and complete bracket is delivered on its own at once.
    if (!m_dropping)
        DeliverDroppedFiles(event);
}

void OSWindow::DeliverDroppedFiles(const Platform::WindowEvent& event)
{
    // The list is moved out and cleared, so the next drop starts empty.
    std::vector<StringW> files = std::move(m_droppedFiles);
    m_droppedFiles.clear();
    if (!files.empty())
        m_rootWindow->OnFilesDropped(ToPointD(event.x, event.y), files);
}

void OSWindow::OnText(const Platform::WindowEvent& event)
{
    namespace Modifier = Platform::Modifier;
    // Text typed with the Windows modifier set is dropped. The left and right Windows bits are
    // removed from what is passed on.
    if ((event.modifiers & Modifier::Windows) != 0)
        return;
    const std::uint32_t modifiers =
        event.modifiers & ~(Modifier::Windows | Modifier::LeftWindows | Modifier::RightWindows);
    const RCPtr<LRootWindow> root = m_rootWindow;
    // Each UTF-16 unit is sent as its own character key, so a surrogate pair arrives as two keys.
    for (const std::uint32_t unit : Utf16Units(event.text))
    {
        const RCPtr<LKeyParam> key =
            MakeRC<LKeyParam>(KeyCode::FromCharacter(unit, modifiers).GetWords(), true);
        root->OnKey(key.Get());
        // A key handler may close the window; the remaining units are then dropped.
        if (!m_rootWindow)
            return;
    }
}

void OSWindow::OnResized(int width, int height)
{
    // The root window, the render target and a full repaint all follow the new size.
    m_rootWindow->SetSize(width, height);
    if (m_renderInfo)
        m_renderInfo->SetTargetRect({0, 0, width, height});
    InvalidateAll();
}

void OSWindow::UpdateWorkArea()
{
    const Platform::Rect client = m_window->GetClientRect();
    // The work area is that of the display nearest the client rectangle.
    const Platform::Rect work = m_window->GetLoop().GetWorkAreaNear(client);
    m_rootWindow->SetWorkAreaSize(work.width, work.height);
}

// An idle window with nothing to animate costs no wakeups: the tick runs only while an idle pass
// has something to do (controls listen for idle ticks, something waits in the root window's
// queue, a close request or a paint is pending). Posts from other threads still wake the loop
// through the queue's waker.
void OSWindow::UpdateTimer()
{
    // Pending paint also keeps the timer running, since PaintInvalid runs from the idle pass.
    const bool needed = m_rootWindow && (m_rootWindow->NeedsIdleTicks() || !m_invalid.empty());
    if (needed == m_timerRunning)
        return;
    m_timerRunning = needed;
    if (needed)
        m_window->StartTimer(TimerIntervalMs);
    else
        m_window->StopTimer();
}

// ---------------------------------------------------------------------------------------------
// Painting

void OSWindow::PaintInvalid()
{
    if (!m_window || !m_rootWindow || m_invalid.empty())
        return;
    m_surface = m_window->GetSurface();
    // Without pixels, the invalid rectangles are kept for a later pass.
    if (m_surface.pixels == nullptr)
        return;
    std::vector<UpdateRect> region;
    std::vector<RectL> update;
    // The bounds start inverted, so the first rectangle sets them. For example, rectangles at 10,
    // 10 sized 20 by 20 and at 50, 0 sized 10 by 5 give left 10, top 0, right 60 and bottom 30.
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
    // The presenter fills m_presented during this frame.
    m_presented.clear();
    m_renderer->BeginDraw(m_renderInfo);
    const RectD clip{static_cast<double>(bounds.left), static_cast<double>(bounds.top),
                     static_cast<double>(bounds.right - bounds.left),
                     static_cast<double>(bounds.bottom - bounds.top)};
    m_rootWindow->Paint(*m_renderer, update, clip);
    m_renderer->EndDraw();
    // Present is called only when the presenter copied something.
    if (!m_presented.empty())
        m_window->Present(m_presented);
}

// ---------------------------------------------------------------------------------------------
// Window services

HRESULT OSWindow::SetTitle(const StringW& title)
{
    if (!m_window)
        return E_FAIL;
    m_window->SetTitle(Narrow(title));
    return S_OK;
}

void OSWindow::InvalidateAll()
{
    // Clearing first leaves exactly the full client rectangle pending.
    m_invalid.clear();
    Invalidate(GetClientRect());
}

void OSWindow::Invalidate(const RectL& rect)
{
    if (!m_window || rect.width <= 0 || rect.height <= 0)
        return;
    // A rectangle already covered is dropped, and pending rectangles it covers are removed, so no
    // pending rectangle lies inside another.
    for (const RectL& pending : m_invalid)
    {
        if (Contains(pending, rect))
            return;
    }
    std::erase_if(m_invalid, [&rect](const RectL& pending) { return Contains(rect, pending); });
    m_invalid.push_back(rect);
}

RectL OSWindow::GetClientRect() const
{
    if (!m_window)
        return {};
    const Platform::Rect client = m_window->GetClientRect();
    return {0, 0, client.width, client.height};
}

PointL OSWindow::ScreenToClient(const PointL& point) const
{
    if (!m_window)
        return point;
    const Platform::Rect client = m_window->GetClientRect();
    // The client rectangle's x and y give the window's position on the screen.
    return {point.x - client.x, point.y - client.y};
}

PointL OSWindow::ClientToScreen(const PointL& point) const
{
    if (!m_window)
        return point;
    const Platform::Rect client = m_window->GetClientRect();
    return {point.x + client.x, point.y + client.y};
}

HRESULT OSWindow::SetClientRect(const RectL& rect)
{
    if (!m_window)
        return E_FAIL;
    m_window->SetClientRect({rect.x, rect.y, rect.width, rect.height});
    return S_OK;
}

bool OSWindow::Show(ShowCommand command)
{
    if (!m_window)
        return false;
    // The return value is the visibility before the command.
    const bool wasVisible = m_window->IsVisible();
    switch (command)
    {
    case ShowCommand::Hide:
        m_window->Hide();
        break;
    case ShowCommand::Show:
        m_window->Show();
        break;
    case ShowCommand::Minimize:
        m_window->Minimize();
        break;
    case ShowCommand::Maximize:
        // Maximize and Restore show the window first, so a hidden window becomes visible too.
        m_window->Show();
        m_window->Maximize();
        break;
    case ShowCommand::Restore:
        m_window->Show();
        m_window->Restore();
        break;
    }
    return wasVisible;
}

HRESULT OSWindow::UpdateNow()
{
    if (!m_window)
        return E_FAIL;
    InvalidateAll();
    PaintInvalid();
    return S_OK;
}

HRESULT OSWindow::BringToTop()
{
    if (!m_window)
        return E_FAIL;
    m_window->Raise();
    return S_OK;
}

HRESULT OSWindow::SetTopMost(bool topMost)
{
    if (!m_window)
        return E_FAIL;
    m_window->SetAlwaysOnTop(topMost);
    return S_OK;
}

HRESULT OSWindow::End(std::int32_t result)
{
    if (!m_window)
        return E_FAIL;
    // Modally, the result is stored and the innermost loop ends, and RunModal then closes.
    // Otherwise the window closes at once.
    if (m_modal)
    {
        m_modalResult = result;
        m_window->GetLoop().EndInnermost(result);
        return S_OK;
    }
    Close();
    return S_OK;
}

std::int32_t OSWindow::RunModal()
{
    // Returns -1 with no window, or when a modal run is already going.
    if (!m_window || m_modal)
        return -1;
    m_modal = true;
    m_enabled = true;
    bool shown = false;
    // The window is shown at the first idle pass inside the loop. m_modalIdle, when set, replaces
    // ProcessIdle.
    const int result = m_window->GetLoop().Run(
        [this, &shown](bool first)
        {
            if (!shown && m_window)
            {
                shown = true;
                m_window->Show();
            }
            return m_modalIdle ? m_modalIdle(first) : ProcessIdle(first);
        });
    m_modal = false;
    Close();
    // A loop result of -1 passes through; otherwise the result stored by End is returned.
    return result == -1 ? -1 : m_modalResult;
}

HRESULT OSWindow::SetFocus()
{
    if (!m_window)
        return E_FAIL;
    m_window->Raise();
    return S_OK;
}

Platform::CursorHandle OSWindow::SetCursor(Platform::CursorHandle cursor)
{
    const Platform::CursorHandle previous = m_cursor;
    // Setting the current cursor again does nothing.
    if (cursor == previous)
        return previous;
    m_cursor = cursor;
    Platform::CursorSet::MakeCurrent(cursor);
    return previous;
}

PointL OSWindow::GetPointerPosition()
{
    // In synthetic mode or without a window, the position last stored from mouse events is
    // returned.
    if (!m_syntheticInput && m_window)
    {
        const Platform::InputState::Point pointer = Platform::InputState::PointerPosition();
        m_lastPointer = ScreenToClient({pointer.x, pointer.y});
    }
    return m_lastPointer;
}

void* OSWindow::GetNativeHandle() const
{
    return m_window ? static_cast<void*>(m_window->GetSdlWindow()) : nullptr;
}

} // namespace Orvo

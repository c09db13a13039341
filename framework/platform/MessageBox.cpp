/*
 * Shows message boxes described by Windows-style flag bits: LayoutFor reads the button set from
 * the low four bits, the icon from the next four and the default button from bits 8 and 9. Show
 * hands the request to the presenter installed by a ScopedPresenter, if any, and otherwise to
 * SDL's message box. The global presenter is guarded by a mutex; each ScopedPresenter saves the
 * one it replaces and puts it back when destroyed. AnswerFromEnvironment installs a presenter that
 * prints the box to stderr and gives a fixed answer without showing anything.
 */
#include "framework/platform/MessageBox.h"

#include "framework/platform/NativeWindow.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace Orvo::Platform
{
namespace
{

std::mutex g_presenterMutex;
MessageBox::Presenter g_presenter;

// Button sets with no case here fall back to a single OK.
std::vector<std::pair<const char*, int>> ButtonsFor(unsigned buttonSet)
{
    using R = MessageBox::Result;
    switch (buttonSet)
    {
    case 1:
        return {{"OK", R::Ok}, {"Cancel", R::Cancel}};
    case 2:
        return {{"Abort", R::Abort}, {"Retry", R::Retry}, {"Ignore", R::Ignore}};
    case 3:
        return {{"Yes", R::Yes}, {"No", R::No}, {"Cancel", R::Cancel}};
    case 4:
        return {{"Yes", R::Yes}, {"No", R::No}};
    case 5:
        return {{"Retry", R::Retry}, {"Cancel", R::Cancel}};
    case 6:
        return {{"Cancel", R::Cancel}, {"Try Again", R::TryAgain}, {"Continue", R::Continue}};
    default:
        return {{"OK", R::Ok}};
    }
}

// Only these exact values give an icon; any other value of the icon bits, such as 0x50, gives
// none.
MessageBox::Icon IconFor(unsigned iconBits)
{
    switch (iconBits)
    {
    case 0x10:
        return MessageBox::Error;
    case 0x30:
        return MessageBox::Warning;
    case 0x20: // question: SDL has no question icon
    case 0x40:
        return MessageBox::Information;
    default:
        return MessageBox::NoIcon;
    }
}

Uint32 SdlIconFlag(MessageBox::Icon icon)
{
    switch (icon)
    {
    case MessageBox::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageBox::Warning:
        return SDL_MESSAGEBOX_WARNING;
    case MessageBox::Information:
        return SDL_MESSAGEBOX_INFORMATION;
    case MessageBox::NoIcon:
        break;
    }
    return 0;
}

int ShowWithSdl(const MessageBox::Request& request)
{
    const MessageBox::Layout layout = MessageBox::LayoutFor(request.flags);
    std::vector<SDL_MessageBoxButtonData> buttons;
    int escapeResult = 0;
    for (const MessageBox::Button& button : layout.buttons)
    {
        Uint32 flags = 0;
        if (button.isDefault)
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (button.isEscape)
        {
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            // Kept so that a box closed without pressing a button answers as the escape button.
            escapeResult = button.result;
        }
        // The labels point into layout, which lives until this function returns, so they stay
        // valid while SDL shows the box.
        buttons.push_back({flags, button.result, button.label.c_str()});
    }
    SDL_MessageBoxData data{};
    // Left to right, so the buttons appear in the layout's order.
    data.flags = SdlIconFlag(layout.icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = request.owner != nullptr ? request.owner->GetSdlWindow() : nullptr;
    data.title = request.caption.c_str();
    data.message = request.text.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int chosen = -1;
    if (SDL_ShowMessageBox(&data, &chosen) != 0)
        return 0;
    // SDL reports -1 when the box is closed without a button; that becomes the escape button's
    // result, or 0 when no button takes escape.
    return chosen < 0 ? escapeResult : chosen;
}

} // namespace

MessageBox::Layout MessageBox::LayoutFor(unsigned flags)
{
    Layout layout;
    layout.icon = IconFor(flags & 0xF0u);
    const auto buttons = ButtonsFor(flags & 0x0Fu);
    // Bits 8 and 9 pick the default button: 0x100 picks the second. An index past the last button
    // falls back to the first, so 0x200 with Yes and No makes Yes the default.
    std::size_t defaultIndex = (flags & 0x300u) >> 8;
    if (defaultIndex >= buttons.size())
        defaultIndex = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        const int result = buttons[i].second;
        // Cancel takes escape wherever it stands; a lone OK takes it too, so escape dismisses a
        // plain box.
        const bool escape = result == Cancel || (buttons.size() == 1 && result == Ok);
        layout.buttons.push_back({buttons[i].first, result, i == defaultIndex, escape});
    }
    return layout;
}

int MessageBox::Show(const Request& request)
{
    // The presenter is copied under the lock and called outside it, so a presenter can show
    // another box or install a presenter without blocking on the mutex.
    Presenter presenter;
    {
        std::lock_guard lock(g_presenterMutex);
        presenter = g_presenter;
    }
    return presenter ? presenter(request) : ShowWithSdl(request);
}

MessageBox::ScopedPresenter::ScopedPresenter(Presenter presenter)
{
    std::lock_guard lock(g_presenterMutex);
    m_previous = std::exchange(g_presenter, std::move(presenter));
}

MessageBox::ScopedPresenter::~ScopedPresenter()
{
    std::lock_guard lock(g_presenterMutex);
    g_presenter = std::move(m_previous);
}

std::unique_ptr<MessageBox::ScopedPresenter> MessageBox::AnswerFromEnvironment()
{
    const char* answer = std::getenv("ORVO_MESSAGE_BOX_ANSWER");
    if (answer == nullptr || answer[0] == 0)
        return nullptr;
    // atoi gives 0 for text that is not a number; the value is returned for every box as it is,
    // whatever buttons the box has.
    const int result = std::atoi(answer);
    return std::make_unique<ScopedPresenter>(
        [result](const Request& request)
        {
            std::fprintf(stderr, "Message box \"%s\": %s\n", request.caption.c_str(), request.text.c_str());
            return result;
        });
}

} // namespace Orvo::Platform

#include "framework/platform/Clipboard.h"

#include <SDL.h>

#include <atomic>

namespace Orvo::Platform
{

namespace
{

std::atomic<std::uint32_t> s_changeCount{1};

} // namespace

void Clipboard::NoteChanged()
{
    ++s_changeCount;
}

std::uint32_t Clipboard::GetChangeCount() const
{
    return s_changeCount.load();
}

bool Clipboard::HasText() const
{
    return SDL_HasClipboardText() == SDL_TRUE;
}

std::optional<std::string> Clipboard::GetText() const
{
    char* text = SDL_GetClipboardText();
    if (text == nullptr)
        return std::nullopt;
    std::string copy(text);
    SDL_free(text);
    // SDL answers an empty string both for an empty clipboard and for a failure.
    if (copy.empty())
        return std::nullopt;
    return copy;
}

bool Clipboard::SetText(const std::string& text)
{
    const bool stored = SDL_SetClipboardText(text.c_str()) == 0;
    NoteChanged();
    return stored;
}

} // namespace Orvo::Platform

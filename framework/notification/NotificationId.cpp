#include "framework/notification/NotificationId.h"

#include <cwchar>
#include <deque>
#include <mutex>
#include <string>

namespace Orvo
{

namespace
{

constexpr std::size_t MaxIdentifierLength = 0x7FFFFFFE;

struct IdentifierRegistry
{
    std::mutex lock;
    // A deque never moves its elements, so the text addresses handed out stay put as it grows.
    std::deque<std::wstring> texts;
};

IdentifierRegistry& Registry()
{
    // Never destroyed: identifiers are compared and re-interned during static destruction too.
    static IdentifierRegistry* registry = new IdentifierRegistry;
    return *registry;
}

} // namespace

NotificationId InternNotificationId(const wchar_t* text)
{
    if (text == nullptr || text[0] == L'\0')
        return nullptr;
    IdentifierRegistry& registry = Registry();
    const std::lock_guard<std::mutex> guard(registry.lock);
    for (auto entry = registry.texts.rbegin(); entry != registry.texts.rend(); ++entry)
    {
        if (entry->c_str() == text)
            return text;
    }
    for (const std::wstring& entry : registry.texts)
    {
        if (std::wcscmp(entry.c_str(), text) == 0)
            return entry.c_str();
    }
    const std::size_t length = std::wcslen(text);
    return registry.texts.emplace_back(text, length < MaxIdentifierLength ? length : MaxIdentifierLength).c_str();
}

} // namespace Orvo

#include "framework/notification/NotificationId.h"

#include <array>
#include <atomic>
#include <cwchar>
#include <deque>
#include <mutex>
#include <string>

namespace Orvo
{

namespace
{

constexpr std::size_t MaxIdentifierLength = 0x7FFFFFFE;

// The registry's texts, plus the first few hundred of them published for lookups without the lock:
// posting threads create notifications from text all the time, and the registry only ever grows.
class IdentifierRegistry
{
public:
    NotificationId Intern(const wchar_t* text)
    {
        const std::size_t published = m_publishedCount.load(std::memory_order_acquire);
        if (const NotificationId found = Find(text, m_published.data(), published))
            return found;

        const std::lock_guard<std::mutex> guard(m_lock);
        for (auto entry = m_texts.rbegin(); entry != m_texts.rend(); ++entry)
        {
            if (entry->c_str() == text)
                return text;
        }
        for (const std::wstring& entry : m_texts)
        {
            if (std::wcscmp(entry.c_str(), text) == 0)
                return entry.c_str();
        }
        const std::size_t length = std::wcslen(text);
        const NotificationId added =
            m_texts.emplace_back(text, length < MaxIdentifierLength ? length : MaxIdentifierLength).c_str();
        if (m_texts.size() <= m_published.size())
        {
            m_published[m_texts.size() - 1] = added;
            m_publishedCount.store(m_texts.size(), std::memory_order_release);
        }
        return added;
    }

private:
    // An interned pointer is recognised by address, most recent first; otherwise by text.
    static NotificationId Find(const wchar_t* text, const NotificationId* entries, std::size_t count)
    {
        for (std::size_t i = count; i-- > 0;)
        {
            if (entries[i] == text)
                return text;
        }
        for (std::size_t i = 0; i < count; ++i)
        {
            if (std::wcscmp(entries[i], text) == 0)
                return entries[i];
        }
        return nullptr;
    }

    std::mutex m_lock;
    // A deque never moves its elements, so the text addresses handed out stay put as it grows.
    std::deque<std::wstring> m_texts;
    // Entries below m_publishedCount are written once, before the count that makes them visible.
    std::array<NotificationId, 256> m_published{};
    std::atomic<std::size_t> m_publishedCount{0};
};

IdentifierRegistry& Registry()
{
    // Never destroyed: identifiers are compared and re-interned during static destruction too.
    static auto* registry = new IdentifierRegistry;
    return *registry;
}

} // namespace

NotificationId InternNotificationId(const wchar_t* text)
{
    if (text == nullptr || text[0] == L'\0')
        return nullptr;
    return Registry().Intern(text);
}

} // namespace Orvo

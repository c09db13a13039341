/*
 * Changes environment variables for a scope and restores them afterwards. Each name's first Set
 * records its value, or its absence, and then applies the new value. The destructor replays those
 * records in reverse order.
 */
#include "tests/support/ScopedEnvironment.h"

#include <algorithm>
#include <cstdlib>

namespace Orvo::Test
{
namespace
{

void Apply(const std::string& name, const std::optional<std::string>& value)
{
    if (value)
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
}

} // namespace

ScopedEnvironment::ScopedEnvironment(std::initializer_list<Setting> settings)
{
    for (const Setting& setting : settings)
        Set(setting.first, setting.second);
}

ScopedEnvironment::~ScopedEnvironment()
{
    for (auto it = m_previous.rbegin(); it != m_previous.rend(); ++it)
        Apply(it->first, it->second);
}

void ScopedEnvironment::Set(const std::string& name, const std::optional<std::string>& value)
{
    // Only the first Set of a name records its earlier value; recording again would make the
    // destructor restore an intermediate value set by this object.
    const bool remembered = std::any_of(m_previous.begin(), m_previous.end(),
                                        [&](const Setting& previous) { return previous.first == name; });
    if (!remembered)
    {
        const char* current = std::getenv(name.c_str());
        m_previous.emplace_back(name,
                                current != nullptr ? std::optional<std::string>(current) : std::nullopt);
    }
    Apply(name, value);
}

} // namespace Orvo::Test

#pragma once

#include <cstdint>
#include <string_view>

namespace Orvo::Platform
{

// The user's language as a Windows locale identifier (LCID), which the string tables are keyed
// by. Derived from the POSIX locale variables; stateless.
class LocaleInfo
{
public:
    static constexpr std::uint32_t EnglishUnitedStates = 0x0409;

    // From LC_ALL, then LC_MESSAGES, then LANG: the first that is set and not empty.
    static std::uint32_t UserDefaultLcid();

    // "de_DE.UTF-8@euro" -> 0x0407. A known language with an unknown territory gets the
    // language's default sub-language; "C", "POSIX" and unknown languages give English (US).
    static std::uint32_t LcidFromLocaleName(std::string_view name);
};

} // namespace Orvo::Platform

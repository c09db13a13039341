#pragma once

#include "framework/utilities/StringT.h"

#include <string_view>

namespace Orvo
{

// Ordinal order of wide strings, for the factory's sorted maps (names compare case-sensitively).
struct StringLess
{
    bool operator()(const StringW& left, const StringW& right) const
    {
        return std::wstring_view(left.GetData(), static_cast<std::size_t>(left.GetLength())) <
               std::wstring_view(right.GetData(), static_cast<std::size_t>(right.GetLength()));
    }
};

} // namespace Orvo

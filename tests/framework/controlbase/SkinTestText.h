#pragma once

#include "framework/utilities/StringT.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace Orvo::Test
{

// A skin or string-table document written in a test, as the in-memory readers take it.
inline std::span<const unsigned char> Bytes(std::string_view text)
{
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// Framework text as UTF-8, so assertions compare and print plain strings.
inline std::string Narrow(const StringW& text)
{
    const StringU8 utf8 = text.Convert();
    return std::string(utf8.GetData(), static_cast<std::size_t>(utf8.GetLength()));
}

} // namespace Orvo::Test

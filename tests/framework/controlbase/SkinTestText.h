#pragma once

#include "framework/utilities/StringConversion.h"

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
using Orvo::Narrow;

} // namespace Orvo::Test

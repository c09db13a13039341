#pragma once

#include "framework/utilities/StringConversion.h"
#include "framework/utilities/StringT.h"

#include <ostream>
#include <string_view>

// Every test program includes this ahead of its sources (orvo_add_test_suite), so that GoogleTest
// prints framework strings as text in every failed comparison instead of as raw object bytes.
// Inline, so a program that never prints one needs nothing from the framework.
namespace Orvo
{

namespace Test
{

// Quoted, with quotes, backslashes and control characters escaped so that they stay visible.
inline void PrintQuoted(std::string_view prefix, std::string_view utf8, std::ostream* out)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    *out << prefix << '"';
    for (const char c : utf8)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            *out << '\\' << c;
        else if (c == '\n')
            *out << "\\n";
        else if (c == '\t')
            *out << "\\t";
        else if (byte < 0x20 || byte == 0x7F)
            *out << "\\x" << Digits[byte >> 4] << Digits[byte & 0xF];
        else
            *out << c;
    }
    *out << '"';
}

} // namespace Test

inline void PrintTo(const StringW& text, std::ostream* out)
{
    Test::PrintQuoted("L", Narrow(text), out);
}

inline void PrintTo(const StringU8& text, std::ostream* out)
{
    Test::PrintQuoted("", std::string_view(text.GetData(), static_cast<std::size_t>(text.GetLength())), out);
}

} // namespace Orvo

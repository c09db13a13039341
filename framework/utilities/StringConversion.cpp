/*
 * Converts between the framework's wide strings and UTF-8 std::string, sizing the UTF-8 buffer for
 * the worst case and trimming it to the count the converter reports.
 */
#include "framework/utilities/StringConversion.h"

#include "framework/utilities/UtfConversion.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Orvo
{

std::string Narrow(const StringW& text)
{
    const auto length = static_cast<std::size_t>(text.GetLength());
    std::string utf8(length * MaxUtf8BytesPerWideCharacter, '\0');
    utf8.resize(ConvertWideToUtf8(text.GetData(), length, utf8.data()));
    return utf8;
}

StringW Wide(std::string_view text)
{
    // Longer views are cut to WholeText characters so the length fits the int32 argument.
    const auto length = std::min<std::size_t>(text.size(), StringW::WholeText);
    return StringW(text.data(), static_cast<std::int32_t>(length));
}

} // namespace Orvo

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Ini
{

// How a value text is written after "=" and read back. Plain values stand as they are; a value
// that would not survive a line of its own (blanks at either end, line breaks, a leading quote)
// is written in double quotes with backslash escapes, so every text without a zero byte reads
// back exactly as it was stored. Stateless.
class IniValueCodec
{
public:
    static std::string Encode(std::string_view value);
    // `written` is the text after "=" with its surrounding blanks removed.
    static std::string Decode(std::string_view written);

    // Decimal with an optional sign, or hexadecimal after "0x" (read as 32 bits, as it was
    // written by tools that store flags). Anything else, or out of range: nothing.
    static std::optional<std::int32_t> ParseInt(std::string_view value);
};

} // namespace Ini

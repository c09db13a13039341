#pragma once

#include "framework/controlbase/LColorizer.h"

#include <cstdint>
#include <string_view>

// The value types of skin and string-table attributes. Every text converts to some value:
// whatever cannot be read gives the type's zero, as skins have always been read.
namespace Orvo::SkinValues
{

// Only "True" is true.
bool ReadBool(std::string_view text);

// Decimal as the C library reads it: leading white space, optional sign, digits up to the
// first other character; no digits give 0. Values beyond 32 bits saturate.
std::int32_t ReadInt(std::string_view text);

// As ReadInt, but a text opening with "0x" is hexadecimal from at most four digits.
std::int32_t ReadIntOrHex(std::string_view text);

// Decimal floating point (sign, digits, fraction, exponent) after leading white space; no
// number gives 0.
float ReadReal(std::string_view text);

// Optional "0x" or "0X", then 8 (AARRGGBB), 6 (RRGGBB, alpha 0) or 2 (AA) hexadecimal digits
// and nothing else; anything else gives all four components 0.
ColorF ReadColor(std::string_view text);

} // namespace Orvo::SkinValues

#pragma once

#include "framework/utilities/StringT.h"

#include <string>
#include <string_view>

namespace Orvo
{

// The framework's wide text to and from the UTF-8 std::string the system and the standard library
// speak. Both directions are exact for valid text; ill-formed parts become U+FFFD, as in StringT.
// Conversion stops at the first NUL character, as every StringT constructor does.
std::string Narrow(const StringW& text);
StringW Wide(std::string_view text);

} // namespace Orvo

#include "framework/utilities/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Orvo
{

std::string DemangledTypeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string text = (status == 0 && name) ? name.get() : type.name();
    // Template arguments are listed without blanks after commas, as in compiler-spelled function names.
    for (std::size_t comma = text.find(", "); comma != std::string::npos; comma = text.find(", ", comma))
        text.erase(comma + 1, 1);
    return text;
}

} // namespace Orvo

#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>

namespace Orvo
{

// Readable type names for messages and default object texts. Class types are written as
// "class Orvo::LIBuffer", the spelling that framework error messages use for template arguments.
std::string DemangledTypeName(const std::type_info& type);

template <class T> std::string TypeName()
{
    if constexpr (std::is_class_v<T>)
        return "class " + DemangledTypeName(typeid(T));
    else
        return DemangledTypeName(typeid(T));
}

} // namespace Orvo

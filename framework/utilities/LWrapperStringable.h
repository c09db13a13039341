#pragma once

#include "framework/utilities/StringT.h"

namespace Orvo
{

// Puts a plain value where a reference-counted, taggable object is expected (a string as a list
// item, say); its text is ToStringFunction(value). Shared through RCPtr like any counted object.
template <class T, auto ToStringFunction, class Base> class LWrapperStringable : public Base
{
public:
    explicit LWrapperStringable(const T& value) : m_value(value) {}

    const T& GetValue() const { return m_value; }
    void SetValue(const T& value) { m_value = value; }

    StringT<wchar_t, char> ToString() const override { return ToStringFunction(m_value); }

private:
    T m_value;
};

} // namespace Orvo

#pragma once

#include "framework/utilities/StringT.h"

namespace Orvo
{

// Numbers and objects as wide text, for labels, list keys and diagnostics.

// "%d", then with decimals > 0 the last `decimals` digits move behind a point, padded with
// zeros: (5, 2) gives ".05", (12345, 2) "123.45". The sign stays in front: (-5, 2) gives "-.05".
StringW IntegerToString(int value, int decimals);
// The same with "%u".
StringW UnsignedIntegerToString(unsigned int value, int decimals);
// Plain "%u"; the key text of parameter-identifier pairs.
StringW UnsignedToString(unsigned int value);
// "%lf" for a negative precision, otherwise that many decimals: (1.5, 2) gives "1.50".
StringW DoubleToString(double value, int precision);
StringW StringToString(const StringW& text);

template <class T> StringW ToString(const T* object)
{
    return object != nullptr ? object->ToString() : StringW();
}

} // namespace Orvo

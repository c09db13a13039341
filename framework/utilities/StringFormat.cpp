/*
 * Formats integers as decimal text with an optional implied decimal point, and doubles with a
 * chosen precision, all through StringW::Format.
 */
#include "framework/utilities/StringFormat.h"

#include <cstdlib>

namespace Orvo
{

namespace
{

StringW WithImpliedDecimals(bool negative, unsigned long long magnitude, int decimals)
{
    StringW digits = StringW::Format(L"%llu", magnitude);
    if (decimals > 0)
    {
        // Pads with leading zeros so at least `decimals` digits exist: 5 with 2 decimals becomes
        // "05", then ".05".
        while (digits.GetLength() < decimals)
            digits.Insert(0, L'0');
        digits.Insert(digits.GetLength() - decimals, L'.');
    }
    if (negative)
        digits.Insert(0, L'-');
    return digits;
}

} // namespace

StringW IntegerToString(int value, int decimals)
{
    // The sign is kept out of the padding, and the magnitude of INT_MIN fits the wider type.
    const long long wide = value;
    return WithImpliedDecimals(wide < 0, static_cast<unsigned long long>(std::llabs(wide)), decimals);
}

StringW UnsignedIntegerToString(unsigned int value, int decimals)
{
    return WithImpliedDecimals(false, value, decimals);
}

StringW UnsignedToString(unsigned int value)
{
    return UnsignedIntegerToString(value, -1);
}

StringW DoubleToString(double value, int precision)
{
    if (precision < 0)
        return StringW::Format(L"%lf", value);
    // Builds the format itself first: precision 2 gives "%.2lf".
    return StringW::Format(StringW::Format(L"%%.%dlf", precision).GetData(), value);
}

StringW StringToString(const StringW& text)
{
    return text;
}

} // namespace Orvo

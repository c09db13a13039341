#pragma once

#include "framework/utilities/Array.h"
#include "framework/utilities/StringT.h"

namespace Orvo
{

// An array of strings, held by value, with the two lookups that registries and lists need.
// Owned by whoever holds it, like any Array.
template <class C, class O> class StringArrayT : public Array<StringT<C, O>>
{
public:
    using Array<StringT<C, O>>::Array;

    // Index of the element whose characters live at exactly `data` (the same buffer, not an
    // equal text), searching from the last element; -1 when none.
    std::int32_t FindIdentical(const C* data) const
    {
        for (std::int32_t i = this->GetCount() - 1; i >= 0; --i)
        {
            if (this->GetAt(i)->GetData() == data)
                return i;
        }
        return -1;
    }

    // Index of the first element equal to `text`, ignoring case unless asked not to; -1 when none.
    std::int32_t Find(const StringT<C, O>& text, bool caseSensitive) const
    {
        for (std::int32_t i = 0; i < this->GetCount(); ++i)
        {
            const StringT<C, O>& item = *this->GetAt(i);
            if (caseSensitive ? item == text : item.CompareNoCase(text) == 0)
                return i;
        }
        return -1;
    }
};

using StringArrayW = StringArrayT<wchar_t, char>;

} // namespace Orvo

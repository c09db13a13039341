#pragma once

#include "framework/utilities/Exception.h"
#include "framework/utilities/IArray.h"

#include <algorithm>
#include <cstdint>

// Sorting helpers for any framework array with GetCount, GetData and operator[] (IArray<T> and
// RCPtrArray). Comparators are strict "less than" predicates on elements.
namespace Orvo::ArrayUtils
{

// Unstable sort of count elements from start; fewer than 2 elements is a no-op.
template <class ArrayType, class Less>
void Sort(ArrayType& array, std::int32_t start, std::int32_t count, Less less)
{
    if (count < 2)
        return;
    if (start < 0 || start > array.GetCount() - count)
        Throw<std::out_of_range>(ThrowSite{"Orvo::ArrayUtils::Sort", "utilities\\Storage/ArrayUtils", 254});
    auto* first = array.GetData() + start;
    std::sort(first, first + count, less);
}

// Fills indices with start .. start + count - 1 ordered so that the source elements they designate
// are sorted; the source itself is untouched.
template <class ArrayType, class Less>
void SortIndecies(IArray<std::int32_t>& indices, const ArrayType& source, std::int32_t start,
                  std::int32_t count, Less less)
{
    if (start < 0 || count < 0 || start > source.GetCount() - count)
        Throw<std::out_of_range>(
            ThrowSite{"Orvo::ArrayUtils::SortIndecies", "utilities\\Storage/ArrayUtils", 266});
    CheckResult(indices.SetCount(count),
                ThrowSite{"Orvo::ArrayUtils::SortIndecies", "utilities\\Storage/ArrayUtils", 266});
    for (std::int32_t i = 0; i < count; ++i)
        *indices.GetAt(i) = start + i;
    if (count >= 2)
        std::sort(indices.GetData(), indices.GetData() + count,
                  [&](std::int32_t a, std::int32_t b) { return less(source[a], source[b]); });
}

} // namespace Orvo::ArrayUtils

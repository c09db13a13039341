#pragma once

namespace Orvo
{

// Two plain values held together by value, such as a name with its value in an Array.
template <class A, class B> struct Pair
{
    A first;
    B second;

    bool operator==(const Pair&) const = default;
};

} // namespace Orvo

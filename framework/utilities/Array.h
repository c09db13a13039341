/*
 * Stores the elements in a std::vector that this array owns, so copies, moves and growth follow
 * the vector. Element access and RemoveItem pass through CheckedIndex and throw on a bad index,
 * while the other mutators test their arguments first and answer E_INVALIDARG without changing
 * anything. Add and InsertAt return the new element's index and RemoveItem the count left, so
 * InsertAt's failure arrives as E_INVALIDARG in that same integer.
 */
#pragma once

#include "framework/utilities/Exception.h"
#include "framework/utilities/IArray.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace Orvo
{

// IArray over a std::vector, for class-typed elements (strings, string pairs, rectangles, key codes).
// Owns its elements by value. Index errors in GetAt and RemoveItem throw the standard subscript
// error as a framework out-of-range exception.
template <class T> class Array : public IArray<T>
{
public:
    Array() = default;
    Array(std::initializer_list<T> items) : m_items(items) {}
    Array(const Array&) = default;
    Array(Array&&) noexcept = default;
    Array& operator=(const Array&) = default;
    Array& operator=(Array&&) noexcept = default;
    ~Array() override = default;

    std::int32_t GetCount() const override { return static_cast<std::int32_t>(m_items.size()); }
    T* GetAt(std::int32_t index) override { return &m_items[CheckedIndex(index)]; }
    const T* GetAt(std::int32_t index) const override { return &m_items[CheckedIndex(index)]; }
    // An empty array answers null, whatever capacity the vector still holds.
    T* GetData() override { return m_items.empty() ? nullptr : m_items.data(); }
    const T* GetData() const override { return m_items.empty() ? nullptr : m_items.data(); }

    HRESULT SetCount(std::int32_t count) override
    {
        if (count < 0)
            return E_INVALIDARG;
        // Growing adds value-initialized elements at the end; shrinking destroys the trailing
        // ones.
        m_items.resize(static_cast<std::size_t>(count));
        return S_OK;
    }

    HRESULT InsertSpace(std::int32_t index, std::int32_t count) override
    {
        if (index < 0 || count < 0 || index > GetCount())
            return E_INVALIDARG;
        // An index equal to the count appends; the new slots hold default-constructed elements.
        m_items.insert(m_items.begin() + index, static_cast<std::size_t>(count), T());
        return S_OK;
    }

    HRESULT RemoveRange(std::int32_t index, std::int32_t count) override
    {
        // Comparing with the count minus count avoids summing index and count: with 5 items, index
        // 3 and count 2 pass, index 4 and count 2 fail.
        if (index < 0 || count < 0 || index > GetCount() - count)
            return E_INVALIDARG;
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
        return S_OK;
    }

    std::int32_t InsertAt(std::int32_t index, const T& item) override
    {
        if (index < 0 || index > GetCount())
            return E_INVALIDARG;
        m_items.insert(m_items.begin() + index, item);
        return index;
    }

    std::int32_t Add(const T& item) override
    {
        m_items.push_back(item);
        return GetCount() - 1;
    }

    std::int32_t RemoveItem(std::int32_t index, T& out) override
    {
        T& item = m_items[CheckedIndex(index)];
        // The element is moved out before erase shifts the later ones down; the index was already
        // checked.
        out = std::move(item);
        m_items.erase(m_items.begin() + index);
        return GetCount();
    }

    HRESULT Append(const IArray<T>& other) override
    {
        // Appending to itself copies first, since inserting a vector's own range can reallocate
        // and invalidate the source iterators.
        if (&other == this)
        {
            const std::vector<T> copy(m_items);
            m_items.insert(m_items.end(), copy.begin(), copy.end());
        }
        else
            m_items.insert(m_items.end(), other.begin(), other.end());
        return S_OK;
    }

    HRESULT Swap(std::int32_t first, std::int32_t second) override
    {
        if (first < 0 || second < 0 || first >= GetCount() || second >= GetCount())
            return E_INVALIDARG;
        std::swap(m_items[static_cast<std::size_t>(first)], m_items[static_cast<std::size_t>(second)]);
        return S_OK;
    }

    void Reserve(std::int32_t count) { m_items.reserve(static_cast<std::size_t>(count)); }

private:
    std::size_t CheckedIndex(std::int32_t index) const
    {
        if (index < 0 || index >= GetCount())
            throw Exception<std::out_of_range>("invalid vector<T> subscript");
        return static_cast<std::size_t>(index);
    }

    std::vector<T> m_items;
};

} // namespace Orvo

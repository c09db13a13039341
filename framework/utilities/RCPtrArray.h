#pragma once

#include "framework/utilities/ConstRCPtrArray.h"

namespace Orvo
{

// An array of owning references with writable access to the objects; the counting rules are those
// of ConstRCPtrArray.
template <class T, std::size_t GrowCount = 1, std::size_t SlackCount = 0>
class RCPtrArray : public ConstRCPtrArray<T, GrowCount, SlackCount>
{
    using Base = ConstRCPtrArray<T, GrowCount, SlackCount>;

public:
    T* GetAt(std::int32_t index) const { return const_cast<RCPtrArray*>(this)->MutableData()[index]; }
    T* operator[](std::int32_t index) const { return GetAt(index); }
    T* const* begin() const { return const_cast<RCPtrArray*>(this)->MutableData(); }
    T* const* end() const { return begin() + this->GetCount(); }
    // Writable slots for reordering (sorting); storing into them bypasses the counting.
    T** GetData() { return MutableData(); }

    std::int32_t InsertAt(std::int32_t index, const RCPtr<T>& item) { return Base::InsertAt(index, item); }
    std::int32_t Add(const RCPtr<T>& item) { return Base::Add(item); }
    HRESULT SetAt(std::int32_t index, const RCPtr<T>& item) { return Base::SetAt(index, item); }

    std::int32_t RemoveItem(std::int32_t index, RCPtr<T>& out)
    {
        if (index < 0 || index >= this->GetCount())
            Base::ThrowRemoveOutOfRange("RCPtrArray", "utilities\\Storage/RCPtrArray", 177);
        out = RCPtr<T>::Adopt(this->Take(index));
        return this->GetCount();
    }
    std::int32_t RemoveLast(RCPtr<T>& out) { return RemoveItem(this->GetCount() - 1, out); }

private:
    using Base::MutableData;
};

} // namespace Orvo

/*
 * Keeps one tagged value in m_value, m_size and m_kind, and converts it between the numeric and
 * block kinds. Owned blocks of kinds Bytes, Text and List pass through the virtual AllocateBlock
 * and FreeBlock, so a derived class decides where they live. The two external kinds only keep the
 * caller's pointer. Each setter and the copy assignment first clear the old value, then build the
 * new one with AssignOwnedBlock. So if an allocation fails, the variant is left empty.
 */
#include "framework/objectbase/Variant.h"

#include "framework/utilities/Exception.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace Orvo
{

Variant::Variant(const char* text) : Variant()
{
    SetText(text);
}

Variant::Variant(VariantKind blockKind, const void* data, std::uint32_t size) : Variant()
{
    SetBlock(blockKind, data, size);
}

Variant& Variant::operator=(const Variant& other)
{
    // Without the self check, Clear would free the block that CopyFrom is about to read.
    if (this != &other)
    {
        Clear();
        CopyFrom(other);
    }
    return *this;
}

bool Variant::ConvertToBool() const
{
    return HoldsBlock() ? false : NumberToBool();
}

std::int32_t Variant::ConvertToInt32() const
{
    switch (m_kind)
    {
    case VariantKind::ExternalBytes:
    case VariantKind::ExternalBlock:
    case VariantKind::Bytes:
        // Calls through the virtual ConvertToInt32 let a derived class's parsing reach
        // ConvertToFloat.
        return static_cast<std::int32_t>(ReadBlockPrefix(sizeof(std::int32_t)));
    case VariantKind::Text:
        // m_size counts the terminating zero, so "abc" is stored with m_size 4 and converts to 3.
        // The guard covers a Text with size 0.
        return m_size > 0 ? static_cast<std::int32_t>(m_size - 1) : 0;
    case VariantKind::List:
        return 0;
    default:
        return NumberToInteger<std::int32_t>();
    }
}

std::int64_t Variant::ConvertToInt64() const
{
    switch (m_kind)
    {
    case VariantKind::ExternalBytes:
    case VariantKind::ExternalBlock:
    case VariantKind::Bytes:
        return ReadBlockPrefix(sizeof(std::int64_t));
    case VariantKind::Text:
        return m_size > 0 ? static_cast<std::int64_t>(m_size) - 1 : 0;
    case VariantKind::List:
        return 0;
    default:
        return NumberToInteger<std::int64_t>();
    }
}

float Variant::ConvertToFloat() const
{
    return HoldsBlock() ? static_cast<float>(ConvertToInt32()) : static_cast<float>(NumberToDouble());
}

double Variant::ConvertToDouble() const
{
    return HoldsBlock() ? static_cast<double>(ConvertToInt64()) : NumberToDouble();
}

const void* Variant::GetData(std::uint32_t& size) const
{
    switch (m_kind)
    {
    case VariantKind::Empty:
        size = 0;
        return nullptr;
    case VariantKind::Bool:
        size = 1;
        return &m_value;
    case VariantKind::Int32:
    case VariantKind::Float:
        size = 4;
        return &m_value;
    case VariantKind::Int64:
    case VariantKind::Double:
        size = 8;
        return &m_value;
    default:
        size = m_size;
        return m_value.block;
    }
}

const void* Variant::GetRawData(std::uint32_t& size) const
{
    switch (m_kind)
    {
    case VariantKind::Bool:
    case VariantKind::Int32:
    case VariantKind::Int64:
    case VariantKind::Float:
    case VariantKind::Double:
        size = 1;
        return &m_value;
    case VariantKind::ExternalBytes:
    case VariantKind::Bytes:
    case VariantKind::Text:
        size = m_size;
        return m_value.block;
    default:
        size = 0;
        return nullptr;
    }
}

const char* Variant::GetText() const
{
    return m_kind == VariantKind::Text ? static_cast<const char*>(m_value.block) : nullptr;
}

void* Variant::AllocateBlock(std::uint32_t size)
{
    // malloc(0) may return null; every owned block gets at least one byte.
    void* block = std::malloc(std::max<std::uint32_t>(size, 1));
    if (!block)
        throw std::bad_alloc();
    return block;
}

void Variant::FreeBlock(void* block)
{
    std::free(block);
}

void Variant::SetText(const char* text)
{
    const std::size_t length = text ? std::strlen(text) : 0;
    // The terminator adds one byte, so length + 1 must still fit in 32 bits.
    if (length >= std::numeric_limits<std::uint32_t>::max())
        throw std::bad_alloc();
    // The old value is dropped before allocating. A failed allocation leaves an empty variant.
    Clear();
    AssignOwnedBlock(VariantKind::Text, text, static_cast<std::uint32_t>(length), true);
}

void Variant::SetBlock(VariantKind blockKind, const void* data, std::uint32_t size)
{
    switch (blockKind)
    {
    // External kinds store the caller's pointer without copying, so the caller must keep the data
    // alive as long as this variant refers to it.
    case VariantKind::ExternalBytes:
    case VariantKind::ExternalBlock:
        Clear();
        m_value.block = const_cast<void*>(data);
        m_size = size;
        m_kind = blockKind;
        return;
    case VariantKind::Bytes:
    case VariantKind::List:
        Clear();
        AssignOwnedBlock(blockKind, data, size, false);
        return;
    default:
        // The throw comes before Clear, so an invalid kind leaves the current value untouched.
        Throw<std::invalid_argument>("not a block kind",
                                     {"Orvo::Variant::SetBlock", "objectbase\\Variant", __LINE__});
    }
}

void Variant::Clear()
{
    // Only kinds Bytes and above own their block. External pointers are just forgotten.
    if (OwnsBlock(m_kind))
        FreeBlock(m_value.block);
    ResetFields();
}

std::int64_t Variant::ReadBlockPrefix(std::uint32_t count) const
{
    std::uint64_t bits = 0;
    if (m_value.block)
        std::memcpy(&bits, m_value.block, std::min(count, m_size));
    if (count == sizeof(std::int32_t))
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    return static_cast<std::int64_t>(bits);
}

void Variant::CopyFrom(const Variant& other)
{
    if (OwnsBlock(other.m_kind))
    {
        // Owned blocks get a fresh copy through this object's AllocateBlock. Every other kind,
        // external pointers included, is copied field by field.
        AssignOwnedBlock(other.m_kind, other.m_value.block, other.m_size, false);
        return;
    }
    CopyFieldsFrom(other);
}

void Variant::AssignOwnedBlock(VariantKind kind, const void* data, std::uint32_t size, bool terminate)
{
    // Example: SetText("hi") has size 2 and total 3, stores 'h', 'i', 0 and leaves m_size at 3.
    const std::uint32_t total = terminate ? size + 1 : size;
    void* block = AllocateBlock(total);
    if (size > 0 && data)
        std::memcpy(block, data, size);
    else if (size > 0)
        std::memset(block, 0, size);
    if (terminate)
        static_cast<char*>(block)[size] = '\0';
    // The fields change only after the allocation has succeeded.
    m_value.block = block;
    m_size = total;
    m_kind = kind;
}

} // namespace Orvo

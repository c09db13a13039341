#include "framework/objectbase/Variant.h"

#include "framework/utilities/Exception.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace Orvo
{

namespace
{

// Half away from zero, saturating, NaN to 0: out-of-range values must not be undefined behaviour.
template <class Integer> Integer RoundToInteger(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = value < 0 ? value - 0.5 : value + 0.5;
    constexpr double limit = -static_cast<double>(std::numeric_limits<Integer>::min());
    if (rounded >= limit)
        return std::numeric_limits<Integer>::max();
    if (rounded <= -limit)
        return std::numeric_limits<Integer>::min();
    return static_cast<Integer>(rounded);
}

} // namespace

Variant::Variant(bool value) noexcept : m_kind(VariantKind::Bool)
{
    m_value.int64Value = 0;
    m_value.boolValue = value;
}

Variant::Variant(std::int32_t value) noexcept : m_kind(VariantKind::Int32)
{
    m_value.int64Value = 0;
    m_value.int32Value = value;
}

Variant::Variant(std::int64_t value) noexcept : m_kind(VariantKind::Int64)
{
    m_value.int64Value = value;
}

Variant::Variant(float value) noexcept : m_kind(VariantKind::Float)
{
    m_value.int64Value = 0;
    m_value.floatValue = value;
}

Variant::Variant(double value) noexcept : m_kind(VariantKind::Double)
{
    m_value.doubleValue = value;
}

Variant::Variant(const char* text) : Variant()
{
    SetText(text);
}

Variant::Variant(VariantKind blockKind, const void* data, std::uint32_t size) : Variant()
{
    SetBlock(blockKind, data, size);
}

Variant::Variant(const Variant& other) : Variant()
{
    CopyFrom(other);
}

Variant& Variant::operator=(const Variant& other)
{
    if (this != &other)
    {
        Clear();
        CopyFrom(other);
    }
    return *this;
}

Variant::~Variant()
{
    // Only this class's FreeBlock can run here; derived classes release their blocks themselves.
    if (OwnsBlock(m_kind))
        FreeBlock(m_value.block);
    ResetFields();
}

bool Variant::ToBool() const
{
    switch (m_kind)
    {
    case VariantKind::Bool:
        return m_value.boolValue;
    case VariantKind::Int32:
        return m_value.int32Value != 0;
    case VariantKind::Int64:
        return m_value.int64Value != 0;
    case VariantKind::Float:
        return m_value.floatValue != 0 && !std::isnan(m_value.floatValue);
    case VariantKind::Double:
        return m_value.doubleValue != 0 && !std::isnan(m_value.doubleValue);
    default:
        return false;
    }
}

std::int32_t Variant::ToInt32() const
{
    switch (m_kind)
    {
    case VariantKind::Bool:
        return m_value.boolValue ? 1 : 0;
    case VariantKind::Int32:
        return m_value.int32Value;
    case VariantKind::Int64:
        return static_cast<std::int32_t>(m_value.int64Value);
    case VariantKind::Float:
        return RoundToInteger<std::int32_t>(m_value.floatValue);
    case VariantKind::Double:
        return RoundToInteger<std::int32_t>(m_value.doubleValue);
    case VariantKind::ExternalBytes:
    case VariantKind::ExternalBlock:
    case VariantKind::Bytes:
        return static_cast<std::int32_t>(ReadBlockPrefix(sizeof(std::int32_t)));
    case VariantKind::Text:
        return m_size > 0 ? static_cast<std::int32_t>(m_size - 1) : 0;
    default:
        return 0;
    }
}

std::int64_t Variant::ToInt64() const
{
    switch (m_kind)
    {
    case VariantKind::Bool:
        return m_value.boolValue ? 1 : 0;
    case VariantKind::Int32:
        return m_value.int32Value;
    case VariantKind::Int64:
        return m_value.int64Value;
    case VariantKind::Float:
        return RoundToInteger<std::int64_t>(m_value.floatValue);
    case VariantKind::Double:
        return RoundToInteger<std::int64_t>(m_value.doubleValue);
    case VariantKind::ExternalBytes:
    case VariantKind::ExternalBlock:
    case VariantKind::Bytes:
        return ReadBlockPrefix(sizeof(std::int64_t));
    case VariantKind::Text:
        return m_size > 0 ? static_cast<std::int64_t>(m_size) - 1 : 0;
    default:
        return 0;
    }
}

float Variant::ToFloat() const
{
    switch (m_kind)
    {
    case VariantKind::Empty:
        return 0.0f;
    case VariantKind::Bool:
        return m_value.boolValue ? 1.0f : 0.0f;
    case VariantKind::Int32:
        return static_cast<float>(m_value.int32Value);
    case VariantKind::Int64:
        return static_cast<float>(m_value.int64Value);
    case VariantKind::Float:
        return m_value.floatValue;
    case VariantKind::Double:
        return static_cast<float>(m_value.doubleValue);
    default:
        return static_cast<float>(ToInt32());
    }
}

double Variant::ToDouble() const
{
    switch (m_kind)
    {
    case VariantKind::Empty:
        return 0.0;
    case VariantKind::Bool:
        return m_value.boolValue ? 1.0 : 0.0;
    case VariantKind::Int32:
        return m_value.int32Value;
    case VariantKind::Int64:
        return static_cast<double>(m_value.int64Value);
    case VariantKind::Float:
        return m_value.floatValue;
    case VariantKind::Double:
        return m_value.doubleValue;
    default:
        return static_cast<double>(ToInt64());
    }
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
    if (length >= std::numeric_limits<std::uint32_t>::max())
        throw std::bad_alloc();
    Clear();
    AssignOwnedBlock(VariantKind::Text, text, static_cast<std::uint32_t>(length), true);
}

void Variant::SetBlock(VariantKind blockKind, const void* data, std::uint32_t size)
{
    switch (blockKind)
    {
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
        Throw<std::invalid_argument>("not a block kind", {"Orvo::Variant::SetBlock", "objectbase\\Variant", __LINE__});
    }
}

void Variant::Clear()
{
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
        AssignOwnedBlock(other.m_kind, other.m_value.block, other.m_size, false);
        return;
    }
    CopyFieldsFrom(other);
}

void Variant::CopyFieldsFrom(const Variant& other)
{
    m_value = other.m_value;
    m_size = other.m_size;
    m_kind = other.m_kind;
}

void Variant::ResetFields()
{
    m_value.int64Value = 0;
    m_size = 0;
    m_kind = VariantKind::Empty;
}

void Variant::AssignOwnedBlock(VariantKind kind, const void* data, std::uint32_t size, bool terminate)
{
    const std::uint32_t total = terminate ? size + 1 : size;
    void* block = AllocateBlock(total);
    if (size > 0 && data)
        std::memcpy(block, data, size);
    else if (size > 0)
        std::memset(block, 0, size);
    if (terminate)
        static_cast<char*>(block)[size] = '\0';
    m_value.block = block;
    m_size = total;
    m_kind = kind;
}

} // namespace Orvo

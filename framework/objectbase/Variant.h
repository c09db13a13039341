#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Orvo
{

// The kind tag of a Variant; the numbers are part of the records exchanged with the device library.
enum class VariantKind : std::uint32_t
{
    Empty = 0,
    Bool = 1,
    Int32 = 2,
    Int64 = 3,
    Float = 4,
    Double = 5,
    ExternalBytes = 6, // block owned elsewhere
    ExternalBlock = 7, // block owned elsewhere
    Bytes = 8,         // owned block
    Text = 9,          // owned UTF-8 text; the size includes the terminating zero
    List = 10,         // owned block of serialized variants
};

// A tagged value: one of a few numeric kinds or a block of bytes, with conversions between the
// kinds. Device parameters and some notification values are Variants, held by value by whoever
// reads or stores them. A Variant owns blocks of kinds Bytes, Text and List (copies copy them)
// and only refers to the two external kinds.
//
// The conversions of the numeric kinds are fixed and inline; the virtual Convert* operations
// handle every kind and are what derived classes override (VariantEx parses text). Derived
// classes choose where owned blocks live by overriding AllocateBlock and FreeBlock.
class Variant
{
public:
    Variant() noexcept { m_value.int64Value = 0; }
    explicit Variant(bool value) noexcept : m_kind(VariantKind::Bool)
    {
        m_value.int64Value = 0;
        m_value.boolValue = value;
    }
    explicit Variant(std::int32_t value) noexcept : m_kind(VariantKind::Int32)
    {
        m_value.int64Value = 0;
        m_value.int32Value = value;
    }
    explicit Variant(std::int64_t value) noexcept : m_kind(VariantKind::Int64) { m_value.int64Value = value; }
    explicit Variant(float value) noexcept : m_kind(VariantKind::Float)
    {
        m_value.int64Value = 0;
        m_value.floatValue = value;
    }
    explicit Variant(double value) noexcept : m_kind(VariantKind::Double) { m_value.doubleValue = value; }
    // A Text variant holding a copy of the UTF-8 text (null reads as empty text).
    explicit Variant(const char* text);
    // A block variant: kinds ExternalBytes and ExternalBlock refer to `data`, kinds Bytes and List
    // copy it. Any other kind throws an invalid-argument error.
    Variant(VariantKind blockKind, const void* data, std::uint32_t size);
    Variant(const Variant& other)
    {
        if (OwnsBlock(other.m_kind))
            CopyFrom(other);
        else
            CopyFieldsFrom(other);
    }
    Variant& operator=(const Variant& other);

    bool ToBool() const { return HoldsBlock() ? ConvertToBool() : NumberToBool(); }
    std::int32_t ToInt32() const { return HoldsBlock() ? ConvertToInt32() : NumberToInteger<std::int32_t>(); }
    std::int64_t ToInt64() const { return HoldsBlock() ? ConvertToInt64() : NumberToInteger<std::int64_t>(); }
    float ToFloat() const { return HoldsBlock() ? ConvertToFloat() : static_cast<float>(NumberToDouble()); }
    double ToDouble() const { return HoldsBlock() ? ConvertToDouble() : NumberToDouble(); }

    // Only this class's FreeBlock can run here; derived classes release their blocks themselves.
    virtual ~Variant()
    {
        if (OwnsBlock(m_kind))
            FreeBlock(m_value.block);
    }
    // Bool as is, numbers true when non-zero (NaN false), every block kind false.
    virtual bool ConvertToBool() const;
    // Bool 0 or 1, integers truncated, floating point rounded half away from zero (saturating,
    // NaN 0), external blocks and owned bytes their first four bytes, text its length.
    virtual std::int32_t ConvertToInt32() const;
    // As ConvertToInt32 with 64 bits and eight bytes.
    virtual std::int64_t ConvertToInt64() const;
    // Blocks through ConvertToInt32.
    virtual float ConvertToFloat() const;
    // Blocks and text through ConvertToInt64.
    virtual double ConvertToDouble() const;
    // The payload and its byte size; null and 0 when empty.
    virtual const void* GetData(std::uint32_t& size) const;
    // Like GetData, but numeric kinds report size 1 and only the ExternalBytes, Bytes and Text
    // blocks are covered.
    virtual const void* GetRawData(std::uint32_t& size) const;
    // The UTF-8 text of a Text variant, otherwise null.
    virtual const char* GetText() const;

protected:
    virtual void* AllocateBlock(std::uint32_t size);
    virtual void FreeBlock(void* block);

public:
    VariantKind GetKind() const { return m_kind; }
    bool IsEmpty() const { return m_kind == VariantKind::Empty; }
    // The byte size of a block kind.
    std::uint32_t GetSize() const { return m_size; }

    void SetText(const char* text);
    // See the block constructor.
    void SetBlock(VariantKind blockKind, const void* data, std::uint32_t size);
    // Frees an owned block and makes the variant empty.
    void Clear();

protected:
    static bool OwnsBlock(VariantKind kind) { return kind >= VariantKind::Bytes; }
    bool HoldsBlock() const { return m_kind >= VariantKind::ExternalBytes; }
    // The first `count` bytes of the block as a little-endian integer; a shorter block is zero-filled.
    std::int64_t ReadBlockPrefix(std::uint32_t count) const;
    // Copies the payload of `other`, allocating owned blocks through this object's AllocateBlock.
    void CopyFrom(const Variant& other);
    // Takes over the fields of `other` as they are (a derived class that shares blocks uses this).
    void CopyFieldsFrom(const Variant& other)
    {
        m_value = other.m_value;
        m_size = other.m_size;
        m_kind = other.m_kind;
    }
    void ResetFields()
    {
        m_value.int64Value = 0;
        m_size = 0;
        m_kind = VariantKind::Empty;
    }

    union Value
    {
        bool boolValue;
        std::int32_t int32Value;
        std::int64_t int64Value;
        float floatValue;
        double doubleValue;
        void* block;
    };

    alignas(8) Value m_value;
    std::uint32_t m_size = 0;
    VariantKind m_kind = VariantKind::Empty;

private:
    // The conversions of the empty and numeric kinds.
    bool NumberToBool() const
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

    template <class Integer> Integer NumberToInteger() const
    {
        switch (m_kind)
        {
        case VariantKind::Bool:
            return m_value.boolValue ? 1 : 0;
        case VariantKind::Int32:
            return static_cast<Integer>(m_value.int32Value);
        case VariantKind::Int64:
            return static_cast<Integer>(m_value.int64Value);
        case VariantKind::Float:
            return RoundToInteger<Integer>(m_value.floatValue);
        case VariantKind::Double:
            return RoundToInteger<Integer>(m_value.doubleValue);
        default:
            return 0;
        }
    }

    double NumberToDouble() const
    {
        switch (m_kind)
        {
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
            return 0.0;
        }
    }

    // Half away from zero, saturating, NaN to 0: out-of-range values must not be undefined behaviour.
    template <class Integer> static Integer RoundToInteger(double value)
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

    void AssignOwnedBlock(VariantKind kind, const void* data, std::uint32_t size, bool terminate);
};

} // namespace Orvo

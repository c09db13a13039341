#pragma once

#include <cstdint>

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
// kinds. Device parameters and some notification values are Variants. A Variant owns blocks of
// kinds Bytes, Text and List (copies copy them) and only refers to the two external kinds.
// Derived classes choose where owned blocks live by overriding AllocateBlock and FreeBlock; the
// virtual operations are declared in the order the device library's records rely on.
class Variant
{
public:
    Variant() noexcept { m_value.int64Value = 0; }
    explicit Variant(bool value) noexcept;
    explicit Variant(std::int32_t value) noexcept;
    explicit Variant(std::int64_t value) noexcept;
    explicit Variant(float value) noexcept;
    explicit Variant(double value) noexcept;
    // A Text variant holding a copy of the UTF-8 text (null reads as empty text).
    explicit Variant(const char* text);
    // A block variant: kinds ExternalBytes and ExternalBlock refer to `data`, kinds Bytes and List
    // copy it. Any other kind throws an invalid-argument error.
    Variant(VariantKind blockKind, const void* data, std::uint32_t size);
    Variant(const Variant& other);
    Variant& operator=(const Variant& other);

    virtual ~Variant();
    virtual bool ToBool() const;
    virtual std::int32_t ToInt32() const;
    virtual std::int64_t ToInt64() const;
    virtual float ToFloat() const;
    virtual double ToDouble() const;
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
    void CopyFieldsFrom(const Variant& other);
    void ResetFields();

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
    void AssignOwnedBlock(VariantKind kind, const void* data, std::uint32_t size, bool terminate);
};

} // namespace Orvo

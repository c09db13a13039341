/*
 * Extends Variant in two ways. Text parses as numbers in the C locale, and owned blocks live in a
 * reference-counted LIBuffer held in m_sharedBlock. Copies and assignments between VariantEx
 * objects take another reference to that buffer and copy the fields, so m_value.block of both
 * points into one buffer. A plain Variant source is deep-copied instead. FreeBlock drops the
 * reference only for this object's own buffer. The destructor resets the fields so the base
 * destructor never frees buffer memory.
 */
#include "framework/objectbase/VariantEx.h"

#include "framework/utilities/Exception.h"
#include "framework/utilities/LBufferT.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <strings.h>

namespace Orvo
{

namespace
{

using BlockBuffer = LBufferT<1, 0, 8, char*>;

// Text values are written by programs, not people: parse them the same way in every locale.
locale_t ClassicLocale()
{
    // Created once on first use and shared by every later parse, so the decimal point is always
    // '.'.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", nullptr);
    return classic;
}

double ParseDouble(const char* text)
{
    return strtod_l(text, nullptr, ClassicLocale());
}

std::int64_t ParseInteger(const char* text)
{
    // Base 10 only. Text with no leading digits parses to 0.
    return strtoll_l(text, nullptr, 10, ClassicLocale());
}

} // namespace

VariantEx::VariantEx(const VariantEx& other) : Variant(), IStringable()
{
    ShareFrom(other);
}

VariantEx::VariantEx(const Variant& other)
{
    // In this constructor body the dynamic type is already VariantEx, so CopyFrom allocates
    // through this class's AllocateBlock and the copy lands in a shared buffer.
    if (const auto* extended = dynamic_cast<const VariantEx*>(&other))
        ShareFrom(*extended);
    else
        CopyFrom(other);
}

VariantEx& VariantEx::operator=(const VariantEx& other)
{
    if (this != &other)
    {
        // Clear drops this object's reference to its own buffer before it takes the other's.
        Clear();
        ShareFrom(other);
    }
    return *this;
}

VariantEx& VariantEx::operator=(const Variant& other)
{
    if (const auto* extended = dynamic_cast<const VariantEx*>(&other))
        return *this = *extended;
    // The base assignment's Clear and CopyFrom still dispatch to this class's FreeBlock and
    // AllocateBlock.
    Variant::operator=(other);
    return *this;
}

VariantEx::~VariantEx()
{
    // The block belongs to m_sharedBlock; keep the base destructor from freeing it.
    ResetFields();
}

bool VariantEx::ConvertToBool() const
{
    // "TRUE" and "true" give true; "1" and "yes" give false.
    if (GetKind() == VariantKind::Text)
        return strcasecmp(GetText(), "True") == 0;
    return Variant::ConvertToBool();
}

std::int32_t VariantEx::ConvertToInt32() const
{
    if (GetKind() != VariantKind::Text)
        return Variant::ConvertToInt32();
    const std::int64_t value = ParseInteger(GetText());
    // Parses at 64 bits, then clamps: "3000000000" gives 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int64_t VariantEx::ConvertToInt64() const
{
    return GetKind() == VariantKind::Text ? ParseInteger(GetText()) : Variant::ConvertToInt64();
}

float VariantEx::ConvertToFloat() const
{
    return GetKind() == VariantKind::Text ? static_cast<float>(ParseDouble(GetText()))
                                          : Variant::ConvertToFloat();
}

double VariantEx::ConvertToDouble() const
{
    return GetKind() == VariantKind::Text ? ParseDouble(GetText()) : Variant::ConvertToDouble();
}

StringT<wchar_t, char> VariantEx::ToString() const
{
    switch (GetKind())
    {
    case VariantKind::Bool:
        return StringW(m_value.boolValue ? L"true" : L"false");
    case VariantKind::Int32:
        return StringW::Format(L"%d", m_value.int32Value);
    case VariantKind::Int64:
        return StringW::Format(L"%lld", static_cast<long long>(m_value.int64Value));
    case VariantKind::Float:
        return StringW::Format(L"%f", static_cast<double>(m_value.floatValue));
    case VariantKind::Double:
        return StringW::Format(L"%f", m_value.doubleValue);
    case VariantKind::Text:
        // GetSize counts the terminator, so the string length is one less.
        return StringW(GetText(), static_cast<std::int32_t>(GetSize() - 1));
    case VariantKind::ExternalBytes:
    case VariantKind::ExternalBlock:
    case VariantKind::Bytes:
        // The qualified base call reads the first eight bytes of the block, not a reinterpretation
        // of text.
        return StringW::Format(L"%llX", static_cast<unsigned long long>(Variant::ConvertToInt64()));
    default:
        return StringW();
    }
}

void* VariantEx::AllocateBlock(std::uint32_t size)
{
    // Each allocation gets a new buffer of at least one byte. m_sharedBlock is replaced only after
    // Allocate succeeds.
    RCPtr<LIBuffer> buffer = MakeRC<BlockBuffer>();
    if (Failed(buffer->Allocate(std::max<std::uint32_t>(size, 1))))
        throw ExceptionNoMsg<std::bad_alloc>();
    m_sharedBlock = std::move(buffer);
    return m_sharedBlock->GetDataPointer();
}

void VariantEx::FreeBlock(void* block)
{
    // Only this object's own buffer is released. A pointer that belongs elsewhere is ignored.
    if (m_sharedBlock && m_sharedBlock->GetDataPointer() == block)
        m_sharedBlock = nullptr;
}

void VariantEx::ShareFrom(const VariantEx& other)
{
    m_sharedBlock = other.m_sharedBlock;
    CopyFieldsFrom(other);
}

} // namespace Orvo

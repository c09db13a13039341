#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/objectbase/Variant.h"
#include "framework/utilities/LIBuffer.h"
#include "framework/utilities/StringT.h"

namespace Orvo
{

// A Variant that reads its text kind as a value ("True", "42", "1.5") and describes itself as
// text. Its owned blocks live in a reference-counted buffer, so copies share block contents
// instead of duplicating them. Settings and registry values arrive as VariantEx.
class VariantEx : public Variant, public IStringable
{
public:
    VariantEx() noexcept = default;
    explicit VariantEx(bool value) noexcept : Variant(value) {}
    explicit VariantEx(std::int32_t value) noexcept : Variant(value) {}
    explicit VariantEx(std::int64_t value) noexcept : Variant(value) {}
    explicit VariantEx(float value) noexcept : Variant(value) {}
    explicit VariantEx(double value) noexcept : Variant(value) {}
    explicit VariantEx(const char* text) { SetText(text); }
    VariantEx(VariantKind blockKind, const void* data, std::uint32_t size)
    {
        SetBlock(blockKind, data, size);
    }
    VariantEx(const VariantEx& other);
    // Shares the block of another VariantEx; copies that of a plain Variant.
    explicit VariantEx(const Variant& other);
    VariantEx& operator=(const VariantEx& other);
    VariantEx& operator=(const Variant& other);
    ~VariantEx() override;

    // For the Text kind: true exactly for "True" in any letter case.
    bool ConvertToBool() const override;
    // For the Text kind the conversions parse the text as C's strtoll and strtod do, whatever
    // the process locale; integers saturate.
    std::int32_t ConvertToInt32() const override;
    std::int64_t ConvertToInt64() const override;
    float ConvertToFloat() const override;
    double ConvertToDouble() const override;

    // "true"/"false", "%d", "%lld", "%f", the text itself, external and owned bytes as their
    // first eight bytes in "%llX"; empty for the rest.
    StringT<wchar_t, char> ToString() const override;

protected:
    void* AllocateBlock(std::uint32_t size) override;
    void FreeBlock(void* block) override;

private:
    void ShareFrom(const VariantEx& other);

    RCPtr<LIBuffer> m_sharedBlock;
};

} // namespace Orvo

/*
 * Decodes UTF-8 into wide characters and encodes wide characters back into UTF-8, replacing
 * anything ill-formed with U+FFFD. The decoder skips through runs of eight ASCII bytes at a time.
 * It then classifies each lead byte through RuleFor, checks the second byte against that rule's
 * bounds and gathers the remaining continuation bytes. The encoder checks each value with
 * IsScalarValue before choosing a one- to four-byte form.
 */
#include "framework/utilities/UtfConversion.h"

#include <cstdint>
#include <cstring>

namespace Orvo
{

namespace
{

bool IsContinuation(unsigned char byte)
{
    // Continuation bytes have the bit pattern 10xxxxxx; for example, 0xA9 & 0xC0 is 0x80.
    return (byte & 0xC0) == 0x80;
}

// The bounds of the second byte carry all the rules against overlong forms, surrogates and
// values above U+10FFFF; every later byte only has to be a continuation byte.
struct LeadByteRule
{
    unsigned int continuationCount;
    unsigned char secondMin;
    unsigned char secondMax;
    uint32_t payloadMask;
};

// Returns false for ASCII, continuation bytes, 0xC0, 0xC1 and 0xF5 and above, none of which can
// start a well-formed sequence.
bool RuleFor(unsigned char lead, LeadByteRule& rule)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        rule = {1, 0x80, 0xBF, 0x1F};
    else if (lead == 0xE0)
        rule = {2, 0xA0, 0xBF, 0x0F};
    else if (lead == 0xED)
        rule = {2, 0x80, 0x9F, 0x0F};
    else if (lead >= 0xE1 && lead <= 0xEF)
        rule = {2, 0x80, 0xBF, 0x0F};
    else if (lead == 0xF0)
        rule = {3, 0x90, 0xBF, 0x07};
    else if (lead == 0xF4)
        rule = {3, 0x80, 0x8F, 0x07};
    else if (lead >= 0xF1 && lead <= 0xF3)
        rule = {3, 0x80, 0xBF, 0x07};
    else
        return false;
    return true;
}

bool IsScalarValue(uint32_t value)
{
    return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

} // namespace

size_t ConvertUtf8ToWide(const char* source, size_t byteCount, wchar_t* target)
{
    const auto* in = reinterpret_cast<const unsigned char*>(source);
    const unsigned char* const end = in + byteCount;
    wchar_t* out = target;
    while (in < end)
    {
        // Most text is ASCII; copy it eight bytes at a time.
        while (end - in >= 8)
        {
            uint64_t block;
            std::memcpy(&block, in, sizeof block);
            // Any byte with its high bit set stops the fast path, and the byte-wise code below
            // then handles it.
            if (block & 0x8080808080808080ull)
                break;
            for (int i = 0; i < 8; ++i)
                out[i] = static_cast<wchar_t>(in[i]);
            in += 8;
            out += 8;
        }
        if (in == end)
            break;

        const unsigned char lead = *in;
        if (lead < 0x80)
        {
            *out++ = static_cast<wchar_t>(lead);
            ++in;
            continue;
        }
        LeadByteRule rule;
        if (!RuleFor(lead, rule))
        {
            *out++ = ReplacementCharacter;
            ++in;
            continue;
        }
        const unsigned char* next = in + 1;
        // A bad or missing second byte replaces only the lead byte, so the byte after it is
        // examined again as a possible lead.
        if (next == end || *next < rule.secondMin || *next > rule.secondMax)
        {
            *out++ = ReplacementCharacter;
            ++in;
            continue;
        }
        // Example: E2 82 AC gives 0x02, then (0x02 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C =
        // 0x20AC.
        uint32_t value = (lead & rule.payloadMask);
        value = (value << 6) | (*next++ & 0x3F);
        unsigned int remaining = rule.continuationCount - 1;
        while (remaining > 0 && next < end && IsContinuation(*next))
        {
            value = (value << 6) | (*next++ & 0x3F);
            --remaining;
        }
        // A cut sequence is replaced as a whole; the byte that broke it starts afresh.
        *out++ = remaining == 0 ? static_cast<wchar_t>(value) : ReplacementCharacter;
        in = next;
    }
    // Returns the number of characters written, not the number of bytes consumed.
    return static_cast<size_t>(out - target);
}

size_t ConvertWideToUtf8(const wchar_t* source, size_t count, char* target)
{
    auto* out = reinterpret_cast<unsigned char*>(target);
    for (size_t i = 0; i < count; ++i)
    {
        auto value = static_cast<uint32_t>(source[i]);
        if (value < 0x80)
        {
            *out++ = static_cast<unsigned char>(value);
            continue;
        }
        // Negative wchar_t values wrap to large uint32_t values in the cast above, so they also
        // fail this check.
        if (!IsScalarValue(value))
            value = static_cast<uint32_t>(ReplacementCharacter);
        // Example: U+00E9 gives 0xC0 | 0x03 = 0xC3 here and 0x80 | 0x29 = 0xA9 from the shared
        // last-byte line.
        if (value < 0x800)
        {
            *out++ = static_cast<unsigned char>(0xC0 | (value >> 6));
        }
        else if (value < 0x10000)
        {
            *out++ = static_cast<unsigned char>(0xE0 | (value >> 12));
            *out++ = static_cast<unsigned char>(0x80 | ((value >> 6) & 0x3F));
        }
        else
        {
            *out++ = static_cast<unsigned char>(0xF0 | (value >> 18));
            *out++ = static_cast<unsigned char>(0x80 | ((value >> 12) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | ((value >> 6) & 0x3F));
        }
        *out++ = static_cast<unsigned char>(0x80 | (value & 0x3F));
    }
    return static_cast<size_t>(out - reinterpret_cast<unsigned char*>(target));
}

} // namespace Orvo

/*
 * Implements the reference-counted string for both character types. Text-producing paths funnel
 * into SetCharacters or ConvertFrom, which allocate exactly length + 1 characters, or use the one
 * shared empty buffer when the length is 0. Each writer first checks IsLocked. A locked buffer is
 * edited in place and grown by GrowLocked; a shareable one is resized when this string is its only
 * holder, or else replaced by a freshly built buffer. Lock and Unlock bracket direct writes, and
 * between them the length is found by scanning for the first zero.
 */
#include "framework/utilities/StringT.h"

#include "framework/utilities/Exception.h"
#include "framework/utilities/UtfConversion.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>
#include <strings.h>

namespace Orvo
{

namespace
{

// Per-character-type pieces of the C library.
std::size_t BoundedLength(const char* text, std::size_t max)
{
    return strnlen(text, max);
}
std::size_t BoundedLength(const wchar_t* text, std::size_t max)
{
    return wcsnlen(text, max);
}

// The length of at most maxLength characters of text; null and non-positive limits give 0.
template <class T> std::size_t LimitedLength(const T* text, std::int32_t maxLength)
{
    // The limit bounds the scan, so a text without a terminator is read at most maxLength
    // characters: ("abc", 2) gives 2.
    return (text == nullptr || maxLength <= 0) ? 0 : BoundedLength(text, static_cast<std::size_t>(maxLength));
}

const char* FindAny(const char* text, const char* set)
{
    return std::strpbrk(text, set);
}
const wchar_t* FindAny(const wchar_t* text, const wchar_t* set)
{
    return std::wcspbrk(text, set);
}

bool Contains(const char* set, char c)
{
    return std::strchr(set, c) != nullptr;
}
bool Contains(const wchar_t* set, wchar_t c)
{
    return std::wcschr(set, c) != nullptr;
}

char LowerCase(char c)
{
    // Only ASCII letters fold, so UTF-8 multi-byte sequences are never altered; the wide overload
    // uses towlower, which follows the current C locale.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
wchar_t LowerCase(wchar_t c)
{
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

int CompareIgnoringCase(const char* left, const char* right)
{
    return strcasecmp(left, right);
}
int CompareIgnoringCase(const wchar_t* left, const wchar_t* right)
{
    return wcscasecmp(left, right);
}

// Returns the full length the output needs, or -1 when the routine fails (glibc's wide routine
// also fails when the output does not fit). The format is the caller's: Format cannot carry a
// format attribute because the wide instantiation has none to check against.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
int FormatInto(char* target, std::size_t capacity, const char* format, va_list args)
{
    return std::vsnprintf(target, capacity, format, args);
}
#pragma GCC diagnostic pop
int FormatInto(wchar_t* target, std::size_t capacity, const wchar_t* format, va_list args)
{
    const int written = std::vswprintf(target, capacity, format, args);
    // Any negative result becomes -1, so both overloads report failure alike.
    return written < 0 ? -1 : written;
}

[[noreturn]] void ThrowOutOfMemory()
{
    throw ExceptionNoMsg<std::bad_alloc>();
}

template <class C> constexpr const char* LockFunctionName()
{
    // The function name reported when Lock throws.
    if constexpr (std::is_same_v<C, wchar_t>)
        return "Orvo::StringT<wchar_t,char>::Lock";
    else
        return "Orvo::StringT<char,wchar_t>::Lock";
}

} // namespace

template <class C, class O> StringBuffer* StringT<C, O>::EmptyBuffer() noexcept
{
    // Created once and never released, so strings destroyed during static destruction still
    // find it; its own reference keeps the count above 1, so nobody ever writes into it.
    static StringBuffer* const empty = []
    {
        auto* buffer = new StringBuffer();
        // Room for just the terminator, so GetLength computes sizeof(C) / sizeof(C) - 1 = 0.
        if (Failed(buffer->Allocate(sizeof(C))))
            ThrowOutOfMemory();
        buffer->FillBytes(0, 0, -1);
        buffer->AddRef();
        return buffer;
    }();
    return empty;
}

template <class C, class O> RCPtr<StringBuffer> StringT<C, O>::NewBuffer(std::size_t characters)
{
    RCPtr<StringBuffer> buffer = Share(new StringBuffer());
    // Allocate takes bytes, hence characters * sizeof(C); a failed allocation throws instead of
    // returning an unusable buffer.
    if (Failed(buffer->Storage::Allocate(characters * sizeof(C))))
        ThrowOutOfMemory();
    return buffer;
}

// The constructors below fill the buffer directly: only texts that turn out empty touch the
// shared empty buffer, whose count every thread would otherwise contend for.
template <class C, class O> StringT<C, O>::StringT(const C* text, std::int32_t maxLength)
{
    // LimitedLength stops at the first NUL within maxLength, so ("ab\0cd", 5) stores "ab".
    SetCharacters(text, LimitedLength(text, maxLength));
}

template <class C, class O> StringT<C, O>::StringT(const O* text, std::int32_t maxLength)
{
    // The length counts O units: UTF-8 bytes or wide characters to convert.
    ConvertFrom(text, LimitedLength(text, maxLength));
}

template <class C, class O> StringT<C, O>::StringT(const StringT<O, C>& other)
{
    ConvertFrom(other.GetData(), static_cast<std::size_t>(other.GetLength()));
}

template <class C, class O> StringT<C, O>::StringT(C character)
{
    // A zero character gives length 0, which SetCharacters maps to the shared empty buffer.
    SetCharacters(&character, character != 0 ? 1 : 0);
}

template <class C, class O> StringT<C, O> StringT<C, O>::Format(const C* format, ...)
{
    StringT result;
    if (format == nullptr)
        return result;
    va_list args;
    va_start(args, format);
    va_list retry;
    // The first FormatInto consumes args, so a copy is kept for the second attempt with the large
    // buffer.
    va_copy(retry, args);
    // Most texts are short: try a stack buffer before paying for the full-size one.
    C shortText[256];
    const int shortLength = FormatInto(shortText, std::size(shortText), format, args);
    // Output of up to 255 characters fits with its terminator. A result of 256 or more, or -1,
    // falls through to the FormatCapacity buffer.
    if (shortLength >= 0 && static_cast<std::size_t>(shortLength) < std::size(shortText))
    {
        result.SetCharacters(shortText, static_cast<std::size_t>(shortLength));
    }
    else
    {
        const auto longText = std::make_unique<C[]>(FormatCapacity);
        FormatInto(longText.get(), FormatCapacity, format, retry);
        // Forces a terminator in the last slot whatever the routine wrote, so the bounded length
        // below never exceeds FormatCapacity - 1.
        longText[FormatCapacity - 1] = 0;
        result.SetCharacters(longText.get(), BoundedLength(longText.get(), FormatCapacity - 1));
    }
    va_end(retry);
    va_end(args);
    return result;
}

template <class C, class O> StringT<C, O>& StringT<C, O>::operator=(const StringT& other)
{
    if (this == &other)
        return *this;
    // A locked target keeps its locked buffer and is written in place. A locked source is
    // unshareable and may still change, so its characters are copied rather than its buffer
    // shared.
    if (IsLocked())
        Assign(other.GetData(), other.GetLength());
    else if (other.IsLocked())
        SetCharacters(other.GetData(), static_cast<std::size_t>(other.GetLength()));
    else
        m_buffer = other.m_buffer;
    return *this;
}

template <class C, class O> void StringT<C, O>::Assign(const C* text, std::int32_t maxLength)
{
    const std::size_t length = LimitedLength(text, maxLength);
    if (!IsLocked())
    {
        SetCharacters(text, length);
        return;
    }
    // The text may point into this very buffer.
    const std::size_t copied = std::min(length, SizeInCharacters() - 1);
    std::memmove(Characters(), text, copied * sizeof(C));
    Characters()[copied] = 0;
}

template <class C, class O> bool StringT<C, O>::operator==(const C* text) const
{
    if (text == nullptr)
        return IsEmpty();
    const auto length = static_cast<std::size_t>(GetLength());
    // Measuring text first keeps memcmp from reading past its terminator when it is shorter.
    return std::char_traits<C>::length(text) == length &&
           std::memcmp(GetData(), text, length * sizeof(C)) == 0;
}

template <class C, class O> int StringT<C, O>::CompareNoCase(const StringT& other) const
{
    // Compares up to the first NUL with strcasecmp or wcscasecmp, so the folding follows the C
    // library.
    return CompareIgnoringCase(GetData(), other.GetData());
}

template <class C, class O> StringT<C, O> StringT<C, O>::Mid(std::int32_t start, std::int32_t count) const
{
    const std::int32_t length = GetLength();
    // A start still before 0 takes its overhang out of count: on "hello", Mid(-7, 4) becomes start
    // 0 and count 2, giving "he".
    if (start < 0)
    {
        start += length;
        if (start < 0)
        {
            count += start;
            start = 0;
        }
    }
    StringT result;
    if (start >= length || count <= 0)
        return result;
    // Mid(3, 10) on "hello" clamps count to 2, giving "lo".
    count = std::min(count, length - start);
    // The whole text of a shareable string comes back as a copy sharing the same buffer, with no
    // characters copied.
    if (start == 0 && count == length && !IsLocked())
        return *this;
    result.SetCharacters(GetData() + start, static_cast<std::size_t>(count));
    return result;
}

template <class C, class O>
std::int32_t StringT<C, O>::FindOneOf(const C* characters, std::int32_t start) const
{
    // A start past the end gives -1 before any read; a negative start is treated as 0 below.
    if (characters == nullptr || start >= GetLength())
        return -1;
    const C* data = GetData();
    const C* found = FindAny(data + std::max(start, 0), characters);
    return found == nullptr ? -1 : static_cast<std::int32_t>(found - data);
}

template <class C, class O> StringT<C, O> StringT<C, O>::ToLower() const
{
    StringT result;
    const std::int32_t length = GetLength();
    if (length == 0)
        return result;
    // A private buffer is made first, so the lowered characters never reach other holders of the
    // original.
    result.SetCharacters(GetData(), static_cast<std::size_t>(length));
    C* target = result.Characters();
    for (std::int32_t i = 0; i < length; ++i)
        target[i] = LowerCase(target[i]);
    return result;
}

template <class C, class O> StringT<C, O> StringT<C, O>::ToUpper() const requires std::is_same_v<C, char>
{
    StringT result;
    const std::int32_t length = GetLength();
    if (length == 0)
        return result;
    result.SetCharacters(GetData(), static_cast<std::size_t>(length));
    C* target = result.Characters();
    for (std::int32_t i = 0; i < length; ++i)
    {
        if (target[i] >= 'a' && target[i] <= 'z')
            target[i] = static_cast<char>(target[i] - 'a' + 'A');
    }
    return result;
}

template <class C, class O> StringT<C, O>& StringT<C, O>::operator+=(const StringT& other)
{
    // Appending itself works on a copy, because resizing or replacing the buffer below would leave
    // other.GetData() pointing at old storage.
    if (&other == this)
    {
        const StringT copy(other);
        return *this += copy;
    }
    const auto added = static_cast<std::size_t>(other.GetLength());
    if (added == 0)
        return *this;
    const auto length = static_cast<std::size_t>(GetLength());
    // Three ways to make room. A locked buffer only grows, never below what Lock handed out. A
    // sole holder resizes in place. A shared buffer is copied into a new one, so other holders
    // keep their text.
    if (IsLocked())
    {
        GrowLocked(length + added + 1);
    }
    else if (m_buffer->GetRefCount() == 1)
    {
        // Sole holder: grow in place rather than copy.
        if (Failed(m_buffer->Resize((length + added + 1) * sizeof(C))))
            ThrowOutOfMemory();
    }
    else
    {
        RCPtr<StringBuffer> combined = NewBuffer(length + added + 1);
        std::memcpy(combined->GetData(), GetData(), length * sizeof(C));
        m_buffer = std::move(combined);
    }
    // Appending "cd" to "ab" writes slots 2 and 3 and the terminator in slot 4; for an unlocked
    // string the buffer size is then exactly 5.
    std::memcpy(Characters() + length, other.GetData(), added * sizeof(C));
    Characters()[length + added] = 0;
    return *this;
}

template <class C, class O> HRESULT StringT<C, O>::Insert(std::int32_t position, const StringT& text)
{
    const std::int32_t length = GetLength();
    if (position < 0 || position > length)
        return E_INVALIDARG;
    // Inserting itself works on a copy, so the source is not moved while it is read.
    if (&text == this)
        return Insert(position, StringT(text));
    if (position == length)
    {
        *this += text;
        return S_OK;
    }
    const auto added = static_cast<std::size_t>(text.GetLength());
    if (added == 0)
        return S_OK;
    const auto before = static_cast<std::size_t>(position);
    const auto after = static_cast<std::size_t>(length - position);
    // A locked buffer is edited in place, and memmove handles the overlapping tail: inserting "X"
    // at 1 in "abc" moves "bc" to slots 2 and 3, giving "aXbc".
    if (IsLocked())
    {
        GrowLocked(before + added + after + 1);
        C* target = Characters();
        std::memmove(target + before + added, target + before, after * sizeof(C));
        std::memcpy(target + before, text.GetData(), added * sizeof(C));
        target[before + added + after] = 0;
        return S_OK;
    }
    // An unlocked string always gets a new buffer, even as sole holder, assembled from head,
    // inserted text and tail.
    RCPtr<StringBuffer> combined = NewBuffer(before + added + after + 1);
    C* target = reinterpret_cast<C*>(combined->GetData());
    std::memcpy(target, GetData(), before * sizeof(C));
    std::memcpy(target + before, text.GetData(), added * sizeof(C));
    std::memcpy(target + before + added, GetData() + before, after * sizeof(C));
    target[before + added + after] = 0;
    m_buffer = std::move(combined);
    return S_OK;
}

template <class C, class O> void StringT<C, O>::ReplaceCharacters(const C* characters, C replacement)
{
    // A zero replacement would end the text early while a shareable buffer's size still counts the
    // old length, breaking the length invariant.
    if (characters == nullptr || replacement == 0)
        return;
    // Searching first means an unchanged text never pays for a private copy.
    const std::int32_t first = FindOneOf(characters);
    if (first < 0)
        return;
    const std::int32_t length = GetLength();
    // Unshares before writing: SetCharacters copies the same characters into a new buffer held
    // only by this string.
    if (!IsLocked() && m_buffer->GetRefCount() > 1)
        SetCharacters(GetData(), static_cast<std::size_t>(length));
    C* target = Characters();
    for (std::int32_t i = first; i < length; ++i)
    {
        if (Contains(characters, target[i]))
            target[i] = replacement;
    }
}

template <class C, class O> C* StringT<C, O>::Lock(std::int32_t length)
{
    if (IsLocked())
        return nullptr;
    // Lock(0) on "abc" asks for 4 characters, the text plus its terminator.
    const auto characters = static_cast<std::size_t>(length > 0 ? length : GetLength() + 1);
    // Other holders must not see the writes, so a shared buffer is replaced by a private copy
    // first.
    if (m_buffer->GetRefCount() > 1)
    {
        RCPtr<StringBuffer> copy(m_buffer->CreateCopy());
        if (!copy)
            Throw<std::runtime_error>(ThrowSite{LockFunctionName<C>(), "utilities\\Storage/StringT", 744});
        m_buffer = std::move(copy);
    }
    // Marked unshareable before resizing, so copies taken while locked duplicate the characters.
    // If the resize fails the flag is undone and the string stays usable.
    m_buffer->SetUnshareable(true);
    if (Failed(m_buffer->Resize(characters * sizeof(C))))
    {
        m_buffer->SetUnshareable(false);
        Throw<std::runtime_error>(ThrowSite{LockFunctionName<C>(), "utilities\\Storage/StringT", 744});
    }
    // Guarantees a terminator in the last slot, so the locked text ends inside the buffer even if
    // the caller writes nothing.
    Characters()[characters - 1] = 0;
    return Characters();
}

template <class C, class O> HRESULT StringT<C, O>::Unlock()
{
    if (!IsLocked())
        return S_FALSE;
    // The length is whatever the caller left before the first zero, bounded by the buffer size.
    const auto length = static_cast<std::size_t>(LockedLength());
    // An empty result gives up the locked buffer for the shared empty one, keeping the rule that
    // every empty string shares it.
    if (length == 0)
    {
        m_buffer = Share(EmptyBuffer());
        return S_OK;
    }
    // Fits the buffer to length + 1 characters so GetLength can read the size again: "ab" written
    // into a 10-character lock leaves a buffer of 3.
    if (Failed(m_buffer->Resize((length + 1) * sizeof(C))))
        ThrowOutOfMemory();
    Characters()[length] = 0;
    m_buffer->SetUnshareable(false);
    return S_OK;
}

template <class C, class O> std::int32_t StringT<C, O>::LockedLength() const
{
    // Bounded by the buffer size, so a caller who overwrote every slot still gets a finite length.
    return static_cast<std::int32_t>(BoundedLength(GetData(), SizeInCharacters()));
}

template <class C, class O> void StringT<C, O>::SetCharacters(const C* text, std::size_t length)
{
    if (length == 0)
    {
        m_buffer = Share(EmptyBuffer());
        return;
    }
    // The new buffer is built first and only then swapped in. text may point into the current
    // buffer, as from ReplaceCharacters or Mid, and a failed allocation leaves this string
    // unchanged.
    RCPtr<StringBuffer> buffer = NewBuffer(length + 1);
    C* target = reinterpret_cast<C*>(buffer->GetData());
    std::memcpy(target, text, length * sizeof(C));
    target[length] = 0;
    m_buffer = std::move(buffer);
}

template <class C, class O> void StringT<C, O>::ConvertFrom(const O* text, std::size_t length)
{
    if (length == 0)
    {
        m_buffer = Share(EmptyBuffer());
        return;
    }
    std::size_t converted = 0;
    RCPtr<StringBuffer> buffer;
    // UTF-8 to wide needs at most one wide character per byte; the other way needs up to
    // MaxUtf8BytesPerWideCharacter bytes each. The buffer is sized for the worst case and trimmed
    // afterwards.
    if constexpr (std::is_same_v<C, wchar_t>)
    {
        buffer = NewBuffer(length + 1);
        converted = ConvertUtf8ToWide(text, length, reinterpret_cast<wchar_t*>(buffer->GetData()));
    }
    else
    {
        buffer = NewBuffer(length * MaxUtf8BytesPerWideCharacter + 1);
        converted = ConvertWideToUtf8(text, length, buffer->GetData());
    }
    reinterpret_cast<C*>(buffer->GetData())[converted] = 0;
    // The trim restores the exact length + 1 size: "é" as two UTF-8 bytes gets a 3-character wide
    // buffer, trimmed to 2.
    if (Failed(buffer->Resize((converted + 1) * sizeof(C))))
        ThrowOutOfMemory();
    m_buffer = std::move(buffer);
}

template <class C, class O> void StringT<C, O>::GrowLocked(std::size_t characters)
{
    // Only grows: a 20-character lock that needs 12 keeps its 20, so the size Lock handed out is
    // never reduced.
    if (SizeInCharacters() < characters && Failed(m_buffer->Resize(characters * sizeof(C))))
        ThrowOutOfMemory();
}

// Instantiates both character types here, matching the extern declarations in the header.
template class StringT<wchar_t, char>;
template class StringT<char, wchar_t>;

} // namespace Orvo

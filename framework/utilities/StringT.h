#pragma once

#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/LBufferT.h"
#include "framework/utilities/Result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace Orvo
{

// The characters of a string: byte-exact growth, memory given back only above 128 spare bytes.
using StringBuffer = LBufferT<1, 128, 8, char*>;

// The framework's string: a value whose characters live in a shared, reference-counted buffer.
// Copies share the buffer (one atomic increment); a writer gets a private copy first. C is the
// character type (wchar_t holds UTF-32 here, char holds UTF-8) and O the other one, which the
// string converts to and from.
//
// Invariants: while the buffer is shareable its size is exactly (length + 1) characters, so the
// length needs no scan; every empty string shares one process-wide buffer per character type.
// Lock hands out a writable, unshareable buffer (copies made meanwhile get their own characters)
// and Unlock measures the text and restores the invariant.
//
// A string value may be copied to and released on any thread; one string object must not be
// written by two threads at once.
template <class C, class O> class StringT
{
    static_assert((std::is_same_v<C, wchar_t> && std::is_same_v<O, char>) ||
                      (std::is_same_v<C, char> && std::is_same_v<O, wchar_t>),
                  "strings are wide or UTF-8");

public:
    // The maximum length callers pass when they want the whole text.
    static constexpr std::int32_t WholeText = 0x7FFFFFFE;
    // Formatting produces at most this many characters, the terminator included.
    static constexpr std::int32_t FormatCapacity = 16384;

    StringT() noexcept : m_buffer(Share(EmptyBuffer())) {}
    StringT(const StringT& other);
    StringT(const C* text, std::int32_t maxLength = WholeText);
    // Converts between UTF-8 and wide; ill-formed input becomes U+FFFD.
    explicit StringT(const O* text, std::int32_t maxLength = WholeText);
    explicit StringT(const StringT<O, C>& other);
    // A one-character string; the zero character gives the empty string.
    explicit StringT(C character);
    virtual ~StringT() = default;

    // printf-style; wide format strings for the wide type. Output beyond FormatCapacity - 1
    // characters is cut off.
    static StringT Format(const C* format, ...);

    // Shares the other buffer, unless this string is locked (the characters are then copied
    // into the locked buffer, cut at its size) or the other one is.
    StringT& operator=(const StringT& other);
    StringT& operator=(const C* text)
    {
        Assign(text, WholeText);
        return *this;
    }
    // At most maxLength characters of text. A locked buffer is written in place, cut at its size.
    void Assign(const C* text, std::int32_t maxLength);

    std::int32_t GetLength() const
    {
        return IsLocked() ? LockedLength()
                          : static_cast<std::int32_t>(m_buffer->Storage::GetSize() / sizeof(C) - 1);
    }
    bool IsEmpty() const { return GetData()[0] == 0; }
    // Never null; stays valid while this string holds its buffer.
    const C* GetData() const { return reinterpret_cast<const C*>(m_buffer->GetData()); }

    // Case-sensitive. A null or empty text equals the empty string.
    bool operator==(const StringT& other) const
    {
        if (m_buffer == other.m_buffer)
            return true;
        const std::int32_t length = GetLength();
        return length == other.GetLength() &&
               std::char_traits<C>::compare(GetData(), other.GetData(), static_cast<std::size_t>(length)) ==
                   0;
    }
    bool operator==(const C* text) const;
    // The platform's case-insensitive comparison; negative, zero or positive.
    int CompareNoCase(const StringT& other) const;

    StringT<O, C> Convert() const { return StringT<O, C>(GetData(), GetLength()); }

    // A negative start counts from the end; ranges are clamped, never rejected.
    StringT Mid(std::int32_t start, std::int32_t count) const;
    StringT Mid(std::int32_t start) const { return Mid(start, GetLength() - start); }
    StringT Left(std::int32_t count) const { return Mid(0, count); }
    // Index of the first character at or after start that is one of `characters`, or -1.
    std::int32_t FindOneOf(const C* characters, std::int32_t start = 0) const;
    StringT ToLower() const;
    // Only ASCII letters change, so UTF-8 sequences stay intact.
    StringT ToUpper() const requires std::is_same_v<C, char>;

    StringT& operator+=(const StringT& other);
    friend StringT operator+(const StringT& left, const StringT& right)
    {
        StringT result(left);
        result += right;
        return result;
    }
    // E_INVALIDARG when position is outside 0..length, S_OK otherwise.
    HRESULT Insert(std::int32_t position, const StringT& text);
    HRESULT Insert(std::int32_t position, C character) { return Insert(position, StringT(character)); }
    // Every character found in `characters` becomes `replacement`; a zero replacement changes nothing.
    void ReplaceCharacters(const C* characters, C replacement);

    // A writable array of at least `length` characters, the terminator included (0: the current
    // length + 1), or null when already locked. Throws a runtime error when no private copy can
    // be made.
    C* Lock(std::int32_t length = 0);
    // S_FALSE when not locked; otherwise S_OK, with the length measured up to the first zero.
    HRESULT Unlock();

private:
    template <class, class> friend class StringT;
    using Storage = BufferT<1, 128, 8, char*>;

    static StringBuffer* EmptyBuffer() noexcept;
    // A counted reference to a shareable buffer. Copies are the hot path: this skips the
    // unshareable test that RCPtr makes on every assignment, and the virtual call (buffers do
    // not override AddRef).
    static RCPtr<StringBuffer> Share(StringBuffer* buffer) noexcept
    {
        buffer->LRefCountedObject::AddRef();
        return RCPtr<StringBuffer>::Adopt(buffer);
    }
    static RCPtr<StringBuffer> NewBuffer(std::size_t characters);

    bool IsLocked() const { return !m_buffer->IsShareable(); }
    std::int32_t LockedLength() const;
    std::size_t SizeInCharacters() const { return m_buffer->Storage::GetSize() / sizeof(C); }
    C* Characters() { return reinterpret_cast<C*>(m_buffer->GetData()); }
    // Replaces the buffer by a new shareable one holding exactly these characters.
    void SetCharacters(const C* text, std::size_t length);
    void ConvertFrom(const O* text, std::size_t length);
    // Grows a locked buffer to at least `characters`; never shrinks what the locker was given.
    void GrowLocked(std::size_t characters);

    RCPtr<StringBuffer> m_buffer;
};

template <class C, class O> inline StringT<C, O>::StringT(const StringT& other)
{
    if (other.IsLocked())
        SetCharacters(other.GetData(), static_cast<std::size_t>(other.GetLength()));
    else
        m_buffer = Share(other.m_buffer.Get());
}

extern template class StringT<wchar_t, char>;
extern template class StringT<char, wchar_t>;

using StringW = StringT<wchar_t, char>;
using StringU8 = StringT<char, wchar_t>;

} // namespace Orvo

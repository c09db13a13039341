#pragma once

#include <cstddef>

// Exact conversion between UTF-8 and the wide character type (UTF-32 in wchar_t on this
// platform). Neither direction ever reads past the given length or fails: every ill-formed
// part of the input becomes U+FFFD, so strings always convert, even from hostile files.
namespace Orvo
{

inline constexpr wchar_t ReplacementCharacter = 0xFFFD;
inline constexpr size_t MaxUtf8BytesPerWideCharacter = 4;

// Each UTF-8 byte yields at most one wide character, so `target` needs room for
// `byteCount` characters. Returns the number of characters written. Every maximal
// ill-formed subsequence (truncated or overlong sequences, surrogates, values above
// U+10FFFF, stray continuation bytes) becomes one U+FFFD, as Unicode recommends.
size_t ConvertUtf8ToWide(const char* source, size_t byteCount, wchar_t* target);

// Each wide character yields at most four bytes, so `target` needs room for
// MaxUtf8BytesPerWideCharacter * `count` bytes. Returns the number of bytes written. Values that are not
// Unicode scalar values (lone surrogates, above U+10FFFF, negative) become U+FFFD, so the output is always
// well-formed UTF-8.
size_t ConvertWideToUtf8(const wchar_t* source, size_t count, char* target);

} // namespace Orvo

#pragma once

#include <cstdint>

namespace Orvo
{

// 32-bit result codes of operations that can fail in normal use; negative means failure.
using HRESULT = std::int32_t;

inline constexpr HRESULT S_OK = 0;
// Success with nothing done: not found, already registered, nobody to deliver to, already unlocked.
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);

constexpr bool Succeeded(HRESULT result)
{
    return result >= 0;
}
constexpr bool Failed(HRESULT result)
{
    return result < 0;
}

} // namespace Orvo

#pragma once

#include "framework/utilities/Result.h"

#include <cstddef>
#include <cstdint>

namespace Orvo
{

// A growable block of bytes whose growth and shrink policy is fixed by the implementation.
// Allocate and Resize return E_FAIL when memory runs out (the buffer is then left as it was for
// Resize, and empty for Allocate); the fills return E_INVALIDARG for ranges outside the buffer.
class IBuffer
{
public:
    virtual ~IBuffer() = default;

    virtual std::size_t GetSize() const = 0;
    // Discards the contents and makes the buffer exactly size bytes long.
    virtual HRESULT Allocate(std::size_t size) = 0;
    // Changes the size, keeping the contents that still fit.
    virtual HRESULT Resize(std::size_t size) = 0;
    // A negative length means up to the end.
    virtual HRESULT FillBytes(std::uint8_t value, std::size_t offset, std::ptrdiff_t length) = 0;
    // count 16-bit units from a byte offset; a negative count means up to the end.
    virtual HRESULT FillWords(std::uint16_t value, std::size_t byteOffset, std::ptrdiff_t count) = 0;
    virtual std::size_t GetCapacity() const = 0;
    virtual void* GetDataPointer() = 0;
    virtual const void* GetDataPointer() const = 0;
};

} // namespace Orvo

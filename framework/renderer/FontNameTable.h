#pragma once

#include "framework/utilities/StringT.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Orvo
{

// Random access to the bytes of one font file, so the name reader can run on a file or, in the
// fuzz target and tests, on bytes in memory.
class FontBytes
{
public:
    virtual ~FontBytes() = default;
    virtual std::uint64_t GetSize() const = 0;
    // Fills buffer with exactly size bytes from offset; false when that cannot be done. The reader
    // only asks for ranges inside GetSize.
    virtual bool Read(std::uint64_t offset, void* buffer, std::size_t size) = 0;
};

// Font bytes held by the caller, who keeps them alive while they are read.
class MemoryFontBytes : public FontBytes
{
public:
    MemoryFontBytes(const void* data, std::size_t size)
        : m_data(static_cast<const std::uint8_t*>(data)), m_size(size)
    {
    }
    std::uint64_t GetSize() const override { return m_size; }
    bool Read(std::uint64_t offset, void* buffer, std::size_t size) override;

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

// Reads the family and style names that a TrueType file or collection declares in its naming
// tables, reading only the records it needs. Font files come from anywhere, so every offset and
// count is checked against the file's size, and the bytes read for one file are capped at a few
// times its size: structures that point back into each other cannot make the work grow beyond
// that. Stateless.
class FontNameTable
{
public:
    // A family and a style (in lower case) that one naming table declares. A table that names
    // a family and style for several platforms yields one pair for each.
    struct Entry
    {
        StringW family;
        StringW style;
    };

    // The pairs of every font in the file, in file order; nothing when the file is malformed
    // (a structure beyond its end, an unreadable range, or the read cap reached).
    static std::optional<std::vector<Entry>> Read(FontBytes& bytes);
};

} // namespace Orvo

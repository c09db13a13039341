// Feeds arbitrary bytes to the font naming-table reader as the content of a font file. A damaged
// or hostile file must read as nothing or as some names, never crash, read outside the file or
// hang; every name it yields is non-empty and every style is in lower case.
#include "framework/renderer/FontNameTable.h"

#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <optional>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Orvo::MemoryFontBytes bytes(data, size);
    const std::optional<std::vector<Orvo::FontNameTable::Entry>> entries = Orvo::FontNameTable::Read(bytes);
    if (!entries)
        return 0;
    for (const Orvo::FontNameTable::Entry& entry : *entries)
    {
        if (entry.family.IsEmpty() || entry.style.IsEmpty() || !(entry.style.ToLower() == entry.style))
            std::abort();
    }
    return 0;
}

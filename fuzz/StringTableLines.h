#pragma once

// The input form of the fuzz targets that read string tables: one entry a line,
// "<identifier>=<text>" in UTF-8, as the string-table reader would have filled the table. A line
// without "=" is an identifier with an empty text.
#include "framework/controlbase/LStringTable.h"
#include "framework/objectbase/RCPtr.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace FuzzInput
{

inline Orvo::RCPtr<Orvo::LStringTable> StringTableFromLines(std::string_view bytes)
{
    auto table = Orvo::MakeRC<Orvo::LStringTable>();
    while (!bytes.empty())
    {
        const std::string_view line = bytes.substr(0, bytes.find('\n'));
        bytes.remove_prefix(std::min(bytes.size(), line.size() + 1));
        const std::size_t equals = std::min(line.find('='), line.size());
        const std::string identifier(line.substr(0, equals));
        const std::string text(line.substr(std::min(line.size(), equals + 1)));
        // Conversion stops at a zero byte, as it would at the C interface of the XML reader.
        table->SetValue(Orvo::StringW(identifier.c_str()), Orvo::StringW(text.c_str()));
    }
    return table;
}

} // namespace FuzzInput

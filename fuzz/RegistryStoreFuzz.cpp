// Feeds arbitrary bytes to the registry-store parser as the content of a store file and reads
// every key and value it accepts, binary values through the record decoder, as the program would.
// A damaged store must parse as nothing, never crash or hang.
#include "framework/utilities/ListLayout.h"
#include "framework/utilities/RegistryStore.h"
#include "fuzz/FuzzRequire.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace
{

using Fuzz::Require;

void Visit(const Orvo::RegistryStore& store, const std::string& path, int depth)
{
    const Orvo::RegistryStore::Key* key = store.FindKey(path);
    Require(key != nullptr);
    for (const auto& [name, value] : key->values)
    {
        Require(name.size() <= Orvo::RegistryStore::MaxNameLength);
        Orvo::Variant decoded;
        if (!value.isText)
            Orvo::ListLayout::ReadRecord(value.bytes.data(), value.bytes.size(), decoded);
    }
    if (depth < 64)
    {
        for (const std::string& child : key->subKeyNames)
            Visit(store, path + "\\" + child, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<Orvo::RegistryStore> store = Orvo::RegistryStore::Parse(text);
    if (!store)
        return 0;
    // Every top-level key the file names is reachable, and through it every sub-key.
    std::string_view rest = text;
    while (!rest.empty())
    {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
        {
            const std::string_view path = line.substr(1, line.size() - 2);
            Visit(*store, std::string(path.substr(0, path.find('\\'))), 0);
        }
    }
    return 0;
}

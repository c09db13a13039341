#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvo
{

// The parsed contents of one registry store file: the read-only stand-in for one root of the
// system registry (see docs/registry-store.md for the format). A file that breaks any rule of the
// format parses as nothing at all, so a damaged store reads as a missing one. Held by value by the
// registry key that read it; immutable once parsed.
class RegistryStore
{
public:
    struct Value
    {
        bool isText = false;
        std::string text; // UTF-8
        std::vector<std::uint8_t> bytes;
    };

    struct Key
    {
        // In the order the file first names them.
        std::vector<std::pair<std::string, Value>> values;
        std::vector<std::string> subKeyNames;
    };

    // Larger files are refused as damaged.
    static constexpr std::size_t MaxFileSize = 1024 * 1024;
    // Longer key or value names are refused as damaged.
    static constexpr std::size_t MaxNameLength = 255;
    // Deeper or longer key paths are refused as damaged: each level is a key of its own.
    static constexpr std::size_t MaxKeyDepth = 32;
    static constexpr std::size_t MaxKeyPathLength = 512;

    static std::optional<RegistryStore> Parse(std::string_view text);
    // Nothing when the file is missing, unreadable, too large or damaged, or when a user other than
    // root or the current one could change it or its folder.
    static std::optional<RegistryStore> Load(const std::string& path);

    // The key at a "\"-separated path (case-sensitive), or null.
    const Key* FindKey(std::string_view path) const;

private:
    Key& AddKey(std::string_view path);

    std::map<std::string, Key, std::less<>> m_keys;
};

} // namespace Orvo

/*
 * Parses the text store format: a signature line, then bracketed key paths, each followed by
 * name=data value lines, with blank, '#' and ';' lines skipped. Parse takes the text line by line
 * with NextLine and sends values to the key of the last header. It builds the key table through
 * AddKey, which also lists each new key in its parent's sub-keys. Any malformed line, bad path or
 * duplicate value name rejects the whole store. Load reads the file through TrustedFile and parses
 * it.
 */
#include "framework/utilities/RegistryStore.h"

#include "framework/platform/TrustedFile.h"
#include "framework/utilities/HexDigit.h"

#include <algorithm>

namespace Orvo
{

namespace
{

constexpr std::string_view Signature = "orvo-registry-store 1";

// Splits off the next line (without "\n" or "\r\n") from `text`.
std::string_view NextLine(std::string_view& text)
{
    // For the text a, CR LF, b, the line is "a" and the text left is "b"; a last line without a
    // newline takes all that remains and empties the text.
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

bool HasControlCharacters(std::string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c)
                       { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == '\x7f'; });
}

// A quoted string with the escapes \\ and \" at the front of `text`; consumes it.
std::optional<std::string> ReadQuoted(std::string_view& text)
{
    if (text.empty() || text.front() != '"')
        return std::nullopt;
    std::string result;
    for (std::size_t i = 1; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '"')
        {
            text.remove_prefix(i + 1);
            return result;
        }
        if (c == '\\')
        {
            if (i + 1 >= text.size() || (text[i + 1] != '\\' && text[i + 1] != '"'))
                return std::nullopt;
            result += text[++i];
        }
        else
            result += c;
    }
    return std::nullopt;
}

std::optional<std::uint8_t> ReadHexByte(std::string_view digits)
{
    if (digits.size() != 2 || HexDigit(digits[0]) < 0 || HexDigit(digits[1]) < 0)
        return std::nullopt;
    return static_cast<std::uint8_t>(HexDigit(digits[0]) * 16 + HexDigit(digits[1]));
}

std::optional<RegistryStore::Value> ReadData(std::string_view data)
{
    RegistryStore::Value value;
    if (!data.empty() && data.front() == '"')
    {
        std::optional<std::string> text = ReadQuoted(data);
        // The text form must end at the closing quote; anything after it fails.
        if (!text || !data.empty())
            return std::nullopt;
        value.isText = true;
        value.text = std::move(*text);
        return value;
    }
    if (data.starts_with("dword:"))
    {
        data.remove_prefix(6);
        if (data.size() != 8)
            return std::nullopt;
        std::uint32_t number = 0;
        for (char c : data)
        {
            if (HexDigit(c) < 0)
                return std::nullopt;
            number = number * 16 + static_cast<std::uint32_t>(HexDigit(c));
        }
        // Stored low byte first, so dword:0000010a gives the bytes 0a 01 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            value.bytes.push_back(static_cast<std::uint8_t>(number >> shift));
        return value;
    }
    if (data.starts_with("hex:"))
    {
        data.remove_prefix(4);
        // Each byte is exactly two hex digits with no spaces. A trailing comma fails, and a bare
        // hex: gives no bytes.
        while (!data.empty())
        {
            const std::size_t comma = data.find(',');
            const std::optional<std::uint8_t> byte = ReadHexByte(data.substr(0, comma));
            if (!byte)
                return std::nullopt;
            value.bytes.push_back(*byte);
            if (comma == std::string_view::npos)
                break;
            data.remove_prefix(comma + 1);
            if (data.empty())
                return std::nullopt;
        }
        return value;
    }
    return std::nullopt;
}

bool IsValidKeyPath(std::string_view path)
{
    // Each backslash-separated part must be non-empty and at most MaxNameLength long, and there
    // may be at most MaxKeyDepth parts, so a leading, trailing or doubled backslash fails.
    if (path.empty() || path.size() > RegistryStore::MaxKeyPathLength)
        return false;
    for (std::size_t start = 0, depth = 1;; ++depth)
    {
        const std::size_t end = path.find('\\', start);
        const std::size_t length = (end == std::string_view::npos ? path.size() : end) - start;
        if (length == 0 || length > RegistryStore::MaxNameLength || depth > RegistryStore::MaxKeyDepth)
            return false;
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

} // namespace

RegistryStore::Key& RegistryStore::AddKey(std::string_view path)
{
    // An existing key is returned as it is, so a path whose header appears twice collects the
    // values of both sections.
    if (const auto found = m_keys.find(path); found != m_keys.end())
        return found->second;
    Key* parent = nullptr;
    for (std::size_t start = 0;;)
    {
        const std::size_t end = path.find('\\', start);
        const std::string_view prefix = path.substr(0, end);
        auto entry = m_keys.find(prefix);
        if (entry == m_keys.end())
        {
            // Only a newly made key joins its parent's list, so sub-key names keep the order of
            // first appearance, without repeats. For A\B\C when only A exists, A\B is made and B
            // is added to A, then A\B\C is made and C is added to A\B.
            entry = m_keys.emplace(std::string(prefix), Key()).first;
            if (parent != nullptr)
                parent->subKeyNames.emplace_back(prefix.substr(start));
        }
        parent = &entry->second;
        if (end == std::string_view::npos)
            return *parent;
        start = end + 1;
    }
}

std::optional<RegistryStore> RegistryStore::Parse(std::string_view text)
{
    if (text.size() > MaxFileSize || text.find('\0') != std::string_view::npos)
        return std::nullopt;
    if (NextLine(text) != Signature)
        return std::nullopt;
    RegistryStore store;
    Key* current = nullptr;
    while (!text.empty())
    {
        const std::string_view line = NextLine(text);
        if (HasControlCharacters(line))
            return std::nullopt;
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        if (line.front() == '[')
        {
            if (line.back() != ']')
                return std::nullopt;
            // The header must end in "]"; "[]" gives an empty path, which IsValidKeyPath rejects.
            const std::string_view path = line.substr(1, line.size() - 2);
            if (!IsValidKeyPath(path))
                return std::nullopt;
            current = &store.AddKey(path);
            continue;
        }
        // A value line before any key header fails the store.
        if (current == nullptr)
            return std::nullopt;
        std::string_view rest = line;
        std::string name;
        // @ names the default value, stored under the empty name, and a quoted name must be
        // non-empty, so the two cannot collide.
        if (rest.front() == '@')
            rest.remove_prefix(1);
        else if (std::optional<std::string> quoted = ReadQuoted(rest); quoted && !quoted->empty())
            name = std::move(*quoted);
        else
            return std::nullopt;
        // "=" must follow the name directly; a space before it fails.
        if (name.size() > MaxNameLength || rest.empty() || rest.front() != '=')
            return std::nullopt;
        rest.remove_prefix(1);
        std::optional<Value> value = ReadData(rest);
        if (!value)
            return std::nullopt;
        // Duplicates are checked against everything the key has gathered so far, including values
        // from an earlier section with the same path.
        const bool duplicate = std::any_of(current->values.begin(), current->values.end(),
                                           [&name](const auto& entry) { return entry.first == name; });
        if (duplicate)
            return std::nullopt;
        current->values.emplace_back(std::move(name), std::move(*value));
    }
    return store;
}

std::optional<RegistryStore> RegistryStore::Load(const std::string& path)
{
    // The store names a library the program loads: only root or the user may be able to change it.
    const std::optional<std::string> text = Platform::TrustedFile::Read(path, MaxFileSize);
    if (!text)
        return std::nullopt;
    return Parse(*text);
}

const RegistryStore::Key* RegistryStore::FindKey(std::string_view path) const
{
    const auto found = m_keys.find(path);
    return found == m_keys.end() ? nullptr : &found->second;
}

} // namespace Orvo

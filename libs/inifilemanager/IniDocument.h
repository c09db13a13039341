#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ini
{

// The text of one INI file as a list of lines, each kept byte for byte with its own line end, so
// that writing the document back reproduces everything it does not change: comments, blank lines,
// unknown sections and keys, their order, and lines it cannot read at all. Only the lines of the
// keys that are set are rewritten or added. Value type, owned by the open file that read it.
class IniDocument
{
public:
    // More items than this in one array are refused, and higher item numbers in a file are left
    // alone as foreign keys, so a hostile file cannot make the library allocate without bound.
    static constexpr int MaxArrayCount = 65536;
    // Lines past this are not read, so that a file of nothing but line ends cannot cost more
    // memory than a few times its size; room for the largest array and as many other keys.
    static constexpr std::size_t MaxLineCount = 2 * MaxArrayCount;

    static IniDocument Parse(std::string_view bytes);
    std::string Serialize() const;
    bool IsEmpty() const { return m_lines.empty(); }
    std::size_t GetLineCount() const { return m_lines.size(); }
    // False when Parse stopped at MaxLineCount: the document must then not be written back.
    bool IsComplete() const { return m_complete; }

    const std::string* FindValue(std::string_view section, std::string_view name) const;
    bool HasSection(std::string_view section) const;
    // Distinct key names of the section in file order, in the spelling first seen.
    std::vector<std::string> GetKeyNames(std::string_view section) const;
    int GetArrayCount(std::string_view section, std::string_view name) const;
    // GetArrayCount items; an item missing from the file is empty.
    std::vector<std::string> GetArrayItems(std::string_view section, std::string_view name) const;

    void SetValue(std::string_view section, std::string_view name, std::string_view value);
    // Replaces every item of the array; the new items stand together where the first one stood.
    void SetArrayItems(std::string_view section, std::string_view name,
                       const std::vector<std::string>& items);
    void PrependComment(std::string_view text);

private:
    enum class LineKind
    {
        Blank,
        Comment,
        Section,
        // Starts like a header but is not one: its keys belong to no section that can be named.
        BrokenSection,
        Key,
        Unreadable
    };

    enum class LineEnd : std::uint8_t
    {
        None,
        Lf,
        CrLf
    };

    struct Line
    {
        LineKind kind = LineKind::Unreadable;
        LineEnd eol = LineEnd::None;
        std::uint32_t equalsPos = 0;
        std::string raw;
        std::string name;
        std::string value;
    };

    static Line ParseLine(std::string raw, LineEnd eol);
    static Line MakeKeyLine(std::string_view name, std::string_view value);
    static std::optional<int> ItemIndex(std::string_view keyName, std::string_view arrayName);

    // Calls visit(lineIndex) for every line that belongs to a section of that name.
    template <class Visit> void ForEachLineIn(std::string_view section, Visit visit) const;
    // Where a new key of the section goes; nothing when the section has no header yet.
    std::optional<size_t> FindInsertionPoint(std::string_view section) const;
    // At the position, or under a new header at the end when there is none.
    void InsertKeyLines(std::string_view section, std::optional<size_t> position, std::vector<Line> keys);
    void InsertLines(size_t position, std::vector<Line> lines);
    LineEnd GetDefaultEol() const;

    std::vector<Line> m_lines;
    bool m_byteOrderMark = false;
    bool m_complete = true;
};

} // namespace Ini

/*
 * Parse splits the bytes into Line records, one per line end, classifying each by its trimmed text
 * while keeping its raw bytes and line end; Serialize joins the raw text and line ends back
 * together behind the byte order mark. Lookups walk the lines through ForEachLineIn, which follows
 * the current header and matches names with NamesEqual. Edits touch only Line records: SetValue
 * rewrites a key's raw text in place, SetArrayItems removes every item key and inserts a fresh
 * run, and new lines go through InsertLines, which gives them the file's first line end. Array
 * items are keys spelled as the array name, '[', a decimal index and ']'.
 */
#include "libs/inifilemanager/IniDocument.h"

#include "libs/inifilemanager/IniKeyPath.h"
#include "libs/inifilemanager/IniValueCodec.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace Ini
{

namespace
{

// The UTF-8 byte order mark: Parse strips it and Serialize puts it back.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Only ASCII letters are folded, so bytes of other encodings pass through unchanged.
std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

} // namespace

IniDocument IniDocument::Parse(std::string_view bytes)
{
    IniDocument document;
    if (bytes.starts_with(ByteOrderMark))
    {
        document.m_byteOrderMark = true;
        bytes.remove_prefix(ByteOrderMark.size());
    }
    while (!bytes.empty())
    {
        // At MaxLineCount lines the rest of the bytes are dropped and the document is marked
        // incomplete.
        if (document.m_lines.size() == MaxLineCount)
        {
            document.m_complete = false;
            break;
        }
        const size_t newline = bytes.find('\n');
        // A last line without '\n' gets LineEnd::None, so a file without a final line end is
        // written back without one; a file ending in '\n' yields no empty last line.
        if (newline == std::string_view::npos)
        {
            document.m_lines.push_back(ParseLine(std::string(bytes), LineEnd::None));
            break;
        }
        std::string_view raw = bytes.substr(0, newline);
        // Only a '\r' right before '\n' counts as CRLF; a lone '\r' elsewhere stays in the raw
        // text.
        const bool crlf = raw.ends_with('\r');
        if (crlf)
            raw.remove_suffix(1);
        document.m_lines.push_back(ParseLine(std::string(raw), crlf ? LineEnd::CrLf : LineEnd::Lf));
        bytes.remove_prefix(newline + 1);
    }
    return document;
}

IniDocument::Line IniDocument::ParseLine(std::string raw, LineEnd eol)
{
    Line line;
    line.raw = std::move(raw);
    line.eol = eol;
    const std::string_view text = TrimBlanks(line.raw);
    if (text.empty())
    {
        line.kind = LineKind::Blank;
    }
    else if (text[0] == ';' || text[0] == '#')
    {
        line.kind = LineKind::Comment;
    }
    else if (text[0] == '[')
    {
        // Example: '[ Net ] ; x' is the Section 'Net'; '[]', '[Net] junk' or a missing ']' give a
        // BrokenSection, which still ends the section before it.
        const size_t close = text.find(']');
        const std::string_view name =
            close == std::string_view::npos ? "" : TrimBlanks(text.substr(1, close - 1));
        const std::string_view after =
            close == std::string_view::npos ? "" : TrimBlanks(text.substr(close + 1));
        const bool valid = !name.empty() && (after.empty() || after[0] == ';' || after[0] == '#');
        line.kind = valid ? LineKind::Section : LineKind::BrokenSection;
        line.name = name;
    }
    else if (const size_t equals = line.raw.find('='); equals != std::string::npos)
    {
        const std::string_view name = TrimBlanks(std::string_view(line.raw).substr(0, equals));
        if (!name.empty())
        {
            line.kind = LineKind::Key;
            line.name = name;
            line.value = IniValueCodec::Decode(TrimBlanks(std::string_view(line.raw).substr(equals + 1)));
            line.equalsPos = static_cast<std::uint32_t>(equals);
        }
    }
    return line;
}

// Builds 'name = value', or 'name =' when the encoded value is empty; equalsPos is name.size() +
// 1, so 'Port = 80' has its '=' at 5.
IniDocument::Line IniDocument::MakeKeyLine(std::string_view name, std::string_view value)
{
    const std::string written = IniValueCodec::Encode(value);
    Line line;
    line.kind = LineKind::Key;
    line.name = name;
    line.value = value;
    line.raw = name;
    line.raw += written.empty() ? " =" : " = ";
    line.raw += written;
    line.equalsPos = static_cast<std::uint32_t>(name.size() + 1);
    return line;
}

std::string IniDocument::Serialize() const
{
    std::string bytes(m_byteOrderMark ? ByteOrderMark : "");
    for (const Line& line : m_lines)
    {
        bytes += line.raw;
        bytes += line.eol == LineEnd::CrLf ? "\r\n" : line.eol == LineEnd::Lf ? "\n" : "";
    }
    return bytes;
}

// The empty section name means the lines above the first header: inside starts true only for it,
// and every header after that switches inside off unless it is a valid header of the requested
// name.
template <class Visit> void IniDocument::ForEachLineIn(std::string_view section, Visit visit) const
{
    bool inside = section.empty();
    for (size_t i = 0; i < m_lines.size(); ++i)
    {
        const Line& line = m_lines[i];
        if (line.kind == LineKind::Section || line.kind == LineKind::BrokenSection)
            inside = line.kind == LineKind::Section && !section.empty() && NamesEqual(line.name, section);
        else if (inside)
            visit(i);
    }
}

// The first matching key wins, also across repeated headers of the same name.
const std::string* IniDocument::FindValue(std::string_view section, std::string_view name) const
{
    const std::string* found = nullptr;
    ForEachLineIn(section,
                  [&](size_t i)
                  {
                      const Line& line = m_lines[i];
                      if (!found && line.kind == LineKind::Key && NamesEqual(line.name, name))
                          found = &line.value;
                  });
    return found;
}

bool IniDocument::HasSection(std::string_view section) const
{
    if (section.empty())
    {
        // The top section has no header: it exists when a key stands above the first header.
        bool hasKey = false;
        ForEachLineIn(section, [&](size_t i) { hasKey = hasKey || m_lines[i].kind == LineKind::Key; });
        return hasKey;
    }
    // A named section exists only through a valid header, even one without keys.
    return std::ranges::any_of(m_lines, [&](const Line& line)
                               { return line.kind == LineKind::Section && NamesEqual(line.name, section); });
}

std::vector<std::string> IniDocument::GetKeyNames(std::string_view section) const
{
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    ForEachLineIn(section,
                  [&](size_t i)
                  {
                      const Line& line = m_lines[i];
                      // Duplicates are found by lowercased name, so 'Port' then 'PORT' yields only
                      // 'Port'.
                      if (line.kind == LineKind::Key && seen.insert(LowerAscii(line.name)).second)
                          names.push_back(line.name);
                  });
    return names;
}

std::optional<int> IniDocument::ItemIndex(std::string_view keyName, std::string_view arrayName)
{
    // Example: for 'Host', 'Host[12]' gives 12; 'Host[]' is too short, and 'Host[-1]',
    // 'Host[012]', six digits or an index at MaxArrayCount or above give nothing.
    if (keyName.size() < arrayName.size() + 3 ||
        !NamesEqual(keyName.substr(0, arrayName.size()), arrayName) || keyName[arrayName.size()] != '[' ||
        keyName.back() != ']')
        return std::nullopt;
    const std::string_view digits =
        keyName.substr(arrayName.size() + 1, keyName.size() - arrayName.size() - 2);
    // Only the spelling ItemName writes is an item, so "a[01]" stays a separate key.
    if (digits.size() > 5 || (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    int index = 0;
    for (const char c : digits)
    {
        if (c < '0' || c > '9')
            return std::nullopt;
        index = index * 10 + (c - '0');
    }
    return index < MaxArrayCount ? std::optional<int>(index) : std::nullopt;
}

int IniDocument::GetArrayCount(std::string_view section, std::string_view name) const
{
    // One past the highest index, not the number of items: 'a[0]' and 'a[5]' give 6.
    int count = 0;
    ForEachLineIn(section,
                  [&](size_t i)
                  {
                      const Line& line = m_lines[i];
                      if (line.kind != LineKind::Key)
                          return;
                      if (const auto index = ItemIndex(line.name, name))
                          count = std::max(count, *index + 1);
                  });
    return count;
}

std::vector<std::string> IniDocument::GetArrayItems(std::string_view section, std::string_view name) const
{
    // Sized by GetArrayCount so every index ItemIndex returns fits; gaps stay empty and the first
    // line of a repeated index wins.
    std::vector<std::string> items(static_cast<size_t>(GetArrayCount(section, name)));
    std::vector<bool> found(items.size());
    ForEachLineIn(section,
                  [&](size_t i)
                  {
                      const Line& line = m_lines[i];
                      if (line.kind != LineKind::Key)
                          return;
                      const auto index = ItemIndex(line.name, name);
                      if (index && !found[static_cast<size_t>(*index)])
                      {
                          found[static_cast<size_t>(*index)] = true;
                          items[static_cast<size_t>(*index)] = line.value;
                      }
                  });
    return items;
}

void IniDocument::SetValue(std::string_view section, std::string_view name, std::string_view value)
{
    std::optional<size_t> existing;
    ForEachLineIn(section,
                  [&](size_t i)
                  {
                      if (!existing && m_lines[i].kind == LineKind::Key && NamesEqual(m_lines[i].name, name))
                          existing = i;
                  });
    // No such key: the new line goes after the section's last key, or under a new header at the
    // end.
    if (!existing)
    {
        std::vector<Line> lines;
        lines.push_back(MakeKeyLine(name, value));
        InsertKeyLines(section, FindInsertionPoint(section), std::move(lines));
        return;
    }
    // Keep the line's own spacing around "=": "Key=1" stays tight, "Key = 1" stays spaced.
    Line& line = m_lines[*existing];
    // Example: 'Key = 1' set to '22' becomes 'Key = 22'; 'Key=' becomes 'Key=22' and 'Key ='
    // becomes 'Key = 22', the blank before '=' being mirrored. Anything after the old value, a
    // trailing comment included, is dropped, and an empty encoded value cuts the line after '='.
    const std::string written = IniValueCodec::Encode(value);
    const size_t afterEquals = line.equalsPos + 1;
    size_t valueStart = afterEquals;
    while (valueStart < line.raw.size() && IsBlank(line.raw[valueStart]))
        ++valueStart;
    std::string prefix = line.raw.substr(0, valueStart);
    if (valueStart == line.raw.size())
        prefix = line.raw.substr(0, afterEquals) + (IsBlank(line.raw[line.equalsPos - 1]) ? " " : "");
    line.raw = written.empty() ? line.raw.substr(0, afterEquals) : prefix + written;
    line.value = value;
}

void IniDocument::SetArrayItems(std::string_view section, std::string_view name,
                                const std::vector<std::string>& items)
{
    // Indices are collected first and removed afterwards so the visit never sees a shifting
    // vector.
    std::vector<bool> isItem(m_lines.size());
    std::optional<size_t> position;
    ForEachLineIn(section,
                  [&](size_t i)
                  {
                      if (m_lines[i].kind == LineKind::Key && ItemIndex(m_lines[i].name, name))
                      {
                          isItem[i] = true;
                          position = position.value_or(i);
                      }
                  });
    // Every removed line stands at or after position, so position still points where the first old
    // item stood.
    size_t kept = 0;
    for (size_t i = 0; i < m_lines.size(); ++i)
    {
        if (isItem[i])
            continue;
        if (kept != i)
            m_lines[kept] = std::move(m_lines[i]);
        ++kept;
    }
    m_lines.resize(kept);
    // An empty list only removes the array.
    if (items.empty())
        return;
    std::vector<Line> lines;
    for (size_t i = 0; i < items.size(); ++i)
        lines.push_back(MakeKeyLine(IniKeyPath::ItemName(name, static_cast<int>(i)), items[i]));
    // Without old items the new ones go where SetValue would put a new key.
    InsertKeyLines(section, position ? position : FindInsertionPoint(section), std::move(lines));
}

void IniDocument::InsertKeyLines(std::string_view section, std::optional<size_t> position,
                                 std::vector<Line> keys)
{
    if (position)
    {
        InsertLines(*position, std::move(keys));
        return;
    }
    // A section without a header gets one at the end of the file, set off by a blank line.
    std::vector<Line> lines;
    // The separating blank line is added only when the file does not already end with one.
    if (!m_lines.empty() && m_lines.back().kind != LineKind::Blank)
        lines.push_back(ParseLine("", LineEnd::None));
    // FindInsertionPoint always answers for the empty section, so a header is only ever made for a
    // named one; it is parsed like read text so it becomes a Section line.
    std::string header(1, '[');
    header += section;
    header += ']';
    lines.push_back(ParseLine(std::move(header), LineEnd::None));
    std::move(keys.begin(), keys.end(), std::back_inserter(lines));
    InsertLines(m_lines.size(), std::move(lines));
}

void IniDocument::PrependComment(std::string_view text)
{
    std::string comment("; ");
    comment += text;
    // Line breaks become spaces so the comment stays one line and cannot start a key or header.
    std::ranges::replace_if(
        comment, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    InsertLines(0, {ParseLine(std::move(comment), LineEnd::None)});
}

std::optional<size_t> IniDocument::FindInsertionPoint(std::string_view section) const
{
    // With repeated headers of the name, this is after the last key of the last one.
    std::optional<size_t> lastKey;
    ForEachLineIn(section,
                  [&](size_t i)
                  {
                      if (m_lines[i].kind == LineKind::Key)
                          lastKey = i;
                  });
    if (lastKey)
        return *lastKey + 1;
    if (section.empty())
    {
        // Above every header, below the file's opening comment.
        size_t position = 0;
        // The leading run of comments stops at the first blank or other line.
        while (position < m_lines.size() && m_lines[position].kind == LineKind::Comment)
            ++position;
        return position;
    }
    for (size_t i = 0; i < m_lines.size(); ++i)
    {
        if (m_lines[i].kind == LineKind::Section && NamesEqual(m_lines[i].name, section))
            return i + 1;
    }
    return std::nullopt;
}

void IniDocument::InsertLines(size_t position, std::vector<Line> lines)
{
    const LineEnd eol = GetDefaultEol();
    // Appending after a last line without a line end gives that line one first, or the new text
    // would join it; every inserted line, the last included, gets a line end.
    if (position == m_lines.size() && !m_lines.empty() && m_lines.back().eol == LineEnd::None)
        m_lines.back().eol = eol;
    for (Line& line : lines)
        line.eol = eol;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(position),
                   std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
}

IniDocument::LineEnd IniDocument::GetDefaultEol() const
{
    // The first line end in the file decides, so a CRLF file stays CRLF; a file with none gets LF.
    const auto first =
        std::ranges::find_if(m_lines, [](const Line& line) { return line.eol != LineEnd::None; });
    return first == m_lines.end() ? LineEnd::Lf : first->eol;
}

} // namespace Ini

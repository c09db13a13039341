#pragma once

#include "framework/utilities/Result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Orvo
{

// The attributes of one element as the XML parser hands them over, names and values in UTF-8,
// with the line the element starts on; valid only during the element-start report.
class XmlAttributes
{
public:
    XmlAttributes(const char** pairs, std::int64_t line) : m_pairs(pairs), m_line(line) {}

    // The value of the named attribute, or nothing when the element does not carry it.
    std::optional<std::string_view> Find(std::string_view name) const;

    // Every attribute in document order.
    template <class Visit> void ForEach(Visit visit) const
    {
        for (const char** pair = m_pairs; pair[0] != nullptr; pair += 2)
            visit(std::string_view(pair[0]), std::string_view(pair[1]));
    }

    std::int64_t GetLine() const { return m_line; }

private:
    const char** m_pairs;
    std::int64_t m_line;
};

// What the reader of one document format does with the parser's reports. An exception thrown
// from a report ends the parse as a failure carrying the exception's message.
class IXmlEventSink
{
public:
    virtual ~IXmlEventSink() = default;
    virtual void StartElement(std::string_view name, const XmlAttributes& attributes) = 0;
    virtual void EndElement(std::string_view name) = 0;
    virtual void CharacterData(std::string_view text) = 0;
};

// Why a document could not be read, and the line at which reading stopped.
struct XmlParseError
{
    std::string message;
    std::int64_t line = 0;
};

// Event-driven reading of one whole in-memory document with expat, in any encoding expat
// accepts. Skins and string tables need no document type declaration, so one is refused
// outright, which also shuts out entity-expansion attacks; element nesting is limited so that
// hostile documents end in an error rather than in deep recursion downstream.
class XmlEventParser
{
public:
    static constexpr int MaxDepth = 256;

    // S_OK, or E_FAIL with error filled in.
    static HRESULT Parse(std::span<const unsigned char> document, IXmlEventSink& sink, XmlParseError& error);
};

} // namespace Orvo

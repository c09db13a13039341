/*
 * Reads one whole in-memory document with expat and passes each element start, element end and
 * piece of text to an IXmlEventSink. Expat's C callbacks share one ParseContext, which counts open
 * elements, turns any exception from the sink into a stored stop reason and halts expat. Parse
 * builds the parser and the context, runs the document in a single call, and then reports the
 * stored reason before expat's own error, because a halted parse only reports that it was aborted.
 */
#include "framework/controlbase/XmlEventParser.h"

#include <expat.h>

#include <climits>
#include <cstring>
#include <exception>
#include <memory>

namespace Orvo
{

std::optional<std::string_view> XmlAttributes::Find(std::string_view name) const
{
    // Expat's array alternates name and value and ends with a null name, so
    // {"id","a","w","3",null} is walked two entries at a time; with a repeated name the first one
    // wins.
    for (const char** pair = m_pairs; pair[0] != nullptr; pair += 2)
        if (name == pair[0])
            return std::string_view(pair[1]);
    return std::nullopt;
}

namespace
{

struct ParserDeleter
{
    // Lets the unique_ptr in Parse free the parser on every return path.
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

// The state shared with expat's C callbacks.
struct ParseContext
{
    XML_Parser parser = nullptr;
    IXmlEventSink* sink = nullptr;
    int depth = 0;
    // Set when reading was stopped from a callback; expat then only reports "aborted".
    std::optional<XmlParseError> stopReason;

    void Stop(std::string message)
    {
        // The first reason is kept: a depth or doctype stop after a sink failure does not
        // overwrite the sink's message.
        if (!stopReason)
            stopReason = XmlParseError{std::move(message),
                                       static_cast<std::int64_t>(XML_GetCurrentLineNumber(parser))};
        // XML_FALSE makes the stop final, so XML_Parse returns with an abort error rather than a
        // suspension.
        XML_StopParser(parser, XML_FALSE);
    }

    // Exceptions must not cross expat's C frames.
    template <class Report> void Guard(Report report)
    {
        // Once stopped, any callback expat still delivers is dropped without reaching the sink.
        if (stopReason)
            return;
        try
        {
            report();
        }
        catch (const std::exception& exception)
        {
            Stop(exception.what());
        }
        catch (...)
        {
            Stop("unknown exception");
        }
    }
};

void XMLCALL OnStartElement(void* userData, const XML_Char* name, const XML_Char** attributes)
{
    auto& context = *static_cast<ParseContext*>(userData);
    // The root is depth 1, so 256 nested elements pass and the 257th stops the parse before the
    // sink sees it.
    if (++context.depth > XmlEventParser::MaxDepth)
    {
        context.Stop("elements nested too deeply");
        return;
    }
    // The line is taken now, at the element's start, because later reports move expat's position.
    const XmlAttributes elementAttributes(
        attributes, static_cast<std::int64_t>(XML_GetCurrentLineNumber(context.parser)));
    context.Guard([&] { context.sink->StartElement(name, elementAttributes); });
}

void XMLCALL OnEndElement(void* userData, const XML_Char* name)
{
    auto& context = *static_cast<ParseContext*>(userData);
    // Decremented before the report, mirroring the increment in OnStartElement.
    --context.depth;
    context.Guard([&] { context.sink->EndElement(name); });
}

void XMLCALL OnCharacterData(void* userData, const XML_Char* text, int length)
{
    auto& context = *static_cast<ParseContext*>(userData);
    // The text is not null-terminated and can arrive in several pieces for one run of text, so the
    // sink receives each piece with its length.
    context.Guard([&]
                  { context.sink->CharacterData(std::string_view(text, static_cast<std::size_t>(length))); });
}

void XMLCALL OnDoctype(void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    // Stops at the start of the declaration, before any entity it declares is read.
    static_cast<ParseContext*>(userData)->Stop("document type declarations are not allowed");
}

} // namespace

HRESULT XmlEventParser::Parse(std::span<const unsigned char> document, IXmlEventSink& sink,
                              XmlParseError& error)
{
    // XML_Parse takes the length as an int.
    if (document.size() > static_cast<std::size_t>(INT_MAX))
    {
        error = XmlParseError{"document too large", 0};
        return E_FAIL;
    }
    // No encoding is given, so expat takes it from the document itself.
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate(nullptr));
    if (!parser)
    {
        error = XmlParseError{"out of memory", 0};
        return E_FAIL;
    }
    ParseContext context;
    context.parser = parser.get();
    context.sink = &sink;
    XML_SetUserData(parser.get(), &context);
    XML_SetElementHandler(parser.get(), OnStartElement, OnEndElement);
    XML_SetCharacterDataHandler(parser.get(), OnCharacterData);
    XML_SetStartDoctypeDeclHandler(parser.get(), OnDoctype);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    // XML_TRUE marks this buffer as the whole document.
    const XML_Status status = XML_Parse(parser.get(), reinterpret_cast<const char*>(document.data()),
                                        static_cast<int>(document.size()), XML_TRUE);
    // Checked before the status, because a stop from a callback leaves only expat's abort code in
    // the status.
    if (context.stopReason)
    {
        error = *context.stopReason;
        return E_FAIL;
    }
    if (status != XML_STATUS_OK)
    {
        const XML_Error code = XML_GetErrorCode(parser.get());
        const XML_LChar* text = XML_ErrorString(code);
        error = XmlParseError{text != nullptr ? text : "unknown error",
                              static_cast<std::int64_t>(XML_GetCurrentLineNumber(parser.get()))};
        return E_FAIL;
    }
    return S_OK;
}

} // namespace Orvo

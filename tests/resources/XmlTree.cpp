/*
 * Turns an XML document into an owned tree of elements by means of expat callbacks. ParseXml feeds
 * the whole buffer in one final call, and the Builder tracks the open element: OnStart attaches a
 * new element and descends into it, OnEnd climbs back to the parent, and OnText appends text to
 * the open element. The root is kept only when parsing succeeds; otherwise the document carries
 * expat's message and line. FindAll and Child then search the finished tree.
 */
#include "tests/resources/XmlTree.h"

#include <expat.h>

namespace Orvo::Test
{

// Absent and empty-valued attributes both give ""; Has tells them apart.
std::string XmlElement::Attribute(const std::string& key) const
{
    const auto found = attributes.find(key);
    return found == attributes.end() ? std::string() : found->second;
}

// Searches direct children only, matching both the element name and the Name attribute; it returns
// the first match, or null.
const XmlElement* XmlElement::Child(const std::string& elementName, const std::string& nameAttribute) const
{
    for (const auto& child : children)
        if (child->name == elementName && child->Attribute("Name") == nameAttribute)
            return child.get();
    return nullptr;
}

namespace
{

// root owns the whole tree; current points into it, at the innermost open element, and is null
// before the root opens and after it closes.
struct Builder
{
    std::unique_ptr<XmlElement> root;
    XmlElement* current = nullptr;
};

void OnStart(void* userData, const XML_Char* name, const XML_Char** attributes)
{
    auto& builder = *static_cast<Builder*>(userData);
    auto element = std::make_unique<XmlElement>();
    element->name = name;
    // expat passes names and values in turn, ending at a null pointer.
    for (int i = 0; attributes[i] != nullptr; i += 2)
        element->attributes[attributes[i]] = attributes[i + 1];
    element->parent = builder.current;
    // The raw pointer is taken before the move, which leaves element empty.
    XmlElement* raw = element.get();
    if (builder.current == nullptr)
        builder.root = std::move(element);
    else
        builder.current->children.push_back(std::move(element));
    builder.current = raw;
}

void OnEnd(void* userData, const XML_Char*)
{
    auto& builder = *static_cast<Builder*>(userData);
    builder.current = builder.current->parent;
}

// expat may split one run of text over several calls, hence append. Text between child elements
// also joins the parent's text.
void OnText(void* userData, const XML_Char* text, int length)
{
    auto& builder = *static_cast<Builder*>(userData);
    if (builder.current != nullptr)
        builder.current->text.append(text, static_cast<std::size_t>(length));
}

void Collect(const XmlElement& from, const std::string& elementName, std::vector<const XmlElement*>& found)
{
    // Pre-order, parent before its children, which gives document order.
    if (from.name == elementName)
        found.push_back(&from);
    for (const auto& child : from.children)
        Collect(*child, elementName, found);
}

} // namespace

XmlDocument ParseXml(const unsigned char* data, std::size_t size)
{
    Builder builder;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &builder);
    XML_SetElementHandler(parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser, OnText);
    XmlDocument document;
    // XML_TRUE marks this buffer as the last one. On failure the partial tree is freed along with
    // builder.
    if (XML_Parse(parser, reinterpret_cast<const char*>(data), static_cast<int>(size), XML_TRUE) ==
        XML_STATUS_ERROR)
        document.error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                         std::to_string(XML_GetCurrentLineNumber(parser));
    else
        document.root = std::move(builder.root);
    XML_ParserFree(parser);
    return document;
}

XmlDocument ParseEmbeddedXml(const std::string& name)
{
    // A missing resource gives a null root with a message instead of a parse error.
    const EmbeddedResource* resource = FindEmbeddedResource("ORVOXML", name);
    if (resource == nullptr)
        return {nullptr, "no embedded resource " + name};
    return ParseXml(resource->data, resource->size);
}

std::vector<const XmlElement*> FindAll(const XmlElement& from, const std::string& elementName)
{
    std::vector<const XmlElement*> found;
    Collect(from, elementName, found);
    return found;
}

} // namespace Orvo::Test

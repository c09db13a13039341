#pragma once

#include "resources/EmbeddedResources.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvo::Test
{

// A whole XML document read by expat into a tree, so that tests can walk the embedded
// documents the way the program's reader sees them (UTF-8 names, values and text).
struct XmlElement
{
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
    XmlElement* parent = nullptr;
    std::vector<std::unique_ptr<XmlElement>> children;

    // The attribute's value, or "" when it is absent.
    std::string Attribute(const std::string& key) const;
    bool Has(const std::string& key) const { return attributes.count(key) != 0; }
    const XmlElement* Child(const std::string& elementName, const std::string& nameAttribute) const;
};

struct XmlDocument
{
    std::unique_ptr<XmlElement> root;
    std::string error; // expat's message and line when the document is not well-formed
};

XmlDocument ParseXml(const unsigned char* data, std::size_t size);
XmlDocument ParseEmbeddedXml(const std::string& name);

// Every element of that name below (and including) from, in document order.
std::vector<const XmlElement*> FindAll(const XmlElement& from, const std::string& elementName);

} // namespace Orvo::Test

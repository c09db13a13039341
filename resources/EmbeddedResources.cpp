#include "resources/EmbeddedResources.h"

#include <algorithm>

namespace Orvo
{

// Defined in the source file that the resource embedder writes at build time.
extern const EmbeddedResource EmbeddedResourceTable[];
extern const std::size_t EmbeddedResourceCount;

namespace
{

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

std::span<const EmbeddedResource> EmbeddedResources()
{
    return {EmbeddedResourceTable, EmbeddedResourceCount};
}

const EmbeddedResource* FindEmbeddedResource(std::string_view type, std::string_view name)
{
    const auto all = EmbeddedResources();
    const auto found = std::find_if(all.begin(), all.end(),
                                    [&](const EmbeddedResource& resource) {
                                        return EqualIgnoringAsciiCase(resource.type, type) &&
                                               EqualIgnoringAsciiCase(resource.name, name);
                                    });
    return found == all.end() ? nullptr : &*found;
}

} // namespace Orvo

#include "resources/EmbeddedResources.h"

namespace Orvo
{

// Defined in the source file that the resource embedder writes at build time.
extern const EmbeddedResource EmbeddedResourceTable[];
extern const std::size_t EmbeddedResourceCount;

std::span<const EmbeddedResource> EmbeddedResources()
{
    return {EmbeddedResourceTable, EmbeddedResourceCount};
}

const EmbeddedResource* FindEmbeddedResource(std::string_view type, std::string_view name)
{
    return ResourceCatalog::FindIn(EmbeddedResources(), type, name);
}

} // namespace Orvo

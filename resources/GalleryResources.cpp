#include "resources/GalleryResources.h"

namespace Orvo
{

// Defined in the source file that the resource embedder writes at build time.
extern const EmbeddedResource GalleryResourceTable[];
extern const std::size_t GalleryResourceCount;

std::span<const EmbeddedResource> GalleryResources()
{
    return {GalleryResourceTable, GalleryResourceCount};
}

} // namespace Orvo

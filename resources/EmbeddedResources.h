#pragma once

#include "framework/utilities/ResourceCatalog.h"

#include <span>
#include <string_view>

namespace Orvo
{

// The application's documents and picture, compiled in at build time. The program registers them
// with ResourceCatalog at start-up so the framework's "::" names find them.
std::span<const EmbeddedResource> EmbeddedResources();

// Looks in this table only, registered or not (for the resources' own checks).
const EmbeddedResource* FindEmbeddedResource(std::string_view type, std::string_view name);

} // namespace Orvo

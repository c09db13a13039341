#pragma once

#include "framework/utilities/ResourceCatalog.h"

#include <span>

namespace Orvo
{

// The gallery's skin, texts and knob picture, compiled in at build time under the names the
// shell loads: registered before the control panel's table, "::APP_SKINS" and "::APP_STRINGS"
// find the gallery's documents, and the framework's texts and Tavik.png still come from that table.
std::span<const EmbeddedResource> GalleryResources();

} // namespace Orvo

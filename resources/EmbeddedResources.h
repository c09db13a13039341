#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace Orvo
{

// One document or picture compiled into the program at build time: the store behind the "::"
// names of the control factory ("ORVOXML" documents) and of the bitmap loader ("GDIPLUS"
// pictures). The bytes are static and live as long as the program.
struct EmbeddedResource
{
    std::string_view type;
    std::string_view name;
    const unsigned char* data;
    std::size_t size;
};

// Types and names compare without regard to ASCII case, as resource look-ups always have.
// Returns nullptr when there is no such resource.
const EmbeddedResource* FindEmbeddedResource(std::string_view type, std::string_view name);

std::span<const EmbeddedResource> EmbeddedResources();

} // namespace Orvo

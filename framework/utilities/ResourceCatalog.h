#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace Orvo
{

// One document or picture compiled into a program at build time: what the "::" names of the
// control factory ("ORVOXML" documents) and of the bitmap loader ("GDIPLUS" pictures) refer to.
// The bytes are static and live as long as the program.
struct EmbeddedResource
{
    std::string_view type;
    std::string_view name;
    const unsigned char* data;
    std::size_t size;
};

// The program's embedded resources, as the framework finds them. The framework embeds nothing of
// its own: a program registers its tables at start-up, before the first "::" look-up, and the
// tables stay registered for the life of the process, as a resource section would.
class ResourceCatalog
{
public:
    // Registering the same table again changes nothing; a later table is searched after earlier ones.
    static void Register(std::span<const EmbeddedResource> resources);

    // Types and names compare without regard to ASCII case, as resource look-ups always have.
    // Returns nullptr when no registered table holds such a resource.
    static const EmbeddedResource* Find(std::string_view type, std::string_view name);
    static const EmbeddedResource* FindIn(std::span<const EmbeddedResource> resources, std::string_view type,
                                          std::string_view name);
};

} // namespace Orvo

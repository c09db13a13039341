#pragma once

#include <cstdint>

namespace Orvo
{

// How an image fills an area of another size; the names are those of the skin files.
enum class ResizeType : std::int32_t
{
    Stretch = 0,
    Tile = 1,
    Center = 2,
};

} // namespace Orvo

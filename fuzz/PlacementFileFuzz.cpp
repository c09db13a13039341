// Feeds arbitrary bytes to the window placement reader as the content of a placement file, as a
// damaged disk or another program might leave it. A placement read must be plausible and must
// write back to a text that reads as the same placement.
#include "framework/platform/PlacementStore.h"
#include "fuzz/FuzzRequire.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using Fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Orvo::Platform::PlacementStore;
    const auto placement = PlacementStore::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!placement)
        return 0;
    Require(placement->normal.width > 0 && placement->normal.height > 0);
    Require(PlacementStore::Parse(PlacementStore::Format(*placement)) == placement);
    return 0;
}

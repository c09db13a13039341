// Feeds arbitrary bytes to the list-layout decoder as the block of a list value, as a device
// library or a registry value might hand it over, and walks every element and nested list. The
// sanitizers catch any read outside the block; the checks catch an element count that the
// element reads disagree with.
#include "framework/utilities/ListLayout.h"
#include "fuzz/FuzzRequire.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

using Fuzz::Require;

void Walk(const Orvo::Variant& list, int depth)
{
    const std::int32_t count = Orvo::ListLayout::GetCount(list);
    std::uint32_t size = 0;
    list.GetData(size);
    // Every element takes at least four bytes of the block.
    Require(count >= 0 && static_cast<std::uint32_t>(count) <= size / 4 + 1);
    Require(Orvo::ListLayout::GetElement(list, count).IsEmpty());
    for (std::int32_t i = 0; i < count; ++i)
    {
        const Orvo::Variant element = Orvo::ListLayout::GetElement(list, i);
        element.ToDouble();
        if (element.GetKind() == Orvo::VariantKind::List && depth < 8)
            Walk(element, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact-size copy, so that a read past the end lands outside the allocation.
    const std::vector<std::uint8_t> block(data, data + size);
    Walk(Orvo::Variant(Orvo::VariantKind::List, block.data(), static_cast<std::uint32_t>(block.size())), 0);

    Orvo::Variant single(std::int32_t{7});
    if (!Orvo::ListLayout::ReadRecord(block.data(), block.size(), single))
        Require(single.GetKind() == Orvo::VariantKind::Int32 && single.ToInt32() == 7);
    return 0;
}

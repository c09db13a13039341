#include "framework/renderer/GraphicsHandle.h"

#include <atomic>

namespace Orvo
{

std::int32_t NewGraphicsHandle()
{
    static std::atomic<std::uint32_t> s_next{1};
    // Wrapping after 2^28 objects is harmless: by then the caches have long forgotten the first ones.
    return static_cast<std::int32_t>((s_next.fetch_add(1, std::memory_order_relaxed) << 4) & 0x7FFFFFFFu);
}

} // namespace Orvo

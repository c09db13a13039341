#pragma once

#include <cstdint>

namespace Orvo
{

// A new process-wide identity for a polyline, rectangle list or image, never reused, so that a
// back-end cache keyed by it can never mistake a new object for a dead one at the same address.
// Consecutive values differ in bits 4 and up, the bits the caches pick their buckets from.
std::int32_t NewGraphicsHandle();

} // namespace Orvo

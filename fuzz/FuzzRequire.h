#pragma once

#include <cstdlib>

namespace Fuzz
{

// A broken invariant ends the run as a crash, so the fuzzer keeps the input that broke it.
inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace Fuzz

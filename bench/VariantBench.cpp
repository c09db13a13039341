/*
 * Benchmarks Orvo::Variant, plus one VariantEx copy, against std::variant on constructing from a
 * double and from a text, copying, and converting to int32 and double. StdToInt32 and RoundToInt32
 * give the std side a conversion with real work to do, so each pair does comparable work. Each
 * conversion benchmark loops over four values of different kinds. Each value is reached through a
 * pointer passed to DoNotOptimize, so the kind it holds has to be checked at run time.
 */
#include "framework/objectbase/Variant.h"
#include "framework/objectbase/VariantEx.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

// Each Variant benchmark is paired with std::variant over the same kinds doing the same work.
namespace
{

using Orvo::Variant;
using Orvo::VariantEx;
using StdValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                              std::vector<unsigned char>>;

// A text long enough to live on the heap in both representations.
const char* const longText = "Clock source: internal, 48000 Hz";

std::int32_t RoundToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = value < 0 ? value - 0.5 : value + 0.5;
    // 2147483648.0 is 2^31, the first value above the int32 range, so this and any larger value,
    // including +infinity, clamp to the maximum.
    if (rounded >= 2147483648.0)
        return std::numeric_limits<std::int32_t>::max();
    // -2^31 itself is the int32 minimum, so clamping at it loses nothing, and -infinity ends up
    // here too.
    if (rounded <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    // The cast truncates toward zero, and the earlier shift by 0.5 is what turns that truncation
    // into rounding: 2.5 + 0.5 = 3.0 gives 3.
    return static_cast<std::int32_t>(rounded);
}

// The same conversion rules as Variant::ToInt32, for the standard counterpart.
std::int32_t StdToInt32(const StdValue& value)
{
    // std::visit dispatches on the held alternative at run time, and each branch below is compiled
    // for one alternative type only.
    return std::visit(
        [](const auto& held) -> std::int32_t
        {
            using Held = std::decay_t<decltype(held)>;
            // true gives 1. The 64-bit integer is narrowed by the cast, not clamped. An empty
            // value or a byte vector gives 0.
            if constexpr (std::is_same_v<Held, bool>)
                return held ? 1 : 0;
            else if constexpr (std::is_same_v<Held, std::int32_t> || std::is_same_v<Held, std::int64_t>)
                return static_cast<std::int32_t>(held);
            else if constexpr (std::is_same_v<Held, float> || std::is_same_v<Held, double>)
                return RoundToInt32(held);
            else if constexpr (std::is_same_v<Held, std::string>)
                return static_cast<std::int32_t>(held.size());
            else
                return 0;
        },
        value);
}

void VariantConstructDouble(benchmark::State& state)
{
    double input = 44100.0;
    for (auto _ : state)
    {
        // Making the input opaque on each pass stops the compiler from building the value once and
        // hoisting it out of the loop.
        benchmark::DoNotOptimize(input);
        Variant value(input);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(VariantConstructDouble);

void StdVariantConstructDouble(benchmark::State& state)
{
    double input = 44100.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(input);
        StdValue value(input);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(StdVariantConstructDouble);

void VariantConstructText(benchmark::State& state)
{
    for (auto _ : state)
    {
        Variant value(longText);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(VariantConstructText);

void StdVariantConstructText(benchmark::State& state)
{
    for (auto _ : state)
    {
        // in_place_type selects the std::string alternative explicitly, rather than leaving the
        // choice for a character pointer to the converting-constructor rules, which can pick bool.
        StdValue value(std::in_place_type<std::string>, longText);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(StdVariantConstructText);

void VariantCopyDouble(benchmark::State& state)
{
    const Variant source(48000.0);
    for (auto _ : state)
    {
        Variant copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(VariantCopyDouble);

void StdVariantCopyDouble(benchmark::State& state)
{
    const StdValue source(48000.0);
    for (auto _ : state)
    {
        StdValue copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(StdVariantCopyDouble);

void VariantCopyText(benchmark::State& state)
{
    const Variant source(longText);
    for (auto _ : state)
    {
        Variant copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(VariantCopyText);

void StdVariantCopyText(benchmark::State& state)
{
    const StdValue source(std::in_place_type<std::string>, longText);
    for (auto _ : state)
    {
        StdValue copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(StdVariantCopyText);

// VariantEx copies share the text block instead of duplicating it.
void VariantExCopyText(benchmark::State& state)
{
    const VariantEx source(longText);
    for (auto _ : state)
    {
        VariantEx copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(VariantExCopyText);

void VariantToInt32(benchmark::State& state)
{
    // Holds a double, a 32-bit integer, a bool and a float, so each pass exercises four different
    // conversion paths.
    const Variant values[] = {Variant(2.5), Variant(std::int32_t{7}), Variant(true), Variant(-1.5f)};
    for (auto _ : state)
    {
        for (const Variant& value : values)
        {
            // Routing the address through DoNotOptimize means the held kind is read at run time
            // instead of being known from the array's initializer.
            const Variant* held = &value;
            benchmark::DoNotOptimize(held);
            benchmark::DoNotOptimize(held->ToInt32());
        }
    }
}
BENCHMARK(VariantToInt32);

void StdVariantToInt32(benchmark::State& state)
{
    // With StdToInt32 these give 3, 7, 1 and -2.
    const StdValue values[] = {StdValue(2.5), StdValue(std::int32_t{7}), StdValue(true), StdValue(-1.5f)};
    for (auto _ : state)
    {
        for (const StdValue& value : values)
        {
            const StdValue* held = &value;
            benchmark::DoNotOptimize(held);
            benchmark::DoNotOptimize(StdToInt32(*held));
        }
    }
}
BENCHMARK(StdVariantToInt32);

void VariantToDouble(benchmark::State& state)
{
    const Variant values[] = {Variant(2.5), Variant(std::int32_t{7}), Variant(true), Variant(-1.5f)};
    for (auto _ : state)
    {
        for (const Variant& value : values)
        {
            const Variant* held = &value;
            benchmark::DoNotOptimize(held);
            benchmark::DoNotOptimize(held->ToDouble());
        }
    }
}
BENCHMARK(VariantToDouble);

void StdVariantToDouble(benchmark::State& state)
{
    const StdValue values[] = {StdValue(2.5), StdValue(std::int32_t{7}), StdValue(true), StdValue(-1.5f)};
    for (auto _ : state)
    {
        for (const StdValue& value : values)
        {
            const StdValue* held = &value;
            benchmark::DoNotOptimize(held);
            benchmark::DoNotOptimize(std::visit(
                [](const auto& content) -> double
                {
                    using Held = std::decay_t<decltype(content)>;
                    // Covers bool and every integer and floating kind, giving 2.5, 7.0, 1.0 and
                    // -1.5 here. The text and byte alternatives give 0.0.
                    if constexpr (std::is_arithmetic_v<Held>)
                        return static_cast<double>(content);
                    else
                        return 0.0;
                },
                *held));
        }
    }
}
BENCHMARK(StdVariantToDouble);

} // namespace

BENCHMARK_MAIN();

/*
 * Benchmarks Orvo::StringW against std::wstring and std::string on copying a 64-character text,
 * comparing it with equal and unequal texts, finding a separator, taking a substring, and
 * converting between UTF-8 and wide text. Each benchmark builds its inputs before the timed loop
 * and passes every result to DoNotOptimize so the compiler cannot drop the work. The thread-start
 * pair comes last in registration order and therefore runs last.
 */
#include "framework/utilities/StringT.h"

#include <benchmark/benchmark.h>

#include <codecvt>
#include <locale>
#include <string>
#include <thread>

// Each StringT benchmark is paired with std::wstring / std::string doing the same work.
namespace
{

// Both texts are 64 wide characters long: ten digits, 26 lower-case letters, 26 upper-case letters
// and two punctuation marks.
const wchar_t* const text64 = L"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ/.";
// Differs from text64 only in its last character (index 63), so an unequal comparison also has to
// walk all 64 characters.
const wchar_t* const text64Other = L"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ/,";

// A typical mix for user-visible text: mostly ASCII with accented letters and symbols.
std::string MixedUtf8()
{
    // Appends the same sentence until the text reaches at least 1024 bytes, so the result is a
    // whole number of sentences and slightly over 1024 bytes.
    std::string text;
    while (text.size() < 1024)
        text += "Abtastrate \xC3\xA4ndern: 48 Hz \xE2\x86\x92 96 Hz, Puffergr\xC3\xB6\xC3\x9F"
                "e 256 \xE2\x82\xAC; ";
    return text;
}

// wstring_convert is deprecated but still the standard library's own UTF-8 <-> wchar_t route.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
using StdConverter = std::wstring_convert<std::codecvt_utf8<wchar_t>>;
#pragma GCC diagnostic pop

void StringTCopy64(benchmark::State& state)
{
    const Orvo::StringW source(text64);
    for (auto _ : state)
    {
        Orvo::StringW copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(StringTCopy64);

void WStringCopy64(benchmark::State& state)
{
    const std::wstring source(text64);
    for (auto _ : state)
    {
        std::wstring copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(WStringCopy64);

// Equal texts in different buffers, so the comparison has to look at every character.
void StringTCompare64(benchmark::State& state)
{
    const Orvo::StringW left(text64);
    const Orvo::StringW right(text64);
    const Orvo::StringW other(text64Other);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(left == right);
        benchmark::DoNotOptimize(left == other);
    }
}
BENCHMARK(StringTCompare64);

void WStringCompare64(benchmark::State& state)
{
    const std::wstring left(text64);
    const std::wstring right(text64);
    const std::wstring other(text64Other);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(left == right);
        benchmark::DoNotOptimize(left == other);
    }
}
BENCHMARK(WStringCompare64);

void StringTCompareToLiteral64(benchmark::State& state)
{
    const Orvo::StringW left(text64);
    const wchar_t* literal = text64;
    // Hides the pointer's value from the optimizer, so the comparison with a known constant text
    // cannot be folded at compile time.
    benchmark::DoNotOptimize(literal);
    for (auto _ : state)
        benchmark::DoNotOptimize(left == literal);
}
BENCHMARK(StringTCompareToLiteral64);

void WStringCompareToLiteral64(benchmark::State& state)
{
    const std::wstring left(text64);
    const wchar_t* literal = text64;
    // Keeps the std::wstring side under the same condition as the StringT literal comparison.
    benchmark::DoNotOptimize(literal);
    for (auto _ : state)
        benchmark::DoNotOptimize(left == literal);
}
BENCHMARK(WStringCompareToLiteral64);

// The separator is near the end: a full scan of a path-like text.
void StringTFindOneOf64(benchmark::State& state)
{
    const Orvo::StringW text(text64);
    for (auto _ : state)
        benchmark::DoNotOptimize(text.FindOneOf(L"/\\"));
}
BENCHMARK(StringTFindOneOf64);

void WStringFindFirstOf64(benchmark::State& state)
{
    const std::wstring text(text64);
    for (auto _ : state)
        benchmark::DoNotOptimize(text.find_first_of(L"/\\"));
}
BENCHMARK(WStringFindFirstOf64);

void StringTMid64(benchmark::State& state)
{
    const Orvo::StringW text(text64);
    for (auto _ : state)
    {
        // Takes the same arguments as substr(10, 40) below, so both sides copy out a part of the
        // text that starts at index 10.
        Orvo::StringW part = text.Mid(10, 40);
        benchmark::DoNotOptimize(part);
    }
}
BENCHMARK(StringTMid64);

void WStringSubstr64(benchmark::State& state)
{
    const std::wstring text(text64);
    for (auto _ : state)
    {
        std::wstring part = text.substr(10, 40);
        benchmark::DoNotOptimize(part);
    }
}
BENCHMARK(WStringSubstr64);

void StringTFromUtf8(benchmark::State& state)
{
    const std::string bytes = MixedUtf8();
    for (auto _ : state)
    {
        // Passes the byte count explicitly, so the constructor does not have to look for the
        // terminator.
        Orvo::StringW wide(bytes.c_str(), static_cast<std::int32_t>(bytes.size()));
        benchmark::DoNotOptimize(wide);
    }
    // Reports throughput as UTF-8 input bytes per second, which can then be compared directly with
    // WStringFromUtf8.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(StringTFromUtf8);

void WStringFromUtf8(benchmark::State& state)
{
    const std::string bytes = MixedUtf8();
    // Built once outside the loop, so only from_bytes is timed and the converter setup is not.
    StdConverter converter;
    for (auto _ : state)
    {
        std::wstring wide = converter.from_bytes(bytes);
        benchmark::DoNotOptimize(wide);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(WStringFromUtf8);

void StringTToUtf8(benchmark::State& state)
{
    // The wide text is built from the same UTF-8 bytes without timing, so only the conversion back
    // is measured.
    const Orvo::StringW wide(MixedUtf8().c_str());
    for (auto _ : state)
    {
        Orvo::StringU8 bytes = wide.Convert();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(StringTToUtf8);

void WStringToUtf8(benchmark::State& state)
{
    StdConverter converter;
    // Gives the std side the same wide text, produced by the standard converter.
    const std::wstring wide = converter.from_bytes(MixedUtf8());
    for (auto _ : state)
    {
        std::string bytes = converter.to_bytes(wide);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(WStringToUtf8);

// Last, because it changes the process for good: once a second thread has existed, reference
// counts use locked instructions. This is the copy cost of a multi-threaded program.
void StringTCopy64AfterThreadStart(benchmark::State& state)
{
    // Starts an empty thread and waits for it before timing begins, then runs the ordinary copy
    // benchmark on the same state.
    std::thread([] {}).join();
    StringTCopy64(state);
}
BENCHMARK(StringTCopy64AfterThreadStart);

void WStringCopy64AfterThreadStart(benchmark::State& state)
{
    // Starts no thread of its own: it runs after the previous benchmark, so the process has
    // already had a second thread.
    WStringCopy64(state);
}
BENCHMARK(WStringCopy64AfterThreadStart);

} // namespace

// Defines main, which parses the benchmark command-line flags and runs every benchmark registered
// above.
BENCHMARK_MAIN();

// What a setting costs through the built IniFileManager.so: a durable set (lock, fresh read,
// temporary file, fsync, rename, folder fsync) and a read from the parsed copy, for a file of the
// program's size and for a large hand-kept one; and the first read of a hostile file.
#include "tests/libs/inifilemanager/IniLibrary.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <sys/resource.h>

namespace
{

// A settings file with `keys` keys spread over ten sections.
std::string MakeFile(const Orvo::Test::TemporaryFolder& folder, int keys)
{
    const std::string path = folder.Path() + "/Settings.ini";
    std::ofstream out(path);
    out << "; benchmark settings\nRendererType = 1\n";
    for (int i = 0; i < keys; ++i)
    {
        if (i % (keys / 10 + 1) == 0)
            out << "\n[Section" << i << "]\n";
        out << "Key" << i << " = value number " << i << "\n";
    }
    return path;
}

void BM_SetInt(benchmark::State& state)
{
    IniLibrary lib;
    Orvo::Test::TemporaryFolder folder;
    int32_t handle = 0;
    lib.Open(MakeFile(folder, static_cast<int>(state.range(0))).c_str(), "1_0_0", "Bench", &handle);
    int32_t value = 0;
    for (auto _ : state)
    {
        if (lib.SetInt(handle, "RendererType", ++value % 3) != INIFILE_S_OK)
            state.SkipWithError("set failed");
    }
}
BENCHMARK(BM_SetInt)->Arg(2)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state)
{
    IniLibrary lib;
    Orvo::Test::TemporaryFolder folder;
    int32_t handle = 0;
    lib.Open(MakeFile(folder, static_cast<int>(state.range(0))).c_str(), "1_0_0", "Bench", &handle);
    int32_t value = 0;
    for (auto _ : state)
    {
        lib.GetInt(handle, "RendererType", 1, &value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_GetInt)->Arg(2)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The first read of a hostile file the program meets at start-up, on its user-interface thread:
// 16 MiB of nothing but line ends, the worst case for the line model. Peak memory is reported too.
void BM_FirstReadOfLineEnds(benchmark::State& state)
{
    IniLibrary lib;
    Orvo::Test::TemporaryFolder folder;
    const std::string path = folder.Path() + "/Settings.ini";
    std::ofstream(path, std::ios::binary) << std::string(16 << 20, '\n');
    int32_t value = 0;
    for (auto _ : state)
    {
        int32_t handle = 0;
        lib.Open(path.c_str(), "1_0_0", "Bench", &handle);
        lib.GetInt(handle, "RendererType", 1, &value);
        lib.Close(handle, 0);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_FirstReadOfLineEnds)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// KEYVANT's load of the installation's keyword file: from the text, and from
// the cache the first load left.
#include "classlib.h"
#include "keyvant/keyvant.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string KeywordFile()
{
    // The keyword file is taken from the source tree that the build names, so the benchmark reads
    // the same definitions on every machine.
    return std::string(VELORA_SOURCE_DIR) + "/data/QENZ/VYNKEYS.DEF";
}

std::string CachePath()
{
    // The path is static, so every call in one run gets the same name. The process id keeps two
    // runs at once from sharing or deleting each other's cache.
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("keyvant_bench_" + std::to_string(::getpid()) + ".bin"))
            .string();
    return path;
}

void Load(benchmark::State& state, const char* cache)
{
    // Any result but 1 counts as a failed load. It is reported through the benchmark instead of
    // being timed as if it had worked.
    if (LOADVYNKEYFILE(KeywordFile().c_str(), "VYNKEYS.DEF", cache) != 1)
        state.SkipWithError("the keyword file did not load");
}

void BM_VocabularyFromText(benchmark::State& state)
{
    AfxStartModules();
    for (auto _ : state)
        Load(state, nullptr);
}
BENCHMARK(BM_VocabularyFromText)->Unit(benchmark::kMillisecond);

void BM_VocabularyFromCache(benchmark::State& state)
{
    AfxStartModules();
    // This untimed load writes the cache, so each timed load below reads a cache that already
    // exists.
    Load(state, CachePath().c_str()); // leaves the cache
    for (auto _ : state)
        Load(state, CachePath().c_str());
    // The cache is removed after the run so the temp directory does not keep one file per process.
    std::remove(CachePath().c_str());
}
BENCHMARK(BM_VocabularyFromCache)->Unit(benchmark::kMillisecond);

} // namespace

// PANORIX's start: every definition table and the component-library
// catalogue read from the installation's text files, and read again from the
// caches the first read left, on a drive C of the benchmark's own.
#include "classlib.h"
#include "harness/harness.h"
#include "panorix/panorix.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const char* const Caches[] = {"VYNSCRN.BIN", "VYNUNITS.BIN", "VYNSYMS.BIN",  "VYNSTRS.BIN",
                              "VYNBMPS.BIN", "VYNMETA.BIN",  "VYNDEFLT.BIN", "VYNLIB.BIN"};

// The installation, started once for the whole program.
void Installation()
{
    static std::unique_ptr<harness::TestDrives> drives;
    if (drives)
        return;
    drives = std::make_unique<harness::TestDrives>();
    if (!AfxStartModules() || !PXINITALLDATA(0) || !PXINITLIBDATA(0))
        std::abort();
}

void ReadDefinitions(benchmark::State& state)
{
    if (!PXREADSCREENDATA(0, 0) || !PXREADSTRINGDATAARRAY(0) || !INITLIBRARYDATA(0, 0))
        state.SkipWithError("the installation's definitions did not load");
}

void BM_DefinitionsFromText(benchmark::State& state)
{
    Installation();
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* cache : Caches) {
            CString path = CString("C:\\VELORA\\PANORIX\\") + cache;
            CFileStatus status;
            if (CFile::GetStatus(path, status))
                CFile::Remove(path);
        }
        state.ResumeTiming();
        ReadDefinitions(state);
    }
}
BENCHMARK(BM_DefinitionsFromText)->Unit(benchmark::kMillisecond);

void BM_DefinitionsFromCaches(benchmark::State& state)
{
    Installation();
    ReadDefinitions(state); // leaves current caches
    for (auto _ : state)
        ReadDefinitions(state);
}
BENCHMARK(BM_DefinitionsFromCaches)->Unit(benchmark::kMillisecond);

} // namespace

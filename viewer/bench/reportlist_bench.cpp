// The report list's bulk work on a drive C of the benchmark's own: reading
// the leading part of 1,000 report files and sorting them by name, and
// scanning a project tree of 1,000 project directories.
#include "files/resultslists.h"
#include "shell/mainview.h"

#include "harness/harness.h"
#include "harness/scratch.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Reports is both the number of R####.RPT files written and the count the filled list must reach
// before an iteration is accepted.
constexpr int Reports = 1000;
// The loop below writes Projects - 1 project directories, so the check against Projects counts on
// the SAMPLE project's own directory being listed too.
constexpr int Projects = 1000;

// Created by the first StartInstallation call and kept for the whole process; HostPath needs it
// set first.
std::unique_ptr<harness::TestDrives> Drives;

std::string HostPath(const std::string& relative)
{
    return Drives->DriveC() + "/" + relative;
}

// A report of the current version with two sources and three results files,
// named so that the list has to sort them.
std::string Report(int i)
{
    char name[64];
    // The file number and the report name differ, so the list has to sort. For example, i = 1
    // gives "Report 0919" and i = 2 gives "Report 0838". Because 7919 shares no factor with 1000,
    // all 1,000 names are different.
    std::snprintf(name, sizeof name, "Report %04d", (i * 7919) % Reports);
    return std::string("      11,\r\n") + std::string(79, ';') + "\r\n;; Report\r\n\r\n" +
           "\"Letter\"  ,       1,       1,\r\n\"" + name + "\" ,       2,\r\n" +
           "\"A description line\" ,\r\n\"\"        ,\r\n\"\"        ,\r\n\"\"        ,\r\n" +
           "\"Project / Run:\" ,       2,\r\n       0,\"Hourly Loads:\" ,\r\n       2,\"Non-Hrly Loads:\" "
           ",\r\n" +
           "\"Weather File:\" ,       1,\r\n       5,\"Weather:\" ,\r\n\r\n       0,\r\n";
}

bool StartInstallation()
{
    // The lambda runs once, and later calls return the same result, a failure included, so a
    // failed setup is never retried by the second benchmark.
    static bool ready = [] {
        Drives = std::make_unique<harness::TestDrives>();
        if (!AfxStartModules())
            return false;
        // Its result is not checked; the file writes below are.
        mkdir(HostPath("VELORA/REPORTS").c_str(), 0755);
        for (int i = 0; i < Reports; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "VELORA/REPORTS/R%04d.RPT", i);
            if (!harness::WriteHostFile(HostPath(name), Report(i)))
                return false;
        }
        // The sample project file is read once and copied unchanged into every new directory.
        std::string sample = harness::ReadHostFile(HostPath("VELORA/PROJECTS/SAMPLE/SAMPLE.VLP"));
        // Numbering starts at 1 because the sample directory already exists beside the new ones.
        for (int i = 1; i < Projects; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "P%04d", i);
            std::string directory = HostPath(std::string("VELORA/PROJECTS/") + name);
            mkdir(directory.c_str(), 0755);
            if (!harness::WriteHostFile(directory + "/" + name + ".VLP", sample))
                return false;
        }
        return true;
    }();
    return ready;
}

void BM_FillReportListFromAThousandReports(benchmark::State& state)
{
    if (!StartInstallation())
        return state.SkipWithError("the installation did not start");
    CMainView view;
    for (auto _ : state) {
        // The same view is refilled on each iteration, and the count check keeps a partial list
        // from timing as a fast one.
        view.FillReportList();
        if (view.GetReportCount() != Reports)
            return state.SkipWithError("not every report was listed");
    }
}
BENCHMARK(BM_FillReportListFromAThousandReports)->Unit(benchmark::kMillisecond);

void BM_ProjectListOfAThousandDirectories(benchmark::State& state)
{
    if (!StartInstallation())
        return state.SkipWithError("the installation did not start");
    CProjectList list;
    for (auto _ : state) {
        list.Load();
        if (list.GetCount() != Projects)
            return state.SkipWithError("not every project was listed");
    }
}
BENCHMARK(BM_ProjectListOfAThousandDirectories)->Unit(benchmark::kMillisecond);

} // namespace

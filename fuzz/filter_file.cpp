// The viewer's hourly filter files (*.flt) as they lie in the filter
// folder: the first byte chooses
//   0: the filter loaded as the Data Series page loads it, then used: its
//      points per series told and, when it has any, a series cut by it from
//      a year of hourly values;
//   1: the description the page lists the file by.
// Any text loads or is refused with the file exception of its first bad
// field; nothing crashes, hangs or leaks.
#include "files/hourlyfilter.h"
#include "report/datarequest.h"
#include "viewer.h"

#include "hourlux/hourlux.h"
#include "resultsformat/results.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct Installation : fuzz::Viewer {
    // One hourly results file of one series, open in slot 0.
    ResultsFileInfo results{};
};

Installation* TheInstallation = nullptr;

void UseFilter(const HourlyFilter& filter)
{
    auto request = std::make_unique<DataRequest>();
    InitDataRequest(*request);
    request->filters[0] = filter;
    request->hourlyFiltersInUse = 1;
    request->seriesRowsInUse = 1;
    SeriesSpec& series = request->series[0];
    series.slot = 0;
    series.filterIndex = 0;
    series.reportNumber = 1;
    series.variableNumber = 1;
    std::strcpy(series.secondName, "ZONE 1");
    request->assignedSeries = CountAssignedSeries(request->series);
    request->pointsPerSeries = GetNumberOfPoints(*request);
    if (request->pointsPerSeries > 0) {
        request->values =
            new double[std::size_t(request->pointsPerSeries) * std::size_t(request->assignedSeries)]();
        DataRequest* requests[] = {request.get()};
        (void)GETFILTEREDDATA(1, ResultsFiles.data(), requests);
    }
    FreeRequestValues(*request);
}

void LoadFilter()
{
    HourlyFilter filter;
    SetDefaultFilter(filter);
    try {
        LoadSaveFilterFile(filter, "IN", TRUE);
    } catch (CException* e) {
        e->Delete();
        return;
    }
    UseFilter(filter);
}

void ReadDescription()
{
    try {
        (void)ReadFilterDescription("IN.FLT");
    } catch (CException* e) {
        e->Delete();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TheInstallation = new Installation;
    Installation& installation = *TheInstallation;
    resultsformat::ResultsFile file;
    file.header.year = 1996;
    file.header.jan1Weekday = 1;
    file.header.componentNames.push_back("ZONE 1");
    resultsformat::HourlyEntry entry{1, 1, 0, {}};
    entry.values.resize(resultsformat::HoursPerYear);
    for (int h = 0; h < resultsformat::HoursPerYear; ++h)
        entry.values[std::size_t(h)] = float(1000 * std::sin(h * 0.2618));
    file.entries.push_back(std::move(entry));
    resultsformat::WriteResultsFile(installation.File("F.LIN"), file);
    std::strcpy(installation.results.path, "T:\\F.LIN");
    std::strcpy(installation.results.fileName, "F.LIN");
    installation.results.kind = hourlux::KindHourly;
    if (!GETREPORTINDICES(&installation.results))
        std::abort();
    ResultsFiles[0] = &installation.results;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    TheInstallation->BeginChosen("IN.FLT", data, size);
    if (data[0] % 2 == 0)
        LoadFilter();
    else
        ReadDescription();
    return 0;
}

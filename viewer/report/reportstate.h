// The report room's program-wide state (base/viewerstate.h says how the
// records are kept): the table of open results files.
#pragma once

#include "report/datarequest.h"

#include "resultsformat/results.h"

#include <map>
#include <optional>

struct ReportState {
    // The results files a report reads, by slot (datarequest.h).
    ResultsFileTable ResultsFiles{};
    // For each record of the table whose entry table was read, the version
    // of its file that was read; none when the file was not there
    // (datarequest.h, ReadReportIndices).
    std::map<const ResultsFileInfo*, std::optional<resultsformat::FileStamp>> ReadVersions;
};

extern ReportState TheReportState;

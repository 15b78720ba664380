// The report room's program-wide state (base/viewerstate.h says how the
// records are kept): the table of open results files.
#pragma once

#include "report/datarequest.h"

struct ReportState {
    // The results files a report reads, by slot (datarequest.h).
    ResultsFileTable ResultsFiles{};
};

extern ReportState TheReportState;

#include "report/reportstate.h"

#include "base/viewerstate.h"

#include <memory>

ReportState TheReportState;

namespace {

// The records the table points to are the program's to close before a run
// ends (CloseAllResultsFiles); the reset forgets them.
void ResetReportState()
{
    std::destroy_at(&TheReportState);
    std::construct_at(&TheReportState);
}

const bool Registered = RegisterViewerStateReset(ResetReportState);

} // namespace

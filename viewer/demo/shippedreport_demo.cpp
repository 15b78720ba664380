// LUMIRA in the real window on a shipped report over the sample's run:
// the sample is simulated first when its results or key file are missing,
// its run and weather file are chosen, and View Report opens the report
// named on the command line ("Monthly Loads" when none is).
// [ReviewOptions] ViewInBW of LUMIRA.INI shows the page in black and white.
#include "sampledemo.h"

namespace {

CSampleReportDemo theApp;

} // namespace

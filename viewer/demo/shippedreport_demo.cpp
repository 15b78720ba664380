// LUMIRA in the real window on a shipped report over the sample's run:
// the sample is simulated first when its results or key file are missing,
// its run and weather file are chosen, and View Report opens the report
// named on the command line ("Monthly Loads" when none is).
// [ReviewOptions] ViewInBW of LUMIRA.INI shows the page in black and white.
#include "lumiraapp.h"
#include "samplereport.h"
#include "viewreport.h"

namespace {

class CShippedReportDemo : public CLumiraApp {
public:
    BOOL InitInstance() override
    {
        if (!AfxStartModules())
            return FALSE;
        if (!PrepareSampleRun())
            return FALSE;
        const CString report = ReportOfCommandLine(m_lpCmdLine);
        if (!CLumiraApp::InitInstance())
            return FALSE;
        ViewReport(m_pMainWnd, report);
        return TRUE;
    }
};

CShippedReportDemo theApp;

} // namespace

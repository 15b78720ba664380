// Format Graphs in the real window on a shipped report over the sample's
// run, at its Data Series page: the sample is simulated first when its
// results or key file are missing, its run and weather file are chosen,
// View Report opens the report named on the command line ("Monthly Loads"
// when none is) and Format Graphs opens on its first page.
#include "lumiraapp.h"
#include "samplereport.h"
#include "viewreport.h"

namespace {

class CFormatGraphsDemo : public CLumiraApp {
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
        if (ViewReport(m_pMainWnd, report))
            m_pMainWnd->PostMessage(WM_COMMAND, ID_FORMAT_GRAPHS);
        return TRUE;
    }
};

CFormatGraphsDemo theApp;

} // namespace

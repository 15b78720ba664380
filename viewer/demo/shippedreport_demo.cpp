// LUMIRA in the real window on a shipped report over the sample's run:
// the sample is simulated first when its results are missing, its run and
// weather file are chosen, and View Report opens the report named on the
// command line ("Monthly Loads" when none is). [ReviewOptions] ViewInBW
// of LUMIRA.INI shows the page in black and white.
#include "lumiraapp.h"
#include "lumiraids.h"
#include "mainframe.h"
#include "mainview.h"

#include "../tests/samplerun.h"

#include "win/filesystem.h"

#include <filesystem>
#include <string>

namespace {

class CShippedReportDemo : public CLumiraApp {
public:
    BOOL InitInstance() override
    {
        if (!AfxStartModules())
            return FALSE;
        if (!std::filesystem::exists(dosfs::HostPath("C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.LRP"))) {
            const std::string failed = samplerun::Run();
            if (!failed.empty()) {
                AfxMessageBox(("The sample could not be run: " + failed).c_str());
                return FALSE;
            }
        }
        samplerun::ChooseSample(dosfs::HostPath("C:\\"));
        const CString report = m_lpCmdLine && *m_lpCmdLine ? CString(m_lpCmdLine) : CString("Monthly Loads");
        if (!CLumiraApp::InitInstance())
            return FALSE;
        auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
        auto* list = frame ? dynamic_cast<CMainView*>(frame->GetActiveView()) : nullptr;
        if (!list)
            return TRUE;
        for (int i = 0; i < list->ReportList().GetCount(); ++i) {
            CString text;
            list->ReportList().GetText(i, text);
            if (text == report) {
                list->ReportList().SetCurSel(i);
                list->SendMessage(WM_COMMAND, IDC_REPORT_LIST,
                                  MAKELPARAM(list->ReportList().m_hWnd.value(), LBN_SELCHANGE));
                frame->PostMessage(WM_COMMAND, ID_VIEW_REPORT);
            }
        }
        return TRUE;
    }
};

CShippedReportDemo theApp;

} // namespace

// Format Graphs in the real window on a shipped report over the sample's
// run, at its Data Series page: the sample is simulated first when its
// results or key file are missing, its run and weather file are chosen,
// View Report opens the report named on the command line ("Monthly Loads"
// when none is) and Format Graphs opens on its first page.
#include "lumiraapp.h"
#include "viewreport.h"

#include "../tests/samplerun.h"

#include "win/filesystem.h"

#include <filesystem>
#include <string>

namespace {

class CFormatGraphsDemo : public CLumiraApp {
public:
    BOOL InitInstance() override
    {
        if (!AfxStartModules())
            return FALSE;
        if (!std::filesystem::exists(dosfs::HostPath("C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.LRP")) ||
            !std::filesystem::exists(dosfs::HostPath("C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.NHK"))) {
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
        if (ViewReport(m_pMainWnd, report))
            m_pMainWnd->PostMessage(WM_COMMAND, ID_FORMAT_GRAPHS);
        return TRUE;
    }
};

CFormatGraphsDemo theApp;

} // namespace

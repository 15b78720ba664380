// The pages of Format Graphs and Format Tables in the real window on a
// shipped report over the sample's run: build/<kind>/demo/FMTPAGES.EXE
// graphs|tables TAB ["report name"] opens the sheet on the report's first
// page and shows its tab TAB (0 is Data Series), with VELORA_DRIVE_C set to
// a copy of the image (the sample is run there first when needed).
#include "sampledemo.h"

#include "classlib/propsheet.h"
#include "res/lumiraids.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

int g_tab = 0;
UINT g_timer = 0;

// Once the sheet is up, its tab is chosen.
void CALLBACK ShowTab(HWND, UINT, UINT, DWORD)
{
    auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
    if (!sheet)
        return;
    ::KillTimer(nullptr, g_timer);
    sheet->SetActivePage(g_tab);
}

class CFormatPagesDemo : public CSampleReportDemo {
public:
    BOOL InitInstance() override
    {
        std::istringstream words(m_lpCmdLine ? m_lpCmdLine : "");
        std::string kind, tab;
        words >> kind >> tab;
        m_bTables = kind == "tables";
        g_tab = std::atoi(tab.c_str());
        std::getline(words >> std::ws, m_report);
        m_lpCmdLine = const_cast<LPSTR>(m_report.c_str());
        return CSampleReportDemo::InitInstance();
    }

protected:
    void OnReportPosted() override
    {
        m_pMainWnd->PostMessage(WM_COMMAND, m_bTables ? ID_FORMAT_TABLES : ID_FORMAT_GRAPHS);
        g_timer = ::SetTimer(nullptr, 0, 300, ShowTab);
    }

    bool m_bTables = false;
    std::string m_report;
};

CFormatPagesDemo theApp;

} // namespace

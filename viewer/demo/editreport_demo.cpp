// Edit Report in the real window, on a report's name and description lines
// as the report list hands them over. Closing the dialog ends the program;
// nothing is written.
#include "report/lumiradoc.h"
#include "sheets/editreportdlg.h"

namespace {

// Without an owner the dialog would stand at the screen's corner: centred.
class CCentredEditReportDlg : public CEditReportDlg {
public:
    using CEditReportDlg::CEditReportDlg;
    BOOL OnInitDialog() override
    {
        BOOL result = CEditReportDlg::OnInitDialog();
        CenterWindow();
        return result;
    }
};

class CEditReportDemo : public CWinApp {
public:
    CEditReportDemo() : CWinApp("Edit Report") {}
    BOOL InitInstance() override
    {
        CLumiraDocHeader header;
        header.Name = "Office Loads";
        header.Description[0] = "Monthly cooling loads of the design week, 1995";
        header.Description[1] = "Zones 1 to 4, chiller plant";
        header.Description[3] = "Prepared for the design review";
        CCentredEditReportDlg dialog(&header, 0, nullptr);
        dialog.DoModal();
        return FALSE;
    }
};

CEditReportDemo theApp;

} // namespace

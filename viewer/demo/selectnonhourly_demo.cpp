// Select Non-Hourly Results in the real window, on the results file named on
// the command line (its key file beside it, as VELORA writes it after a
// run). The tree opens as a user would with the plus key: the first heading,
// the keyed heading below it, its first component and the first entry there
// made current. Closing the dialog ends the program; nothing is written.
#include "base/shared.h"
#include "sheets/nhltree.h"

namespace {

class CDemoSelectNonHourlyDlg : public CSelectNonHourlyDlg {
public:
    using CSelectNonHourlyDlg::CSelectNonHourlyDlg;
    BOOL OnInitDialog() override
    {
        BOOL result = CSelectNonHourlyDlg::OnInitDialog();
        CenterWindow();
        if (!::IsWindow(m_tree.m_hWnd))
            return result;
        // Down to the first heading, open it; down to its keyed heading
        // (the last of its children), open it; the first component, open
        // it; the first entry under it.
        const UINT keys[] = {VK_DOWN, VK_ADD, VK_DOWN, VK_DOWN, VK_ADD, VK_DOWN, VK_ADD, VK_DOWN};
        for (UINT key : keys)
            m_tree.SendMessage(WM_KEYDOWN, key, 0);
        return result;
    }
};

class CSelectNonHourlyDemo : public CWinApp {
public:
    CSelectNonHourlyDemo() : CWinApp("Select Non-Hourly Results") {}
    BOOL InitInstance() override
    {
        if (!m_lpCmdLine || !*m_lpCmdLine) {
            AfxMessageBox("Name a non-hourly results file (a DOS path) on the command line.");
            return FALSE;
        }
        InitSharedGdiObjects(CWnd::GetDesktopWindow());
        LoadNonHourlyLists(TRUE);
        {
            CDemoSelectNonHourlyDlg dialog(m_lpCmdLine, nullptr);
            dialog.DoModal();
        }
        DeleteNonHourlyLists();
        DeleteSharedGdiObjects();
        return FALSE;
    }
};

CSelectNonHourlyDemo theApp;

} // namespace

// New Page Layout in the real window: build/<kind>/demo/NEWPAGED.EXE shows
// the dialog as it opens; NEWPAGED.EXE filled shows it with layout 5 (two
// by two) chosen, a table and an empty cell, two titles, the legend at the
// bottom and the page repeated per space. Closing the dialog ends the
// program; nothing is written.
#include "res/lumiraids.h"
#include "sheets/newpagedlg.h"

#include <cstring>

namespace {

class CDemoNewPageLayoutDlg : public CNewPageLayoutDlg {
public:
    explicit CDemoNewPageLayoutDlg(bool filled) : m_bFilled(filled) {}
    BOOL OnInitDialog() override
    {
        BOOL result = CNewPageLayoutDlg::OnInitDialog();
        CenterWindow();
        if (m_bFilled) {
            m_layoutList.SetCurSel(5);
            SetUpTypes(ObjectCount(5));
            m_typesGrid.SetText(1, 3, "Table");
            m_typesGrid.SetText(1, 4, "None");
            m_title1 = "Space Loads";
            m_title2 = "Monthly peak cooling and heating";
            m_bIncludeLegend = 1;
            m_nLegendPosition = 3;
            m_bDuplicate = 1;
            m_nComponentType = 1;
            UpdateData(FALSE);
            EnableLegendPositions(TRUE);
            m_componentBox.EnableWindow(TRUE);
        }
        return result;
    }

private:
    bool m_bFilled;
};

class CNewPageDemo : public CWinApp {
public:
    CNewPageDemo() : CWinApp("New Page Layout") {}
    BOOL InitInstance() override
    {
        CDemoNewPageLayoutDlg dialog(m_lpCmdLine && std::strstr(m_lpCmdLine, "filled"));
        dialog.DoModal();
        return FALSE;
    }
};

CNewPageDemo theApp;

} // namespace

/*
 * Shows the report list form. On its first initial update it creates the list box at text-unit
 * positions with a shared font, and on each paint it draws the headings and information labels
 * placed relative to where that list sits. Creating the view or giving it the focus sets
 * ReportSelectionPending, and Save and Save As are reported as disabled.
 */
#include "mainview.h"

#include "lumiraids.h"
#include "shared.h"
#include "viewhelpers.h"

int16_t ReportSelectionPending = 0;

IMPLEMENT_DYNCREATE(CMainView, COurFormView)

BEGIN_MESSAGE_MAP(CMainView, COurFormView)
ON_WM_CTLCOLOR()
ON_WM_SETFOCUS()
ON_COMMAND(ID_TOPIC_HELP, OnTopicHelp)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateSave)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateSave)
END_MESSAGE_MAP()

CMainView::CMainView() : COurFormView(IDD_MAINVIEW)
{
    ReportSelectionPending = 1;
}

void CMainView::OnInitialUpdate()
{
    COurFormView::OnInitialUpdate();
    // OnInitialUpdate can run again for the same view; the flag keeps the list from being created
    // twice.
    if (ControlsCreated)
        return;
    CRect listRect(TextUnitsX(30), TextUnitsY(45), TextUnitsX(220), TextUnitsY(250));
    if (m_reportList.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY,
                            listRect, this, IDC_REPORT_LIST)) {
        if (CFont* font = GetSharedFont(7))
            m_reportList.SetFont(*font, FALSE);
    }
    ControlsCreated = 1;
}

void CMainView::OnDraw(CDC* pDC)
{
    if (!m_reportList.m_hWnd)
        return;
    CRect list;
    m_reportList.GetWindowRect(&list);
    ScreenToClient(&list);
    // Headings sit 5 units above the list's top with bottom alignment; the right column starts 30
    // units past the list, and its labels start 45 units past it, 13 to 64 units down.
    const int L = list.left, T = list.top, R = list.right;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    UINT oldAlign = pDC->SetTextAlign(TA_LEFT | TA_BOTTOM);
    CFont* oldFont = nullptr;
    if (CFont* heading = GetSharedFont(8))
        oldFont = pDC->SelectObject(heading);
    pDC->TextOut(L, T - TextUnitsY(5), "Available Reports:");
    pDC->TextOut(R + TextUnitsX(30), T - TextUnitsY(5), "Selected Report Information:");
    if (CFont* label = GetSharedFont(7))
        pDC->SelectObject(label);
    const char* labels[] = {"Report Name:", "Report File:", "Last Modified:", "Description:"};
    const int offsets[] = {13, 30, 47, 64};
    for (int k = 0; k < 4; ++k)
        pDC->TextOut(R + TextUnitsX(45), T + TextUnitsY(offsets[k]), labels[k]);
    if (oldFont)
        pDC->SelectObject(oldFont);
    pDC->SetTextAlign(oldAlign);
}

HBRUSH CMainView::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Dialog and button backgrounds use the first shared brush when it exists, with buttons also
    // taking the button-face colour behind their text; otherwise the base class decides.
    if ((nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_BTN) && SharedBrushes[0]) {
        if (nCtlColor == CTLCOLOR_BTN)
            pDC->SetBkColor(GetSysColor(COLOR_BTNFACE));
        return HBRUSH(*SharedBrushes[0]);
    }
    return COurFormView::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CMainView::OnSetFocus(CWnd* pOldWnd)
{
    ReportSelectionPending = 1;
    COurFormView::OnSetFocus(pOldWnd);
}

void CMainView::OnTopicHelp()
{
    ShowHelpTopic(IDD_MAINVIEW);
}

void CMainView::OnUpdateSave(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

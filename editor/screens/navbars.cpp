/*
 * Builds the module and building-module navigation bars from their navigation-bar definitions and
 * keeps the current module's button marked. Create makes the dialog bar and one control for each
 * record of the definition's root case. OnUpdateCmdUI asks NavBarMarkedState which state the bar
 * should mark and presses the matching button. OnPaint draws the definition's labels and lines
 * over the default painting. Each button's m_nShownPressed records the look it was last given, so
 * a button is only set again when that look has to change.
 */
#include "screens/navbars.h"

#include "base/drawing.h"
#include "screens/frameservices.h"
#include "screens/kapbuttons.h"
#include "screens/kapdlg.h"

#include "panorix/panorix.h"
#include "panorix/pxwindows.h"

// Example: state 7 gives 2 on the module bar, because states 2 to 35 all count as the building
// modules. On any other bar it gives 5, state 34 gives 33, and states 14 to 16 give -1, so no
// button is marked.
int16_t NavBarMarkedState(UINT barId, int16_t state)
{
    if (barId == ModuleNavBarId) {
        if (state == 1 || state == 36 || state == 37)
            return state;
        return state >= 2 && state <= 35 ? int16_t{2} : int16_t{-1};
    }
    switch (state) {
    case 3:
    case 4:
    case 5:
    case 13:
    case 17:
    case 33:
    case 35:
        return state;
    case 34:
        return 33;
    default:
        if (state >= 6 && state <= 12)
            return 5;
        if (state >= 18 && state <= 32)
            return 17;
        return -1;
    }
}

// CVLNavBar

IMPLEMENT_DYNAMIC(CVLNavBar, CDialogBar)

BEGIN_MESSAGE_MAP(CVLNavBar, CDialogBar)
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CVLNavBar::Create(CWnd* parent, int16_t number, UINT style, UINT id)
{
    m_nNavBarNumber = number;
    if (!CDialogBar::Create(parent, NavBarTemplate, style, id))
        return FALSE;
    CPXNavBar* bar = PXGETNAVBAR(number);
    // A missing definition still counts as made: the bar stays empty and its help topic stays 0.
    if (!bar)
        return TRUE;
    m_nHelpTopic = bar->m_nValue1;
    CPXCase& root = bar->m_rootCase;
    for (int i = 0; i < root.m_controls.GetSize(); ++i) {
        if (const CPXControl* record = root.m_controls.GetAt(i))
            CreateRecordControl(this, *record,
                                RecordPlacement{.editWidth = FullScreenWidth, .controlWidth = FullScreenWidth});
    }
    return TRUE;
}

void CVLNavBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    int16_t marked = NavBarMarkedState(GetDlgCtrlID(), CurrentModuleState);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        auto* button = dynamic_cast<CKAPButton*>(CWnd::FromHandlePermanent(child));
        if (!button)
            continue;
        // A button is marked when its binding's target equals the marked state; with -1 no button
        // matches, so every pressed button is released.
        if (marked >= 0 && button->m_binding.target == marked) {
            // This is done again only when the button is not yet shown pressed or has been enabled
            // since, so a marked button that has not changed is left alone.
            if (!button->m_nShownPressed || button->IsWindowEnabled()) {
                // Disabled first: disabling cancels a button's pressed look.
                button->EnableWindow(FALSE);
                button->SendMessage(BM_SETSTATE, 1);
                button->m_nShownPressed = 1;
            }
        } else if (button->m_nShownPressed) {
            button->SendMessage(BM_SETSTATE, 0);
            button->m_nShownPressed = 0;
            button->EnableWindow(TRUE);
        }
    }
}

void CVLNavBar::OnPaint()
{
    CDialogBar::OnPaint();
    CPXNavBar* bar = PXGETNAVBAR(m_nNavBarNumber);
    if (!bar)
        return;
    // The labels and lines are drawn on a client DC after the dialog bar's own paint, so they lie
    // on top of it, and their design coordinates are scaled to screen pixels.
    CClientDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    const CPXCase& root = bar->m_rootCase;
    for (int i = 0; i < root.m_labels.GetSize(); ++i) {
        const CPXLabel* label = root.m_labels.GetAt(i);
        if (!label)
            continue;
        CFont* old = dc.SelectObject(GetStyleFont(static_cast<int16_t>(label->m_dwFont), 0, 0));
        dc.SetTextAlign(static_cast<UINT>(label->m_nJustification));
        dc.TextOut(ScaleX(label->m_nX), ScaleY(label->m_nY), label->m_strText);
        dc.SelectObject(old);
    }
    for (int i = 0; i < root.m_lines.GetSize(); ++i) {
        const CPXLine* line = root.m_lines.GetAt(i);
        if (!line)
            continue;
        // A negative style in the definition gives a solid pen.
        CPen pen(line->m_nStyle < 0 ? PS_SOLID : line->m_nStyle, line->m_nWidth,
                 RGB(line->m_nRed, line->m_nGreen, line->m_nBlue));
        DrawLine(&dc, &pen, ScaleX(line->m_nX1), ScaleY(line->m_nY1), ScaleX(line->m_nX2),
                 ScaleY(line->m_nY2));
    }
}

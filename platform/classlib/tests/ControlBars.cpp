// A frame's control bars: the layout that gives each bar its strip and the
// view the rest, a status bar's panes and their update at idle, a dialog
// bar's buttons following the frame's update handlers, and the menu's
// prompts in the message pane.
#include "classlib.h"
#include "harness/harness.h"
#include "harness/headless.h"
#include "resources/WindowIds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr UINT ID_DIALOG_BAR = 0xE805;

class CBarsView : public CView {
    DECLARE_DYNCREATE(CBarsView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CBarsView, CView)

// A frame with a dialog bar at the top and a status bar at the bottom: the
// message pane, a counter pane and the three lock indicators.
class CBarsFrame : public CFrameWnd {
public:
    CStatusBar m_wndStatusBar;
    CDialogBar m_wndDialogBar;
    int m_nCount = 0;
    int m_nHandled = 0;
    BOOL m_bChecked = TRUE;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        static const UINT indicators[] = {ID_SEPARATOR, ID_PANE_COUNT, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                          ID_INDICATOR_SCRL};
        if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 5))
            return -1;
        if (!m_wndDialogBar.Create(this, IDD_BAR, CBRS_TOP, ID_DIALOG_BAR))
            return -1;
        return 0;
    }
    afx_msg void OnHandled() { ++m_nHandled; }
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bChecked); }
    afx_msg void OnUpdateCount(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable();
        pCmdUI->SetText(std::to_string(m_nCount).c_str());
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBarsFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_BAR_HANDLED, OnHandled)
ON_UPDATE_COMMAND_UI(ID_BAR_DISABLED, OnUpdateDisabled)
ON_UPDATE_COMMAND_UI(ID_BAR_CHECKED, OnUpdateChecked)
ON_UPDATE_COMMAND_UI(ID_PANE_COUNT, OnUpdateCount)
END_MESSAGE_MAP()

class ControlBars : public ::testing::Test {
protected:
    harness::HeadlessProgram program;
    CWinApp app{"Bars"};
    CDocument document;
    CBarsFrame* frame = new CBarsFrame;

    void SetUp() override
    {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CBarsView);
        context.m_pCurrentDoc = &document;
        ASSERT_TRUE(frame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 300), nullptr,
                                  MAKEINTRESOURCE(IDM_BARS), 0, &context));
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        program.PumpUntilIdle();
    }
    void TearDown() override
    {
        if (IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
        program.PumpUntilIdle();
    }

    CStatusBar& StatusBar() { return frame->m_wndStatusBar; }
    // A child's rectangle in the frame's client area.
    CRect Placed(HWND child)
    {
        CRect rect;
        ::GetWindowRect(child, &rect);
        frame->ScreenToClient(&rect);
        return rect;
    }
    // The view's client area in the frame's.
    CRect ViewArea()
    {
        CWnd* view = frame->GetDlgItem(AFX_IDW_PANE_FIRST);
        CRect rect;
        view->GetClientRect(&rect);
        view->ClientToScreen(&rect);
        frame->ScreenToClient(&rect);
        return rect;
    }
    CRect Client()
    {
        CRect rect;
        frame->GetClientRect(&rect);
        return rect;
    }
    HWND BarButton(UINT id) { return ::GetDlgItem(frame->m_wndDialogBar.m_hWnd, static_cast<int>(id)); }
    void GoIdle()
    {
        program.PumpUntilIdle();
        app.OnIdle(0);
    }
};

TEST_F(ControlBars, BarsTakeTheirStripsInOrderAndTheViewTheRest)
{
    CRect client = Client();
    CRect top = Placed(frame->m_wndDialogBar.m_hWnd);
    CRect bottom = Placed(StatusBar().m_hWnd);
    EXPECT_EQ(top, CRect(0, 0, client.right, top.bottom)) << "across the top";
    EXPECT_GT(top.Height(), 0);
    EXPECT_EQ(bottom, CRect(0, client.bottom - 19, client.right, client.bottom))
        << "across the bottom, as high as the 8-point font with its frame and margins";
    EXPECT_EQ(ViewArea(), CRect(0, top.bottom, client.right, client.bottom - 19))
        << "the view's frame lies outside the space left";
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_STATUS_BAR), &StatusBar());
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_PANE_FIRST), nullptr) << "the view is no bar";

    // A bar made later takes its strip from what the earlier ones left.
    {
        CDialogBar later;
        ASSERT_TRUE(later.Create(frame, IDD_BAR, CBRS_BOTTOM, ID_DIALOG_BAR + 1));
        frame->RecalcLayout();
        CRect above = Placed(later.m_hWnd);
        EXPECT_EQ(above, CRect(0, client.bottom - 19 - top.Height(), client.right, client.bottom - 19));
        EXPECT_EQ(ViewArea().bottom, above.top);
    }
    frame->RecalcLayout();

    // A bar hidden gives its strip back when the frame is laid out again.
    frame->ShowControlBar(&frame->m_wndDialogBar, FALSE, FALSE);
    EXPECT_EQ(ViewArea().top, 0);
    // A delayed layout waits for idle.
    frame->ShowControlBar(&StatusBar(), FALSE, TRUE);
    EXPECT_EQ(ViewArea().bottom, client.bottom - 19);
    GoIdle();
    EXPECT_EQ(ViewArea(), client);

    // The sides of the border rectangle stay free around the view.
    frame->ShowControlBar(&StatusBar(), TRUE, FALSE);
    frame->m_rectBorder = CRect(5, 6, 7, 8);
    frame->RecalcLayout();
    EXPECT_EQ(ViewArea(), CRect(5, 6, client.right - 7, client.bottom - 19 - 8));
}

TEST_F(ControlBars, AQueryReportsTheSpaceLeftAndMovesNothing)
{
    CRect client = Client();
    CRect before = ViewArea();
    frame->m_wndDialogBar.ShowWindow(SW_HIDE);
    CRect left;
    frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &left);
    EXPECT_EQ(left, CRect(0, 0, client.right, client.bottom - 19));
    EXPECT_EQ(ViewArea(), before);

    // Only the bars of the id range given are asked; the space is the one given.
    frame->RepositionBars(ID_DIALOG_BAR, ID_DIALOG_BAR, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &left,
                          CRect(10, 10, 100, 100));
    EXPECT_EQ(left, CRect(10, 10, 100, 100));
}

TEST_F(ControlBars, IndicatorsShowTheirStringsAtTheirWidthAndTheMessagePaneStretches)
{
    CStatusBar& bar = StatusBar();
    ASSERT_EQ(bar.GetCount(), 5);
    EXPECT_EQ(bar.GetPaneText(2), "CAP");
    EXPECT_EQ(bar.GetPaneText(3), "NUM");
    EXPECT_EQ(bar.GetPaneText(4), "SCRL");
    EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_NUM), 3);
    EXPECT_EQ(bar.CommandToIndex(ID_BAR_NOBODY), -1);
    EXPECT_EQ(bar.GetItemID(1), UINT(ID_PANE_COUNT));

    UINT id = 1, style = 0;
    int width = 0;
    bar.GetPaneInfo(0, id, style, width);
    EXPECT_EQ(id, ID_SEPARATOR);
    EXPECT_EQ(style, SBPS_STRETCH);
    EXPECT_EQ(width, GetSystemMetrics(SM_CXSCREEN) / 4);

    // Each indicator is as wide as its text in the bar's font, within a
    // frame of 3 pixels either side; the panes lie 2 apart, and the message
    // pane takes the width to spare up to the bar's right margin.
    CClientDC dc(&bar);
    HGDIOBJ old = SelectObject(dc.m_hDC, HFONT(WORD(bar.SendMessage(WM_GETFONT))));
    CRect client, panes[5];
    bar.GetClientRect(&client);
    for (int index = 0; index < 5; ++index)
        bar.GetItemRect(index, &panes[index]);
    for (int index = 1; index < 5; ++index) {
        CString text = bar.GetPaneText(index);
        EXPECT_EQ(panes[index].Width(), dc.GetTextExtent(text).cx + 6) << index;
        EXPECT_EQ(panes[index].left, panes[index - 1].right + 2) << index;
    }
    SelectObject(dc.m_hDC, old);
    EXPECT_EQ(panes[0].left, 6);
    EXPECT_EQ(panes[4].right, client.right - 2);
    EXPECT_EQ(panes[0].top, 2);
    EXPECT_EQ(panes[0].bottom, client.bottom - 2);

    // A pane that does not stretch keeps the width it is given.
    bar.SetPaneInfo(0, ID_SEPARATOR, SBPS_NOBORDERS, 100);
    bar.GetItemRect(0, &panes[0]);
    EXPECT_EQ(panes[0].Width(), 106);

    // The bar's window text is the message pane's.
    bar.SetWindowText("Importing");
    EXPECT_EQ(bar.GetPaneText(0), "Importing");
    CString text;
    bar.GetWindowText(text);
    EXPECT_EQ(text, "Importing");

    // Panes that do not exist are refused, and an indicator without a string
    // fails the indicators.
    EXPECT_FALSE(bar.SetPaneText(5, "x"));
    EXPECT_EQ(bar.GetPaneText(-1), "");
    static const UINT unknown[] = {ID_SEPARATOR, ID_BAR_NOBODY};
    EXPECT_FALSE(bar.SetIndicators(unknown, 2));
}

// What the bar shows: each pane a box sunken into the face (shadow above
// and left, light below and right), a pop-out pane raised, a pane without
// borders flat; a disabled indicator's text is not drawn.
TEST_F(ControlBars, PanesAreDrawnSunkenRaisedOrFlatAndADisabledIndicatorShowsNoText)
{
    CStatusBar& bar = StatusBar();
    const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW),
                   light = GetSysColor(COLOR_BTNHIGHLIGHT);
    auto textShown = [&](HDC dc, const CRect& pane) {
        for (int y = pane.top + 2; y < pane.bottom - 2; ++y)
            for (int x = pane.left + 2; x < pane.right - 2; ++x)
                if (GetPixel(dc, x, y) != face)
                    return true;
        return false;
    };
    bar.SetPaneStyle(1, SBPS_POPOUT);
    bar.SetPaneInfo(0, ID_SEPARATOR, SBPS_NOBORDERS | SBPS_STRETCH, 100);
    bar.SetPaneText(0, "");
    GoIdle(); // Caps Lock off: its indicator disabled
    program.PumpUntilIdle();

    HDC dc = GetDC(bar.m_hWnd);
    CRect message, counter, caps;
    bar.GetItemRect(0, &message);
    bar.GetItemRect(1, &counter);
    bar.GetItemRect(bar.CommandToIndex(ID_INDICATOR_CAPS), &caps);
    struct Corner {
        const char* what;
        const CRect& pane;
        COLORREF topLeft, bottomRight;
    };
    for (const Corner& corner :
         {Corner{"sunken", caps, shadow, light}, Corner{"raised", counter, light, shadow},
          Corner{"flat", message, face, face}}) {
        EXPECT_EQ(GetPixel(dc, corner.pane.left, corner.pane.top + 3), corner.topLeft) << corner.what;
        EXPECT_EQ(GetPixel(dc, corner.pane.left + 3, corner.pane.top), corner.topLeft) << corner.what;
        EXPECT_EQ(GetPixel(dc, corner.pane.right - 1, corner.pane.top + 3), corner.bottomRight)
            << corner.what;
        EXPECT_EQ(GetPixel(dc, corner.pane.left + 3, corner.pane.bottom - 1), corner.bottomRight)
            << corner.what;
    }
    EXPECT_TRUE(textShown(dc, counter));
    EXPECT_FALSE(textShown(dc, caps)) << "disabled";
    ReleaseDC(bar.m_hWnd, dc);

    program.Key(VK_CAPITAL);
    GoIdle();
    program.PumpUntilIdle();
    dc = GetDC(bar.m_hWnd);
    EXPECT_TRUE(textShown(dc, caps)) << "enabled";
    ReleaseDC(bar.m_hWnd, dc);
}

TEST_F(ControlBars, PanesFollowTheirUpdateHandlersAtIdle)
{
    CStatusBar& bar = StatusBar();
    auto disabled = [&](UINT id) { return (bar.GetPaneStyle(bar.CommandToIndex(id)) & SBPS_DISABLED) != 0; };
    // The lock keys are off: their panes show nothing even before the first
    // idle, as a bar behind a dialog at start-up is seen.
    for (UINT indicator : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL})
        EXPECT_TRUE(disabled(indicator)) << indicator;
    GoIdle();
    EXPECT_TRUE(disabled(ID_INDICATOR_CAPS)) << "Caps Lock is off";
    EXPECT_EQ(bar.GetPaneText(1), "0");

    frame->m_nCount = 7;
    program.Key(VK_CAPITAL);
    GoIdle();
    EXPECT_FALSE(disabled(ID_INDICATOR_CAPS)) << "Caps Lock is on";
    EXPECT_TRUE(disabled(ID_INDICATOR_NUM));
    EXPECT_EQ(bar.GetPaneText(1), "7");

    // A hidden bar is left as it is.
    bar.ShowWindow(SW_HIDE);
    frame->m_nCount = 8;
    GoIdle();
    EXPECT_EQ(bar.GetPaneText(1), "7");
}

TEST_F(ControlBars, ADialogBarsButtonsFollowTheFramesUpdateHandlersAndTheirCommandsReachIt)
{
    GoIdle();
    EXPECT_TRUE(IsWindowEnabled(BarButton(ID_BAR_HANDLED))) << "the frame handles its command";
    EXPECT_FALSE(IsWindowEnabled(BarButton(ID_BAR_DISABLED))) << "its update handler disables it";
    EXPECT_FALSE(IsWindowEnabled(BarButton(ID_BAR_NOBODY))) << "nobody handles it";
    EXPECT_TRUE(IsWindowEnabled(BarButton(ID_BAR_CHECKED)))
        << "a check box is not disabled for want of a handler";
    EXPECT_EQ(SendMessage(BarButton(ID_BAR_CHECKED), BM_GETCHECK, 0, 0), 1);

    frame->m_bChecked = FALSE;
    GoIdle();
    EXPECT_EQ(SendMessage(BarButton(ID_BAR_CHECKED), BM_GETCHECK, 0, 0), 0);

    CRect button;
    ::GetWindowRect(BarButton(ID_BAR_HANDLED), &button);
    program.Click(button.CenterPoint().x, button.CenterPoint().y);
    program.PumpUntilIdle();
    EXPECT_EQ(frame->m_nHandled, 1);

    // A bar needs a template of a child window.
    CDialogBar missing, popup;
    EXPECT_FALSE(missing.Create(frame, 9999, CBRS_TOP, ID_DIALOG_BAR + 1));
    EXPECT_FALSE(popup.Create(frame, IDD_TOOL, CBRS_TOP, ID_DIALOG_BAR + 1));
    EXPECT_FALSE(popup.m_hWnd);
    EXPECT_EQ(FindWindow(nullptr, "Tool"), HWND());
}

TEST_F(ControlBars, TheMenusSelectionShowsItsPromptAndClosingItSaysReady)
{
    CStatusBar& bar = StatusBar();
    EXPECT_EQ(bar.GetPaneText(0), "Ready") << "said once the frame was made";

    // With the menu open on its first item, the prompt up to its newline.
    CString shown;
    program.WhenIdle([&] {
        shown = bar.GetPaneText(0);
        program.Key(VK_ESCAPE);
        program.Key(VK_ESCAPE);
    });
    program.Key(VK_MENU);
    program.Key('B');
    program.PumpUntilIdle();
    EXPECT_EQ(shown, "Runs the handled command");
    EXPECT_EQ(bar.GetPaneText(0), "Ready");

    // A pop-up's own item has no prompt; a text set outright is shown as it is.
    frame->SendMessage(WM_MENUSELECT, 0, MAKELPARAM(MF_POPUP | MF_HILITE, frame->GetMenu()->m_hMenu.value()));
    frame->SendMessage(WM_ENTERIDLE, MSGF_MENU, 0);
    EXPECT_EQ(bar.GetPaneText(0), "");
    frame->SetMessageText("Reading screen definitions");
    EXPECT_EQ(bar.GetPaneText(0), "Reading screen definitions");
}

} // namespace

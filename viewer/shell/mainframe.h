// The viewer's frame: one view at a time (the report list or a report
// page) with its menu and dialog bars, the status bar, and in companion
// mode the navigation bar and the Go To menu that move VELORA.
#pragma once

#include "classlib.h"

#include <cstdint>

// VELORA's Review Results (wParam 0), and the viewer's Go To moves to VELORA
// (wParam the module state).
inline constexpr UINT WM_NAVIGATE = 0x8005;
// What a move to VELORA says when VELORA is not running.
inline constexpr const char* VeloraNotRunning = "Velora is not running.";
// Posted to the active view when the program-wide lists were read again.
inline constexpr UINT WM_RELOADLISTS = 0x8006;
// Posted by the frame to itself when a run may have rewritten the results
// shown since they were read: the viewer was navigated to (Review Results)
// or activated.
inline constexpr UINT WM_CHECKRESULTS = 0x8007;

// The dialog bars a view wants (its GetBarFlags).
inline constexpr int16_t NavigationBarFlag = 1;
inline constexpr int16_t ReportListBarFlag = 2;
inline constexpr int16_t ReportPageBarFlag = 4;

// The navigation bar: Review Results (314) stays checked and disabled.
class CReviewNavBar : public CDialogBar {
public:
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    int16_t FirstButtonId = 0;
    int16_t LastButtonId = 0;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // Replaces the active view by a new one of the class on the same
    // document, with its menu and bars; FALSE when the old view's data do
    // not validate or the new view cannot be made.
    BOOL ShowView(CRuntimeClass* viewClass);
    // Shows or hides (toggles) every bar in the flags; the navigation bar
    // only in companion mode.
    void ShowBars(int16_t flags, BOOL show);
    void ToggleBars(int16_t flags);
    // The heights of the status bar and the dialog bars that are visible.
    int16_t GetVisibleBarsHeight();
    // Sends VELORA to a module: WM_NAVIGATE with the state; a message box
    // says when VELORA is not there to take it.
    void GoToScreen(int16_t state);
    // Has the view shown follow the results files as a run has left them,
    // once no dialog or message is open over it: the report page reads them
    // again when one was rewritten since it read it
    // (CReportView::ReloadRewrittenResults), the report list draws its
    // lines of the results files again. Posted: it never runs inside the
    // activation or the message that asked for it.
    void CheckResultsShown();

    CStatusBar& StatusBar() { return m_wndStatusBar; }
    CReviewNavBar& NavigationBar() { return m_wndNavBar; }
    CDialogBar& ReportListBar() { return m_wndListBar; }
    CDialogBar& ReportPageBar() { return m_wndPageBar; }

    int16_t ShowBarsFlag = 1;

protected:
    // The bar flags of a view: those of a form view of ours, else none.
    static int16_t BarFlagsOf(CView* view);
    CControlBar* BarOfFlag(int16_t flag);

    CStatusBar m_wndStatusBar;
    CReviewNavBar m_wndNavBar;
    CDialogBar m_wndListBar;
    CDialogBar m_wndPageBar;
    // A WM_CHECKRESULTS is on its way; one waits for the modal loops to end.
    bool m_resultsCheckPosted = false;
    bool m_resultsCheckWaiting = false;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The class library's close, with the report's question shown over
    // the restored window; a close while the viewer, not on the screen,
    // waits in a loop that no one can answer ends the program.
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnToggleControlBars();
    afx_msg void OnUpdateControlBars(CCmdUI* pCmdUI);
    afx_msg void OnToggleStatusBar();
    afx_msg void OnUpdateStatusBar(CCmdUI* pCmdUI);
    // Review Results (VELORA's WM_NAVIGATE): the lists read again, the
    // active view told, and the results shown checked.
    afx_msg LRESULT OnReviewResults(WPARAM wParam, LPARAM lParam);
    // The frame activated, by a click, another window's end or the window
    // manager: the results shown are checked.
    afx_msg LRESULT OnNcActivate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCheckResults(WPARAM wParam, LPARAM lParam);
    afx_msg void OnNavBar(UINT id);
    afx_msg void OnGoTo(UINT id);
    // Return (534): the report saved when the user wants, the report list
    // shown on a new empty report.
    afx_msg void OnReturn();
    // Print Report (409): the selected report viewed, printed at once and
    // left again.
    afx_msg void OnPrintReport();
    DECLARE_MESSAGE_MAP()
};

// VELORA's module state of a Go To command, or -1 for an id that has none.
int16_t GoToModuleState(UINT id);

// Posts a message to VELORA's window after bringing it (restored) and its
// last active pop-up to the top; 0 and nothing done when there is none.
BOOL PostToMainProgram(UINT message, WPARAM wParam, LPARAM lParam);

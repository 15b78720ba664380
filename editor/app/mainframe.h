// The editor's one frame window (class "VELORA"): the status bar with up to
// three information panes, the two navigation bars and the database
// navigation bar, the switch between the module views, the title, and the
// View, Options and Tools commands.
#pragma once

#include "base/messages.h"
#include "classlib.h"
#include "screens/frameservices.h"
#include "screens/helpcontexts.h"
#include "screens/navbars.h"

#include <cstdint>
#include <vector>

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;

    // Replaces the active view by a new one of the class on the same document.
    void SwitchView(CRuntimeClass* viewClass);
    // The pixels the shown bars of the flags take.
    int GetBarsHeight(int16_t flags);
    // The navigation-bar flags for the current module.
    int16_t GetNavBarFlags();
    // The command, keyword and value-source panes for the control with the focus.
    void UpdateStatusPanes(int32_t valueStatus, int32_t command, int32_t keyword);
    // Rebuilds the screen when the focus lies in a screen-built view or a bar.
    void RebuildCurrentScreen();
    // Moves to a module state, dialog, tab dialog or screen command; the
    // result of the last step. Re-entrant. Done by the navigation.
    LRESULT NavigateTo(UINT target);
    // Runs what a screen's action button or list command (31000-31999)
    // stands for; the result of the step taken. Done by the screen commands.
    LRESULT ScreenButtonCommand(UINT id);
    // Sizes a form view to the screen less the menu and the bars it shows.
    void FitFormView(CView* view);
    // The module state of the screen shown: the main menu, Locate Site or
    // the building module last gone to.
    int16_t ShownModuleState();

    // The screen's scale against the 640 x 442 design, and against the
    // dialog units of the system font.
    float m_fScreenScaleX;
    float m_fScreenScaleY;
    float m_fDialogScaleX;
    float m_fDialogScaleY;
    int m_nScreenWidth;
    int m_nScreenHeight; // less the menu bar

    CStatusBar m_wndStatusBar;
    CVLNavBar m_wndNavBar;
    CVLNavBar m_wndNavBar2;
    CVLDBNavBar m_wndDBNavBar;

    int16_t m_bStatusBarShown = 1;
    int16_t m_bDBNavBarShown = 1;
    int16_t m_bNavBarsShown = 1;
    int16_t m_bDataWindowShown = 1;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The class library's close; a close refused at the save prompt leaves
    // the bars marking the screen shown.
    afx_msg void OnClose();
    // A dialog the frame owns runs modally with nothing to do: the
    // project-open dialog tells then what its list left out.
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
    afx_msg void OnViewStatusBar();
    afx_msg void OnUpdateViewStatusBar(CCmdUI* pCmdUI);
    afx_msg void OnViewDBNavBar();
    afx_msg void OnUpdateViewDBNavBar(CCmdUI* pCmdUI);
    afx_msg void OnViewNavBars();
    afx_msg void OnUpdateViewNavBars(CCmdUI* pCmdUI);
    afx_msg void OnViewDataWindow();
    afx_msg void OnUpdateViewDataWindow(CCmdUI* pCmdUI);
    afx_msg void OnBlackBackground();
    afx_msg void OnUpdateBlackBackground(CCmdUI* pCmdUI);
    afx_msg void OnDefaultDialogBackground();
    afx_msg void OnUpdateDefaultDialogBackground(CCmdUI* pCmdUI);
    afx_msg void OnExpressionListing();
    afx_msg void OnUpdateExpressionListing(CCmdUI* pCmdUI);
    afx_msg void OnFlushExpressionFile();
    afx_msg void OnUpdateFlushExpressionFile(CCmdUI* pCmdUI);
    afx_msg void OnHelpSearch();
    afx_msg void OnRecalculateGeometry();
    afx_msg void OnReadScreenDefinitions();
    afx_msg void OnWeatherFileUtilities();
    afx_msg void OnGenerateScreenIdFile();
    afx_msg void OnCommandKeywordCoverage();
    afx_msg void OnReadLibraryData();
    afx_msg void OnExpressionDependencyListing();
    afx_msg void OnEvaluateAllComponents();
    afx_msg void OnEditProjectData();
    afx_msg void OnEditFloor();
    afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNeverEnabled(CCmdUI* pCmdUI);
    afx_msg LRESULT OnRefreshAll(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNavigate(WPARAM wParam, LPARAM lParam);
    afx_msg void OnGoTo(UINT command);
    // Edit: the component commands (done by the commands, through
    // appservices.h, as are the Go To commands and the quick menus').
    afx_msg void OnCreateComponent();
    afx_msg void OnUpdateCreateComponent(CCmdUI* pCmdUI);
    afx_msg void OnDeleteComponent();
    afx_msg void OnUpdateDeleteComponent(CCmdUI* pCmdUI);
    afx_msg void OnSaveToLibrary();
    afx_msg void OnUpdateSaveToLibrary(CCmdUI* pCmdUI);
    afx_msg void OnAttachments();
    afx_msg void OnUpdateAttachments(CCmdUI* pCmdUI);
    afx_msg void OnInvalidComponents();
    afx_msg void OnUpdateInvalidComponents(CCmdUI* pCmdUI);
    // The database navigation bar's Tree List and creation buttons.
    afx_msg void OnScreenButton(UINT id);
    // A component chosen in one of the database navigation bar's lists.
    afx_msg void OnDBNavSelChange();
    // The quick menus' commands 220-233.
    afx_msg void OnQuickMenuCommand(UINT id);
    afx_msg void OnUpdateQuickMenuCommand(CCmdUI* pCmdUI);

private:
    // What the next layout does with a screen-built view's data window: the
    // bar whose toggle it follows shifts the data-window controls; otherwise
    // they are shown or hidden as the Data Window option says.
    enum class LayoutMode : int16_t { DBNavBar = 0, NavBars = 1, StatusBar = 2, DataWindow = 3 };

    int16_t ActiveViewFlags();
    void ToggleBar(int16_t& shown, LayoutMode mode, void (CMainFrame::*apply)(BOOL show, int16_t flags));
    int DataWindowShift(int16_t flags);
    void ShiftDataWindowControls(CWnd* view, int dataWindowHeight, int viewHeight, int offset);
    void NavigateToCurrentModule();
    void ApplyStatusBar(BOOL show, int16_t flags);
    void ApplyDBNavBar(BOOL show, int16_t flags);
    void ApplyNavBars(BOOL show, int16_t flags);
    void RecreateBuildingView();

    LayoutMode m_layoutMode = LayoutMode::DataWindow;
    BOOL m_bForcedSaveAs = FALSE;
    CString m_strForcedSaveAsPath;

public:
    DECLARE_MESSAGE_MAP()
};

// The main window's class.
inline constexpr const char* MainWindowClass = "VELORA";

// The last command, keyword and value status shown in the panes (-1 before any).
extern int32_t& LastPaneCommand;
extern int32_t& LastPaneKeyword;
extern int32_t& LastPaneValueStatus;
// The Options menu's switches.
extern int16_t& ExpressionListingSwitch;
extern int16_t& FlushExpressionFileSwitch;

// The main frame when the program's main window is one.
CMainFrame* GetMainFrame();
// The program's screen-defined dialogs that are top-level windows now.
std::vector<HWND> ScreenDialogWindows();

// The class library's demo: a frame with a menu, a dialog bar, a status bar
// and a view of a small document, a modal settings dialog that exchanges the document's values
// (with range checks), and a modeless tool window that deletes itself.
#pragma once

#include "classlib.h"

namespace demo {

class CDemoDoc : public CDocument {
public:
    int m_nYear = 1990;
    double m_dShare = 12.5;
    int m_nMetric = 1;
};

class CDemoView : public CView {
    DECLARE_DYNCREATE(CDemoView)
public:
    CDemoDoc* GetDocument() const { return static_cast<CDemoDoc*>(m_pDocument); }
    void OnDraw(CDC* pDC) override;
};

class CSettingsDlg : public CDialog {
public:
    explicit CSettingsDlg(CDemoDoc& document, CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    int m_nYear;
    double m_dShare;
    int m_nMetric;
};

class CToolDlg : public CDialog {
public:
    // The one open tool window, or null.
    static CToolDlg* s_pOpen;
    ~CToolDlg() override;
    void OnCancel() override;

protected:
    void PostNcDestroy() override;
};

class CDemoFrame : public CFrameWnd {
public:
    CDemoDoc m_document;
    CStatusBar m_wndStatusBar;
    CDialogBar m_wndDialogBar;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSettings();
    afx_msg void OnTool();
    afx_msg void OnUpdateTool(CCmdUI* pCmdUI);
    afx_msg void OnProperties();
    afx_msg void OnMetric();
    afx_msg void OnUpdateMetric(CCmdUI* pCmdUI);
    afx_msg void OnAppExit();
    DECLARE_MESSAGE_MAP()
};

class CDemoApp : public CWinApp {
public:
    CDemoApp() : CWinApp("Class Library Demo") {}
    BOOL InitInstance() override;
    // Makes the main frame; FALSE when it could not be made.
    BOOL MakeMainFrame();
};

} // namespace demo

// CDialog: a dialog from a template of the module that makes the object,
// modal (DoModal: the owner disabled until EndDialog) or modeless (Create).
// Its commands are routed to itself; OK exchanges and checks its data and
// ends the dialog only when that succeeded.
#pragma once

#include "classlib/ddx.h"
#include "classlib/wnd.h"

class PLATFORM_API CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    // Inline, so that the template is looked for in the module that makes
    // the dialog.
    CDialog() = default;
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr)
        : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
    {
    }
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr)
        : m_lpszTemplateName(MAKEINTRESOURCE(static_cast<WORD>(nIDTemplate))), m_nIDHelp(nIDTemplate),
          m_pParentWnd(pParentWnd)
    {
    }

    // Modeless
    BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(const void* lpDialogTemplate, CWnd* pParentWnd = nullptr);

    // Modal: the result EndDialog was given, IDCANCEL when the dialog was
    // closed otherwise, -1 when it could not be made.
    virtual int DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    BOOL PreTranslateMessage(MSG* pMsg) override;

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;

    LPCSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    // The owner a modal dialog disables: the parent's top-level window, else
    // the main window.
    HWND SafeOwner() const;
    BOOL m_bModal = FALSE;

public:
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()
};

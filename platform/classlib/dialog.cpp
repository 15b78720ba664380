#include "classlib/dialog.h"

#include "classlib/app.h"
#include "classlib/dc.h"

#include <map>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

// The dialog procedure of every CDialog: the object's map has had the
// message first; WM_INITDIALOG is the object's OnInitDialog.
BOOL AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (!wnd || !wnd->IsKindOf(RUNTIME_CLASS(CDialog)))
        return TRUE;
    return static_cast<CDialog*>(wnd)->OnInitDialog();
}

// The brush of a module's dialog background, one per colour.
HBRUSH BackgroundBrush(COLORREF colour)
{
    static std::map<COLORREF, HBRUSH> brushes;
    HBRUSH& brush = brushes[colour];
    if (!brush)
        brush = ::CreateSolidBrush(colour);
    return brush;
}

} // namespace

HWND CDialog::SafeOwner() const
{
    CWnd* owner = GetSafeOwner(m_pParentWnd);
    return owner ? owner->m_hWnd : HWND();
}

int CDialog::DoModal()
{
    m_bModal = TRUE;
    AfxHookWindowCreate(this);
    int result = ::DialogBoxParam(GetResourceModule(), m_lpszTemplateName, SafeOwner(), AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    m_bModal = FALSE;
    // A dialog that never got its window, or lost it, is let go.
    if (m_hWnd)
        Detach();
    return result;
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    AfxHookWindowCreate(this);
    HWND made = ::CreateDialogParam(GetResourceModule(), lpszTemplateName,
                                    m_pParentWnd ? m_pParentWnd->m_hWnd : HWND(), AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    return made ? TRUE : FALSE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDHelp = nIDTemplate;
    return Create(MAKEINTRESOURCE(static_cast<WORD>(nIDTemplate)), pParentWnd);
}

BOOL CDialog::CreateIndirect(const void* lpDialogTemplate, CWnd* pParentWnd)
{
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    AfxHookWindowCreate(this);
    HWND made = ::CreateDialogIndirectParam(GetResourceModule(), lpDialogTemplate,
                                            m_pParentWnd ? m_pParentWnd->m_hWnd : HWND(), AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    return made ? TRUE : FALSE;
}

void CDialog::EndDialog(int nResult)
{
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog()
{
    // The members are shown; a dialog whose data cannot be shown ends.
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // A modeless dialog's keys move its focus and press its buttons.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}

void CDialog::NextDlgCtrl() const
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, pWndCtrl->m_hWnd.value(), 1);
}

void CDialog::SetDefID(UINT nID)
{
    ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0);
}

DWORD CDialog::GetDefID() const
{
    return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0));
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    ::MapDialogRect(m_hWnd, lpRect);
}

HBRUSH CDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The module's dialog colours, where it set them, behind the dialog and
    // its static texts and buttons.
    const internal::ModuleAnchor& module = *m_pModuleAnchor;
    bool coloured = nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN ||
                    nCtlColor == CTLCOLOR_MSGBOX;
    if (!module.dialogColorsSet || !coloured)
        return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor != CTLCOLOR_DLG)
        pDC->SetBkMode(TRANSPARENT);
    pDC->SetBkColor(module.dialogBackground);
    pDC->SetTextColor(module.dialogText);
    return BackgroundBrush(module.dialogBackground);
}

#include "classlib/controls.h"

#include "classlib/dc.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

namespace {

int Send(const CWnd* wnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return static_cast<int>(::SendMessage(wnd->m_hWnd, message, wParam, lParam));
}

int SendText(const CWnd* wnd, UINT message, WPARAM wParam, LPCSTR text)
{
    return Send(wnd, message, wParam, reinterpret_cast<LPARAM>(text));
}

// An item's text into a CString, through its length message.
void ItemText(const CWnd* wnd, UINT lengthMessage, UINT textMessage, int index, CString& text)
{
    int length = Send(wnd, lengthMessage, static_cast<WPARAM>(index));
    if (length < 0) {
        text.Empty();
        return;
    }
    SendText(wnd, textMessage, static_cast<WPARAM>(index), text.GetBuffer(length));
    text.ReleaseBuffer();
}

} // namespace

CScrollBar* AfxScrollBarFromHandle(HWND hWnd)
{
    // Scroll messages from a window's own bars name no control.
    CWnd* wnd = CWnd::FromHandle(hWnd);
    return wnd && wnd->IsKindOf(RUNTIME_CLASS(CScrollBar)) ? static_cast<CScrollBar*>(wnd) : nullptr;
}

// Statics

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

HICON CStatic::SetIcon(HICON hIcon)
{
    return HICON(WORD(Send(this, STM_SETICON, hIcon.value())));
}

HICON CStatic::GetIcon() const
{
    return HICON(WORD(Send(this, STM_GETICON)));
}

// Buttons

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

// clang-format off
UINT CButton::GetState() const { return static_cast<UINT>(Send(this, BM_GETSTATE)); }
void CButton::SetState(BOOL bHighlight) { Send(this, BM_SETSTATE, bHighlight); }
int CButton::GetCheck() const { return Send(this, BM_GETCHECK); }
void CButton::SetCheck(int nCheck) { Send(this, BM_SETCHECK, static_cast<WPARAM>(nCheck)); }
UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFF; }
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) { Send(this, BM_SETSTYLE, nStyle, bRedraw); }
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
// clang-format on

// Bitmap buttons

CBitmapButton::~CBitmapButton()
{
    FreeBitmaps();
}

void CBitmapButton::FreeBitmaps()
{
    for (HBITMAP* bitmap : {&m_bitmap, &m_bitmapSel, &m_bitmapFocus, &m_bitmapDisabled}) {
        if (*bitmap)
            ::DeleteObject(*bitmap);
        *bitmap = HBITMAP();
    }
}

BOOL CBitmapButton::LoadBitmaps(LPCSTR lpszBitmapResource, LPCSTR lpszBitmapResourceSel,
                                LPCSTR lpszBitmapResourceFocus, LPCSTR lpszBitmapResourceDisabled)
{
    FreeBitmaps();
    HINSTANCE module = GetResourceModule();
    m_bitmap = ::LoadBitmap(module, lpszBitmapResource);
    if (!m_bitmap)
        return FALSE;
    BOOL all = TRUE;
    auto optional = [&](LPCSTR name, HBITMAP& bitmap) {
        if (name && !(bitmap = ::LoadBitmap(module, name)))
            all = FALSE;
    };
    optional(lpszBitmapResourceSel, m_bitmapSel);
    optional(lpszBitmapResourceFocus, m_bitmapFocus);
    optional(lpszBitmapResourceDisabled, m_bitmapDisabled);
    return all;
}

void CBitmapButton::SizeToContent()
{
    BITMAP size{};
    if (!m_bitmap || !::GetObject(m_bitmap, sizeof size, &size))
        return;
    ::SetWindowPos(m_hWnd, HWND(), 0, 0, size.bmWidth, size.bmHeight,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CBitmapButton::AutoLoad(UINT nID, CWnd* pParent)
{
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    CString name;
    GetWindowText(name);
    if (name.IsEmpty())
        return FALSE;
    CString up = name + "U", down = name + "D", focus = name + "F", disabled = name + "X";
    if (!LoadBitmaps(up, down))
        return FALSE;
    // The focus and disabled pictures are there or not.
    HINSTANCE module = GetResourceModule();
    m_bitmapFocus = ::LoadBitmap(module, focus);
    m_bitmapDisabled = ::LoadBitmap(module, disabled);
    SizeToContent();
    return TRUE;
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    HBITMAP shown = m_bitmap;
    if ((item->itemState & ODS_SELECTED) && m_bitmapSel)
        shown = m_bitmapSel;
    else if ((item->itemState & ODS_FOCUS) && m_bitmapFocus)
        shown = m_bitmapFocus;
    else if ((item->itemState & ODS_DISABLED) && m_bitmapDisabled)
        shown = m_bitmapDisabled;
    if (!shown)
        return;
    HDC memory = ::CreateCompatibleDC(item->hDC);
    HGDIOBJ before = ::SelectObject(memory, shown);
    const RECT& place = item->rcItem;
    ::BitBlt(item->hDC, place.left, place.top, place.right - place.left, place.bottom - place.top, memory, 0,
             0, SRCCOPY);
    ::SelectObject(memory, before);
    ::DeleteDC(memory);
}

// Edits

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

DWORD CEdit::GetSel() const
{
    return static_cast<DWORD>(::SendMessage(m_hWnd, EM_GETSEL, 0, 0));
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    DWORD selection = GetSel();
    nStartChar = LOWORD(selection);
    nEndChar = HIWORD(selection);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    Send(this, EM_SETSEL, bNoScroll, MAKELPARAM(static_cast<WORD>(nStartChar), static_cast<WORD>(nEndChar)));
}

// clang-format off
void CEdit::ReplaceSel(LPCSTR lpszNewText) { SendText(this, EM_REPLACESEL, 0, lpszNewText); }
void CEdit::LimitText(int nChars) { Send(this, EM_LIMITTEXT, static_cast<WPARAM>(nChars)); }
BOOL CEdit::GetModify() const { return Send(this, EM_GETMODIFY); }
void CEdit::SetModify(BOOL bModified) { Send(this, EM_SETMODIFY, bModified); }
int CEdit::GetLineCount() const { return Send(this, EM_GETLINECOUNT); }
int CEdit::LineIndex(int nLine) const { return Send(this, EM_LINEINDEX, static_cast<WPARAM>(nLine)); }
int CEdit::LineLength(int nLine) const { return Send(this, EM_LINELENGTH, static_cast<WPARAM>(nLine)); }
int CEdit::LineFromChar(int nIndex) const { return Send(this, EM_LINEFROMCHAR, static_cast<WPARAM>(nIndex)); }
BOOL CEdit::SetReadOnly(BOOL bReadOnly) { return Send(this, EM_SETREADONLY, bReadOnly); }
BOOL CEdit::CanUndo() const { return Send(this, EM_CANUNDO); }
BOOL CEdit::Undo() { return Send(this, EM_UNDO); }
void CEdit::EmptyUndoBuffer() { Send(this, EM_EMPTYUNDOBUFFER); }
void CEdit::Clear() { Send(this, WM_CLEAR); }
void CEdit::Copy() { Send(this, WM_COPY); }
void CEdit::Cut() { Send(this, WM_CUT); }
void CEdit::Paste() { Send(this, WM_PASTE); }
// clang-format on

int CEdit::GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const
{
    // The buffer's first word says how much it holds.
    if (nMaxLength < 2)
        return 0;
    lpszBuffer[0] = static_cast<char>(nMaxLength & 0xFF);
    lpszBuffer[1] = static_cast<char>(nMaxLength >> 8);
    return SendText(this, EM_GETLINE, static_cast<WPARAM>(nIndex), lpszBuffer);
}

// List boxes

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

// clang-format off
int CListBox::GetCount() const { return Send(this, LB_GETCOUNT); }
int CListBox::AddString(LPCSTR lpszItem) { return SendText(this, LB_ADDSTRING, 0, lpszItem); }
int CListBox::InsertString(int nIndex, LPCSTR lpszItem) { return SendText(this, LB_INSERTSTRING, static_cast<WPARAM>(nIndex), lpszItem); }
int CListBox::DeleteString(UINT nIndex) { return Send(this, LB_DELETESTRING, nIndex); }
void CListBox::ResetContent() { Send(this, LB_RESETCONTENT); }
int CListBox::GetCurSel() const { return Send(this, LB_GETCURSEL); }
int CListBox::SetCurSel(int nSelect) { return Send(this, LB_SETCURSEL, static_cast<WPARAM>(nSelect)); }
int CListBox::GetSel(int nIndex) const { return Send(this, LB_GETSEL, static_cast<WPARAM>(nIndex)); }
int CListBox::SetSel(int nIndex, BOOL bSelect) { return Send(this, LB_SETSEL, bSelect, nIndex); }
int CListBox::GetSelCount() const { return Send(this, LB_GETSELCOUNT); }
int CListBox::GetText(int nIndex, LPSTR lpszBuffer) const { return SendText(this, LB_GETTEXT, static_cast<WPARAM>(nIndex), lpszBuffer); }
void CListBox::GetText(int nIndex, CString& rString) const { ItemText(this, LB_GETTEXTLEN, LB_GETTEXT, nIndex, rString); }
int CListBox::GetTextLen(int nIndex) const { return Send(this, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex)); }
int CListBox::FindString(int nStartAfter, LPCSTR lpszItem) const { return SendText(this, LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), lpszItem); }
int CListBox::FindStringExact(int nIndexStart, LPCSTR lpszFind) const { return SendText(this, LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), lpszFind); }
int CListBox::SelectString(int nStartAfter, LPCSTR lpszItem) { return SendText(this, LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), lpszItem); }
DWORD CListBox::GetItemData(int nIndex) const { return static_cast<DWORD>(::SendMessage(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0)); }
int CListBox::SetItemData(int nIndex, DWORD dwItemData) { return Send(this, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), dwItemData); }
int CListBox::GetTopIndex() const { return Send(this, LB_GETTOPINDEX); }
int CListBox::SetTopIndex(int nIndex) { return Send(this, LB_SETTOPINDEX, static_cast<WPARAM>(nIndex)); }
// clang-format on

// Combo boxes

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

// clang-format off
int CComboBox::GetCount() const { return Send(this, CB_GETCOUNT); }
int CComboBox::AddString(LPCSTR lpszString) { return SendText(this, CB_ADDSTRING, 0, lpszString); }
int CComboBox::InsertString(int nIndex, LPCSTR lpszString) { return SendText(this, CB_INSERTSTRING, static_cast<WPARAM>(nIndex), lpszString); }
int CComboBox::DeleteString(UINT nIndex) { return Send(this, CB_DELETESTRING, nIndex); }
void CComboBox::ResetContent() { Send(this, CB_RESETCONTENT); }
int CComboBox::GetCurSel() const { return Send(this, CB_GETCURSEL); }
int CComboBox::SetCurSel(int nSelect) { return Send(this, CB_SETCURSEL, static_cast<WPARAM>(nSelect)); }
int CComboBox::GetLBText(int nIndex, LPSTR lpszText) const { return SendText(this, CB_GETLBTEXT, static_cast<WPARAM>(nIndex), lpszText); }
void CComboBox::GetLBText(int nIndex, CString& rString) const { ItemText(this, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex, rString); }
int CComboBox::GetLBTextLen(int nIndex) const { return Send(this, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)); }
int CComboBox::FindString(int nStartAfter, LPCSTR lpszString) const { return SendText(this, CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), lpszString); }
int CComboBox::FindStringExact(int nIndexStart, LPCSTR lpszFind) const { return SendText(this, CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), lpszFind); }
int CComboBox::SelectString(int nStartAfter, LPCSTR lpszString) { return SendText(this, CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), lpszString); }
DWORD CComboBox::GetItemData(int nIndex) const { return static_cast<DWORD>(::SendMessage(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0)); }
int CComboBox::SetItemData(int nIndex, DWORD dwItemData) { return Send(this, CB_SETITEMDATA, static_cast<WPARAM>(nIndex), dwItemData); }
BOOL CComboBox::LimitText(int nMaxChars) { return Send(this, CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars)); }
void CComboBox::ShowDropDown(BOOL bShowIt) { Send(this, CB_SHOWDROPDOWN, bShowIt); }
BOOL CComboBox::GetDroppedState() const { return Send(this, CB_GETDROPPEDSTATE); }
DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(::SendMessage(m_hWnd, CB_GETEDITSEL, 0, 0)); }
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) { return Send(this, CB_SETEDITSEL, 0, MAKELPARAM(static_cast<WORD>(nStartChar), static_cast<WORD>(nEndChar))); }
// clang-format on

int CComboBox::GetWidestItemWidth() const
{
    CClientDC dc(const_cast<CComboBox*>(this));
    HGDIOBJ before = ::SelectObject(dc.GetSafeHdc(), GetFont());
    int widest = 0;
    for (int i = 0, count = GetCount(); i < count; ++i) {
        CString text;
        GetLBText(i, text);
        widest = std::max<int>(widest, dc.GetTextExtent(text, text.GetLength()).cx);
    }
    ::SelectObject(dc.GetSafeHdc(), before);
    return widest;
}

// Scroll bars

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}

// clang-format off
int CScrollBar::GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
void CScrollBar::GetScrollRange(int* lpMinPos, int* lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) { ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw); }
void CScrollBar::ShowScrollBar(BOOL bShow) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
// clang-format on

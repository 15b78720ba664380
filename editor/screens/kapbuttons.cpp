#include "screens/kapbuttons.h"

#include "base/drawing.h"
#include "screens/kapdlg.h"
#include "screens/screenservices.h"
#include "win/usercalls.h"

namespace {

// Tab, Shift+Tab and the arrow keys move the focus through the parent's tab
// stops; false for any other key.
bool MoveFocusByKey(CWnd* control, UINT key)
{
    bool previous;
    if (key == VK_TAB)
        previous = GetKeyState(VK_SHIFT) < 0;
    else if (key == VK_LEFT || key == VK_UP)
        previous = true;
    else if (key == VK_RIGHT || key == VK_DOWN)
        previous = false;
    else
        return false;
    CWnd* parent = control->GetParent();
    if (!parent)
        return true;
    HWND next = ::GetNextDlgTabItem(parent->GetSafeHwnd(), control->GetSafeHwnd(), previous);
    if (next)
        ::SetFocus(next);
    return true;
}

CKAPDlg* ParentDialog(CWnd* control)
{
    return dynamic_cast<CKAPDlg*>(control->GetParent());
}

// A button of target 1 released in a screen dialog: the dialog's OK in place
// of the button's click, which would send a second one. FALSE when the
// button is no such button.
BOOL PressDialogOk(CButton* button, int16_t target)
{
    CKAPDlg* dialog = ParentDialog(button);
    if (target != 1 || !dialog)
        return FALSE;
    ReleaseCapture();
    button->SetState(FALSE);
    dialog->OnOK();
    return TRUE;
}

} // namespace

// CKAPButton

IMPLEMENT_DYNAMIC(CKAPButton, CButton)

BOOL CKAPButton::Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        int16_t target, int16_t controlType, int32_t fontFlags, int16_t layoutWord,
                        const char* statusText, int16_t deleteFlag, int16_t scaleFlag, int16_t stretchFlag,
                        int16_t keyword, int32_t value, int16_t command, int16_t statusId, int16_t helpId)
{
    return Create(caption, style, rect, parent, id,
                  {.command = command,
                   .keyword = keyword,
                   .value = value,
                   .controlType = controlType,
                   .fontFlags = fontFlags,
                   .target = target,
                   .helpId = helpId,
                   .statusId = statusId,
                   .prompt = statusText ? statusText : "",
                   .deleteFlag = deleteFlag,
                   .scaleFlag = scaleFlag,
                   .stretchFlag = stretchFlag},
                  layoutWord);
}

BOOL CKAPButton::Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        const BindingRecord& binding, int16_t layoutWord)
{
    if (!RegisterKapButtonClass())
        return FALSE;
    m_binding = binding;
    if (!m_binding.helpId)
        m_binding.helpId = static_cast<int16_t>(id);
    m_nLayoutWord = layoutWord;

    DWORD kind;
    switch (m_binding.controlType) {
    case ControlTypeCheckBox:
        kind = BS_AUTOCHECKBOX;
        break;
    case ControlTypeRadioFirst:
        kind = BS_AUTORADIOBUTTON | WS_GROUP;
        break;
    case ControlTypeRadioNext:
        kind = BS_AUTORADIOBUTTON;
        break;
    default:
        kind = LOWORD(style) == 1 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        break;
    }
    DWORD windowStyle = (style & 0xFFFF0000) | kind | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP;
    if (!CWnd::Create("kapbutton", caption, windowStyle,
                      PlacedRect(rect, m_binding.scaleFlag, m_binding.stretchFlag), parent, id))
        return FALSE;
    if (CFont* font = GetStyleFont(static_cast<int16_t>(m_binding.fontFlags), 0, 0))
        SetFont(*font, FALSE);
    if (!IsPushButton())
        win::SayUnfinished("VELORA", "CKAPButton::Create", "check boxes and radio buttons bound to settings");
    return TRUE;
}

void CKAPButton::PostNcDestroy()
{
    CButton::PostNcDestroy();
    if (m_binding.deleteFlag || m_nTemplateDeleteFlag)
        delete this;
}

UINT CKAPButton::OnGetDlgCode()
{
    if (m_binding.controlType == ControlTypeRadioFirst || m_binding.controlType == ControlTypeRadioNext)
        return DLGC_RADIOBUTTON;
    if (m_binding.controlType == ControlTypeCheckBox)
        return DLGC_BUTTON;
    return DLGC_WANTALLKEYS;
}

void CKAPButton::OnKeyDown(UINT key, UINT, UINT)
{
    UINT id = GetDlgCtrlID();
    if (key == VK_RETURN) {
        if (id == IDOK || id == IDCANCEL) {
            if (CKAPDlg* dialog = ParentDialog(this))
                dialog->PostMessage(id == IDOK ? WM_PRESSOK : WM_PRESSCANCEL, 0, 0);
            else
                Default();
            return;
        }
        PressTarget(m_binding.target, id);
        return;
    }
    if (MoveFocusByKey(this, key))
        return;
    Default();
}

void CKAPButton::OnKeyUp(UINT key, UINT, UINT)
{
    if (key == VK_SPACE && IsPushButton() && PressTarget(m_binding.target, GetDlgCtrlID()))
        return;
    Default();
}

void CKAPButton::OnLButtonUp(UINT, CPoint)
{
    if (PressDialogOk(this, m_binding.target))
        return;
    Default();
    if (IsPushButton())
        PressTarget(m_binding.target, GetDlgCtrlID());
}

void CKAPButton::OnSetFocus(CWnd*)
{
    if (IsPushButton()) {
        SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        SetFont(GetFont(), TRUE);
    }
    AnnounceFocus(this, m_binding);
    Default();
}

void CKAPButton::OnKillFocus(CWnd*)
{
    if (IsPushButton() && (GetButtonStyle() & 0x0F) == BS_DEFPUSHBUTTON) {
        SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        SetFont(GetFont(), FALSE);
    }
    Default();
}

// CKAPBmpButton

IMPLEMENT_DYNAMIC(CKAPBmpButton, CBitmapButton)

BOOL CKAPBmpButton::Create(const char* bitmapName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                           int16_t helpId, int16_t target, int32_t fontFlags, int16_t captionPosition,
                           const char* caption, const char* statusText, int16_t deleteFlag, int16_t scaleFlag,
                           int16_t stretchFlag, int16_t statusId)
{
    return Create(bitmapName, style, rect, parent, id,
                  {.fontFlags = fontFlags,
                   .target = target,
                   .helpId = helpId,
                   .statusId = statusId,
                   .prompt = statusText ? statusText : "",
                   .deleteFlag = deleteFlag,
                   .scaleFlag = scaleFlag,
                   .stretchFlag = stretchFlag},
                  caption, captionPosition);
}

BOOL CKAPBmpButton::Create(const char* bitmapName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                           const BindingRecord& binding, const char* caption, int16_t captionPosition)
{
    if (!RegisterKapBitmapButtonClass())
        return FALSE;
    // Unlike the other controls, a help id of 0 stays 0.
    m_binding = binding;
    m_nCaptionPosition = captionPosition;
    m_strCaption = caption ? caption : "";
    DWORD windowStyle = (style & 0xFFFF0000) | BS_OWNERDRAW | WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    if (!CWnd::Create("kapbitmapbutton", bitmapName, windowStyle,
                      PlacedRect(rect, m_binding.scaleFlag, m_binding.stretchFlag), parent, id))
        return FALSE;
    CString name = bitmapName;
    LoadBitmaps(name + "U", name + "D", name + "F");
    return TRUE;
}

void CKAPBmpButton::PostNcDestroy()
{
    CBitmapButton::PostNcDestroy();
    if (m_binding.deleteFlag || m_nTemplateDeleteFlag)
        delete this;
}

void CKAPBmpButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    HBITMAP shown = m_bitmap;
    if ((item->itemState & ODS_SELECTED) && m_bitmapSel)
        shown = m_bitmapSel;
    else if ((item->itemState & ODS_FOCUS) && m_bitmapFocus)
        shown = m_bitmapFocus;
    CDC* dc = CDC::FromHandle(item->hDC);
    const CRect place(item->rcItem);
    if (shown) {
        BITMAP size{};
        ::GetObject(shown, sizeof size, &size);
        CDC memory;
        memory.CreateCompatibleDC(dc);
        HGDIOBJ before = ::SelectObject(memory.GetSafeHdc(), shown);
        dc->StretchBlt(place.left, place.top, place.Width(), place.Height(), &memory, 0, 0, size.bmWidth,
                       size.bmHeight, SRCCOPY);
        ::SelectObject(memory.GetSafeHdc(), before);
    }
    if (m_strCaption.IsEmpty())
        return;
    auto x = static_cast<int>(static_cast<unsigned>(place.Width()) *
                              static_cast<unsigned>(m_nCaptionPosition) / 100u);
    auto y = static_cast<int>(place.Height() * 0.29);
    // The caption lies in the band from 29 to 71 percent of the height; on a
    // button too low for the shared caption font a bold italic Arial of the
    // band's height takes its place.
    int band = static_cast<int>(place.Height() * 0.71) - y;
    CFont smaller;
    CFont* font = &SharedDrawing->titleFont;
    LOGFONT shared{};
    if (::GetObject(font->GetSafeHandle(), sizeof shared, &shared) && std::abs(shared.lfHeight) > band &&
        smaller.CreateFont(band, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS,
                           "Arial Bold Italic"))
        font = &smaller;
    CFont* before = dc->SelectObject(font);
    if (item->itemState & ODS_FOCUS) {
        CSize text = dc->GetTextExtent(m_strCaption, m_strCaption.GetLength());
        CPen* pen = dc->SelectObject(&SharedDrawing->dottedPen);
        CBrush* brush = dc->SelectObject(&SharedDrawing->lightGreyBrush);
        dc->SetBkColor(RGB(192, 192, 192));
        dc->RoundRect(x - text.cx / 2 - static_cast<int>(5 * ScreenSizeFactorX),
                      y - static_cast<int>(1 * ScreenSizeFactorY),
                      x + text.cx / 2 + static_cast<int>(7 * ScreenSizeFactorX),
                      static_cast<int>(place.Height() * 0.71) + static_cast<int>(5 * ScreenSizeFactorY),
                      static_cast<int>(3 * ScreenSizeFactorX), static_cast<int>(3 * ScreenSizeFactorY));
        dc->SelectObject(brush);
        dc->SelectObject(pen);
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextAlign(TA_CENTER | TA_TOP);
    dc->SetTextColor(IsWindowEnabled() ? RGB(0, 0, 0) : RGB(128, 128, 128));
    dc->TextOut(place.left + x, place.top + y, m_strCaption, m_strCaption.GetLength());
    dc->SelectObject(before);
}

UINT CKAPBmpButton::OnGetDlgCode()
{
    return DLGC_WANTALLKEYS;
}

void CKAPBmpButton::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_RETURN) {
        CKAPDlg* dialog = ParentDialog(this);
        if (m_binding.target == 1 && dialog)
            dialog->OnOK();
        else
            PressTarget(m_binding.target, GetDlgCtrlID());
        return;
    }
    if (MoveFocusByKey(this, key))
        return;
    Default();
}

void CKAPBmpButton::OnKeyUp(UINT key, UINT, UINT)
{
    if (key == VK_SPACE && PressTarget(m_binding.target, GetDlgCtrlID()))
        return;
    Default();
}

void CKAPBmpButton::OnLButtonUp(UINT, CPoint)
{
    if (PressDialogOk(this, m_binding.target))
        return;
    CWndProtector held(this);
    if (PressTarget(m_binding.target, GetDlgCtrlID())) {
        // The press may have replaced the window the button was on.
        if (!held.Gone()) {
            ReleaseCapture();
            SetState(FALSE);
        }
        return;
    }
    Default();
}

void CKAPBmpButton::OnSetFocus(CWnd*)
{
    Default();
    // The dialog manager makes a focused push button its default one;
    // the button stays owner-drawn.
    SendMessage(BM_SETSTYLE, BS_OWNERDRAW, FALSE);
    AnnounceFocus(this, m_binding);
}

void CKAPBmpButton::OnKillFocus(CWnd*)
{
    Default();
    SendMessage(BM_SETSTYLE, BS_OWNERDRAW, FALSE);
}

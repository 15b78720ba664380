#include "screens/kapcontrols.h"

#include "base/drawing.h"
#include "screens/frameservices.h"
#include "screens/kapdlg.h"
#include "screens/screenservices.h"
#include "screens/screenstate.h"
#include "screens/valuetext.h"
#include "screens/vynindex.h"

#include "base/utilities.h"
#include "base/waitcursor.h"
#include "qenvyn/records.h"
#include "tessaro/tessaro.h"
#include "win/exports.h"
#include "win/usercalls.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

constinit WNDPROC& KapEditSystemProc = TheScreensState.KapEditSystemProc;
constinit WNDPROC& KapComboBoxSystemProc = TheScreensState.KapComboBoxSystemProc;
constinit WNDPROC& KapButtonSystemProc = TheScreensState.KapButtonSystemProc;
constinit WNDPROC& KapBitmapButtonSystemProc = TheScreensState.KapBitmapButtonSystemProc;

namespace {

BOOL RegisterSuperclass(const char* className, const char* systemClass, WNDPROC& systemProc)
{
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASS windowClass{};
    if (GetClassInfo(instance, className, &windowClass))
        return TRUE;
    if (!GetClassInfo(HINSTANCE{}, systemClass, &windowClass))
        return FALSE;
    systemProc = windowClass.lpfnWndProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    return RegisterClass(&windowClass) != 0;
}

} // namespace

LRESULT ControlValueStatus(const BindingRecord& binding)
{
    if (binding.enabled <= 0 || binding.notApplicable)
        return -1;
    int16_t keyword = binding.keyword;
    if (keyword == 0 || (keyword >= 20000 && keyword <= 20003) || keyword == 20020 || keyword == 20021)
        return -2;
    return binding.valueStatus;
}

// The message maps shared by the buttons and by the value controls; each
// control's own map, where it has one, comes before them.

template <class Base> const AFX_MSGMAP* KapButtonMessages<Base>::GetThisMessageMap()
{
    using ThisClass [[maybe_unused]] = KapButtonMessages;
    static const AFX_MSGMAP_ENTRY entries[] = {ON_WM_GETDLGCODE() ON_WM_KEYDOWN() ON_WM_KEYUP()
                                                   ON_WM_LBUTTONUP() ON_WM_SETFOCUS()
                                                       ON_WM_KILLFOCUS(){0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {&Base::GetThisMessageMap, entries};
    return &map;
}

template <class Base> const AFX_MSGMAP* KapValueMessages<Base>::GetThisMessageMap()
{
    using ThisClass [[maybe_unused]] = KapValueMessages;
    static const AFX_MSGMAP_ENTRY entries[] = {
        ON_MESSAGE(WM_STOREVALUE, OnStoreValue) ON_MESSAGE(WM_REFRESHVALUE, OnRefreshValue)
            ON_MESSAGE(WM_GETVALUESTATUS, OnGetValueStatus){0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {&Base::GetThisMessageMap, entries};
    return &map;
}

template class KapButtonMessages<CButton>;
template class KapButtonMessages<CBitmapButton>;
template class KapValueMessages<CEdit>;
template class KapValueMessages<CComboBox>;

CRect PlacedRect(const RECT& rect, int16_t scaleFlag, int16_t stretchFlag)
{
    CRect placed(rect);
    if (stretchFlag)
        placed.SetRect(static_cast<int>(placed.left * ScreenSizeFactorX),
                       static_cast<int>(placed.top * ScreenSizeFactorY),
                       static_cast<int>(placed.right * ScreenSizeFactorX),
                       static_cast<int>(placed.bottom * ScreenSizeFactorY));
    if (scaleFlag)
        placed.SetRect(ScaleX(placed.left), ScaleY(placed.top), ScaleX(placed.right), ScaleY(placed.bottom));
    return placed;
}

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

// What pressing a target starts: a module state, a screen-defined or tab
// dialog (navigation), or a screen button command.
bool IsNavigationTarget(int16_t target, UINT id)
{
    return (target >= 2500 && target <= 3999) || (target >= 0 && target < 38 && id >= 10000 && id <= 10199);
}

bool IsCommandTarget(int16_t target)
{
    return target >= 31000 && target <= 31999;
}

// Presses a navigation or command target; false when the target is
// neither.
bool PressTarget(int16_t target, UINT id)
{
    if (!IsNavigationTarget(target, id) && !IsCommandTarget(target))
        return false;
    win::SayUnfinished("VELORA", "CKAPButton", "navigation and screen button commands of the main frame");
    return true;
}

void ShowStatusPrompt()
{
    win::SayUnfinished("VELORA", "the editor's controls", "their prompt in the main frame's status bar");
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

// RUN-PERIOD's years, which are shown without thousands commas.
BOOL IsRunPeriodYear(int16_t command, int16_t keyword)
{
    static VynIndex beginYear{"RUN-PERIOD", "BEGIN-YEAR"};
    static VynIndex endYear{"RUN-PERIOD", "END-YEAR"};
    BOOL resolved = beginYear.Resolve();
    resolved = endYear.Resolve() && resolved;
    return resolved && command == beginYear.command &&
           (keyword == beginYear.keyword || keyword == endYear.keyword);
}

// A control that took the focus shows its prompt and tells its parent.
void AnnounceFocus(CWnd* control)
{
    ShowStatusPrompt();
    if (CWnd* parent = control->GetParent())
        parent->SendMessage(WM_CTRLFOCUS, control->GetDlgCtrlID(), 0);
}

} // namespace

BOOL RegisterKapEditClass()
{
    return RegisterSuperclass("kapedit", "edit", KapEditSystemProc);
}

BOOL RegisterKapComboBoxClass()
{
    return RegisterSuperclass("kapcombobox", "combobox", KapComboBoxSystemProc);
}

BOOL RegisterKapButtonClass()
{
    return RegisterSuperclass("kapbutton", "button", KapButtonSystemProc);
}

BOOL RegisterKapBitmapButtonClass()
{
    return RegisterSuperclass("kapbitmapbutton", "button", KapBitmapButtonSystemProc);
}

void RegisterControlClasses()
{
    RegisterKapBitmapButtonClass();
    RegisterKapButtonClass();
    RegisterKapEditClass();
    RegisterKapComboBoxClass();
}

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
    AnnounceFocus(this);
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
    if (PressTarget(m_binding.target, GetDlgCtrlID())) {
        ReleaseCapture();
        SetState(FALSE);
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
    AnnounceFocus(this);
}

void CKAPBmpButton::OnKillFocus(CWnd*)
{
    Default();
    SendMessage(BM_SETSTYLE, BS_OWNERDRAW, FALSE);
}

// CKAPEdit

IMPLEMENT_DYNAMIC(CKAPEdit, CEdit)

BEGIN_MESSAGE_MAP(CKAPEdit, KapValueMessages<CEdit>)
ON_WM_CHAR()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL CKAPEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, int16_t controlType,
                      int16_t dataType, int32_t fontStyle, int16_t precisionOrLimit, const char* prompt,
                      int16_t command, int16_t keyword, int16_t elementCount, int16_t symbolType,
                      int16_t element, int32_t reference, int16_t helpId, int16_t statusId, int16_t nameField,
                      int16_t blankDefaults)
{
    BindingRecord binding{.command = command,
                          .keyword = keyword,
                          .reference = reference,
                          .dataType = dataType,
                          .symbolType = symbolType,
                          .elementCount = elementCount,
                          .controlType = controlType,
                          .fontFlags = fontStyle,
                          .precisionOrLimit = precisionOrLimit,
                          .helpId = helpId,
                          .statusId = statusId,
                          .prompt = prompt ? prompt : ""};
    SetBindingElement(binding, element);
    return Create(style, rect, parent, id, binding, nameField, blankDefaults);
}

BOOL CKAPEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, const BindingRecord& binding,
                      int16_t nameField, int16_t blankDefaults)
{
    if (!RegisterKapEditClass())
        return FALSE;
    if (!CWnd::Create("kapedit", "", style | WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, id))
        return FALSE;
    m_bProgramCreated = 1;
    m_binding = binding;
    if (!m_binding.helpId)
        m_binding.helpId = static_cast<int16_t>(id);
    m_binding.valueStatus = binding.command == 0 ? 100 : 0;
    m_nDisplayDataType = binding.dataType;
    m_bNameField = nameField;
    m_bBlankDefaults = blankDefaults;
    m_bCommas = IsRunPeriodYear(binding.command, binding.keyword) ? 0 : 1;
    if (CFont* font = GetStyleFont(static_cast<int16_t>(binding.fontFlags), 0, 0))
        SetFont(*font, FALSE);
    OnRefreshValue();
    return TRUE;
}

void CKAPEdit::PostNcDestroy()
{
    CEdit::PostNcDestroy();
    if (m_bProgramCreated || m_bClassCreated)
        delete this;
}

BOOL CKAPEdit::TakesText() const
{
    // Settings of the project and controls bound to nothing hold text as
    // data type 0; values of the model as its text types.
    return IsTextDataType(m_binding.dataType, m_binding.keyword, IsBoundToCommand(m_binding));
}

void CKAPEdit::OnChar(UINT key, UINT, UINT)
{
    if (key == '\t' || key == 3) {
        Default();
        return;
    }
    if (m_binding.enabled <= 0 || m_binding.notApplicable || m_bNameLock) {
        MessageBeep(0);
        return;
    }
    bool navEdit = m_binding.controlType == ControlTypeNavEdit;
    if (m_bNameField && !navEdit && key < 128 &&
        std::strchr(" !\"#$%&'()*+,/:;<=>?@[\\]^`{|}", static_cast<int>(key))) {
        MessageBeep(0);
        return;
    }
    bool passes = std::strchr("#$%&'(", static_cast<int>(key)) && key != 0;
    if (!navEdit && (key == '\b' || key == '.'))
        passes = true;
    if (!passes) {
        if (key == '\r' && !IsFreeText()) {
            if (navEdit && m_binding.target > 0)
                PressTarget(m_binding.target, GetDlgCtrlID());
            else if (GetModify())
                StoreValue();
            return;
        }
        if (navEdit) {
            MessageBeep(0);
            return;
        }
        if (!TakesCharacter(key)) {
            MessageBeep(0);
            return;
        }
    }
    Default();
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_EDITCHAR, GetDlgCtrlID(), 0);
}

BOOL CKAPEdit::TakesCharacter(UINT key) const
{
    if (TakesText()) {
        // A component's name may hold '*', no value of a keyword.
        if (key == '*' && IsBoundToCommand(m_binding) && m_binding.keyword != 0)
            return FALSE;
        return GetWindowTextLength() < std::min<int>(m_binding.precisionOrLimit, EditTextLimit);
    }
    if (IsNumericDataType(m_nDisplayDataType, IsBoundToCommand(m_binding))) {
        if ((key >= '0' && key <= '9') || key == '-')
            return TRUE;
        return m_binding.precisionOrLimit > 0 && (key == 'E' || key == 'e');
    }
    return TRUE; // a symbol's name
}

int16_t CKAPEdit::StoreValue()
{
    if (!GetModify())
        return 1;
    CString text;
    GetWindowText(text);
    SetModify(FALSE);
    if (m_binding.command == UnboundCommand)
        return 1; // its dialog reads the text
    UINT id = GetDlgCtrlID();
    CString message;
    BOOL rangeRefused = FALSE;
    BOOL stored = FALSE;
    CWndProtector held(this);
    if (m_binding.command == 0) {
        stored = StoreProjectSetting(text, id);
    } else if (ISVALIDVYNCOMMAND(m_binding.command)) {
        stored = StoreModelValue(text, message, rangeRefused);
        if (held.Gone())
            return rangeRefused ? 0 : 1;
    }
    if (stored) {
        MarkProjectModified();
        CWnd* parent = GetParent();
        if (EditTrackingIsOn() && parent)
            ApplyControlModifications(this, parent);
        if (held.Gone())
            return 1;
        parent = GetParent();
        if (parent && id >= 31000 && id <= 31999)
            parent->PostMessage(WM_STOREVALUE, id, 0);
        return 1;
    }
    if (!message.IsEmpty())
        AfxMessageBox(message);
    if (!held.Gone())
        OnRefreshValue();
    return rangeRefused ? 0 : 1;
}

BOOL CKAPEdit::StoreProjectSetting(const CString& text, UINT id)
{
    // A setting a screen only shows, and the types no setting has.
    int16_t type = m_binding.dataType;
    if (id == 31606 || (type != 0 && type != 1 && type != 3 && type != 4))
        return FALSE;
    if (!StoreCurrentProjectSetting(text, m_binding.keyword))
        return FALSE;
    TESSAROADDVYNMOD(0, m_binding.keyword, 0, 0, 0, 1);
    return TRUE;
}

BOOL CKAPEdit::StoreModelValue(const CString& text, CString& message, BOOL& rangeRefused)
{
    const BindingRecord& b = m_binding;
    CWnd* owner = GetOwnerDialog(GetParent());
    if (!EnsureTitleComponent(b.command, owner)) {
        message = "Error encountered creating TITLE component.";
        return FALSE;
    }
    if (IsNumericDataType(b.dataType, TRUE)) {
        if (!CheckValueRange(b.command, b.keyword, ParseNumberText(text), b.precisionOrLimit, message, 0)) {
            rangeRefused = TRUE;
            return FALSE;
        }
        // A caution: shown, and the value kept.
        if (!message.IsEmpty()) {
            AfxMessageBox(message);
            message.Empty();
        }
    }
    {
        WaitCursor wait;
        VYNSETDATA(b.command, b.keyword, const_cast<char*>(static_cast<LPCSTR>(text)), -1, 0, 0,
                   EditTrackingIsOn(), b.arrayElement, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    }
    if (!CommitControlEdit(owner))
        return FALSE;
    m_binding.valueStatus = GETVYNDATATYPE(b.command, b.keyword, b.arrayElement, -1, 0);
    return TRUE;
}

LRESULT CKAPEdit::OnRefreshValue(WPARAM, LPARAM)
{
    if (IsFreeText())
        return 1;
    const BindingRecord& b = m_binding;
    UINT id = GetDlgCtrlID();
    if (IsBoundToCommand(b) && b.keyword != UnboundCommand)
        m_bNameLock = ISVYNUSERSYMBOL(b.command, b.reference, 0, -1, -1, -1, -1) ? 0 : 1;
    CString text;
    BOOL notApplicable = FALSE;
    if (b.command == UnboundCommand || b.keyword == UnboundCommand) {
        text.Format("NYI %d", id);
    } else if (IsNumericDataType(m_nDisplayDataType, b.command != 0)) {
        if (b.command == 0)
            ShowSettingNumber(text, id);
        else if (ISVALIDVYNCOMMAND(b.command))
            notApplicable = ShowModelValue(text, id);
        else
            text = "---";
    } else if (b.command == 0 && m_nDisplayDataType == 0) {
        if (const void* setting = CurrentProjectSetting(b.keyword))
            text = static_cast<const char*>(setting);
        else if (id >= 31000 && id <= 31999)
            GetWindowText(text);
        else
            text.Format("VL %d", id);
    } else if (!ISVALIDVYNCOMMAND(b.command)) {
        text.Format("NYI %d", id);
    } else {
        notApplicable = ShowModelValue(text, id);
    }
    SetNotApplicable(notApplicable);
    Invalidate();
    SetWindowText(text);
    SetModify(FALSE);
    m_strDisplayText = text;
    return 1;
}

void CKAPEdit::ShowSettingNumber(CString& text, UINT id) const
{
    const void* setting = CurrentProjectSetting(m_binding.keyword);
    if (!setting) {
        text.Format("VL %d", id);
        return;
    }
    if (m_nDisplayDataType == 1) {
        int16_t value = 0;
        std::memcpy(&value, setting, sizeof value);
        text.Format("%d", value);
    } else if (m_nDisplayDataType == 3) {
        float value = 0;
        std::memcpy(&value, setting, sizeof value);
        FormatNumberText(text, value, m_binding.precisionOrLimit, FALSE);
    } else {
        double value = 0;
        std::memcpy(&value, setting, sizeof value);
        text.Format("%.*f", std::clamp<int>(m_binding.precisionOrLimit, 0, 7), value);
    }
}

BOOL CKAPEdit::ShowModelValue(CString& text, UINT id)
{
    BindingRecord& b = m_binding;
    // Room for a whole array or list, and never less than a text.
    std::size_t count = b.arrayElement < 0 && b.listElement < 0 ? std::max<int>(1, b.elementCount) : 1;
    std::vector<std::byte> buffer(std::max<std::size_t>(count * 4, 144), std::byte{0});
    b.valueStatus = VYNRETRIEVEDATA(b.command, b.keyword, buffer.data(), b.reference, b.arrayElement,
                                    b.listElement, 0, -1, -1, -1, -1, 0, 2);
    int32_t word = 0;
    std::memcpy(&word, buffer.data(), sizeof word);
    float value = std::bit_cast<float>(word);
    if (value == qenvyn::ValueUnused && !m_bBlankDefaults) {
        text = "n/a";
        return TRUE;
    }
    if (AskingForRequiredValues() && (b.valueStatus == 9 || b.valueStatus == 10))
        return FALSE;
    BOOL shown = b.valueStatus != 0 && !ISVYNRESERVEDVALUE(value) &&
                 (!m_bBlankDefaults || (b.valueStatus != 1 && b.valueStatus != 2));
    if (!shown)
        return FALSE;
    if (IsNumericDataType(m_nDisplayDataType, TRUE)) {
        if (b.precisionOrLimit > 7)
            b.precisionOrLimit = 7;
        FormatNumberText(text, value, b.precisionOrLimit, m_bCommas);
        // Hour values in narrow columns keep three characters.
        if (id >= 31570 && id <= 31593 && CharWidthRatio < 1.2f && text.GetLength() > 3)
            text = value > 0 && value < 1 ? text.Right(3) : text.Left(3);
    } else if (TakesText()) {
        const char* stored = reinterpret_cast<const char*>(buffer.data());
        text = CString(stored, static_cast<int>(strnlen(stored, buffer.size() - 1)));
    } else {
        text = GetSymbolName(word, b.symbolType);
    }
    return FALSE;
}

void CKAPEdit::SetNotApplicable(BOOL notApplicable)
{
    if ((m_binding.notApplicable != 0) == (notApplicable != 0))
        return;
    m_binding.notApplicable = notApplicable ? 1 : 0;
    auto style = static_cast<int16_t>(notApplicable ? FontItalic : m_binding.fontFlags);
    if (CFont* font = GetStyleFont(style, 0, 0))
        SetFont(*font, TRUE);
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_REDRAWLABEL, GetDlgCtrlID(), m_binding.notApplicable);
}

LRESULT CKAPEdit::OnStoreValue(WPARAM, LPARAM)
{
    return StoreValue();
}

LRESULT CKAPEdit::OnGetValueStatus(WPARAM, LPARAM)
{
    return ControlValueStatus(m_binding);
}

void CKAPEdit::OnSetFocus(CWnd*)
{
    AnnounceFocus(this);
    Default();
}

void CKAPEdit::OnKillFocus(CWnd*)
{
    if (GetModify())
        StoreValue();
    Default();
}

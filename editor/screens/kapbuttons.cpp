/*
 * Implements two kinds of button controls with their shared helpers. CKAPButton is a text push
 * button, check box or radio button, and CKAPBmpButton is an owner-drawn bitmap button with an
 * optional caption. Each can be created from positional words, from a BindingRecord, or from a
 * control record (placed by PlacedRecordRect and bound by RecordBinding). Creation fills
 * m_binding, whose target, delete flag and setting keyword drive the later handlers. Enter, Tab
 * and arrow keys go through ButtonKeyDown and MoveFocusByKey, and clicks end in PressTarget or a
 * dialog's OK. Buttons bound to a project setting show it after creation and store it when
 * clicked, before the default click handling.
 */
#include "screens/kapbuttons.h"

#include "base/drawing.h"
#include "screens/controlservices.h"
#include "screens/frameservices.h"
#include "screens/kapdlg.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"

#include "panorix/panorix.h"
#include "panorix/pxcontrol.h"
#include "panorix/pxdefdata.h"
#include "tessaro/tessaro.h"
#include "win/usercalls.h"

#include <cstring>

namespace {

// Null when the parent is not a CKAPDlg.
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
    // The default handling, which would release the capture taken at the press and raise the
    // button, is skipped, so both are done here before the dialog's OK.
    ReleaseCapture();
    button->SetState(FALSE);
    dialog->OnOK();
    return TRUE;
}

// A button of a project setting bound to anything else.
void SayNoModelAccess()
{
    AfxMessageBox("No button control access to VYN data implemented.");
}

} // namespace

// Tab, Shift+Tab and the arrow keys move the focus through the parent's tab
// stops; false for any other key.
bool MoveFocusByKey(CWnd* control, UINT key)
{
    // For Tab, a negative GetKeyState result (high bit set) means Shift is held, so the search
    // goes backward.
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
    // Without a parent the key still counts as handled, so the caller skips the default handling.
    if (!parent)
        return true;
    // Finds the next control with a tab stop in the parent, searching backward when previous is
    // true; if none is found the focus stays.
    HWND next = ::GetNextDlgTabItem(parent->GetSafeHwnd(), control->GetSafeHwnd(), previous);
    if (next)
        ::SetFocus(next);
    return true;
}

// The record's rectangle in the parent's pixels. Screen size factors come first when stretching,
// then ScaleX/ScaleY when scaling, then the y offset. Negative x or y counts from the parent's
// right or bottom edge, and a negative size reaches that far short of the edge. Example:
// parentWidth 800, x -100, width -10 gives x 700 and width -10 + 800 - 700 = 90, so the button
// ends 10 pixels from the edge.
CRect PlacedRecordRect(const CPXControl& record, int16_t yOffset, int16_t scaleFlag, int16_t stretchFlag,
                       int16_t parentWidth, int16_t parentHeight)
{
    float sx = stretchFlag ? ScreenSizeFactorX : 1.0f;
    float sy = stretchFlag ? ScreenSizeFactorY : 1.0f;
    int x = static_cast<int>(record.m_nX * sx);
    int y = static_cast<int>(record.m_nY * sy);
    int width = static_cast<int>(record.m_nWidth * sx);
    int height = static_cast<int>(record.m_nHeight * sy);
    if (scaleFlag) {
        x = ScaleX(x);
        y = ScaleY(y);
        width = ScaleX(width);
        height = ScaleY(height);
    }
    // The offset is added before the negative test: y -50 with offset 20 becomes -30, then
    // parentHeight - 30.
    y += yOffset;
    if (x < 0)
        x += parentWidth;
    if (y < 0)
        y += parentHeight;
    if (width < 0)
        width += parentWidth - x;
    if (height < 0)
        height += parentHeight - y;
    return CRect(x, y, x + width, y + height);
}

// The help id falls back to the record's m_nID when m_nID2 is 0. The prompt is text 7 and the font
// flags are the record's font word.
BindingRecord RecordBinding(const CPXControl& record, int16_t deleteFlag, int16_t scaleFlag, int16_t stretchFlag)
{
    BindingRecord binding{.command = record.m_nCommand,
                          .keyword = record.m_nKeyword,
                          .dataType = record.m_nDataType,
                          .symbolType = record.m_nSymbolType,
                          .elementCount = record.m_nElementCount,
                          .value = record.m_lValue,
                          .controlType = record.m_nType,
                          .fontFlags = static_cast<int32_t>(record.m_dwFont),
                          .target = record.m_nTarget,
                          .helpId = record.m_nID2 ? record.m_nID2 : record.m_nID,
                          .statusId = record.m_nID3,
                          .prompt = record.m_strText7,
                          .enabled = record.m_bEnabled,
                          .deleteFlag = deleteFlag,
                          .scaleFlag = scaleFlag,
                          .stretchFlag = stretchFlag};
    // A record with a keyword set and bound to a command gets, as its keyword, the index
    // GETCOMMANDTYPEOFFSETKEYWORDINDEX gives for its command and keyword.
    if (record.m_bKeywordSet && IsBoundToCommand(binding))
        binding.keyword =
            static_cast<int16_t>(GETCOMMANDTYPEOFFSETKEYWORDINDEX(record.m_nCommand, record.m_nKeyword, -1));
    SetBindingElement(binding, record.m_nElement);
    return binding;
}

// An empty prompt of a Vyn binding takes its keyword's default prompt. It stays empty when no
// default data exists.
void DefaultPrompt(BindingRecord& binding)
{
    if (binding.prompt.IsEmpty() && IsVynBinding(binding.command, binding.keyword))
        if (const CPXDefData* data = PXGETDEFAULTDATA(binding.keyword))
            binding.prompt = data->m_strPrompt;
}

// Binding of a value control: target, value and control type keep the BindingRecord defaults, and
// a null prompt becomes empty.
BindingRecord ValueBinding(int16_t command, int16_t keyword, int16_t dataType, int16_t symbolType,
                           int16_t elementCount, int16_t element, int32_t fontFlags, const char* prompt,
                           int16_t helpId, int16_t statusId, int16_t deleteFlag, int16_t scaleFlag,
                           int16_t stretchFlag)
{
    BindingRecord binding{.command = command,
                          .keyword = keyword,
                          .dataType = dataType,
                          .symbolType = symbolType,
                          .elementCount = elementCount,
                          .fontFlags = fontFlags,
                          .helpId = helpId,
                          .statusId = statusId,
                          .prompt = prompt ? prompt : "",
                          .deleteFlag = deleteFlag,
                          .scaleFlag = scaleFlag,
                          .stretchFlag = stretchFlag};
    SetBindingElement(binding, element);
    return binding;
}

// Handles a key press for both button kinds. TRUE means handled; FALSE lets the caller run the
// default handling. closesDialog is TRUE for CKAPButton and FALSE for CKAPBmpButton.
BOOL ButtonKeyDown(CButton* button, UINT key, int16_t target, BOOL closesDialog)
{
    if (key == VK_RETURN) {
        CKAPDlg* dialog = ParentDialog(button);
        UINT id = button->GetDlgCtrlID();
        if (closesDialog && (id == IDOK || id == IDCANCEL)) {
            // Such a button never follows its target on Enter.
            if (!dialog)
                return FALSE;
            // Posted, so the dialog acts on it only after this key message has been handled.
            dialog->PostMessage(id == IDOK ? WM_PRESSOK : WM_PRESSCANCEL, 0, 0);
        } else if (!closesDialog && target == 1 && dialog) {
            // Without the closing case, a target of 1 in a dialog means the dialog's OK. Any other
            // Enter presses the button's target.
            dialog->OnOK();
        } else {
            PressTarget(target, id);
        }
        return TRUE;
    }
    // Keys other than Enter and the focus keys fall to the default handling.
    return MoveFocusByKey(button, key) ? TRUE : FALSE;
}

// CKAPButton

IMPLEMENT_DYNAMIC(CKAPButton, CButton)

BEGIN_MESSAGE_MAP(CKAPButton, KapButtonMessages<CButton>)
ON_WM_CREATE()
ON_WM_SYSKEYDOWN()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CKAPButton::Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        int16_t target, int16_t controlType, int32_t fontFlags, int16_t layoutWord,
                        const char* statusText, int16_t deleteFlag, int16_t scaleFlag, int16_t stretchFlag,
                        int16_t keyword, int32_t value, int16_t command, int16_t statusId, int16_t helpId)
{
    // Packs the positional words into a binding record. Fields not named here keep their
    // BindingRecord defaults, and a null status text becomes empty.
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
    // The "kapbutton" class must be registered before the window can be made from it.
    if (!RegisterKapButtonClass())
        return FALSE;
    m_binding = binding;
    // Unlike the bitmap button, a help id of 0 becomes the control id.
    if (!m_binding.helpId)
        m_binding.helpId = static_cast<int16_t>(id);
    m_nLayoutWord = layoutWord;

    // The control type picks the button kind. Any other type is a push button, and it is the
    // default one when the style's low word is exactly 1.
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
    // Only the high word of the caller's style is kept; the low word served only to choose the
    // kind. Example: 0x50000001 keeps 0x50000000 and adds BS_DEFPUSHBUTTON.
    DWORD windowStyle = (style & 0xFFFF0000) | kind | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP;
    if (!CWnd::Create("kapbutton", caption, windowStyle,
                      PlacedRect(rect, m_binding.scaleFlag, m_binding.stretchFlag), parent, id))
        return FALSE;
    // The font is taken unstretched here, while CreateFromItem passes the record's stretch flag.
    FinishCreation(0);
    return TRUE;
}

// The record's precision word becomes the layout word, text 1 the caption and m_nID the control
// id. A record never makes a default push button.
BOOL CKAPButton::CreateFromItem(CWnd* parent, const CPXControl& record, int16_t yOffset, int16_t deleteFlag,
                                int16_t scaleFlag, int16_t stretchFlag, int16_t parentWidth, int16_t parentHeight)
{
    if (!RegisterKapButtonClass())
        return FALSE;
    m_binding = RecordBinding(record, deleteFlag, scaleFlag, stretchFlag);
    m_nLayoutWord = record.m_nPrecision;
    DWORD kind = BS_PUSHBUTTON;
    if (record.m_nType == ControlTypeCheckBox)
        kind = BS_AUTOCHECKBOX;
    else if (record.m_nType == ControlTypeRadioFirst)
        kind = BS_AUTORADIOBUTTON | WS_GROUP;
    else if (record.m_nType == ControlTypeRadioNext)
        kind = BS_AUTORADIOBUTTON;
    DWORD style = kind | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP;
    if (!CWnd::Create("kapbutton", record.m_strText1, style,
                      PlacedRecordRect(record, yOffset, scaleFlag, stretchFlag, parentWidth, parentHeight), parent,
                      record.m_nID))
        return FALSE;
    FinishCreation(stretchFlag);
    return TRUE;
}

// The style font comes from the low 16 bits of the font flags and is set without redrawing. A
// setting button then shows its setting's current value.
void CKAPButton::FinishCreation(int16_t stretchFlag)
{
    if (CFont* font = GetStyleFont(static_cast<int16_t>(m_binding.fontFlags), 0, stretchFlag))
        SetFont(*font, FALSE);
    if (!m_binding.enabled)
        EnableWindow(FALSE);
    if (IsSettingButton())
        ShowValue();
}

// Default creates the window first; a result of -1 means creation failed, and the binding is left
// alone.
int CKAPButton::OnCreate(LPCREATESTRUCT)
{
    auto result = static_cast<int>(Default());
    // A window attached from a template gets a binding of its own: its control id as target, a
    // plain button with the label font, and no command, keyword or value. It is deleted through
    // m_nTemplateDeleteFlag instead of the binding's delete flag.
    if (result != -1 && m_nTemplateDeleteFlag) {
        m_binding.target = static_cast<int16_t>(GetDlgCtrlID());
        m_binding.controlType = ControlTypeButton;
        m_binding.fontFlags = FontLabel;
        m_binding.command = m_binding.keyword = -1;
        m_binding.value = -1;
        m_binding.deleteFlag = 0;
        // Without the program's drawing objects (a window of another
        // program's making) the system font stays.
        if (CFont* font = SharedDrawing ? GetStyleFont(FontLabel, 0, 0) : nullptr)
            SetFont(*font, FALSE);
    }
    return result;
}

// Only project settings (command 0) can be read; any other command only shows the message.
void CKAPButton::ShowValue()
{
    if (m_binding.command != 0) {
        SayNoModelAccess();
        return;
    }
    const void* setting = CurrentProjectSetting(m_binding.keyword);
    if (!setting)
        return;
    int16_t value = 0;
    // The first two bytes of the setting are read as a 16-bit value.
    std::memcpy(&value, setting, sizeof value);
    bool radio = m_binding.controlType == ControlTypeRadioFirst || m_binding.controlType == ControlTypeRadioNext;
    // A radio button is checked when the setting equals the low 16 bits of its value; any other
    // button is checked when the setting is nonzero.
    if ((radio && value == static_cast<int16_t>(m_binding.value)) || (!radio && value != 0))
        SetCheck(1);
}

// Called before the default handling toggles the check, so it stores the coming state. Example: a
// checked check box stores 0; a radio button of value 0x00010003 stores 3.
void CKAPButton::StoreValue()
{
    if (m_binding.command != 0) {
        SayNoModelAccess();
        return;
    }
    bool radio = m_binding.controlType == ControlTypeRadioFirst || m_binding.controlType == ControlTypeRadioNext;
    // The state the click or space bar is about to give the button.
    auto value = static_cast<int16_t>(radio ? m_binding.value & 0xFFFF : (GetCheck() ? 0 : 1));
    // TESSAROADDVYNMOD gets the change only when the setting was stored.
    BOOL stored = SetCurrentProjectSetting(&value, m_binding.keyword);
    if (stored)
        TESSAROADDVYNMOD(0, m_binding.keyword, 0, 0, 0, 1);
    UINT id = GetDlgCtrlID();
    // The id is read now because ApplyControlModifications may destroy this button. Ids 31000 to
    // 31999 have the parent notified.
    bool notify = id >= 31000 && id <= 31999;
    CWndProtector held(this);
    CWnd* parent = GetParent();
    if (stored && parent && EditTrackingIsOn()) {
        ApplyControlModifications(this, parent);
        // Once the button is gone, neither the redraw nor the notice happens.
        if (held.Gone())
            return;
        parent = GetParent();
        // The parent is fetched again after the modifications. The control whose id is the target
        // is redrawn at once, when there is one.
        if (CWnd* redrawn = parent && m_binding.target ? parent->GetDlgItem(m_binding.target) : nullptr)
            ::RedrawWindow(redrawn->GetSafeHwnd(), nullptr, HRGN(), RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    }
    // The notice is posted whether or not the value was stored.
    if (notify && parent)
        parent->PostMessage(WM_STOREVALUE, id, 0);
}

// A button created with a delete flag, or attached from a template, deletes itself. This is its
// last use, after the base class is done.
void CKAPButton::PostNcDestroy()
{
    CButton::PostNcDestroy();
    if (m_binding.deleteFlag || m_nTemplateDeleteFlag)
        delete this;
}

// Radio buttons and check boxes leave Tab and arrows to the dialog manager. A push button asks for
// all keys so that Enter, Tab and arrows reach OnKeyDown and ButtonKeyDown.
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
    if (!ButtonKeyDown(this, key, m_binding.target, TRUE))
        Default();
}

// Releasing space on a setting button stores the value before the default handling clicks it. On
// other buttons the release presses the target, and the default handling runs when PressTarget
// returns false.
void CKAPButton::OnKeyUp(UINT key, UINT, UINT)
{
    if (key == VK_SPACE && IsSettingButton()) {
        StoreValue();
        if (m_hWnd)
            Default();
        return;
    }
    if (key == VK_SPACE && PressTarget(m_binding.target, GetDlgCtrlID()))
        return;
    Default();
}

// Button of target 1 in a dialog: the dialog's OK and nothing else. A setting button stores first,
// then the default click, which toggles the check.
void CKAPButton::OnLButtonUp(UINT, CPoint)
{
    if (PressDialogOk(this, m_binding.target))
        return;
    if (IsSettingButton()) {
        CWndProtector held(this);
        StoreValue();
        if (!held.Gone())
            Default();
        return;
    }
    // Other buttons click by default first, then press their target, unless the click destroyed
    // the button.
    CWndProtector held(this);
    Default();
    if (!held.Gone())
        PressTarget(m_binding.target, GetDlgCtrlID());
}

// F1 comes here as a system key only with Alt held; it opens the quick menu, as a right click
// does.
void CKAPButton::OnSysKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_F1)
        ShowControlQuickMenu(this, 0x30, IsPushButton() ? 1 : 0);
    else
        Default();
}

void CKAPButton::OnRButtonDown(UINT, CPoint)
{
    // The button takes the focus before its menu opens.
    SetFocus();
    ShowControlQuickMenu(this, 0x30, IsPushButton() ? 1 : 0);
}

void CKAPButton::OnSetFocus(CWnd*)
{
    // A focused push button shows as the default one, and setting the font again redraws it.
    if (IsPushButton()) {
        SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        SetFont(GetFont(), TRUE);
    }
    AnnounceFocus(this, m_binding);
    Default();
}

void CKAPButton::OnKillFocus(CWnd*)
{
    // The default look is dropped only when the button still has it, and the font is set without
    // redrawing.
    if (IsPushButton() && (GetButtonStyle() & 0x0F) == BS_DEFPUSHBUTTON) {
        SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        SetFont(GetFont(), FALSE);
    }
    ClearControlStatus();
    Default();
}

// CKAPBmpButton

IMPLEMENT_DYNAMIC(CKAPBmpButton, CBitmapButton)

BEGIN_MESSAGE_MAP(CKAPBmpButton, KapButtonMessages<CBitmapButton>)
ON_WM_SYSKEYDOWN()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CKAPBmpButton::Create(const char* bitmapName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                           int16_t helpId, int16_t target, int32_t fontFlags, int16_t captionPosition,
                           const char* caption, const char* statusText, int16_t deleteFlag, int16_t scaleFlag,
                           int16_t stretchFlag, int16_t statusId)
{
    // Packs the positional words into a binding record without command, keyword, value or control
    // type; a null status text becomes empty.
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
    // The low word of the caller's style is replaced by the owner-draw kind, and the window text
    // is the bitmap name.
    DWORD windowStyle = (style & 0xFFFF0000) | BS_OWNERDRAW | WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    if (!CWnd::Create("kapbitmapbutton", bitmapName, windowStyle,
                      PlacedRect(rect, m_binding.scaleFlag, m_binding.stretchFlag), parent, id))
        return FALSE;
    // Only the up picture is shown at once; most buttons are never pressed
    // or focused, and those pictures wait until they are.
    m_strPictureName = bitmapName;
    // Reset after creation, so that the pressed and focus pictures are looked for on the first
    // draw that needs them.
    m_bLookedForPressed = m_bLookedForFocused = false;
    LoadBitmaps(m_strPictureName + "U");
    return TRUE;
}

// Loads the state's picture, the name plus "D" or "F" (for "OK", "OKD" or "OKF"), at most once. A
// picture not found stays null and is not looked for again.
HBITMAP CKAPBmpButton::StatePicture(HBITMAP& picture, bool& looked, const char* state)
{
    if (!looked) {
        looked = true;
        picture = ::LoadBitmap(GetResourceModule(), m_strPictureName + state);
    }
    return picture;
}

// The record's coordinates are used as they stand; Create places them by the scale and stretch
// flags, and negative values are not counted from the parent's edges. Text 8 names the bitmap,
// text 1 is the caption and the precision word the caption position.
BOOL CKAPBmpButton::CreateFromItem(CWnd* parent, const CPXControl& record, int16_t deleteFlag, int16_t scaleFlag,
                                   int16_t stretchFlag)
{
    CRect place(record.m_nX, record.m_nY, record.m_nX + record.m_nWidth, record.m_nY + record.m_nHeight);
    BindingRecord binding = RecordBinding(record, deleteFlag, scaleFlag, stretchFlag);
    binding.helpId = record.m_nID2; // a help id of 0 stays 0
    if (!Create(record.m_strText8, 0, place, parent, record.m_nID, binding, record.m_strText1, record.m_nPrecision))
        return FALSE;
    if (!record.m_bEnabled)
        EnableWindow(FALSE);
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
    // The pressed picture comes before the focus one, and both fall back to the up picture when
    // missing.
    HBITMAP shown = m_bitmap;
    if ((item->itemState & ODS_SELECTED) && StatePicture(m_bitmapSel, m_bLookedForPressed, "D"))
        shown = m_bitmapSel;
    else if ((item->itemState & ODS_FOCUS) && StatePicture(m_bitmapFocus, m_bLookedForFocused, "F"))
        shown = m_bitmapFocus;
    CDC* dc = CDC::FromHandle(item->hDC);
    const CRect place(item->rcItem);
    StretchBitmap(dc, shown, place, SRCCOPY);
    if (m_strCaption.IsEmpty())
        return;
    // The caption position is a percentage of the width, computed unsigned. Example: width 120 at
    // position 50 gives x 60, the caption's centre.
    auto x = static_cast<int>(static_cast<unsigned>(place.Width()) *
                              static_cast<unsigned>(m_nCaptionPosition) / 100u);
    // Example: height 40 gives y 11 and a band of 28 - 11 = 17 pixels, so a shared font taller
    // than 17 is replaced by a 17-pixel one.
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
    // A focused button gets a grey rounded box behind the caption. It runs 5 scaled pixels left
    // and 7 right of the text, and from 1 above the band to 5 below it.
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
    // Disabled buttons draw the caption in grey; the original font is selected back before the
    // smaller one goes out of scope.
    dc->SetTextColor(IsWindowEnabled() ? RGB(0, 0, 0) : RGB(128, 128, 128));
    dc->TextOut(place.left + x, place.top + y, m_strCaption, m_strCaption.GetLength());
    dc->SelectObject(before);
}

// Takes all keys, so Enter and the focus keys reach ButtonKeyDown.
UINT CKAPBmpButton::OnGetDlgCode()
{
    return DLGC_WANTALLKEYS;
}

// With closesDialog FALSE, an OK or Cancel bitmap button follows its target on Enter like any
// other.
void CKAPBmpButton::OnKeyDown(UINT key, UINT, UINT)
{
    if (!ButtonKeyDown(this, key, m_binding.target, FALSE))
        Default();
}

void CKAPBmpButton::OnSysKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_F1)
        ShowControlQuickMenu(this, 0x30, 1);
    else
        Default();
}

void CKAPBmpButton::OnRButtonDown(UINT, CPoint)
{
    SetFocus();
    ShowControlQuickMenu(this, 0x30, 1);
}

void CKAPBmpButton::OnKeyUp(UINT key, UINT, UINT)
{
    if (key == VK_SPACE && PressTarget(m_binding.target, GetDlgCtrlID()))
        return;
    Default();
}

// Unlike CKAPButton, the target is pressed before, and instead of, the default click when
// PressTarget handles it.
void CKAPBmpButton::OnLButtonUp(UINT, CPoint)
{
    if (PressDialogOk(this, m_binding.target))
        return;
    CWndProtector held(this);
    if (PressTarget(m_binding.target, GetDlgCtrlID())) {
        // The press may have replaced the window the button was on.
        if (!held.Gone()) {
            // The skipped default handling would have released the capture and raised the button,
            // so this is done here.
            ReleaseCapture();
            SetState(FALSE);
        }
        return;
    }
    // When PressTarget does not take the press, the default handling clicks the button as usual.
    Default();
}

void CKAPBmpButton::OnSetFocus(CWnd*)
{
    // Default runs first; resetting afterwards keeps the button owner-drawn, and FALSE sets the
    // style without a redraw.
    Default();
    // The dialog manager makes a focused push button its default one;
    // the button stays owner-drawn.
    SendMessage(BM_SETSTYLE, BS_OWNERDRAW, FALSE);
    AnnounceFocus(this, m_binding);
}

void CKAPBmpButton::OnKillFocus(CWnd*)
{
    Default();
    // The style is reset after Default here too.
    SendMessage(BM_SETSTYLE, BS_OWNERDRAW, FALSE);
    ClearControlStatus();
}

// Passes the message to AttachTemplateWindow with CKAPButton as the class and KapButtonSystemProc
// as the procedure.
LRESULT KapButtonWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return AttachTemplateWindow<CKAPButton>(window, message, wParam, lParam, KapButtonSystemProc);
}

// The same for CKAPBmpButton, with KapBitmapButtonSystemProc.
LRESULT KapBitmapButtonWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return AttachTemplateWindow<CKAPBmpButton>(window, message, wParam, lParam, KapBitmapButtonSystemProc);
}

/*
 * Provides context help for controls, a button window class with shared fonts, a combo box whose
 * drop-down widens to fit its items, an edit that selects its whole text on focus, and lookups on
 * a format sheet's name box. CFontButton::RegisterClass copies the system "button" class under the
 * name "fontbutton", keeps the system procedure in the shared base state, and points the copy at
 * ClassWindowProc. That procedure wraps the window in a CFontButton when its first message
 * arrives. The combo box saves its own place on a drop-down and moves back to it on close-up, with
 * m_widened telling which of the two it is in.
 */
#include "base/controls.h"

#include "base/shared.h"
#include "base/viewerstate.h"
#include "base/viewhelpers.h"
#include "res/lumiraids.h"

#include "classlib/reflect.h"
#include "win/help.h"

#include <algorithm>

namespace contexthelp {

void OnRightButton(CWnd* control)
{
    // A copy of the message being handled, so the help menu sees the real message and its
    // parameters.
    MSG message = *AfxGetCurrentMessage();
    ShowHelpMenu(message, control);
}

BOOL OnSystemKey(CWnd* control, UINT key)
{
    // Only Alt+F1 is handled: the high bit of GetKeyState is set while Alt is held. FALSE lets the
    // caller pass any other key on.
    if (key != VK_F1 || !(::GetKeyState(VK_MENU) & 0x8000))
        return FALSE;
    // With no current message for F1 to use, a WM_SYSKEYDOWN aimed at the control is built in its
    // place.
    MSG message{};
    message.hwnd = control->m_hWnd;
    message.message = WM_SYSKEYDOWN;
    message.wParam = VK_F1;
    ShowHelpMenu(message, control);
    return TRUE;
}

void ItemHelp(CWnd* control, UINT context)
{
    CWinApp* app = AfxGetApp();
    // Without an application object, or when its help file has no topic for this context, the help
    // falls back to the page.
    if (app && help::HasTopic(app->m_pszHelpFilePath, context))
        ShowHelpTopic(context);
    else
        TopicHelp(control); // an item without a topic of its own: its page's
}

void ItemHelp(CWnd* control)
{
    // The control's dialog ID serves as its help context.
    ItemHelp(control, static_cast<UINT>(control->GetDlgCtrlID()));
}

void TopicHelp(CWnd* control)
{
    // A control with no parent shows no help. SendMessage returns only after the parent has
    // handled ID_TOPIC_HELP.
    if (CWnd* parent = control->GetParent())
        parent->SendMessage(WM_COMMAND, ID_TOPIC_HELP, 0);
}

} // namespace contexthelp

// CFontButton

namespace {

// A reference into the shared base state, so the saved system procedure is kept there and not in
// this file.
constinit WNDPROC& FontButtonSuperProc = TheBaseState.FontButtonSuperProc;

} // namespace

IMPLEMENT_DYNAMIC(CFontButton, CButton)

BEGIN_MESSAGE_MAP(CFontButton, CButton)
ON_WM_CREATE()
ON_WM_KILLFOCUS()
ON_WM_SETFOCUS()
ON_CONTEXT_HELP()
END_MESSAGE_MAP()

IMPLEMENT_CONTEXT_HELP(CFontButton)

BOOL CFontButton::RegisterClass()
{
    WNDCLASS button{};
    // A null instance asks for the system's own "button" class, whose procedure and styles are
    // copied below.
    if (!::GetClassInfo(HINSTANCE{}, "button", &button))
        return FALSE;
    // Set only once, so a later call cannot overwrite it with another procedure.
    if (!FontButtonSuperProc)
        FontButtonSuperProc = button.lpfnWndProc;
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASS existing{};
    // If the class is already registered, this counts as success only when it is ours, meaning it
    // already uses ClassWindowProc.
    if (::GetClassInfo(instance, "fontbutton", &existing))
        return existing.lpfnWndProc == WNDPROC(ClassWindowProc);
    button.lpfnWndProc = ClassWindowProc;
    button.hInstance = instance;
    button.lpszClassName = "fontbutton";
    return ::RegisterClass(&button) != 0;
}

// SubclassWindow replaces the window's procedure, so this runs only for a window's first message.
// After that, MFC dispatch takes over.
LRESULT CFontButton::ClassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* button = new CFontButton;
    // The object is created here with nothing else holding it, so PostNcDestroy has to delete it.
    button->AutoDelete = 1;
    button->SubclassWindow(window);
    // Default handling is the system button's from now on.
    button->m_pfnSuper = FontButtonSuperProc;
    // The first message goes through MFC dispatch too, so the map's handlers also see it
    // (WM_CREATE when the window is made with CreateWindow).
    return AfxWndProc(window, message, wParam, lParam);
}

void CFontButton::PostNcDestroy()
{
    CButton::PostNcDestroy();
    if (AutoDelete)
        delete this;
}

void CFontButton::SetFontKind(int16_t kind, BOOL redraw)
{
    // Maps a kind to a shared font number: kinds 0 to 2 stay the same, then kind 3 goes to 4, 4 to
    // 5 and 5 to 6.
    static const int sharedFontOfKind[] = {0, 1, 2, 4, 5, 6};
    // The kind is stored even when it is out of range. Such a kind leaves the font unchanged.
    FontKind = kind;
    if (kind < 0 || kind > 5)
        return;
    if (CFont* font = GetSharedFont(sharedFontOfKind[kind]))
        SetFont(*font, redraw);
}

int CFontButton::OnCreate(LPCREATESTRUCT)
{
    // The system creates the button first. A result of -1 aborts the creation, so no font is set.
    int result = static_cast<int>(Default());
    if (result == -1)
        return result;
    SetFontKind(2, TRUE);
    return result;
}

void CFontButton::OnKillFocus(CWnd*)
{
    // A font button never keeps the default button's frame without the focus.
    if ((GetStyle() & 0x0F) == BS_DEFPUSHBUTTON)
        SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, FALSE);
    Default();
}

void CFontButton::OnSetFocus(CWnd*)
{
    Default();
}

// CZRComboBox

IMPLEMENT_DYNAMIC(CZRComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CZRComboBox, CComboBox)
ON_WM_GETDLGCODE()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_REFLECTCOMMAND, OnReflectedCommand)
ON_CONTEXT_HELP()
END_MESSAGE_MAP()

IMPLEMENT_CONTEXT_HELP(CZRComboBox)

BOOL CZRComboBox::Create(DWORD style, int16_t left, int16_t top, int16_t right, int16_t bottom, CWnd* parent,
                         UINT id, int16_t fontKind, int16_t selectionHeight, int16_t deleteOnDestroy,
                         int16_t scale, const char* label)
{
    int x = left, y = top, width = right - left, height = bottom - top;
    // With scale zero the coordinates are used as pixels. Otherwise each one is converted by
    // TextUnitsX or TextUnitsY.
    if (scale) {
        x = TextUnitsX(left);
        y = TextUnitsY(top);
        width = TextUnitsX(right - left);
        height = TextUnitsY(bottom - top);
    }
    if (!CWnd::Create("COMBOBOX", nullptr, style, CRect(x, y, x + width, y + height), parent, id))
        return FALSE;
    DeleteOnDestroy = deleteOnDestroy;
    LabelX = static_cast<int16_t>(x);
    LabelY = static_cast<int16_t>(y);
    Label = label ? label : "";
    if (CFont* font = GetSharedFont(fontKind))
        SetFont(*font, TRUE);
    // Item index -1 sets the selection field's height, given in sixteenths of SysCharHeight. For
    // example, 16 gives one system character's height.
    SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), (selectionHeight * SysCharHeight) / 16);
    return TRUE;
}

void CZRComboBox::PostNcDestroy()
{
    CComboBox::PostNcDestroy();
    if (DeleteOnDestroy)
        delete this;
}

UINT CZRComboBox::OnGetDlgCode()
{
    // The control asks for every key, so Enter and Tab reach OnKeyDown and not the dialog.
    return DLGC_WANTALLKEYS;
}

void CZRComboBox::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar == VK_RETURN) {
        BOOL open = SendMessage(CB_GETDROPPEDSTATE) != 0;
        // Enter opens a closed list and closes an open one.
        SendMessage(CB_SHOWDROPDOWN, !open);
        return;
    }
    if (nChar == VK_TAB) {
        // The dialog no longer moves focus on Tab because all keys are wanted, so the focus is
        // moved here. Shift moves it backwards.
        CWnd* parent = GetParent();
        BOOL backwards = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
        if (HWND next = parent ? ::GetNextDlgTabItem(parent->m_hWnd, m_hWnd, backwards) : HWND())
            ::SetFocus(next);
        return;
    }
    Default();
}

LRESULT CZRComboBox::OnReflectedCommand(WPARAM, LPARAM lParam)
{
    // The notification code is taken from the high word of lParam.
    const auto code = static_cast<UINT>(static_cast<short>(HIWORD(lParam)));
    if (code == CBN_DROPDOWN)
        WidenToItems();
    else if (code == CBN_CLOSEUP)
        TakeOwnPlace();
    return 0;
}

void CZRComboBox::WidenToItems()
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    CRect place;
    GetWindowRect(&place);
    parent->ScreenToClient(&place);
    // The own place is saved only while the box is unwidened. A second drop-down would otherwise
    // save the widened rectangle.
    if (!m_widened)
        m_ownPlace = place;
    // The arrow, the field's frame and the margins about its text.
    const int needed = GetWidestItemWidth() + TextUnitsX(25);
    if (needed <= m_ownPlace.Width())
        return;
    CRect client;
    parent->GetClientRect(&client);
    // The width is capped at the parent's client width. The left edge moves left only as far as
    // needed to keep the right edge inside, and never past client.left. For example, with a client
    // of 0..300, a left of 250 and a width of 120: min(250, 180) is 180, and max(0, 180) is 180.
    const int width = std::min(needed, client.Width());
    const int left = std::max<int>(client.left, std::min<int>(m_ownPlace.left, client.right - width));
    m_widened = true;
    MoveWindow(left, m_ownPlace.top, width, m_ownPlace.Height(), TRUE);
}

void CZRComboBox::TakeOwnPlace()
{
    // Does nothing unless WidenToItems actually moved the box.
    if (!m_widened)
        return;
    m_widened = false;
    MoveWindow(m_ownPlace.left, m_ownPlace.top, m_ownPlace.Width(), m_ownPlace.Height(), TRUE);
}

// CZREdit

IMPLEMENT_DYNAMIC(CZREdit, CEdit)

BEGIN_MESSAGE_MAP(CZREdit, CEdit)
ON_WM_CREATE()
ON_WM_SETFOCUS()
ON_CONTEXT_HELP()
END_MESSAGE_MAP()

IMPLEMENT_CONTEXT_HELP(CZREdit)

BOOL CZREdit::Create(int16_t left, int16_t top, int16_t right, int16_t bottom, CWnd* parent, UINT id,
                     int16_t fontKind, int16_t deleteOnDestroy, const char* label)
{
    const int w = SysCharWidth, h = SysCharHeight;
    // Positions are in units of a seventh of SysCharWidth and a sixteenth of SysCharHeight, inset
    // by small pixel margins. For example, with w of 7 and left of 10, x is 11.
    int x = left * w / 7 + 1;
    int y = top * h / 16 + 2;
    int width = (right - left) * w / 7 - 2;
    int height = (bottom - top) * h / 16 - 3;
    if (!CWnd::Create("EDIT", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                      CRect(x, y, x + width, y + height), parent, id))
        return FALSE;
    DeleteOnDestroy = deleteOnDestroy;
    LabelX = static_cast<int16_t>(x);
    LabelY = static_cast<int16_t>(y);
    Label = label ? label : "";
    if (CFont* font = GetSharedFont(fontKind))
        SetFont(*font, TRUE);
    return TRUE;
}

// OnCreate runs inside CWnd::Create, so Create's later assignments and its font replace the
// defaults and font 7 set here. A window created any other way keeps them.
int CZREdit::OnCreate(LPCREATESTRUCT)
{
    int result = static_cast<int>(Default());
    if (result == -1)
        return result;
    DeleteOnDestroy = 0;
    LabelX = LabelY = 0;
    Label.Empty();
    if (CFont* font = GetSharedFont(7))
        SetFont(*font, TRUE);
    return result;
}

void CZREdit::PostNcDestroy()
{
    CEdit::PostNcDestroy();
    if (DeleteOnDestroy)
        delete this;
}

void CZREdit::OnSetFocus(CWnd*)
{
    // The default focus handling runs first. Selecting before it would have no effect on the
    // focused text.
    Default();
    SelectAll();
}

void CZREdit::SelectAll()
{
    RECT format{};
    SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    // Clicks at the vertical middle of the format rectangle: one press at its left, then a
    // shift-press and release just past its right edge.
    int y = (format.bottom - format.top) / 2;
    int width = format.right - format.left;
    SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(0, y));
    SendMessage(WM_LBUTTONDOWN, MK_SHIFT, MAKELPARAM(width + 1, y));
    SendMessage(WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(width + 1, y));
    // A text longer than the edit shows is selected to its end too.
    SetSel(0, -1);
}

HWND CZREdit::SetFocusAndSelect()
{
    // Returns the window that had the focus before, or null.
    HWND previous = ::SetFocus(m_hWnd);
    SelectAll();
    return previous;
}

// The help-aware controls

BEGIN_MESSAGE_MAP(CHelpListBox, CListBox)
ON_CONTEXT_HELP()
END_MESSAGE_MAP()
IMPLEMENT_CONTEXT_HELP(CHelpListBox)

BEGIN_MESSAGE_MAP(CHelpComboBox, CComboBox)
ON_CONTEXT_HELP()
END_MESSAGE_MAP()
IMPLEMENT_CONTEXT_HELP(CHelpComboBox)

BEGIN_MESSAGE_MAP(CHelpButton, CButton)
ON_CONTEXT_HELP()
END_MESSAGE_MAP()
IMPLEMENT_CONTEXT_HELP(CHelpButton)

BEGIN_MESSAGE_MAP(CHelpEdit, CEdit)
ON_CONTEXT_HELP()
END_MESSAGE_MAP()
IMPLEMENT_CONTEXT_HELP(CHelpEdit)

CComboBox* FormatSheetNameBox(const CWnd* page)
{
    // The sheet is the page's parent. With no page or no sheet, there is no box.
    CWnd* sheet = page ? page->GetParent() : nullptr;
    return sheet ? static_cast<CComboBox*>(sheet->GetDlgItem(IDC_FORMAT_OBJECT_NAME)) : nullptr;
}

int ChosenFormatObjectIndex(const CWnd* page)
{
    CComboBox* names = FormatSheetNameBox(page);
    // The box's item data holds the object index. The result is -1 when there is no box or nothing
    // is selected.
    const int item = names ? names->GetCurSel() : -1;
    return item >= 0 ? static_cast<int>(names->GetItemData(item)) : -1;
}

// Buttons: push and default push buttons, check boxes (two- and
// three-state, automatic or not), radio buttons, group boxes and
// owner-drawn buttons. A button is pressed with the mouse (it shows pushed
// while the pointer stays on it) or with the space bar, and clicked when
// released; the parent hears BN_CLICKED, and BN_DOUBLECLICKED from radio
// and owner-drawn buttons.
#include "controls/controls.h"
#include "win/gdiinternal.h"

#include <algorithm>
#include <utility>

namespace user::controls {

namespace {

// Extra bytes: the state (BM_GETSTATE's bits) at 0, the font at 2.
constexpr int StateOffset = 0;
// The font handle is kept as a WORD at byte 2 of the window's extra bytes.
constexpr int FontOffset = 2;
// The box is 13 pixels square and centred vertically in the client area.
constexpr int BoxSize = 13; // check boxes and radio buttons

DWORD KindOf(HWND window)
{
    // The low four style bits give the button's kind.
    return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & 0x0F;
}

UINT StateOf(HWND window)
{
    return GetWindowWord(window, StateOffset);
}

void SetState(HWND window, UINT state)
{
    SetWindowWord(window, StateOffset, static_cast<WORD>(state));
}

bool IsCheckKind(DWORD kind)
{
    // Only these kinds keep and show a check. SetCheck ignores BM_SETCHECK for push buttons, group
    // boxes and owner-drawn buttons.
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE ||
           kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

bool IsRadioKind(DWORD kind)
{
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// Owner-drawn buttons: the parent draws them.
void DrawOwnerDrawn(HWND window, HDC dc, UINT action)
{
    UINT state = StateOf(window);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    item.itemAction = action;
    // The state's pushed and focus bits become ODS_SELECTED and ODS_FOCUS, and a disabled window
    // adds ODS_DISABLED. Without a parent nothing is drawn.
    item.itemState = ((state & BST_PUSHED) ? ODS_SELECTED : 0) | ((state & BST_FOCUS) ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
    item.hwndItem = window;
    item.hDC = dc;
    GetClientRect(window, &item.rcItem);
    if (HWND parent = GetParent(window))
        SendMessage(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveTo(dc, x1, y1);
    LineTo(dc, x2, y2);
}

// A pen of a system colour, selected while it lives.
class ColourPen {
public:
    // The pen is selected on construction. The destructor puts the previous pen back before
    // deleting it, so a pen is never deleted while selected. The scoped blocks in DrawPushButton
    // rely on this to switch colours.
    ColourPen(HDC dc, int colour)
        : m_dc(dc), m_pen(CreatePen(PS_SOLID, 1, GetSysColor(colour))), m_previous(SelectObject(dc, m_pen))
    {
    }
    ~ColourPen()
    {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_pen);
    }
    ColourPen(const ColourPen&) = delete;
    ColourPen& operator=(const ColourPen&) = delete;

private:
    HDC m_dc;
    HPEN m_pen;
    HGDIOBJ m_previous;
};

void DrawLabel(HWND window, HDC dc, RECT area, UINT format, bool focusRect)
{
    std::string text = TextOf(window);
    SetBkMode(dc, TRANSPARENT);
    if (!IsWindowEnabled(window))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT measured = area;
    // The text is measured first and then placed by hand. Horizontal place follows DT_CENTER or
    // DT_RIGHT; vertical is always centred. For example, a 40-pixel text centred in 0..100 starts
    // at 30. It is then drawn without those alignment flags so DrawText does not move it again.
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
    int width = measured.right - measured.left, height = measured.bottom - measured.top;
    RECT shown = area;
    int left = area.left;
    if (format & DT_CENTER)
        left = area.left + (area.right - area.left - width) / 2;
    else if (format & DT_RIGHT)
        left = area.right - width;
    int top = area.top + (area.bottom - area.top - height) / 2;
    SetRect(&shown, left, top, left + width, top + height);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &shown,
             format & ~(DT_CENTER | DT_RIGHT | DT_VCENTER));
    if (focusRect && !text.empty()) {
        // The focus rectangle is one pixel wider than the text on each side, clipped to the area;
        // empty text gets none.
        InflateRect(&shown, 1, 1);
        IntersectRect(&shown, &shown, &area);
        DrawFocusRect(dc, &shown);
    }
}

// A push button: a black border with its corners cut (two pixels wide for
// the default button), a raised face, sunk while pushed.
void DrawPushButton(HWND window, HDC dc, const RECT& client, UINT state, bool isDefault)
{
    AskColours(window, dc, CTLCOLOR_BTN);
    RECT face = client;
    {
        ColourPen frame(dc, COLOR_WINDOWFRAME);
        // Each edge starts one pixel in, and LineTo leaves out its last point, so the four corner
        // pixels stay unpainted.
        int l = face.left, t = face.top, r = face.right - 1, b = face.bottom - 1;
        Line(dc, l + 1, t, r, t);
        Line(dc, l + 1, b, r, b);
        Line(dc, l, t + 1, l, b);
        Line(dc, r, t + 1, r, b);
        InflateRect(&face, -1, -1);
        if (isDefault) {
            // Adding 1 to a system colour index gives the brush of that colour, as with the other
            // fills here.
            FrameRect(dc, &face, HBRUSH(static_cast<WORD>(COLOR_WINDOWFRAME + 1)));
            InflateRect(&face, -1, -1);
        }
    }
    FillRect(dc, &face, HBRUSH(static_cast<WORD>(COLOR_BTNFACE + 1)));
    bool pushed = (state & BST_PUSHED) != 0;
    int l = face.left, t = face.top, r = face.right - 1, b = face.bottom - 1;
    // While pushed, the face has only a one-pixel shadow on its left and top. Otherwise it has a
    // two-pixel highlight on the left and top and a two-pixel shadow on the right and bottom.
    if (pushed) {
        ColourPen shadow(dc, COLOR_BTNSHADOW);
        Line(dc, l, b, l, t);
        Line(dc, l, t, r + 1, t);
    } else {
        {
            ColourPen light(dc, COLOR_BTNHIGHLIGHT);
            Line(dc, l, b, l, t);
            Line(dc, l, t, r, t);
            Line(dc, l + 1, b - 1, l + 1, t + 1);
            Line(dc, l + 1, t + 1, r - 1, t + 1);
        }
        ColourPen shadow(dc, COLOR_BTNSHADOW);
        Line(dc, r, t, r, b);
        Line(dc, r, b, l - 1, b);
        Line(dc, r - 1, t + 1, r - 1, b - 1);
        Line(dc, r - 1, b - 1, l, b - 1);
    }
    RECT label = face;
    InflateRect(&label, -2, -2);
    // The label moves one pixel down and right while pushed, with the sunk face.
    if (pushed)
        OffsetRect(&label, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawLabel(window, dc, label, DT_CENTER | DT_SINGLELINE, (state & BST_FOCUS) != 0);
}

// A check box: a white square framed in black, crossed when checked, grey
// when indeterminate; a radio button: a round box with a dot when checked.
void DrawCheckBox(HWND window, HDC dc, const RECT& client, UINT state, DWORD kind)
{
    HBRUSH background = AskColours(window, dc, CTLCOLOR_BTN);
    // The background is filled only when AskColours gives a brush.
    if (background)
        FillRect(dc, &client, background);
    bool leftText = (GetWindowLong(window, GWL_STYLE) & BS_LEFTTEXT) != 0;
    int top = client.top + (client.bottom - client.top - BoxSize) / 2;
    // BS_LEFTTEXT puts the box at the right edge, with the label to its left.
    int left = leftText ? client.right - BoxSize : client.left;
    RECT box;
    SetRect(&box, left, top, left + BoxSize, top + BoxSize);
    bool pushed = (state & BST_PUSHED) != 0;
    HBRUSH paper = HBRUSH(static_cast<WORD>((pushed ? COLOR_BTNFACE : COLOR_WINDOW) + 1));
    UINT check = state & BST_CHECKMASK;
    if (IsRadioKind(kind)) {
        // Ellipse fills with the selected brush and outlines with the pen. The dot is a smaller
        // ellipse inset by 3 pixels. The previous brush is restored here, and the pen by ColourPen
        // at the end of the block.
        HGDIOBJ previousBrush = SelectObject(dc, GetSysColorBrush(pushed ? COLOR_BTNFACE : COLOR_WINDOW));
        ColourPen frame(dc, COLOR_WINDOWFRAME);
        Ellipse(dc, box.left, box.top, box.right - 1, box.bottom - 1);
        if (check) {
            SelectObject(dc, GetSysColorBrush(COLOR_WINDOWTEXT));
            Ellipse(dc, box.left + 3, box.top + 3, box.right - 4, box.bottom - 4);
        }
        SelectObject(dc, previousBrush);
    } else {
        FillRect(dc, &box, paper);
        FrameRect(dc, &box, HBRUSH(static_cast<WORD>(COLOR_WINDOWFRAME + 1)));
        RECT inside = box;
        InflateRect(&inside, -2, -2);
        // An indeterminate box is filled grey inside a 2-pixel margin. A checked box gets a cross
        // from corner to corner.
        if (check == BST_INDETERMINATE) {
            FillRect(dc, &inside, HBRUSH(static_cast<WORD>(COLOR_BTNSHADOW + 1)));
        } else if (check) {
            ColourPen mark(dc, COLOR_WINDOWTEXT);
            Line(dc, box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
            Line(dc, box.right - 2, box.top + 1, box.left, box.bottom - 1);
        }
    }
    RECT label = client;
    // The label keeps a 4-pixel gap from the box.
    if (leftText)
        label.right = box.left - 4;
    else
        label.left = box.right + 4;
    DrawLabel(window, dc, label, DT_LEFT | DT_SINGLELINE, (state & BST_FOCUS) != 0);
}

// A group box: a frame with its text set into the top edge.
void DrawGroupBox(HWND window, HDC dc, const RECT& client)
{
    HBRUSH background = AskColours(window, dc, CTLCOLOR_BTN);
    SelectedFont font(dc, HFONT(GetWindowWord(window, FontOffset)));
    TEXTMETRIC metrics{};
    gdi::internal::GetTextMetricsExceptWidest(dc, &metrics);
    RECT frame = client;
    // The frame's top sits half a text height down, so the edge runs through the middle of the
    // title.
    frame.top += metrics.tmHeight / 2;
    FrameRect(dc, &frame, HBRUSH(static_cast<WORD>(COLOR_WINDOWFRAME + 1)));
    std::string text = TextOf(window);
    if (text.empty())
        return;
    RECT label;
    SetRect(&label, client.left + 8, client.top, client.right - 8, client.top + metrics.tmHeight);
    RECT measured = label;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &measured,
             DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    label.right = static_cast<std::int16_t>(std::min<int>(label.right, measured.right + 2));
    // The title's background is filled from 2 pixels left of the text to 2 past its end, covering
    // the frame line under it. Without a brush the line shows through the text.
    label.left -= 2;
    if (background)
        FillRect(dc, &label, background);
    label.left += 2;
    SetBkMode(dc, TRANSPARENT);
    if (!IsWindowEnabled(window))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_LEFT | DT_SINGLELINE);
}

// ownerAction is used only for owner-drawn buttons. Every other kind is drawn whole with the
// button's font selected.
void Paint(HWND window, HDC dc, UINT ownerAction = ODA_DRAWENTIRE)
{
    DWORD kind = KindOf(window);
    if (kind == BS_OWNERDRAW) {
        DrawOwnerDrawn(window, dc, ownerAction);
        return;
    }
    RECT client;
    GetClientRect(window, &client);
    SelectedFont font(dc, HFONT(GetWindowWord(window, FontOffset)));
    if (kind == BS_GROUPBOX)
        DrawGroupBox(window, dc, client);
    else if (IsCheckKind(kind))
        DrawCheckBox(window, dc, client, StateOf(window), kind);
    else
        DrawPushButton(window, dc, client, StateOf(window), kind == BS_DEFPUSHBUTTON);
}

// Draws the button now, as its state changed.
void Redraw(HWND window, UINT ownerAction)
{
    // A hidden button, or one with no DC, is not drawn now; its next WM_PAINT shows the state.
    if (!IsWindowVisible(window))
        return;
    HDC dc = GetDC(window);
    if (!dc)
        return;
    Paint(window, dc, ownerAction);
    ReleaseDC(window, dc);
}

void SetPushed(HWND window, bool pushed)
{
    UINT state = StateOf(window);
    // An unchanged state returns without drawing, so each WM_MOUSEMOVE during a press redraws only
    // when the pointer crosses the edge.
    if (((state & BST_PUSHED) != 0) == pushed)
        return;
    SetState(window, pushed ? state | BST_PUSHED : state & ~BST_PUSHED);
    Redraw(window, ODA_SELECT);
}

void SetCheck(HWND window, UINT check)
{
    DWORD kind = KindOf(window);
    if (!IsCheckKind(kind))
        return;
    // Two-state kinds turn any nonzero check into BST_CHECKED. Three-state kinds keep 2 as
    // indeterminate.
    if (kind != BS_3STATE && kind != BS_AUTO3STATE)
        check = check ? BST_CHECKED : BST_UNCHECKED;
    check &= BST_CHECKMASK;
    if (IsRadioKind(kind)) {
        // A checked radio button is where Tab enters its group.
        LONG style = GetWindowLong(window, GWL_STYLE);
        // The tab stop is updated even when the check is unchanged.
        SetWindowLong(window, GWL_STYLE, check ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
    UINT state = StateOf(window);
    if ((state & BST_CHECKMASK) == check)
        return;
    SetState(window, (state & ~BST_CHECKMASK) | check);
    Redraw(window, ODA_SELECT);
}

// An automatic radio button checks itself and clears the others of its group.
void CheckInGroup(HWND window)
{
    HWND parent = GetParent(window);
    if (parent) {
        HWND sibling = window;
        // The walk goes round the group until it comes back to this button, or GetNextDlgGroupItem
        // gives none. Only automatic radio buttons of the same class are cleared.
        while ((sibling = GetNextDlgGroupItem(parent, sibling, FALSE)) && sibling != window) {
            if (KindOf(sibling) == BS_AUTORADIOBUTTON &&
                GetClassWord(sibling, GCW_ATOM) == GetClassWord(window, GCW_ATOM))
                SendMessage(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
    SendMessage(window, BM_SETCHECK, BST_CHECKED, 0);
}

// The button was clicked: automatic kinds change their check, then the parent hears.
void Click(HWND window)
{
    switch (KindOf(window)) {
    case BS_AUTOCHECKBOX:
        // An automatic three-state box cycles 0, 1, 2 and back to 0 (unchecked, checked,
        // indeterminate). Each check changes before BN_CLICKED, so the parent reads the new state.
        SendMessage(window, BM_SETCHECK, (StateOf(window) & BST_CHECKMASK) ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        SendMessage(window, BM_SETCHECK, ((StateOf(window) & BST_CHECKMASK) + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        CheckInGroup(window);
        break;
    default:
        break;
    }
    NotifyParent(window, BN_CLICKED);
}

bool IsInside(HWND window, LPARAM lParam)
{
    RECT client;
    GetClientRect(window, &client);
    // lParam holds the pointer's client coordinates from the mouse message.
    return PtInRect(&client, MAKEPOINT(static_cast<std::uintptr_t>(lParam))) != 0;
}

UINT DialogCode(DWORD kind)
{
    // Tells the dialog manager whether this is a default push button, a plain push button, a radio
    // button or a static.
    switch (kind) {
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

// The control being given the focus with no key or click behind it.
HWND& QuietFocus()
{
    // One slot shared by every button, set only while FocusWithoutClick's SetFocus runs.
    static HWND control;
    return control;
}

void OnPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    Paint(window, dc);
    EndPaint(window, &paint);
}

// A press captures the pointer and pushes the button (a group box takes none).
void OnButtonDown(HWND window, DWORD kind)
{
    if (kind == BS_GROUPBOX)
        return;
    SetCapture(window);
    if (GetFocus() != window)
        SetFocus(window);
    SetPushed(window, true);
}

// A release over the pushed button clicks it.
void OnButtonUp(HWND window, LPARAM lParam)
{
    // The release counts only when this button holds the capture. It clicks only if the button is
    // still pushed, which WM_MOUSEMOVE clears when the pointer leaves.
    if (GetCapture() != window)
        return;
    ReleaseCapture();
    if (StateOf(window) & BST_PUSHED) {
        SetPushed(window, false);
        if (IsInside(window, lParam))
            Click(window);
    }
}

// '+' or '=' checks a check box, '-' clears it.
void OnChar(HWND window, DWORD kind, WPARAM wParam)
{
    if (kind != BS_CHECKBOX && kind != BS_AUTOCHECKBOX)
        return;
    // Only two-state check boxes react. BN_CLICKED is sent only when the key would change the
    // check, and a non-automatic box notifies without changing its own state.
    bool check = wParam == '+' || wParam == '=';
    if ((check || wParam == '-') && ((StateOf(window) & BST_CHECKMASK) != 0) != check) {
        if (kind == BS_AUTOCHECKBOX)
            SendMessage(window, BM_SETCHECK, check ? BST_CHECKED : BST_UNCHECKED, 0);
        NotifyParent(window, BN_CLICKED);
    }
}

void OnSetFocus(HWND window, DWORD kind)
{
    SetState(window, StateOf(window) | BST_FOCUS);
    Redraw(window, ODA_FOCUS);
    // A radio button reached by the keyboard is clicked: the arrows move the check.
    if (IsRadioKind(kind) && GetCapture() != window && window != QuietFocus() &&
        !(StateOf(window) & BST_CHECKMASK) && !(GetKeyState(VK_LBUTTON) & 0x8000))
        Click(window);
}

void OnKillFocus(HWND window)
{
    // Losing the focus mid-press releases the capture and unpushes the button, so no click
    // follows.
    SetState(window, StateOf(window) & ~BST_FOCUS);
    if (GetCapture() == window)
        ReleaseCapture();
    if (StateOf(window) & BST_PUSHED)
        SetPushed(window, false);
    Redraw(window, ODA_FOCUS);
}

void OnSetStyle(HWND window, WPARAM wParam, LPARAM lParam)
{
    LONG style = GetWindowLong(window, GWL_STYLE);
    // The low 16 bits are replaced by the new button style and the upper window-style bits are
    // kept. The button repaints when lParam's low word is nonzero.
    SetWindowLong(window, GWL_STYLE, (style & ~0xFFFF) | static_cast<LONG>(LOWORD(wParam)));
    if (LOWORD(lParam))
        InvalidateRect(window, nullptr, TRUE);
}

} // namespace

void FocusWithoutClick(HWND control)
{
    // The previous quiet control is restored afterwards, so nested calls each get their own back.
    HWND before = std::exchange(QuietFocus(), control);
    SetFocus(control);
    QuietFocus() = before;
}

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD kind = KindOf(window);
    switch (message) {
    case WM_GETDLGCODE:
        return DialogCode(kind);
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_ERASEBKGND:
        return 1; // painted with the rest
    case WM_NCHITTEST:
        // A group box frames other controls: the pointer passes through it to them.
        if (kind == BS_GROUPBOX)
            return HTTRANSPARENT;
        return DefWindowProc(window, message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
        // Radio, owner-drawn and user buttons report the double click instead of being pressed
        // again.
        if (IsRadioKind(kind) || kind == BS_OWNERDRAW || kind == BS_USERBUTTON) {
            NotifyParent(window, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]]; // a second press like the first
    case WM_LBUTTONDOWN:
        OnButtonDown(window, kind);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == window)
            SetPushed(window, IsInside(window, lParam));
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(window, lParam);
        return 0;
    case WM_KEYDOWN:
        // Bit 30 of lParam is set on auto-repeat, so only the first press of the space bar pushes
        // the button.
        if (wParam == VK_SPACE && kind != BS_GROUPBOX && !(lParam & 0x40000000))
            SetPushed(window, true);
        return 0;
    case WM_KEYUP:
        // A mouse press that holds the capture keeps the space bar from clicking.
        if (wParam == VK_SPACE && (StateOf(window) & BST_PUSHED) && GetCapture() != window) {
            SetPushed(window, false);
            Click(window);
        }
        return 0;
    case WM_CHAR:
        OnChar(window, kind, wParam);
        return 0;
    case WM_SETFOCUS:
        OnSetFocus(window, kind);
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(window);
        return 0;
    case WM_CANCELMODE:
        // The press is abandoned: capture released, button unpushed, no click.
        if (GetCapture() == window)
            ReleaseCapture();
        SetPushed(window, false);
        return 0;
    case WM_ENABLE:
    case WM_SETTEXT: {
        // Only WM_SETTEXT goes to DefWindowProc, which stores the text. Both messages repaint the
        // button.
        LRESULT result = message == WM_SETTEXT ? DefWindowProc(window, message, wParam, lParam) : 0;
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case WM_SETFONT:
        // The font is kept only as a WORD and repaints when lParam's low word is nonzero.
        SetWindowWord(window, FontOffset, static_cast<WORD>(wParam));
        if (LOWORD(lParam))
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return GetWindowWord(window, FontOffset);
    case BM_GETCHECK:
        return StateOf(window) & BST_CHECKMASK;
    case BM_SETCHECK:
        SetCheck(window, static_cast<UINT>(wParam));
        return 0;
    case BM_GETSTATE:
        return StateOf(window);
    case BM_SETSTATE:
        SetPushed(window, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        OnSetStyle(window, wParam, lParam);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace user::controls

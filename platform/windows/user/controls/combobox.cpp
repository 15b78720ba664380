// The combo box: a selection field over a list box. The field is an edit of
// the combo's own (CBS_SIMPLE, CBS_DROPDOWN) or a field that shows the
// selected item (CBS_DROPDOWNLIST); the list is always shown below it
// (CBS_SIMPLE) or drops down as a pop-up under it. The list box holds the
// items: CB_* messages pass on to it, and the combo tells its parent CBN_*.
//
// While the list is down the combo holds the mouse: dragging through the
// list follows the pointer, releasing on an item chooses it, a press
// anywhere else closes the list. The keys stay with the field: arrows move
// the selection, Enter (or F4, Alt+arrow) closes with the choice, Escape
// without. Choosing sends CBN_SELENDOK (CBN_SELENDCANCEL when dropped
// without one), then CBN_CLOSEUP once the list is hidden, then CBN_SELCHANGE
// when the mouse changed the selection, so that a parent hearing it finds
// the list closed.
#include "controls/controls.h"

#include "windowmanager/window.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>

namespace user::controls {

namespace {

constexpr int ListId = 1000;
constexpr int EditId = 1001;
constexpr int FieldMargin = 3; // between the field's frame and its text, above and below

struct ComboBox {
    HWND window;
    DWORD style = 0;
    HWND edit;
    HWND list;
    HFONT font;
    int itemHeight = 16;   // the selection field's item, without its frame
    int droppedHeight = 0; // the list's height when it drops
    int committed = -1;    // the selection the parent last heard of
    bool dropped = false;
    bool focused = false;      // the focus is on the combo, its edit or its list
    bool tracking = false;     // the left button is held since a press on the combo or its list
    bool pressedField = false; // the press that dropped the list was on the field
    bool extendedUI = false;
    bool writingEdit = false; // the combo sets its edit's text: no CBN_EDITCHANGE
    bool sizing = false;

    DWORD Kind() const { return style & 0x0003; }
    bool Simple() const { return Kind() == CBS_SIMPLE || Kind() == 0; }
    bool DropDownList() const { return Kind() == CBS_DROPDOWNLIST; }
    bool OwnerDrawn() const { return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
    bool HasStrings() const { return !OwnerDrawn() || (style & CBS_HASSTRINGS); }
    int FieldHeight() const { return itemHeight + 2 * FieldMargin; }
    bool Owns(HWND other) const { return other && (other == window || other == edit || other == list); }
};

std::unordered_map<WORD, std::unique_ptr<ComboBox>>& Combos()
{
    static auto* combos = new std::unordered_map<WORD, std::unique_ptr<ComboBox>>;
    return *combos;
}

ComboBox* Find(HWND window)
{
    auto it = Combos().find(window.value());
    return it == Combos().end() ? nullptr : it->second.get();
}

// The combo an edit or list of its own belongs to.
ComboBox* ComboOf(HWND part)
{
    ComboBox* combo = Find(GetParent(part));
    return combo && combo->Owns(part) ? combo : nullptr;
}

// Tells the parent; false when the combo is gone meanwhile.
bool Notify(HWND window, UINT code)
{
    NotifyParent(window, code);
    return Find(window) != nullptr;
}

LRESULT ToList(const ComboBox& combo, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return SendMessage(combo.list, message, wParam, lParam);
}

int Selection(const ComboBox& combo)
{
    return static_cast<int>(static_cast<std::int16_t>(ToList(combo, LB_GETCURSEL)));
}

int Count(const ComboBox& combo)
{
    return static_cast<int>(ToList(combo, LB_GETCOUNT));
}

std::string ItemText(const ComboBox& combo, int index)
{
    LRESULT length = ToList(combo, LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length == LB_ERR || !combo.HasStrings())
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    ToList(combo, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

int ButtonWidth()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

int Width(const ComboBox& combo)
{
    RECT client;
    GetClientRect(combo.window, &client);
    return client.right;
}

// The framed field, in the combo's client coordinates.
RECT FieldRect(const ComboBox& combo)
{
    RECT r;
    int right = combo.Kind() == CBS_DROPDOWN ? Width(combo) - ButtonWidth() : Width(combo);
    SetRect(&r, 0, 0, std::max(0, right), combo.FieldHeight());
    return r;
}

RECT ButtonRect(const ComboBox& combo)
{
    RECT r{};
    if (!combo.Simple())
        SetRect(&r, std::max(0, Width(combo) - ButtonWidth()), 0, Width(combo), combo.FieldHeight());
    return r;
}

// Where a drop-down list shows its item: inside the frame, left of the button.
RECT ItemRect(const ComboBox& combo)
{
    RECT r;
    SetRect(&r, 1, 1, std::max(1, Width(combo) - ButtonWidth()), combo.FieldHeight() - 1);
    return r;
}

// The field's edit, the list below it (CBS_SIMPLE) and the combo's own
// height (the field alone, when the list drops down).
void LayOut(ComboBox& combo)
{
    HWND window = combo.window;
    RECT bounds;
    GetWindowRect(window, &bounds);
    int width = bounds.right - bounds.left;
    if (!combo.Simple() && bounds.bottom - bounds.top != combo.FieldHeight()) {
        combo.sizing = true;
        SetWindowPos(window, nullptr, 0, 0, width, combo.FieldHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (ComboBox* again = Find(window))
            again->sizing = false;
    }
    ComboBox* again = Find(window);
    if (!again)
        return;
    if (again->edit) {
        RECT field = FieldRect(*again);
        MoveWindow(again->edit, field.left + FieldMargin, field.top + FieldMargin,
                   std::max(0, field.right - field.left - 2 * FieldMargin), again->itemHeight, TRUE);
    }
    if (again->Simple()) {
        RECT client;
        GetClientRect(window, &client);
        MoveWindow(again->list, 0, again->FieldHeight() - 1, client.right,
                   std::max(0, client.bottom - again->FieldHeight() + 1), TRUE);
    }
}

void DrawButton(const ComboBox& combo, HDC dc)
{
    RECT r = ButtonRect(combo);
    bool pushed = combo.dropped && combo.tracking && combo.pressedField;
    FillRect(dc, &r, HBRUSH(static_cast<WORD>(COLOR_BTNFACE + 1)));
    FrameRect(dc, &r, HBRUSH(static_cast<WORD>(COLOR_WINDOWFRAME + 1)));
    RECT inner = r;
    InflateRect(&inner, -1, -1);
    HBRUSH light = HBRUSH(static_cast<WORD>(COLOR_BTNHIGHLIGHT + 1));
    HBRUSH shadow = HBRUSH(static_cast<WORD>(COLOR_BTNSHADOW + 1));
    RECT edge;
    if (pushed) {
        SetRect(&edge, inner.left, inner.top, inner.right, inner.top + 1);
        FillRect(dc, &edge, shadow);
        SetRect(&edge, inner.left, inner.top, inner.left + 1, inner.bottom);
        FillRect(dc, &edge, shadow);
    } else {
        SetRect(&edge, inner.left, inner.top, inner.right - 1, inner.top + 1);
        FillRect(dc, &edge, light);
        SetRect(&edge, inner.left, inner.top, inner.left + 1, inner.bottom - 1);
        FillRect(dc, &edge, light);
        SetRect(&edge, inner.left, inner.bottom - 2, inner.right, inner.bottom);
        FillRect(dc, &edge, shadow);
        SetRect(&edge, inner.right - 2, inner.top, inner.right, inner.bottom);
        FillRect(dc, &edge, shadow);
    }
    // A down arrow over a bar.
    int shift = pushed ? 1 : 0;
    int middle = (r.left + r.right) / 2 + shift, top = (r.top + r.bottom) / 2 - 4 + shift;
    HBRUSH ink =
        HBRUSH(static_cast<WORD>((IsWindowEnabled(combo.window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT) + 1));
    for (int row = 0; row < 4; ++row) {
        RECT line;
        SetRect(&line, middle - 3 + row, top + row, middle + 4 - row, top + row + 1);
        FillRect(dc, &line, ink);
    }
    RECT bar;
    SetRect(&bar, middle - 3, top + 6, middle + 4, top + 8);
    FillRect(dc, &bar, ink);
}

// The selected item in a drop-down list's field: highlighted while the combo
// has the focus and its list is up.
void DrawItemField(const ComboBox& combo, HDC dc)
{
    RECT r = ItemRect(combo);
    int selected = Selection(combo);
    bool highlighted = combo.focused && !combo.dropped;
    if (combo.OwnerDrawn()) {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_COMBOBOX;
        draw.CtlID = static_cast<UINT>(GetDlgCtrlID(combo.window));
        draw.itemID = static_cast<UINT>(selected);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState =
            (highlighted ? ODS_SELECTED | ODS_FOCUS : 0) | (IsWindowEnabled(combo.window) ? 0 : ODS_DISABLED);
        draw.hwndItem = combo.window;
        draw.hDC = dc;
        draw.rcItem = r;
        draw.itemData = selected >= 0 ? static_cast<DWORD>(ToList(combo, LB_GETITEMDATA, selected)) : 0;
        if (HWND parent = GetParent(combo.window))
            SendMessage(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
        return;
    }
    HBRUSH background = AskColours(combo.window, dc, CTLCOLOR_EDIT);
    FillRect(dc, &r, background ? background : HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1)));
    RECT text = r;
    InflateRect(&text, -1, -1);
    if (highlighted) {
        FillRect(dc, &text, HBRUSH(static_cast<WORD>(COLOR_HIGHLIGHT + 1)));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (!IsWindowEnabled(combo.window)) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    if (selected >= 0) {
        std::string shown = ItemText(combo, selected);
        SetBkMode(dc, TRANSPARENT);
        ExtTextOut(dc, text.left + 1, r.top + FieldMargin - 1, ETO_CLIPPED, &text, shown.c_str(),
                   static_cast<UINT>(shown.size()), nullptr);
    }
    if (highlighted)
        DrawFocusRect(dc, &text);
}

void Paint(const ComboBox& combo, HDC dc)
{
    SelectedFont font(dc, combo.font);
    RECT field = FieldRect(combo);
    FrameRect(dc, &field, HBRUSH(static_cast<WORD>(COLOR_WINDOWFRAME + 1)));
    if (combo.edit) {
        // The edit paints its own text; the margin round it is the field's.
        HBRUSH background = AskColours(combo.window, dc, CTLCOLOR_EDIT);
        RECT inside = field;
        InflateRect(&inside, -1, -1);
        ExcludeClipRect(dc, field.left + FieldMargin, field.top + FieldMargin, field.right - FieldMargin,
                        field.top + FieldMargin + combo.itemHeight);
        FillRect(dc, &inside, background ? background : HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1)));
    } else {
        DrawItemField(combo, dc);
    }
    if (!combo.Simple())
        DrawButton(combo, dc);
}

void RedrawField(const ComboBox& combo)
{
    RECT field;
    SetRect(&field, 0, 0, Width(combo), combo.FieldHeight());
    InvalidateRect(combo.window, &field, FALSE);
}

// Shows the selected item in the field: its text in the edit (all of it
// selected, as a choice is shown), or the drop-down list's field redrawn.
void ShowSelection(ComboBox& combo)
{
    if (!combo.edit) {
        RedrawField(combo);
        return;
    }
    int selected = Selection(combo);
    if (selected < 0)
        return;
    HWND window = combo.window;
    std::string text = ItemText(combo, selected);
    combo.writingEdit = true;
    SetWindowText(combo.edit, text.c_str());
    if (ComboBox* again = Find(window)) {
        again->writingEdit = false;
        SendMessage(again->edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
}

// The selection the user made is the one the parent hears of.
bool Commit(HWND window)
{
    ComboBox* combo = Find(window);
    if (!combo)
        return false;
    combo->committed = Selection(*combo);
    ShowSelection(*combo);
    return Find(window) && Notify(window, CBN_SELCHANGE);
}

RECT DroppedRect(const ComboBox& combo)
{
    RECT bounds;
    GetWindowRect(combo.window, &bounds);
    int height = std::max(combo.droppedHeight, 2);
    if (!(combo.style & (CBS_NOINTEGRALHEIGHT | CBS_OWNERDRAWVARIABLE))) {
        int row = std::max(1, static_cast<int>(ToList(combo, LB_GETITEMHEIGHT, 0)));
        height = std::max(1, (height - 2) / row) * row + 2;
    }
    RECT r;
    SetRect(&r, bounds.left, bounds.bottom, bounds.right, bounds.bottom + height);
    if (r.bottom > GetSystemMetrics(SM_CYSCREEN) && bounds.top - height >= 0)
        OffsetRect(&r, 0, bounds.top - height - r.top);
    return r;
}

void Open(HWND window)
{
    ComboBox* combo = Find(window);
    if (!combo || combo->dropped || combo->Simple())
        return;
    // The parent may still move or widen the combo.
    if (!Notify(window, CBN_DROPDOWN))
        return;
    combo = Find(window);
    RECT r = DroppedRect(*combo);
    combo->dropped = true;
    SetWindowPos(combo->list, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    if (!(combo = Find(window)))
        return;
    if (int selected = Selection(*combo); selected >= 0)
        ToList(*combo, LB_SETCARETINDEX, static_cast<WPARAM>(selected));
    SetCapture(window);
    if ((combo = Find(window)))
        RedrawField(*combo);
}

enum class Closing { Chosen, Cancelled, ByProgram };

// Hides the list: the choice made with the mouse becomes the selection, one
// cancelled goes back to the one the parent last heard of.
void Close(HWND window, Closing how)
{
    ComboBox* combo = Find(window);
    if (!combo || !combo->dropped)
        return;
    combo->dropped = false;
    combo->tracking = false;
    if (GetCapture() == window)
        ReleaseCapture();
    int selected = Selection(*combo);
    bool changed = selected != combo->committed;
    if (changed && how == Closing::Cancelled) {
        ToList(*combo, LB_SETCURSEL, static_cast<WPARAM>(combo->committed));
        changed = false;
    }
    if (changed) {
        combo->committed = selected;
        ShowSelection(*combo);
    }
    if (how != Closing::ByProgram &&
        !Notify(window, how == Closing::Chosen ? CBN_SELENDOK : CBN_SELENDCANCEL))
        return;
    if (!(combo = Find(window)))
        return;
    SetWindowPos(combo->list, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(combo = Find(window)))
        return;
    RedrawField(*combo);
    if (!Notify(window, CBN_CLOSEUP))
        return;
    if (changed)
        Notify(window, CBN_SELCHANGE);
}

void Toggle(HWND window)
{
    ComboBox* combo = Find(window);
    if (combo && combo->dropped)
        Close(window, Closing::Chosen);
    else
        Open(window);
}

// Arrows, pages and the ends move the selection as in the list; with
// nothing selected the first item (the last for End) is chosen.
void MoveSelection(HWND window, WPARAM key)
{
    ComboBox* combo = Find(window);
    int count = combo ? Count(*combo) : 0;
    if (count == 0)
        return;
    if (Selection(*combo) < 0) {
        ToList(*combo, LB_SETCURSEL, key == VK_END ? static_cast<WPARAM>(count - 1) : 0);
        Commit(window);
        return;
    }
    // The list tells its change back (LBN_SELCHANGE), which commits it.
    ToList(*combo, WM_KEYDOWN, key);
}

// Keys the combo takes from its field; false leaves them to the field.
bool FieldKey(HWND window, WPARAM key, bool alt)
{
    ComboBox* combo = Find(window);
    if (!combo)
        return false;
    if (alt) {
        if ((key == VK_DOWN || key == VK_UP) && !combo->Simple()) {
            Toggle(window);
            return true;
        }
        return false;
    }
    switch (key) {
    case VK_F4:
        if (combo->Simple() || combo->extendedUI)
            return false;
        Toggle(window);
        return true;
    case VK_RETURN:
    case VK_ESCAPE:
        if (!combo->dropped)
            return false;
        Close(window, key == VK_RETURN ? Closing::Chosen : Closing::Cancelled);
        return true;
    case VK_DOWN:
        if (combo->extendedUI && !combo->dropped && !combo->Simple()) {
            Open(window);
            return true;
        }
        MoveSelection(window, key);
        return true;
    case VK_UP:
    case VK_PRIOR:
    case VK_NEXT:
        MoveSelection(window, key);
        return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
        if (combo->edit)
            return false; // they move the edit's caret
        MoveSelection(window, key);
        return true;
    default:
        return false;
    }
}

// The item of the dropped list under a point of the combo's client area,
// -1 for none; `inList` says whether the point is on the list's items.
int ItemUnder(const ComboBox& combo, POINT point, bool& inList)
{
    POINT at = point;
    ClientToScreen(combo.window, &at);
    ScreenToClient(combo.list, &at);
    RECT client;
    GetClientRect(combo.list, &client);
    inList = PtInRect(&client, at) != FALSE;
    if (!inList)
        return -1;
    int count = Count(combo);
    for (int i = static_cast<int>(ToList(combo, LB_GETTOPINDEX)); i < count; ++i) {
        RECT item;
        ToList(combo, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        if (item.top >= client.bottom)
            break;
        if (at.y >= item.top && at.y < item.bottom)
            return i;
    }
    return -1;
}

bool InListWindow(const ComboBox& combo, POINT point)
{
    POINT at = point;
    ClientToScreen(combo.window, &at);
    RECT bounds;
    GetWindowRect(combo.list, &bounds);
    return PtInRect(&bounds, at) != FALSE;
}

// The pointer dragged through the dropped list: the item under it is
// highlighted; above or below the list it scrolls a row at a time.
void Follow(ComboBox& combo, POINT point)
{
    bool inList = false;
    int index = ItemUnder(combo, point, inList);
    if (!inList) {
        POINT at = point;
        ClientToScreen(combo.window, &at);
        RECT bounds;
        GetWindowRect(combo.list, &bounds);
        int selected = Selection(combo);
        if (at.y >= bounds.bottom)
            index = std::min(Count(combo) - 1, selected + 1);
        else if (at.y < bounds.top && !combo.pressedField) // the field itself is above
            index = std::max(0, selected - 1);
    }
    if (index >= 0 && index != Selection(combo))
        ToList(combo, LB_SETCURSEL, static_cast<WPARAM>(index));
}

void OnButtonDown(HWND window, POINT point)
{
    ComboBox* combo = Find(window);
    if (!combo)
        return;
    if (combo->dropped) {
        bool inList = false;
        int index = ItemUnder(*combo, point, inList);
        if (inList) {
            combo->tracking = true;
            combo->pressedField = false;
            if (index >= 0 && index != Selection(*combo))
                ToList(*combo, LB_SETCURSEL, static_cast<WPARAM>(index));
            return;
        }
        if (InListWindow(*combo, point)) {
            // The list's scroll bar: it follows the press with the mouse of its own.
            POINT at = point;
            ClientToScreen(window, &at);
            HWND list = combo->list;
            ReleaseCapture();
            SendMessage(list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(at.x, at.y));
            if ((combo = Find(window)) && combo->dropped)
                SetCapture(window);
            return;
        }
        Close(window, Closing::Cancelled);
        return;
    }
    if (!combo->Owns(GetFocus())) {
        SetFocus(window);
        if (!(combo = Find(window)))
            return;
    }
    RECT button = ButtonRect(*combo);
    if (combo->DropDownList() || (!combo->Simple() && PtInRect(&button, point))) {
        Open(window);
        if ((combo = Find(window)) && combo->dropped) {
            combo->tracking = true;
            combo->pressedField = true;
            RedrawField(*combo);
        }
    }
}

void OnMouseMove(HWND window, POINT point)
{
    ComboBox* combo = Find(window);
    if (combo && combo->dropped && combo->tracking)
        Follow(*combo, point);
}

void OnButtonUp(HWND window, POINT point)
{
    ComboBox* combo = Find(window);
    if (!combo || !combo->dropped || !combo->tracking)
        return;
    combo->tracking = false;
    bool inList = false;
    int index = ItemUnder(*combo, point, inList);
    if (inList && index >= 0) {
        Close(window, Closing::Chosen);
        return;
    }
    // Let go on the field (the press that opened it) or outside: the list stays.
    if (combo->pressedField) {
        combo->pressedField = false;
        RedrawField(*combo);
    }
}

// The focus came to the combo, its edit or its list from `from`.
void FocusEnters(HWND window, HWND from)
{
    ComboBox* combo = Find(window);
    if (!combo || combo->focused || combo->Owns(from))
        return;
    combo->focused = true;
    if (combo->edit)
        SendMessage(combo->edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    else
        RedrawField(*combo);
    Notify(window, CBN_SETFOCUS);
}

// The focus left for `to`: a list that is down closes without a choice.
void FocusLeaves(HWND window, HWND to)
{
    ComboBox* combo = Find(window);
    if (!combo || !combo->focused || combo->Owns(to))
        return;
    combo->focused = false;
    Close(window, Closing::Cancelled);
    if (!(combo = Find(window)))
        return;
    if (!combo->edit)
        RedrawField(*combo);
    Notify(window, CBN_KILLFOCUS);
}

// An owner-drawing message from the list, passed to the combo's parent as
// the combo's own.
template <class Record> LRESULT PassAsCombo(const ComboBox& combo, UINT message, LPARAM lParam)
{
    HWND parent = GetParent(combo.window);
    if (!parent)
        return 0;
    auto* given = reinterpret_cast<Record*>(lParam);
    Record record = *given;
    record.CtlType = ODT_COMBOBOX;
    record.CtlID = static_cast<UINT>(GetDlgCtrlID(combo.window));
    if constexpr (requires { record.hwndItem; })
        record.hwndItem = combo.window;
    LRESULT result = SendMessage(parent, message, record.CtlID, reinterpret_cast<LPARAM>(&record));
    if constexpr (std::is_same_v<Record, MEASUREITEMSTRUCT>)
        given->itemHeight = record.itemHeight; // the list reads the answer back
    return result;
}

LRESULT PassOwnerMessage(const ComboBox& combo, UINT message, LPARAM lParam)
{
    switch (message) {
    case WM_DRAWITEM:
        return PassAsCombo<DRAWITEMSTRUCT>(combo, message, lParam);
    case WM_MEASUREITEM:
        return PassAsCombo<MEASUREITEMSTRUCT>(combo, message, lParam);
    case WM_COMPAREITEM:
        return PassAsCombo<COMPAREITEMSTRUCT>(combo, message, lParam);
    case WM_DELETEITEM:
        return PassAsCombo<DELETEITEMSTRUCT>(combo, message, lParam);
    default:
        return 0;
    }
}

// What the edit and the list tell the combo.
void OnPartNotification(HWND window, HWND part, UINT code)
{
    ComboBox* combo = Find(window);
    if (!combo)
        return;
    if (part == combo->list) {
        if (code == LBN_SELCHANGE)
            Commit(window);
        else if (code == LBN_DBLCLK && combo->Simple())
            Notify(window, CBN_DBLCLK);
        return;
    }
    if (part != combo->edit || combo->writingEdit)
        return;
    if (code == EN_UPDATE) {
        Notify(window, CBN_EDITUPDATE);
    } else if (code == EN_CHANGE) {
        // The list follows what is typed: the first item it begins.
        std::string text = TextOf(combo->edit);
        LRESULT found = text.empty() ? LB_ERR
                                     : ToList(*combo, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(text.c_str()));
        ToList(*combo, LB_SETCURSEL, static_cast<WPARAM>(found == LB_ERR ? -1 : found));
        combo->committed = Selection(*combo);
        Notify(window, CBN_EDITCHANGE);
    } else if (code == EN_ERRSPACE) {
        Notify(window, CBN_ERRSPACE);
    }
}

// The focus comes to or leaves one of the combo's parts: the part's own
// handling, then the combo's as a whole (wParam: the window on the other side).
LRESULT PartFocus(WindowProcedure procedure, HWND window, HWND part, UINT message, WPARAM wParam,
                  LPARAM lParam)
{
    LRESULT result = procedure(part, message, wParam, lParam);
    HWND other(static_cast<WORD>(wParam));
    if (message == WM_SETFOCUS)
        FocusEnters(window, other);
    else
        FocusLeaves(window, other);
    return result;
}

// The combo's edit: the combo's keys, and the focus of the combo as a whole.
LRESULT ComboEditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    ComboBox* combo = ComboOf(edit);
    if (!combo)
        return EditProcedure(edit, message, wParam, lParam);
    HWND window = combo->window;
    switch (message) {
    case WM_GETDLGCODE:
        return EditProcedure(edit, message, wParam, lParam) | (combo->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_KEYDOWN:
        if (FieldKey(window, wParam, false))
            return 0;
        break;
    case WM_SYSKEYDOWN:
        if (FieldKey(window, wParam, true))
            return 0;
        break;
    case WM_CHAR:
        if (wParam == '\r' || wParam == 0x1B)
            return 0;
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return PartFocus(EditProcedure, window, edit, message, wParam, lParam);
    default:
        break;
    }
    return EditProcedure(edit, message, wParam, lParam);
}

// The combo's list: never activated by a press, and in a simple combo the
// focus goes back to the edit once a click is done.
LRESULT ComboListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    ComboBox* combo = ComboOf(list);
    if (!combo)
        return ListBoxProcedure(list, message, wParam, lParam);
    HWND window = combo->window;
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return PartFocus(ListBoxProcedure, window, list, message, wParam, lParam);
    case WM_LBUTTONUP: {
        LRESULT result = ListBoxProcedure(list, message, wParam, lParam);
        if ((combo = Find(window)) && combo->edit && GetFocus() == list)
            SetFocus(combo->edit);
        return result;
    }
    default:
        return ListBoxProcedure(list, message, wParam, lParam);
    }
}

// Asks the parent for the height of an owner-drawn item: -1 the field's.
int MeasureOwnerItem(HWND window, int item, int height)
{
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_COMBOBOX;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    measure.itemID = static_cast<UINT>(item);
    measure.itemHeight = static_cast<UINT>(height);
    if (HWND parent = GetParent(window))
        SendMessage(parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    return measure.itemHeight > 0 ? static_cast<int>(measure.itemHeight) : height;
}

DWORD ListStyle(DWORD style)
{
    DWORD list = WS_BORDER | LBS_NOTIFY;
    if (style & WS_VSCROLL)
        list |= WS_VSCROLL;
    if (style & CBS_SORT)
        list |= LBS_SORT;
    if (style & CBS_OWNERDRAWFIXED)
        list |= LBS_OWNERDRAWFIXED;
    if (style & CBS_OWNERDRAWVARIABLE)
        list |= LBS_OWNERDRAWVARIABLE;
    if (style & CBS_HASSTRINGS)
        list |= LBS_HASSTRINGS;
    if (style & CBS_NOINTEGRALHEIGHT)
        list |= LBS_NOINTEGRALHEIGHT;
    if (style & CBS_DISABLENOSCROLL)
        list |= LBS_DISABLENOSCROLL;
    return list;
}

bool Create(HWND window, const CREATESTRUCT& create)
{
    auto made = std::make_unique<ComboBox>();
    made->window = window;
    made->style = static_cast<DWORD>(create.style);
    Combos()[window.value()] = std::move(made);
    ComboBox* combo = Find(window);
    int textHeight = FontHeight(window, HFONT());
    combo->itemHeight = combo->OwnerDrawn() ? MeasureOwnerItem(window, -1, textHeight) : textHeight;
    if (!(combo = Find(window)))
        return false;
    combo->droppedHeight = std::max(0, create.cy - combo->FieldHeight());

    DWORD listStyle = ListStyle(combo->style);
    if (combo->Simple()) {
        combo->list = CreateWindow(ListBoxClass, "", WS_CHILD | WS_VISIBLE | listStyle, 0,
                                   combo->FieldHeight(), create.cx, combo->droppedHeight, window,
                                   HMENU(static_cast<WORD>(ListId)), create.hInstance, nullptr);
    } else {
        // A pop-up of no owner while it is made, so that what it asks at
        // creation reaches no one; then the combo owns it and hears it.
        HWND list =
            CreateWindow(ListBoxClass, "", WS_POPUP | WS_CLIPSIBLINGS | listStyle, 0, 0, create.cx,
                         std::max(2, combo->droppedHeight), HWND(), HMENU(), create.hInstance, nullptr);
        if (!(combo = Find(window)))
            return false;
        combo->list = list;
        if (Window* popup = WindowManager::Get().Find(list))
            popup->owner = WindowManager::Get().Find(window);
        if (list && (combo->style & CBS_OWNERDRAWFIXED))
            ToList(*combo, LB_SETITEMHEIGHT, 0, MeasureOwnerItem(window, 0, textHeight));
    }
    if (!(combo = Find(window)) || !combo->list)
        return false;
    SetWindowLong(combo->list, GWL_WNDPROC, WNDPROC(ComboListProcedure).value());
    if (!combo->DropDownList()) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE;
        if (combo->style & CBS_AUTOHSCROLL)
            editStyle |= ES_AUTOHSCROLL;
        if (combo->style & CBS_OEMCONVERT)
            editStyle |= ES_OEMCONVERT;
        HWND edit = CreateWindow(EditClass, create.lpszName ? create.lpszName : "", editStyle, 0, 0, 0, 0,
                                 window, HMENU(static_cast<WORD>(EditId)), create.hInstance, nullptr);
        if (!(combo = Find(window)) || !edit)
            return false;
        combo->edit = edit;
        SetWindowLong(edit, GWL_WNDPROC, WNDPROC(ComboEditProcedure).value());
    }
    if ((combo = Find(window)))
        LayOut(*combo);
    return Find(window) != nullptr;
}

LRESULT GetText(const ComboBox& combo, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (combo.edit)
        return SendMessage(combo.edit, message, wParam, lParam);
    int selected = Selection(combo);
    std::string text = selected >= 0 ? ItemText(combo, selected) : std::string();
    if (message == WM_GETTEXTLENGTH)
        return static_cast<LRESULT>(text.size());
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer || wParam == 0)
        return 0;
    std::size_t length = std::min<std::size_t>(text.size(), wParam - 1);
    text.copy(buffer, length);
    buffer[length] = '\0';
    return static_cast<LRESULT>(length);
}

// The text of a combo with an edit is the edit's; a drop-down list selects
// the item that is the text.
LRESULT SetText(ComboBox& combo, LPARAM lParam)
{
    if (combo.edit)
        return SendMessage(combo.edit, WM_SETTEXT, 0, lParam);
    LRESULT found = lParam ? ToList(combo, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam) : LB_ERR;
    if (found == LB_ERR)
        return CB_ERR;
    ToList(combo, LB_SETCURSEL, static_cast<WPARAM>(found));
    combo.committed = static_cast<int>(found);
    RedrawField(combo);
    return TRUE;
}

// Empties the edit without telling the parent of an edit change.
void ClearEdit(HWND window)
{
    ComboBox* combo = Find(window);
    if (!combo || !combo->edit)
        return;
    combo->writingEdit = true;
    SetWindowText(combo->edit, "");
    if ((combo = Find(window)))
        combo->writingEdit = false;
}

// A selection set by the program: shown, and no notification.
LRESULT SetSelection(ComboBox& combo, LRESULT index)
{
    HWND window = combo.window;
    LRESULT result = ToList(combo, LB_SETCURSEL, static_cast<WPARAM>(index));
    ComboBox* again = Find(window);
    if (!again)
        return CB_ERR;
    again->committed = Selection(*again);
    if (again->edit && again->committed < 0)
        ClearEdit(window);
    else
        ShowSelection(*again);
    if ((again = Find(window)) && !again->edit)
        RedrawField(*again);
    return result == LB_ERR ? CB_ERR : result;
}

LRESULT ComboMessage(ComboBox& combo, UINT message, WPARAM wParam, LPARAM lParam)
{
    int index = static_cast<std::int16_t>(wParam);
    switch (message) {
    case CB_GETEDITSEL:
        return combo.edit ? SendMessage(combo.edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETEDITSEL:
        return combo.edit ? (SendMessage(combo.edit, EM_SETSEL, 0, lParam), TRUE) : CB_ERR;
    case CB_LIMITTEXT:
        return combo.edit ? (SendMessage(combo.edit, EM_LIMITTEXT, wParam, 0), TRUE) : CB_ERR;
    case CB_ADDSTRING:
        return ToList(combo, LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING:
        return ToList(combo, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        LRESULT left = ToList(combo, LB_DELETESTRING, wParam);
        if (ComboBox* again = Find(combo.window)) {
            again->committed = Selection(*again);
            if (!again->edit)
                RedrawField(*again);
        }
        return left;
    }
    case CB_DIR:
        return ToList(combo, LB_DIR, wParam, lParam);
    case CB_GETCOUNT:
        return Count(combo);
    case CB_GETCURSEL:
        return Selection(combo);
    case CB_GETLBTEXT:
        return ToList(combo, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return ToList(combo, LB_GETTEXTLEN, wParam);
    case CB_RESETCONTENT: {
        HWND window = combo.window;
        ToList(combo, LB_RESETCONTENT);
        ComboBox* again = Find(window);
        if (!again)
            return CB_OKAY;
        again->committed = -1;
        if (again->edit)
            ClearEdit(window);
        else
            RedrawField(*again);
        return CB_OKAY;
    }
    case CB_FINDSTRING:
        return ToList(combo, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return ToList(combo, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
        LRESULT found = ToList(combo, LB_FINDSTRING, wParam, lParam);
        return found == LB_ERR ? CB_ERR : SetSelection(combo, found);
    }
    case CB_SETCURSEL:
        return SetSelection(combo, index);
    case CB_SHOWDROPDOWN:
        if (wParam)
            Open(combo.window);
        else
            Close(combo.window, Closing::ByProgram);
        return TRUE;
    case CB_GETITEMDATA:
        return ToList(combo, LB_GETITEMDATA, wParam);
    case CB_SETITEMDATA:
        return ToList(combo, LB_SETITEMDATA, wParam, lParam);
    case CB_GETDROPPEDCONTROLRECT:
        if (auto* rect = reinterpret_cast<RECT*>(lParam)) {
            if (combo.Simple())
                GetWindowRect(combo.list, rect);
            else
                *rect = DroppedRect(combo);
        }
        return CB_OKAY;
    case CB_SETITEMHEIGHT: {
        int height = LOWORD(lParam);
        if (index != -1)
            return ToList(combo, LB_SETITEMHEIGHT, wParam, lParam);
        if (height <= 0 || height > 255)
            return CB_ERR;
        combo.itemHeight = height;
        LayOut(combo);
        InvalidateRect(combo.window, nullptr, TRUE);
        return CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
        return index == -1 ? combo.itemHeight : ToList(combo, LB_GETITEMHEIGHT, wParam);
    case CB_SETEXTENDEDUI:
        combo.extendedUI = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return combo.extendedUI ? TRUE : FALSE;
    case CB_GETDROPPEDSTATE:
        return combo.dropped ? TRUE : FALSE;
    default:
        return DefWindowProc(combo.window, message, wParam, lParam);
    }
}

POINT PointOf(LPARAM lParam)
{
    return MAKEPOINT(static_cast<std::uintptr_t>(lParam));
}

// The scroll bar and border a combo is given are its list's.
LRESULT OnNcCreate(HWND window, WPARAM wParam, LPARAM lParam)
{
    auto style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
    SetWindowLong(window, GWL_STYLE, static_cast<LONG>(style & ~(WS_VSCROLL | WS_HSCROLL | WS_BORDER)));
    return DefWindowProc(window, WM_NCCREATE, wParam, lParam);
}

void OnDestroy(HWND window)
{
    if (GetCapture() == window)
        ReleaseCapture();
    if (ComboBox* combo = Find(window); combo && !combo->Simple() && IsWindow(combo->list))
        DestroyWindow(combo->list);
}

void OnPaint(HWND window, ComboBox& combo)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    Paint(combo, dc);
    EndPaint(window, &paint);
}

// A new full height (the list's included) gives the list its room.
void OnSize(ComboBox& combo, LPARAM lParam)
{
    if (combo.sizing)
        return;
    int height = static_cast<std::int16_t>(HIWORD(lParam));
    if (!combo.Simple() && height > combo.FieldHeight())
        combo.droppedHeight = height - combo.FieldHeight();
    LayOut(combo);
}

// The font goes to the edit and the list, and the field is laid out again
// for its height.
void OnSetFont(HWND window, ComboBox* combo, WPARAM wParam, LPARAM lParam)
{
    HWND edit = combo->edit, list = combo->list;
    combo->font = HFONT(static_cast<WORD>(wParam));
    if (!combo->OwnerDrawn())
        combo->itemHeight = FontHeight(window, combo->font);
    if (edit)
        SendMessage(edit, WM_SETFONT, wParam, lParam);
    SendMessage(list, WM_SETFONT, wParam, lParam);
    if ((combo = Find(window))) {
        LayOut(*combo);
        if (LOWORD(lParam))
            InvalidateRect(window, nullptr, TRUE);
    }
}

// A combo disabled closes its list; its edit follows it.
void OnEnable(HWND window, WPARAM wParam)
{
    if (!wParam)
        Close(window, Closing::Cancelled);
    if (ComboBox* combo = Find(window)) {
        if (combo->edit)
            EnableWindow(combo->edit, static_cast<BOOL>(wParam));
        InvalidateRect(window, nullptr, TRUE);
    }
}

} // namespace

LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        return OnNcCreate(window, wParam, lParam);
    if (message == WM_CREATE)
        return Create(window, *reinterpret_cast<const CREATESTRUCT*>(lParam)) ? 0 : -1;
    ComboBox* combo = Find(window);
    if (!combo)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        Combos().erase(window.value());
        return DefWindowProc(window, message, wParam, lParam);
    case WM_DESTROY:
        OnDestroy(window);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (combo->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_PAINT:
        OnPaint(window, *combo);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the field paints all of itself
    case WM_SIZE:
        OnSize(*combo, lParam);
        return 0;
    case WM_SETFOCUS:
        // The edit takes the focus on; where it came from is the combo's.
        if (combo->edit)
            SetFocus(combo->edit);
        FocusEnters(window, HWND(static_cast<WORD>(wParam)));
        return 0;
    case WM_KILLFOCUS:
        FocusLeaves(window, HWND(static_cast<WORD>(wParam)));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(window, PointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(window, PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(window, PointOf(lParam));
        return 0;
    case WM_CANCELMODE:
        Close(window, Closing::Cancelled);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (FieldKey(window, wParam, message == WM_SYSKEYDOWN))
            return 0;
        return DefWindowProc(window, message, wParam, lParam);
    case WM_CHAR:
        // A drop-down list selects by the typed letter, as its list does.
        if (!combo->edit && wParam >= ' ')
            ToList(*combo, WM_CHAR, wParam);
        return 0;
    case WM_COMMAND:
        OnPartNotification(window, HWND(LOWORD(lParam)), HIWORD(lParam));
        return 0;
    case WM_CTLCOLOR:
        // The edit and the list ask the combo's parent, as the combo's parts.
        if (HWND parent = GetParent(window); parent && (GetWindowLong(window, GWL_STYLE) & WS_CHILD))
            return SendMessage(parent, message, wParam, lParam);
        return DefWindowProc(window, message, wParam, lParam);
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
        return PassOwnerMessage(*combo, message, lParam);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return GetText(*combo, message, wParam, lParam);
    case WM_SETTEXT:
        return SetText(*combo, lParam);
    case WM_SETFONT:
        OnSetFont(window, combo, wParam, lParam);
        return 0;
    case WM_GETFONT:
        return combo->font.value();
    case WM_ENABLE:
        OnEnable(window, wParam);
        return 0;
    default:
        if (message >= CB_GETEDITSEL && message <= CB_FINDSTRINGEXACT)
            return ComboMessage(*combo, message, wParam, lParam);
        return DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace user::controls

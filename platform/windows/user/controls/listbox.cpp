// The list box: a column of items (texts, or item data the parent draws),
// one selected or several (LBS_MULTIPLESEL toggles with a click or the
// space bar, LBS_EXTENDEDSEL takes ranges with Shift and single items with
// Ctrl), kept sorted when asked, scrolled by its own bars, driven by the
// mouse and the keyboard, telling its parent LBN_* notifications. It also
// serves as a pop-up list of its own (no parent; its owner hears).
#include "controls/controls.h"

#include "windowmanager/window.h"

#include "win/dos.h"
#include "win/text.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace user::controls {

namespace {

// Keeps one state record per list box window in a map keyed by the window's handle, and runs the
// window procedure that serves it. ListBoxProcedure looks the record up and offers each message to
// five handler families in turn; the first one that returns a value answers it. Changes to the
// items go through Insert, Delete and Reset, which keep the caret, anchor and top in range and
// then re-lay out the bars and the picture. Keys, typing and the mouse end in MoveCaretByUser or
// PointAt, which move the caret, change the selection, scroll the item into view and notify. Any
// message sent out can destroy the window, so later steps look the record up again instead of
// trusting an earlier reference.
constexpr int TextMargin = 2;      // between the item's left edge and its text
constexpr int DefaultTabStop = 32; // dialog units between default tab stops

// One row of the list; `text` is used when the list has strings, and `data` otherwise or
// alongside.
struct Item {
    std::string text;
    DWORD data = 0;
    bool selected = false;
    // Set from WM_MEASUREITEM at insertion or by LB_SETITEMHEIGHT; other lists ignore it and use
    // the list's itemHeight.
    int height = 0; // owner-drawn variable items
};

// The state of one list box, owned by the map in Lists() from WM_CREATE until WM_NCDESTROY.
struct ListBox {
    HWND window;
    DWORD style = 0;
    std::vector<Item> items;
    // Index of the first item shown at the client's top edge; scrolling only changes this, and
    // SetTop keeps it within 0..LastTop.
    int top = 0;
    // The item with the focus rectangle and the one the keyboard moves from; kept in 0..Count()-1
    // whenever there are items, and 0 when empty.
    int caret = 0;
    // Where a Shift range starts in an extended-selection list; Insert and Delete shift it like
    // the caret.
    int anchor = 0;
    int itemHeight = 16;
    // Width in pixels the items can be scrolled across (LB_SETHORIZONTALEXTENT); the horizontal
    // bar's range is this minus the client width.
    int horizontalExtent = 0;
    // Pixels scrolled to the right, kept between 0 and horizontalExtent minus the client width.
    int horizontalOffset = 0;
    std::vector<int> tabStops; // pixels
    HFONT font;
    bool focused = false;
    // Cleared by LBS_NOREDRAW or WM_SETREDRAW; while false nothing is painted and the bars are
    // left alone.
    bool redraw = true;
    // Guards UpdateScrollBars against being entered again while it is still setting the bars.
    bool updatingBars = false;
    // A press in progress: whether the selection changed, and a double click.
    bool pressed = false;
    bool changedByPress = false;
    bool doubleClicked = false;

    // Plain lists always keep text; owner-drawn lists keep text only when LBS_HASSTRINGS is also
    // set, and otherwise treat each added value as item data.
    bool HasStrings() const
    {
        return !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
    }
    bool OwnerDrawn() const { return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool Variable() const { return (style & LBS_OWNERDRAWVARIABLE) != 0; }
    bool Multiple() const { return (style & LBS_MULTIPLESEL) != 0; }
    bool Extended() const { return (style & LBS_EXTENDEDSEL) != 0; }
    bool AnyMultiple() const { return Multiple() || Extended(); }
    int Count() const { return static_cast<int>(items.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    // Fixed-height lists share itemHeight; a variable list uses each item's own height, falling
    // back to itemHeight for an index out of range.
    int HeightOf(int index) const
    {
        return Variable() && Valid(index) ? items[static_cast<std::size_t>(index)].height : itemHeight;
    }
};

// Allocated once and never freed, so the map stays usable however late a list window is destroyed.
std::unordered_map<WORD, std::unique_ptr<ListBox>>& Lists()
{
    static auto* lists = new std::unordered_map<WORD, std::unique_ptr<ListBox>>;
    return *lists;
}

ListBox* Find(HWND window)
{
    auto it = Lists().find(window.value());
    return it == Lists().end() ? nullptr : it->second.get();
}

HWND Owner(const ListBox& list)
{
    return GetParent(list.window);
}

Item& At(ListBox& list, int index)
{
    return list.items[static_cast<std::size_t>(index)];
}

int ClientHeight(const ListBox& list)
{
    RECT client;
    GetClientRect(list.window, &client);
    return client.bottom;
}

int ClientWidth(const ListBox& list)
{
    RECT client;
    GetClientRect(list.window, &client);
    return client.right;
}

// Selection and double-click notifications need LBS_NOTIFY; every other code always reaches the
// parent.
void Notify(const ListBox& list, UINT code)
{
    if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
        if (!(list.style & LBS_NOTIFY))
            return;
    }
    NotifyParent(list.window, code);
}

// Items that fit whole from `top` down (at least one).
int RowsFrom(const ListBox& list, int top)
{
    // Example for a fixed list 100 pixels high with 16-pixel items and ten items from 0: the
    // running total is 16, 32 … 96, giving six rows, and 112 stops the count.
    int height = ClientHeight(list), used = 0, rows = 0;
    for (int i = top; i < list.Count(); ++i) {
        used += list.HeightOf(i);
        if (used > height)
            break;
        ++rows;
    }
    // Near the end of a fixed list the empty rows below the last item count too, so with three
    // items and the same box this gives 100 / 16 = 6 rather than 3.
    if (!list.Variable() && top + rows >= list.Count())
        rows = std::max(rows, height / std::max(1, list.itemHeight));
    return std::max(rows, 1);
}

// The highest top index that still fills the box.
int LastTop(const ListBox& list)
{
    // Counts back from the end while the items still fit: ten 16-pixel items in 100 pixels take 9,
    // 8 … 4 (96 pixels), so the last top is 4 and the last page shows items 4 to 9.
    int height = ClientHeight(list), used = 0;
    int top = list.Count();
    while (top > 0 && used + list.HeightOf(top - 1) <= height) {
        used += list.HeightOf(top - 1);
        --top;
    }
    // A list shorter than the box gives 0, and an empty list 0 as well.
    return std::min(top, std::max(0, list.Count() - 1));
}

RECT ItemRect(const ListBox& list, int index)
{
    // The vertical place is relative to the top item, so items scrolled off above get a negative y
    // from the heights between them and the top.
    int y = 0;
    if (index >= list.top) {
        for (int i = list.top; i < index; ++i)
            y += list.HeightOf(i);
    } else {
        for (int i = index; i < list.top; ++i)
            y -= list.HeightOf(i);
    }
    // The row is as wide as the horizontal extent when that is wider than the client, and moves
    // left by the scrolled offset.
    int width = std::max(ClientWidth(list), list.horizontalExtent);
    RECT r;
    SetRect(&r, -list.horizontalOffset, y, width - list.horizontalOffset, y + list.HeightOf(index));
    return r;
}

// The item under a point of the client area, or -1 below the last.
int ItemAt(const ListBox& list, int y)
{
    // Walks down from the top item adding heights; a point above the client area still lands on
    // the top item, as the first row's bottom is above it.
    int top = 0;
    for (int i = list.top; i < list.Count(); ++i) {
        int bottom = top + list.HeightOf(i);
        if (y < bottom)
            return i;
        top = bottom;
    }
    return -1;
}

void UpdateScrollBars(ListBox& list)
{
    // Setting a bar's range can resize the client area, and the WM_SIZE handler calls back here;
    // the flag stops that nesting.
    if (list.updatingBars)
        return;
    list.updatingBars = true;
    if (list.style & WS_VSCROLL) {
        // The vertical bar counts top indexes, not pixels, so its range ends at the highest top
        // that still fills the box.
        int last = LastTop(list);
        SetScrollRange(list.window, SB_VERT, 0, last, FALSE);
        SetScrollPos(list.window, SB_VERT, list.top, TRUE);
    }
    if (list.style & WS_HSCROLL) {
        int room = std::max(0, list.horizontalExtent - ClientWidth(list));
        SetScrollRange(list.window, SB_HORZ, 0, room, FALSE);
        SetScrollPos(list.window, SB_HORZ, list.horizontalOffset, TRUE);
    }
    list.updatingBars = false;
}

void DrawItem(ListBox& list, HDC dc, int index, UINT action)
{
    Item& item = At(list, index);
    RECT r = ItemRect(list, index);
    bool hasFocus = list.focused && index == list.caret;
    // An owner-drawn item is drawn wholly by the parent through WM_DRAWITEM, with the item's state
    // and data; without a parent nothing is drawn.
    if (list.OwnerDrawn()) {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_LISTBOX;
        draw.CtlID = static_cast<UINT>(GetDlgCtrlID(list.window));
        draw.itemID = static_cast<UINT>(index);
        draw.itemAction = action;
        draw.itemState = (item.selected ? ODS_SELECTED : 0) | (hasFocus ? ODS_FOCUS : 0) |
                         (IsWindowEnabled(list.window) ? 0 : ODS_DISABLED);
        draw.hwndItem = list.window;
        draw.hDC = dc;
        draw.rcItem = r;
        draw.itemData = item.data;
        if (HWND owner = Owner(list))
            SendMessage(owner, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
        return;
    }
    // The parent may supply a brush and colours through its control-colour message; without a
    // brush the window colour is used.
    HBRUSH background = AskColours(list.window, dc, CTLCOLOR_LISTBOX);
    if (item.selected) {
        // A system colour index plus one is passed as the brush, the platform's way of naming a
        // system colour brush.
        FillRect(dc, &r, HBRUSH(static_cast<WORD>(COLOR_HIGHLIGHT + 1)));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        FillRect(dc, &r, background ? background : HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1)));
        if (!IsWindowEnabled(list.window))
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    SetBkMode(dc, TRANSPARENT);
    int x = r.left + TextMargin;
    const std::string& text = item.text;
    if (list.style & LBS_USETABSTOPS) {
        // With LBS_USETABSTOPS the text expands tabs at the list's stops, measured from the text's
        // start.
        TabbedTextOut(dc, x, r.top, text.c_str(), static_cast<int>(text.size()),
                      static_cast<int>(list.tabStops.size()), list.tabStops.data(), x);
    } else {
        TextOut(dc, x, r.top, text.c_str(), static_cast<int>(text.size()));
    }
    if (hasFocus)
        DrawFocusRect(dc, &r);
}

bool Shows(const ListBox& list)
{
    return list.redraw && IsWindowVisible(list.window);
}

// Draws one item now, as its selection or focus changed.
void RedrawItem(ListBox& list, int index, UINT action)
{
    // Items above the top or below the client area are not drawn, and nothing is drawn while
    // redraw is off or the window is hidden.
    if (!list.Valid(index) || !Shows(list) || index < list.top)
        return;
    RECT r = ItemRect(list, index);
    if (r.top >= ClientHeight(list))
        return;
    HDC dc = GetDC(list.window);
    if (!dc)
        return;
    {
        // The list's font is selected only for this drawing and put back before the context is
        // released.
        SelectedFont font(dc, list.font);
        DrawItem(list, dc, index, action);
    }
    ReleaseDC(list.window, dc);
}

void Paint(ListBox& list, HDC dc)
{
    RECT client;
    GetClientRect(list.window, &client);
    SelectedFont font(dc, list.font);
    HBRUSH background = AskColours(list.window, dc, CTLCOLOR_LISTBOX);
    FillRect(dc, &client, background ? background : HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1)));
    // The colour the control-colour answer left is kept and restored before each item, because a
    // selected item switches the text to the highlight colour.
    COLORREF text = GetTextColor(dc);
    for (int i = list.top; i < list.Count(); ++i) {
        RECT r = ItemRect(list, i);
        if (r.top >= client.bottom)
            break;
        SetTextColor(dc, text);
        DrawItem(list, dc, i, ODA_DRAWENTIRE);
    }
}

// Something changed that moves items: the bars follow and all is drawn again.
void Relayout(ListBox& list)
{
    // While redraw is off the bars and picture are left stale; WM_SETREDRAW calls this again when
    // drawing is turned back on.
    if (!list.redraw)
        return;
    UpdateScrollBars(list);
    InvalidateRect(list.window, nullptr, TRUE);
}

void SetTop(ListBox& list, int top)
{
    // Any requested top is clamped first, so a request of 8 for the ten-item example above gives
    // 4.
    top = std::clamp(top, 0, LastTop(list));
    if (top == list.top)
        return;
    list.top = top;
    if (!list.redraw)
        return;
    // Only the thumb moves here; the range stays, as it depends on the items and the box, not on
    // the top.
    if (list.style & WS_VSCROLL)
        SetScrollPos(list.window, SB_VERT, top, TRUE);
    InvalidateRect(list.window, nullptr, TRUE);
}

void ShowItem(ListBox& list, int index)
{
    if (!list.Valid(index))
        return;
    // An item above the view becomes the new top; one below it becomes the last visible row.
    if (index < list.top) {
        SetTop(list, index);
        return;
    }
    int rows = RowsFrom(list, list.top);
    if (index >= list.top + rows) {
        int top = index;
        int used = list.HeightOf(index);
        // Counts back from the item while earlier items still fit: showing item 9 in the ten-item
        // example gives 96 pixels for items 4 to 9, so the top becomes 4.
        while (top > 0 && used + list.HeightOf(top - 1) <= ClientHeight(list)) {
            used += list.HeightOf(top - 1);
            --top;
        }
        SetTop(list, top);
    }
}

void SetCaret(ListBox& list, int index)
{
    // An invalid index leaves the caret as it is, and the same index needs no redraw.
    if (!list.Valid(index) || index == list.caret) {
        list.caret = list.Valid(index) ? index : list.caret;
        return;
    }
    int before = list.caret;
    list.caret = index;
    // The old and new caret items are redrawn only with the focus, as only then does the focus
    // rectangle show.
    if (list.focused) {
        RedrawItem(list, before, ODA_FOCUS);
        RedrawItem(list, index, ODA_FOCUS);
    }
}

// Selects or clears one item; true when it changed.
bool Select(ListBox& list, int index, bool selected)
{
    // Returns false when the index is out of range or the item is already in the asked state, so
    // callers can tell whether to notify.
    if (!list.Valid(index) || At(list, index).selected == selected)
        return false;
    At(list, index).selected = selected;
    RedrawItem(list, index, ODA_SELECT);
    return true;
}

// Selects only the items from `first` to `last` (either order); -1 for none.
bool SelectOnly(ListBox& list, int first, int last)
{
    // Called with the anchor and the caret in either order; a first index of -1 clears every item,
    // as with (-1, -1).
    if (first > last)
        std::swap(first, last);
    bool changed = false;
    // Goes through every item so that one call both selects the range and clears everything
    // outside it.
    for (int i = 0; i < list.Count(); ++i)
        changed |= Select(list, i, first >= 0 && i >= first && i <= last);
    return changed;
}

int SelectedIndex(const ListBox& list)
{
    for (int i = 0; i < list.Count(); ++i) {
        if (list.items[static_cast<std::size_t>(i)].selected)
            return i;
    }
    return -1;
}

// Order of a new item against an existing one, as the list sorts.
int CompareItems(ListBox& list, const Item& item, int index)
{
    const Item& other = At(list, index);
    // Text compares without case; owner-drawn lists without strings ask the parent through
    // WM_COMPAREITEM.
    if (list.HasStrings())
        return lstrcmpi(item.text.c_str(), other.text.c_str());
    COMPAREITEMSTRUCT compare{};
    compare.CtlType = ODT_LISTBOX;
    compare.CtlID = static_cast<UINT>(GetDlgCtrlID(list.window));
    compare.hwndItem = list.window;
    // The new item is not in the list yet, so it has no index and -1 marks it.
    compare.itemID1 = static_cast<UINT>(-1);
    compare.itemData1 = item.data;
    compare.itemID2 = static_cast<UINT>(index);
    compare.itemData2 = other.data;
    HWND owner = Owner(list);
    // Only the low 16 bits of the parent's answer count, read as signed; with no parent every pair
    // compares equal and the item goes at the end.
    return owner ? static_cast<int>(static_cast<std::int16_t>(
                       SendMessage(owner, WM_COMPAREITEM, compare.CtlID, reinterpret_cast<LPARAM>(&compare))))
                 : 0;
}

Item MakeItem(const ListBox& list, LPARAM lParam)
{
    Item item;
    if (list.HasStrings()) {
        const char* text = reinterpret_cast<const char*>(lParam);
        // A null text pointer adds an empty string.
        item.text = text ? text : "";
    } else {
        item.data = static_cast<DWORD>(lParam);
    }
    return item;
}

LRESULT Insert(ListBox& list, int index, Item item)
{
    // An index of -1 or past the end appends.
    if (index < 0 || index > list.Count())
        index = list.Count();
    // A variable list asks the parent for the new item's height, offering the list's itemHeight as
    // the default the parent may keep.
    if (list.Variable()) {
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = ODT_LISTBOX;
        measure.CtlID = static_cast<UINT>(GetDlgCtrlID(list.window));
        measure.itemID = static_cast<UINT>(index);
        measure.itemHeight = static_cast<UINT>(list.itemHeight);
        measure.itemData = item.data;
        if (HWND owner = Owner(list))
            SendMessage(owner, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
        item.height = static_cast<int>(measure.itemHeight);
    }
    list.items.insert(list.items.begin() + index, std::move(item));
    // The caret and anchor stay on the same item when an item is inserted at or before them; for
    // the first item ever added they stay at 0.
    if (list.caret >= index && list.Count() > 1)
        ++list.caret;
    if (list.anchor >= index && list.Count() > 1)
        ++list.anchor;
    Relayout(list);
    return index;
}

LRESULT Add(ListBox& list, LPARAM lParam)
{
    Item item = MakeItem(list, lParam);
    int index = list.Count();
    if (list.style & LBS_SORT) {
        // Finds the first item that sorts after the new one, so equal items keep their order of
        // adding: with a, b, b, c a new b goes to index 3.
        int low = 0, high = list.Count();
        while (low < high) {
            int middle = (low + high) / 2;
            if (CompareItems(list, item, middle) < 0)
                high = middle;
            else
                low = middle + 1;
        }
        index = low;
    }
    return Insert(list, index, std::move(item));
}

void TellDeleted(ListBox& list, int index)
{
    // Only owner-drawn lists tell the parent, through WM_DELETEITEM, so it can release what an
    // item's data stands for.
    if (!list.OwnerDrawn())
        return;
    DELETEITEMSTRUCT deleted{};
    deleted.CtlType = ODT_LISTBOX;
    deleted.CtlID = static_cast<UINT>(GetDlgCtrlID(list.window));
    deleted.itemID = static_cast<UINT>(index);
    deleted.hwndItem = list.window;
    deleted.itemData = At(list, index).data;
    if (HWND owner = Owner(list))
        SendMessage(owner, WM_DELETEITEM, deleted.CtlID, reinterpret_cast<LPARAM>(&deleted));
}

LRESULT Delete(ListBox& list, int index)
{
    if (!list.Valid(index))
        return LB_ERR;
    // The parent is told before the erase, while the item and its data still exist.
    TellDeleted(list, index);
    list.items.erase(list.items.begin() + index);
    // The caret moves up when an item above it goes, or when it pointed at the last item removed:
    // with five items and the caret on 4, deleting 4 leaves the caret on 3.
    if (list.caret > index || list.caret >= list.Count())
        list.caret = std::max(0, list.caret - 1);
    if (list.anchor > index || list.anchor >= list.Count())
        list.anchor = std::max(0, list.anchor - 1);
    // Removing items can leave the top past the last full page, so it is clamped back.
    list.top = std::clamp(list.top, 0, LastTop(list));
    Relayout(list);
    // Answers with the count left.
    return list.Count();
}

void Reset(ListBox& list)
{
    // Each owner-drawn item is reported before the items are dropped.
    for (int i = 0; i < list.Count(); ++i)
        TellDeleted(list, i);
    list.items.clear();
    list.top = list.caret = list.anchor = 0;
    list.horizontalOffset = 0;
    Relayout(list);
}

bool StartsWith(const std::string& text, const char* prefix)
{
    std::size_t length = std::strlen(prefix);
    // Compares only the first strlen(prefix) characters, without case; an empty prefix matches
    // every item.
    return text.size() >= length &&
           text1252::Compare(std::string_view(text).substr(0, length), prefix, true) == 0;
}

// The next item after `start` (wrapping round) whose text begins with, or
// is, `wanted`; item data equal to it in a list without strings.
LRESULT FindItem(const ListBox& list, int start, LPARAM wanted, bool exact)
{
    int count = list.Count();
    if (count == 0)
        return LB_ERR;
    // Any start other than a valid index means before the first item, so the search begins at 0.
    if (start < -1 || start >= count)
        start = -1;
    for (int step = 1; step <= count; ++step) {
        // Wraps round and checks the start item last: with five items and start 3 the order is 4,
        // 0, 1, 2, 3.
        int i = (start + step) % count;
        const Item& item = list.items[static_cast<std::size_t>(i)];
        if (!list.HasStrings()) {
            if (item.data == static_cast<DWORD>(wanted))
                return i;
            continue;
        }
        const char* text = reinterpret_cast<const char*>(wanted);
        // A null string finds nothing.
        if (!text)
            return LB_ERR;
        bool matches = exact ? text1252::Compare(item.text, text, true) == 0 : StartsWith(item.text, text);
        if (matches)
            return i;
    }
    return LB_ERR;
}

// The user moved the caret to `index` (keys or typing): what the kind of
// list selects with it.
void MoveCaretByUser(ListBox& list, int index, bool shift, bool control)
{
    if (list.Count() == 0)
        return;
    index = std::clamp(index, 0, list.Count() - 1);
    bool changed = false;
    // A multiple-selection list moves only the caret; the space bar or a click toggles items.
    if (list.Multiple()) {
        SetCaret(list, index);
    } else if (list.Extended()) {
        SetCaret(list, index);
        // Shift selects from the anchor to the new caret; Ctrl moves the caret without touching
        // the selection; a plain move makes the item the one selection and the new anchor.
        if (shift)
            changed = SelectOnly(list, list.anchor, index);
        else if (!control) {
            list.anchor = index;
            changed = SelectOnly(list, index, index);
        }
    } else {
        SetCaret(list, index);
        changed = SelectOnly(list, index, index);
    }
    ShowItem(list, index);
    // Parent hears only when a selection really changed.
    if (changed)
        Notify(list, LBN_SELCHANGE);
}

bool KeyDown(UINT key)
{
    // The high bit of the key state is set while the key is held.
    return (GetKeyState(static_cast<int>(key)) & 0x8000) != 0;
}

void OnKey(ListBox& list, WPARAM key)
{
    int target = list.caret;
    // With LBS_WANTKEYBOARDINPUT the parent sees each key first through WM_VKEYTOITEM, with the
    // list and the caret in the lParam.
    if (list.style & LBS_WANTKEYBOARDINPUT) {
        HWND owner = Owner(list);
        LRESULT answer = owner ? static_cast<std::int16_t>(SendMessage(
                                     owner, WM_VKEYTOITEM, key,
                                     MAKELPARAM(list.window.value(), static_cast<WORD>(list.caret))))
                               : -1;
        // The parent's answer, read as signed 16 bits: -2 means it dealt with the key, 0 or more
        // is an item to move to, and -1 lets the list handle the key as usual.
        if (answer == -2)
            return;
        if (answer >= 0) {
            MoveCaretByUser(list, static_cast<int>(answer), false, false);
            return;
        }
    }
    bool shift = KeyDown(VK_SHIFT), control = KeyDown(VK_CONTROL);
    // A page is one row less than the view, so one row stays in sight; a view of six rows pages by
    // five.
    int page = std::max(1, RowsFrom(list, list.top) - 1);
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        target = list.caret - 1;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        target = list.caret + 1;
        break;
    case VK_PRIOR:
        target = list.caret - page;
        break;
    case VK_NEXT:
        target = list.caret + page;
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = list.Count() - 1;
        break;
    case VK_SPACE:
        // Toggling needs a caret on an existing item, so an empty list ignores the space bar.
        if (!list.Valid(list.caret))
            return;
        // In a multiple list, or an extended one with Ctrl, space toggles the caret item and
        // anchors there.
        if (list.Multiple() || (list.Extended() && control)) {
            Select(list, list.caret, !At(list, list.caret).selected);
            list.anchor = list.caret;
            Notify(list, LBN_SELCHANGE);
        } else if (list.Extended()) {
            list.anchor = list.caret;
            if (SelectOnly(list, list.caret, list.caret))
                Notify(list, LBN_SELCHANGE);
        }
        return;
    default:
        return;
    }
    // Every movement key ends here; targets past either end are clamped by MoveCaretByUser.
    MoveCaretByUser(list, target, shift, control);
}

void OnChar(ListBox& list, WPARAM character)
{
    // Control characters are left to WM_KEYDOWN.
    if (character < ' ')
        return;
    // An owner-drawn list without strings has no text to search, so with LBS_WANTKEYBOARDINPUT the
    // parent is asked through WM_CHARTOITEM; any negative answer leaves the list unchanged.
    if ((list.style & LBS_WANTKEYBOARDINPUT) && !list.HasStrings()) {
        HWND owner = Owner(list);
        LRESULT answer = owner ? static_cast<std::int16_t>(SendMessage(
                                     owner, WM_CHARTOITEM, character,
                                     MAKELPARAM(list.window.value(), static_cast<WORD>(list.caret))))
                               : -1;
        if (answer >= 0)
            MoveCaretByUser(list, static_cast<int>(answer), false, false);
        return;
    }
    // Space is the selection key, handled in OnKey.
    if (!list.HasStrings() || character == ' ')
        return;
    char prefix[2] = {static_cast<char>(character), '\0'};
    // The search starts after the caret, so typing the same letter again steps to the next item
    // that begins with it.
    LRESULT found = FindItem(list, list.caret, reinterpret_cast<LPARAM>(prefix), false);
    if (found != LB_ERR)
        MoveCaretByUser(list, static_cast<int>(found), false, false);
}

// A press or a drag to the item under the pointer.
void PointAt(ListBox& list, int index, bool press, bool shift, bool control)
{
    bool changed = false;
    // In a multiple list a press toggles the item; dragging only moves the caret.
    if (list.Multiple()) {
        if (press) {
            changed = Select(list, index, !At(list, index).selected);
            list.anchor = index;
        }
        SetCaret(list, index);
    } else if (list.Extended()) {
        // In an extended list Ctrl-press toggles one item, a plain press starts a new range, and
        // Shift-press or a drag selects from the anchor.
        if (press && control && !shift) {
            changed = Select(list, index, !At(list, index).selected);
            list.anchor = index;
        } else if (press && !shift) {
            list.anchor = index;
            changed = SelectOnly(list, index, index);
        } else {
            changed = SelectOnly(list, list.anchor, index);
        }
        SetCaret(list, index);
    } else {
        SetCaret(list, index);
        changed = SelectOnly(list, index, index);
    }
    ShowItem(list, index);
    // Changes are gathered over the whole press, so the parent hears one LBN_SELCHANGE at button
    // up.
    list.changedByPress |= changed;
}

void OnButtonDown(ListBox& list, LPARAM lParam, bool doubleClick)
{
    HWND window = list.window;
    // Taking the focus sends messages whose handlers may destroy the list, so its state is looked
    // up again.
    if (GetFocus() != window)
        SetFocus(window);
    ListBox* again = Find(window);
    if (!again)
        return;
    POINT point = MAKEPOINT(static_cast<std::uintptr_t>(lParam));
    int index = ItemAt(*again, point.y);
    // A press below the last item neither captures the mouse nor changes the selection.
    if (index < 0)
        return;
    again->pressed = true;
    again->changedByPress = false;
    again->doubleClicked = doubleClick;
    // Capture keeps drag moves and the button up coming here when the pointer leaves the list.
    SetCapture(window);
    PointAt(*again, index, true, KeyDown(VK_SHIFT), KeyDown(VK_CONTROL));
}

void OnMouseMove(ListBox& list, LPARAM lParam)
{
    // Only an active press with capture drags, and a multiple-selection list does not select by
    // dragging.
    if (!list.pressed || GetCapture() != list.window || list.Multiple())
        return;
    POINT point = MAKEPOINT(static_cast<std::uintptr_t>(lParam));
    int index;
    // Above the box the target is the item before the top, and ShowItem then scrolls up a row;
    // below it, the item just past the visible rows scrolls down one.
    if (point.y < 0)
        index = list.top - 1; // above: the list scrolls a row
    else if (point.y >= ClientHeight(list))
        index = list.top + RowsFrom(list, list.top);
    else
        index = ItemAt(list, point.y);
    // Within the client area but below the last item the drag reaches the last item.
    if (index < 0 && point.y >= 0)
        index = list.Count() - 1;
    if (!list.Valid(index) || index == list.caret)
        return;
    // A drag acts as a Shift-press: an extended list extends from the anchor and a single list
    // selects the item under the pointer.
    PointAt(list, index, false, true, false);
}

void OnButtonUp(ListBox& list)
{
    if (!list.pressed)
        return;
    HWND window = list.window;
    list.pressed = false;
    if (GetCapture() == window)
        ReleaseCapture();
    // The flags are read before notifying, as the parent's handler may destroy the list.
    bool changed = list.changedByPress, doubled = list.doubleClicked;
    if (changed)
        Notify(list, LBN_SELCHANGE);
    // The double click is reported only if the list survived the selection notice.
    if (doubled && Find(window))
        Notify(*Find(window), LBN_DBLCLK);
}

void OnScroll(ListBox& list, UINT message, UINT code, int position)
{
    if (message == WM_VSCROLL) {
        // Vertical scrolling works in items; SetTop clamps each move to the valid range.
        int page = std::max(1, RowsFrom(list, list.top) - 1);
        switch (code) {
        case SB_LINEUP:
            SetTop(list, list.top - 1);
            break;
        case SB_LINEDOWN:
            SetTop(list, list.top + 1);
            break;
        case SB_PAGEUP:
            SetTop(list, list.top - page);
            break;
        case SB_PAGEDOWN:
            SetTop(list, list.top + page);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            SetTop(list, position);
            break;
        case SB_TOP:
            SetTop(list, 0);
            break;
        case SB_BOTTOM:
            SetTop(list, LastTop(list));
            break;
        default:
            break;
        }
        return;
    }
    // Horizontal scrolling works in pixels: eight a line and the client width a page, clamped to
    // 0..room.
    int room = std::max(0, list.horizontalExtent - ClientWidth(list));
    int offset = list.horizontalOffset;
    switch (code) {
    case SB_LINELEFT:
        offset -= 8;
        break;
    case SB_LINERIGHT:
        offset += 8;
        break;
    case SB_PAGELEFT:
        offset -= ClientWidth(list);
        break;
    case SB_PAGERIGHT:
        offset += ClientWidth(list);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        offset = position;
        break;
    case SB_LEFT:
        offset = 0;
        break;
    case SB_RIGHT:
        offset = room;
        break;
    // Other codes, such as the end of scrolling, change nothing.
    default:
        return;
    }
    offset = std::clamp(offset, 0, room);
    if (offset == list.horizontalOffset)
        return;
    list.horizontalOffset = offset;
    SetScrollPos(list.window, SB_HORZ, offset, TRUE);
    InvalidateRect(list.window, nullptr, TRUE);
}

void SetTabStops(ListBox& list, int count, const int* stops)
{
    // Tab stops are given in dialog units, a quarter of the horizontal base unit each: with a base
    // unit of 8 the default 32 becomes 64 pixels.
    int unit = LOWORD(GetDialogBaseUnits());
    list.tabStops.clear();
    if (count <= 0 || !stops) {
        list.tabStops.push_back(DefaultTabStop * unit / 4);
        return;
    }
    for (int i = 0; i < count; ++i)
        list.tabStops.push_back(stops[i] * unit / 4);
}

// Whole items only: the box loses what a last partial row would show. Done
// at creation and again when a new font changes the rows' height.
void FitWholeRows(const ListBox& list)
{
    // Variable lists and LBS_NOINTEGRALHEIGHT keep their size.
    if ((list.style & LBS_NOINTEGRALHEIGHT) || list.Variable() || list.itemHeight <= 0)
        return;
    int height = ClientHeight(list);
    // Example: a 100-pixel client with 16-pixel rows has 4 spare pixels, so the window is made 4
    // pixels shorter to show six whole rows.
    int spare = height % list.itemHeight;
    // A box no taller than one row is left as it is.
    if (spare && height > list.itemHeight) {
        RECT r;
        GetWindowRect(list.window, &r);
        SetWindowPos(list.window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top - spare,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Create(HWND window, const CREATESTRUCT& create)
{
    auto list = std::make_unique<ListBox>();
    list->window = window;
    list->style = static_cast<DWORD>(create.style);
    list->redraw = !(list->style & LBS_NOREDRAW);
    // The row height starts from the font's height before any font is set.
    list->itemHeight = FontHeight(window, HFONT());
    SetTabStops(*list, 0, nullptr);
    ListBox& made = *list;
    // The state is stored before any message goes out, so the parent's handlers can already send
    // messages to the list.
    Lists()[window.value()] = std::move(list);
    // Only fixed owner-drawn lists measure here, once for all rows; variable lists measure each
    // item on insertion.
    if (made.style & LBS_OWNERDRAWFIXED) {
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = ODT_LISTBOX;
        measure.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
        measure.itemHeight = static_cast<UINT>(made.itemHeight);
        if (HWND owner = GetParent(window))
            SendMessage(owner, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
        // A zero height from the parent keeps the font's height.
        if (ListBox* again = Find(window); again && measure.itemHeight > 0)
            again->itemHeight = static_cast<int>(measure.itemHeight);
    }
    ListBox* again = Find(window);
    if (!again)
        return;
    FitWholeRows(*again);
    // Scroll bars show when the items need them.
    ShowScrollBar(window, SB_BOTH, FALSE);
    if (ListBox* last = Find(window))
        UpdateScrollBars(*last);
}

LRESULT GetText(const ListBox& list, int index, char* buffer)
{
    if (!list.Valid(index))
        return LB_ERR;
    const Item& item = list.items[static_cast<std::size_t>(index)];
    // A list without strings copies the item's data bytes and answers with their size.
    if (!list.HasStrings()) {
        if (buffer)
            std::memcpy(buffer, &item.data, sizeof item.data);
        return sizeof item.data;
    }
    // Text is copied with its terminator, and the answer is its length without it; a null buffer
    // only asks for the length.
    if (buffer)
        std::memcpy(buffer, item.text.c_str(), item.text.size() + 1);
    return static_cast<LRESULT>(item.text.size());
}

// The items: added, removed, counted, read and found.
std::optional<LRESULT> ContentsMessage(ListBox& list, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The index travels as a signed 16-bit value, so 0xFFFF reads as -1.
    int index = static_cast<std::int16_t>(wParam);
    switch (message) {
    case LB_ADDSTRING:
        return Add(list, lParam);
    case LB_INSERTSTRING:
        // LB_INSERTSTRING accepts -1 to append, and never sorts.
        if (index < -1 || index > list.Count())
            return LB_ERR;
        return Insert(list, index, MakeItem(list, lParam));
    case LB_DELETESTRING:
        return Delete(list, index);
    case LB_RESETCONTENT:
        Reset(list);
        return 0;
    case LB_GETCOUNT:
        return list.Count();
    case LB_GETTEXT:
        return GetText(list, index, reinterpret_cast<char*>(lParam));
    case LB_GETTEXTLEN:
        return GetText(list, index, nullptr);
    case LB_GETITEMDATA:
        return list.Valid(index) ? static_cast<LRESULT>(At(list, index).data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!list.Valid(index))
            return LB_ERR;
        At(list, index).data = static_cast<DWORD>(lParam);
        return 0;
    case LB_FINDSTRING:
        return FindItem(list, index, lParam, false);
    case LB_FINDSTRINGEXACT:
        return FindItem(list, index, lParam, true);
    case LB_DIR:
        return ListDirectory(list.window, static_cast<UINT>(wParam), reinterpret_cast<const char*>(lParam));
    default:
        return std::nullopt;
    }
}

// The selection: one item, or several in a list that takes several.
std::optional<LRESULT> SelectionMessage(ListBox& list, UINT message, WPARAM wParam, LPARAM lParam)
{
    int index = static_cast<std::int16_t>(wParam);
    switch (message) {
    case LB_SETCURSEL:
        // LB_SETCURSEL is only for single-selection lists.
        if (list.AnyMultiple())
            return LB_ERR;
        // The selection changes before the check, so -1 clears the selection and still answers
        // LB_ERR; no notification is sent.
        SelectOnly(list, index, index);
        if (!list.Valid(index))
            return LB_ERR;
        SetCaret(list, index);
        ShowItem(list, index);
        return index;
    case LB_GETCURSEL:
        if (list.AnyMultiple())
            return list.Count() ? list.caret : LB_ERR;
        return SelectedIndex(list);
    case LB_SETSEL: {
        if (!list.AnyMultiple())
            return LB_ERR;
        // The item index is in the low word of lParam; -1 selects or clears every item, as wParam
        // says.
        int which = static_cast<std::int16_t>(LOWORD(lParam));
        if (which == -1) {
            for (int i = 0; i < list.Count(); ++i)
                Select(list, i, wParam != 0);
            return 0;
        }
        if (!list.Valid(which))
            return LB_ERR;
        Select(list, which, wParam != 0);
        return 0;
    }
    case LB_GETSEL:
        return list.Valid(index) ? (At(list, index).selected ? 1 : 0) : LB_ERR;
    case LB_SELITEMRANGE: {
        if (!list.AnyMultiple())
            return LB_ERR;
        // Both ends are unsigned words and inclusive; the range is clipped to the items that
        // exist.
        int first = LOWORD(lParam), last = HIWORD(lParam);
        for (int i = std::max(0, first); i <= last && i < list.Count(); ++i)
            Select(list, i, wParam != 0);
        return 0;
    }
    case LB_GETSELCOUNT:
        if (!list.AnyMultiple())
            return LB_ERR;
        return std::count_if(list.items.begin(), list.items.end(),
                             [](const Item& item) { return item.selected; });
    case LB_GETSELITEMS: {
        if (!list.AnyMultiple())
            return LB_ERR;
        auto* out = reinterpret_cast<int*>(lParam);
        int written = 0;
        // At most wParam indexes are written, in ascending order; the answer is how many were.
        for (int i = 0; i < list.Count() && written < static_cast<int>(wParam) && out; ++i) {
            if (At(list, i).selected)
                out[written++] = i;
        }
        return written;
    }
    case LB_SELECTSTRING: {
        if (list.AnyMultiple())
            return LB_ERR;
        LRESULT found = FindItem(list, index, lParam, false);
        if (found == LB_ERR)
            return LB_ERR;
        // The found item is selected through the LB_SETCURSEL path, which also moves the caret and
        // scrolls to it.
        SelectionMessage(list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
        return found;
    }
    default:
        return std::nullopt;
    }
}

// What is shown: the top item and the caret, the items' heights and
// places, tab stops and the width scrolled sideways.
std::optional<LRESULT> ViewMessage(ListBox& list, UINT message, WPARAM wParam, LPARAM lParam)
{
    int index = static_cast<std::int16_t>(wParam);
    switch (message) {
    case LB_GETTOPINDEX:
        return list.top;
    case LB_SETTOPINDEX:
        // An empty list accepts top index 0.
        if (!list.Valid(index) && !(index == 0 && list.Count() == 0))
            return LB_ERR;
        SetTop(list, index);
        return 0;
    case LB_SETCARETINDEX:
        if (!list.Valid(index))
            return LB_ERR;
        SetCaret(list, index);
        ShowItem(list, index);
        return 0;
    case LB_GETCARETINDEX:
        return list.caret;
    case LB_GETITEMRECT: {
        if (!list.Valid(index) && !(index == 0 && list.Count() == 0))
            return LB_ERR;
        if (auto* rect = reinterpret_cast<RECT*>(lParam))
            *rect = ItemRect(list, index);
        return 1;
    }
    case LB_SETITEMHEIGHT: {
        int height = LOWORD(lParam);
        // Heights must be 1 to 255; a variable list sets the one item, and other lists set the
        // height all rows share.
        if (height <= 0 || height > 255)
            return LB_ERR;
        if (list.Variable()) {
            if (!list.Valid(index))
                return LB_ERR;
            At(list, index).height = height;
        } else {
            list.itemHeight = height;
        }
        Relayout(list);
        return 0;
    }
    case LB_GETITEMHEIGHT:
        if (list.Variable())
            return list.Valid(index) ? At(list, index).height : LB_ERR;
        return list.itemHeight;
    case LB_SETTABSTOPS:
        SetTabStops(list, static_cast<int>(wParam), reinterpret_cast<const int*>(lParam));
        InvalidateRect(list.window, nullptr, TRUE);
        return TRUE;
    case LB_GETHORIZONTALEXTENT:
        return list.horizontalExtent;
    case LB_SETHORIZONTALEXTENT:
        list.horizontalExtent = static_cast<int>(wParam);
        // A narrower extent can leave the offset past the new room, so it is clamped.
        list.horizontalOffset =
            std::clamp(list.horizontalOffset, 0, std::max(0, list.horizontalExtent - ClientWidth(list)));
        Relayout(list);
        return 0;
    case LB_SETCOLUMNWIDTH:
        // Accepted and answered with 0, with no effect on the layout.
        return 0;
    default:
        return std::nullopt;
    }
}

// The window itself: its end, its size, painting, font and redrawing.
std::optional<LRESULT> WindowMessage(ListBox& list, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = list.window;
    switch (message) {
    case WM_NCDESTROY:
        // The state is erased only now, after WM_DESTROY; `list` must not be used after this
        // erase, so the saved handle is passed on.
        Lists().erase(window.value());
        return DefWindowProc(window, message, wParam, lParam);
    case WM_DESTROY:
        // Owner-drawn items are reported to the parent while the window still exists.
        for (int i = 0; i < list.Count(); ++i)
            TellDeleted(list, i);
        list.items.clear();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (list.redraw)
            Paint(list, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // The background is filled by Paint together with the items, so erasing it separately is
        // not needed.
        return 1; // painted with the items
    case WM_SIZE:
        // A new size can change the last top, so the top is clamped before the bars are reset.
        list.top = std::clamp(list.top, 0, LastTop(list));
        UpdateScrollBars(list);
        return 0;
    case WM_SETFONT: {
        ListBox* kept = &list;
        kept->font = HFONT(static_cast<WORD>(wParam));
        // Owner-drawn rows keep the height the parent measured; other lists take the new font's
        // height and refit the window.
        if (!kept->OwnerDrawn()) {
            kept->itemHeight = FontHeight(window, kept->font);
            FitWholeRows(*kept);
            kept = Find(window); // the resize's handlers may have destroyed it
            if (!kept)
                return 0;
        }
        // The low word of lParam asks for the list to be redrawn at once.
        if (LOWORD(lParam))
            Relayout(*kept);
        return 0;
    }
    case WM_GETFONT:
        return list.font.value();
    case WM_SETREDRAW:
        list.redraw = wParam != 0;
        Relayout(list);
        return 0;
    case WM_ENABLE:
        // Disabled lists draw their text grey, so a state change repaints them.
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    default:
        return std::nullopt;
    }
}

// The focus, the mouse, the keyboard and the scroll bars.
std::optional<LRESULT> InputMessage(ListBox& list, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = list.window;
    switch (message) {
    case WM_GETDLGCODE:
        // Asks the dialog to pass arrow keys and characters to the list instead of using them for
        // navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        list.focused = true;
        RedrawItem(list, list.caret, ODA_FOCUS);
        NotifyParent(window, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS: {
        list.focused = false;
        // Losing the focus mid-press ends the press as a button up would, with its notifications.
        if (list.pressed)
            OnButtonUp(list); // its notification may destroy the list
        if (ListBox* kept = Find(window)) {
            RedrawItem(*kept, kept->caret, ODA_FOCUS);
            NotifyParent(window, LBN_KILLFOCUS);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(list, lParam, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(list, lParam);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(list);
        return 0;
    case WM_CANCELMODE:
        // Cancelling ends the press and releases the mouse without reporting a selection change.
        if (GetCapture() == window)
            ReleaseCapture();
        list.pressed = false;
        return 0;
    case WM_KEYDOWN:
        OnKey(list, wParam);
        return 0;
    case WM_CHAR:
        OnChar(list, wParam);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // The thumb position is the low word of lParam, read as signed.
        OnScroll(list, message, static_cast<UINT>(wParam), static_cast<std::int16_t>(LOWORD(lParam)));
        return 0;
    default:
        return std::nullopt;
    }
}

} // namespace

// The list box's window procedure: WM_CREATE builds the state, and messages that come before it or
// after WM_NCDESTROY go to the default handling.
LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        Create(window, *reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    }
    ListBox* list = Find(window);
    if (!list)
        return DefWindowProc(window, message, wParam, lParam);
    // Every message goes to the one family that handles it; the system's
    // default handling takes the rest.
    std::optional<LRESULT> answer;
    // Tries one family and keeps its answer; it is true when that family handled the message, so
    // the chain below stops at the first taker.
    auto ask = [&](auto family) { return (answer = family(*list, message, wParam, lParam)).has_value(); };
    if (ask(WindowMessage) || ask(InputMessage) || ask(ContentsMessage) || ask(SelectionMessage) ||
        ask(ViewMessage))
        return *answer;
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace user::controls

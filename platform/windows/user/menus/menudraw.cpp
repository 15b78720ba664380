// How menus look: the bar in a frame, a row of labels; a pop-up, a column
// of items in a bordered window, with a column for check marks on the left,
// accelerator names in a column of their own and an arrow for cascades.
// Every item is laid out once where it is drawn, so a hit lands on what
// shows.
#include "menus/menus.h"
#include "win/gdiinternal.h"
#include "nonclient/nonclient.h"
#include "windowmanager/window.h"

#include <algorithm>

namespace user {

namespace {

constexpr const char* MenuClass = "#32768"; // the class of the system's pop-up menus

struct FontCell {
    int width = 7;
    int height = 16;
};

// The menu font is the system font.
FontCell MenuFontCell()
{
    FontCell cell;
    HDC dc = GetDC(nullptr);
    if (!dc)
        return cell;
    TEXTMETRIC metrics{};
    if (gdi::internal::GetTextMetricsExceptWidest(dc, &metrics)) {
        cell.width = std::max<int>(metrics.tmAveCharWidth, 1);
        cell.height = std::max<int>(metrics.tmHeight, 1);
    }
    ReleaseDC(nullptr, dc);
    return cell;
}

// The width of a label as drawn: its mnemonic marks take no room.
int TextWidth(HDC dc, const std::string& text)
{
    if (text.empty())
        return 0;
    RECT box{0, 0, 0x3FFF, 0x3FFF};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_SINGLELINE | DT_CALCRECT);
    return box.right - box.left;
}

// A check mark in the box's middle, two pixels thick.
void PaintCheckMark(HDC dc, const Box& box, int colour)
{
    int left = box.left + (box.Width() - 7) / 2, top = box.top + (box.Height() - 7) / 2;
    constexpr int Rows[7] = {4, 5, 6, 5, 4, 3, 2}; // the mark's top row at each column
    for (int column = 0; column < 7; ++column)
        Fill(dc, Box{left + column, top + Rows[column] - 1, left + column + 1, top + Rows[column] + 1},
             colour);
}

// A cascade's arrow: a solid triangle pointing right.
void PaintArrow(HDC dc, const Box& box, int colour)
{
    int left = box.left + (box.Width() - 4) / 2, middle = box.top + box.Height() / 2;
    for (int column = 0; column < 4; ++column) {
        int half = 3 - column;
        Fill(dc, Box{left + column, middle - half, left + column + 1, middle + half + 1}, colour);
    }
}

// A bitmap's size in pixels; nothing for a handle that is not a bitmap.
SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || GetObject(bitmap, sizeof info, &info) != static_cast<int>(sizeof info))
        return SIZE{};
    return SIZE{info.bmWidth, info.bmHeight};
}

void PaintBitmap(HDC dc, HBITMAP bitmap, int x, int y)
{
    SIZE size = BitmapSize(bitmap);
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return;
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

// What the owner says of an owner-drawn item's size, asked once.
SIZE Measure(const Menu& menu, MenuItem& item)
{
    if (!item.measured && IsWindow(menu.owner)) {
        MEASUREITEMSTRUCT measure{ODT_MENU, 0, item.IsPopup() ? item.popup.value() : item.id,
                                  0,        0, item.itemData};
        SendMessage(menu.owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
        item.ownerSize = SIZE{static_cast<std::int16_t>(std::min<UINT>(measure.itemWidth, 0x3FFF)),
                              static_cast<std::int16_t>(std::min<UINT>(measure.itemHeight, 0x3FFF))};
        item.measured = true;
    }
    return item.ownerSize;
}

// The owner draws the item in its box, told what changed and its state.
void PaintOwnerDrawn(HDC dc, const Menu& menu, const MenuItem& item, UINT action)
{
    if (!IsWindow(menu.owner))
        return;
    UINT state = ((item.flags & MF_HILITE) ? ODS_SELECTED : 0) | ((item.flags & MF_GRAYED) ? ODS_GRAYED : 0) |
                 ((item.flags & MF_DISABLED) ? ODS_DISABLED : 0) |
                 ((item.flags & MF_CHECKED) ? ODS_CHECKED : 0);
    // A menu's item names the menu where a control's names its window.
    DRAWITEMSTRUCT draw{ODT_MENU,
                        0,
                        item.IsPopup() ? item.popup.value() : item.id,
                        action,
                        state,
                        HWND(menu.handle.value()),
                        dc,
                        ToRECT(item.box),
                        item.itemData};
    int saved = SaveDC(dc);
    SendMessage(menu.owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    RestoreDC(dc, saved);
}

LRESULT MenuWindowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND: {
        RECT all;
        GetClientRect(handle, &all);
        FillRect(HDC(static_cast<WORD>(wParam)), &all, SystemColourBrush(COLOR_MENU));
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(handle, &paint);
        if (Menu* menu = FindMenu(HMENU(GetWindowWord(handle, 0)))) {
            for (std::size_t i = 0; i < menu->items.size(); ++i)
                PaintMenuItem(dc, *menu, i, false);
            PaintColumnLines(dc, *menu);
        }
        EndPaint(handle, &paint);
        return 0;
    }
    default:
        return DefWindowProc(handle, message, wParam, lParam);
    }
}

void RegisterMenuClass()
{
    WindowManager& manager = WindowManager::Get();
    if (manager.FindClass(MenuClass))
        return;
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = MenuWindowProcedure;
    wc.cbWndExtra = sizeof(WORD);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = MenuClass;
    AddClass(manager, &wc);
}

} // namespace

namespace {

// Where a bar's items go when the bar starts at (left, top) and is `width`
// wide: row by row, SM_CYMENU apart. A break starts a new row, and so does
// an item that would reach past the bar's right end (unless it is its row's
// first). An MF_HELP item and those after it on its row stand at the row's
// right end. The last row's items stop a pixel short, above the bar's line.
struct BarPlaces {
    std::vector<Box> boxes;
    int rows = 1;
};

BarPlaces PlaceBarItems(Menu& menu, int left, int top, int width, HWND owner)
{
    menu.owner = owner;
    FontCell cell = MenuFontCell();
    HDC dc = GetDC(nullptr);
    std::vector<int> widths;
    for (MenuItem& item : menu.items) {
        if (item.IsOwnerDrawn())
            widths.push_back(Measure(menu, item).cx);
        else if (item.IsBitmap())
            widths.push_back(BitmapSize(item.bitmap).cx + cell.width);
        else
            widths.push_back(TextWidth(dc, item.Label()) + 2 * cell.width);
    }
    ReleaseDC(nullptr, dc);
    BarPlaces places;
    places.boxes.resize(menu.items.size());
    std::vector<int> rowOf(menu.items.size());
    int right = left + width;
    auto endRow = [&](std::size_t first, std::size_t end, int x) {
        for (std::size_t i = first; i < end; ++i) {
            if (!(menu.items[i].flags & MF_HELP))
                continue;
            int shift = std::max(0, right - x);
            for (std::size_t j = i; j < end; ++j)
                places.boxes[j] = places.boxes[j].Offset(shift, 0);
            break;
        }
    };
    int row = 0, x = left;
    std::size_t first = 0;
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        if (i > first && (menu.items[i].Breaks() || x + widths[i] > right)) {
            endRow(first, i, x);
            first = i;
            ++row;
            x = left;
        }
        places.boxes[i] = Box{x, 0, x + widths[i], 0};
        rowOf[i] = row;
        x += widths[i];
    }
    endRow(first, menu.items.size(), x);
    places.rows = row + 1;
    int rowHeight = GetSystemMetrics(SM_CYMENU);
    for (std::size_t i = 0; i < places.boxes.size(); ++i) {
        Box& box = places.boxes[i];
        box.top = top + rowOf[i] * rowHeight;
        box.bottom = box.top + rowHeight - (rowOf[i] == row ? 1 : 0);
    }
    return places;
}

} // namespace

void LayoutMenuBar(Menu& menu, const Box& bar, HWND owner)
{
    BarPlaces places = PlaceBarItems(menu, bar.left, bar.top, bar.Width(), owner);
    for (std::size_t i = 0; i < menu.items.size(); ++i)
        menu.items[i].box = places.boxes[i];
}

int MenuBarHeight(const Window& window, int width)
{
    if (!window.menu || window.IsChild())
        return 0;
    int rows = 1;
    if (Menu* menu = FindMenu(window.menu))
        rows = PlaceBarItems(*menu, 0, 0, width, window.handle).rows;
    return rows * GetSystemMetrics(SM_CYMENU);
}

SIZE LayoutPopupMenu(Menu& menu, HWND owner)
{
    menu.owner = owner;
    FontCell cell = MenuFontCell();
    int itemHeight = std::max(GetSystemMetrics(SM_CYMENU), cell.height + 2);
    int separatorHeight = itemHeight / 2;
    int margin = 2 * cell.width; // the check marks' column, and the arrows' on the right
    HDC dc = GetDC(nullptr);
    int x = 0, height = 0;
    // Column by column: a break starts the next one, a bar break after a line.
    for (std::size_t first = 0; first < menu.items.size();) {
        std::size_t end = first + 1;
        while (end < menu.items.size() && !menu.items[end].Breaks())
            ++end;
        if (first > 0 && (menu.items[first].flags & MF_MENUBARBREAK))
            x += 1;
        int labels = 0, accelerators = 0, pictures = 0;
        for (std::size_t i = first; i < end; ++i) {
            MenuItem& item = menu.items[i];
            if (item.IsOwnerDrawn())
                pictures = std::max<int>(pictures, Measure(menu, item).cx);
            else if (item.IsBitmap())
                pictures = std::max<int>(pictures, BitmapSize(item.bitmap).cx);
            else if (!item.IsSeparator()) {
                labels = std::max(labels, TextWidth(dc, item.Label()));
                accelerators = std::max(accelerators, TextWidth(dc, item.Accelerator()));
            }
        }
        int width = margin + std::max(labels + (accelerators ? margin + accelerators : 0), pictures) + margin;
        int y = 0;
        for (std::size_t i = first; i < end; ++i) {
            MenuItem& item = menu.items[i];
            int tall = item.IsSeparator()    ? separatorHeight
                       : item.IsOwnerDrawn() ? static_cast<int>(Measure(menu, item).cy)
                       : item.IsBitmap()     ? BitmapSize(item.bitmap).cy
                                             : itemHeight;
            item.box = Box{x, y, x + width, y + tall};
            item.acceleratorColumn = margin + labels + margin;
            y += tall;
        }
        x += width;
        height = std::max(height, y);
        first = end;
    }
    ReleaseDC(nullptr, dc);
    return SIZE{static_cast<std::int16_t>(x), static_cast<std::int16_t>(height)};
}

void PaintMenuBar(HDC dc, Menu& menu, const Box& bar)
{
    LayoutMenuBar(menu, bar, WindowFromDC(dc));
    Fill(dc, bar, COLOR_MENU);
    Fill(dc, Box{bar.left, bar.bottom, bar.right, bar.bottom + 1}, COLOR_WINDOWFRAME);
    int saved = SaveDC(dc);
    IntersectClipRect(dc, bar.left, bar.top, bar.right, bar.bottom);
    for (std::size_t i = 0; i < menu.items.size(); ++i)
        PaintMenuItem(dc, menu, i, true);
    RestoreDC(dc, saved);
}

void PaintColumnLines(HDC dc, const Menu& menu)
{
    for (std::size_t i = 1; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        if (item.flags & MF_MENUBARBREAK)
            Fill(dc, Box{item.box.left - 1, 0, item.box.left, 0x3FFF}, COLOR_MENUTEXT);
    }
}

void PaintMenuItem(HDC dc, const Menu& menu, std::size_t index, bool onBar, UINT action)
{
    const MenuItem& item = menu.items[index];
    const Box& box = item.box;
    if (item.IsSeparator()) {
        Fill(dc, box, COLOR_MENU);
        int middle = box.top + box.Height() / 2;
        Fill(dc, Box{box.left, middle, box.right, middle + 1}, COLOR_MENUTEXT);
        return;
    }
    bool selected = item.flags & MF_HILITE;
    if (item.IsOwnerDrawn()) {
        PaintOwnerDrawn(dc, menu, item, action);
        return;
    }
    int margin = 2 * MenuFontCell().width;
    int colour = (item.flags & MF_GRAYED) ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
    if (item.IsBitmap()) {
        // The picture as it is; selected, it is shown inverted.
        Fill(dc, box, COLOR_MENU);
        SIZE size = BitmapSize(item.bitmap);
        int left = onBar ? box.left + (box.Width() - size.cx) / 2 : box.left + margin;
        PaintBitmap(dc, item.bitmap, left, box.top + (box.Height() - size.cy) / 2);
        if (!onBar && (item.flags & MF_CHECKED))
            PaintCheckMark(dc, Box{box.left, box.top, box.left + margin, box.bottom}, COLOR_MENUTEXT);
        if (selected) {
            RECT r = ToRECT(box);
            InvertRect(dc, &r);
        }
        return;
    }
    Fill(dc, box, selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = SetTextColor(dc, GetSysColor(colour));
    std::string label = item.Label();
    if (onBar) {
        RECT r = ToRECT(box);
        DrawText(dc, label.c_str(), static_cast<int>(label.size()), &r,
                 DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    } else {
        RECT r = ToRECT(Box{box.left + margin, box.top, box.right - margin, box.bottom});
        DrawText(dc, label.c_str(), static_cast<int>(label.size()), &r, DT_SINGLELINE | DT_VCENTER);
        std::string accelerator = item.Accelerator();
        if (!accelerator.empty()) {
            RECT a = ToRECT(Box{box.left + item.acceleratorColumn, box.top, box.right, box.bottom});
            DrawText(dc, accelerator.c_str(), static_cast<int>(accelerator.size()), &a,
                     DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        if (item.flags & MF_CHECKED)
            PaintCheckMark(dc, Box{box.left, box.top, box.left + margin, box.bottom}, colour);
        if (item.IsPopup())
            PaintArrow(dc, Box{box.right - margin, box.top, box.right, box.bottom}, colour);
    }
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

int MenuItemAt(const Menu& menu, POINT point)
{
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        const Box& box = menu.items[i].box;
        if (point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

HWND CreateMenuWindow(HMENU menu, HWND owner, const Box& screen)
{
    RegisterMenuClass();
    HWND window = CreateWindowEx(WS_EX_TOPMOST, MenuClass, "", WS_POPUP | WS_BORDER, screen.left, screen.top,
                                 screen.Width(), screen.Height(), owner, nullptr, nullptr, nullptr);
    if (window)
        SetWindowWord(window, 0, menu.value());
    return window;
}

} // namespace user

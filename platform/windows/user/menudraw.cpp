// How menus look: the bar in a frame, a row of labels; a pop-up, a column
// of items in a bordered window, with a column for check marks on the left,
// accelerator names in a column of their own and an arrow for cascades.
// Every item is laid out once where it is drawn, so a hit lands on what
// shows.
#include "menus.h"
#include "nonclient.h"
#include "window.h"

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
    if (GetTextMetrics(dc, &metrics)) {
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
        if (Menu* menu = FindMenu(HMENU(GetWindowWord(handle, 0))))
            for (std::size_t i = 0; i < menu->items.size(); ++i)
                PaintMenuItem(dc, *menu, i, false);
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

void LayoutMenuBar(Menu& menu, const Box& bar)
{
    FontCell cell = MenuFontCell();
    HDC dc = GetDC(nullptr);
    std::vector<int> widths;
    for (const MenuItem& item : menu.items)
        widths.push_back(TextWidth(dc, item.Label()) + 2 * cell.width);
    ReleaseDC(nullptr, dc);
    int x = bar.left;
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        MenuItem& item = menu.items[i];
        if (item.flags & MF_HELP) {
            // This item and those after it stand at the bar's right end.
            int rest = 0;
            for (std::size_t j = i; j < widths.size(); ++j)
                rest += widths[j];
            x = std::max(x, bar.right - rest);
        }
        item.box = Box{x, bar.top, x + widths[i], bar.bottom};
        x += widths[i];
    }
}

SIZE LayoutPopupMenu(Menu& menu)
{
    FontCell cell = MenuFontCell();
    int itemHeight = std::max(GetSystemMetrics(SM_CYMENU), cell.height + 2);
    int separatorHeight = itemHeight / 2;
    HDC dc = GetDC(nullptr);
    int labels = 0, accelerators = 0;
    for (const MenuItem& item : menu.items) {
        if (item.IsSeparator())
            continue;
        labels = std::max(labels, TextWidth(dc, item.Label()));
        accelerators = std::max(accelerators, TextWidth(dc, item.Accelerator()));
    }
    ReleaseDC(nullptr, dc);
    int margin = 2 * cell.width; // the check marks' column, and the arrows' on the right
    menu.acceleratorColumn = margin + labels + margin;
    int width = margin + labels + (accelerators ? margin + accelerators : 0) + margin;
    int y = 0;
    for (MenuItem& item : menu.items) {
        int height = item.IsSeparator() ? separatorHeight : itemHeight;
        item.box = Box{0, y, width, y + height};
        y += height;
    }
    return SIZE{static_cast<std::int16_t>(width), static_cast<std::int16_t>(y)};
}

void PaintMenuBar(HDC dc, Menu& menu, const Box& bar)
{
    LayoutMenuBar(menu, bar);
    Fill(dc, bar, COLOR_MENU);
    Fill(dc, Box{bar.left, bar.bottom, bar.right, bar.bottom + 1}, COLOR_WINDOWFRAME);
    int saved = SaveDC(dc);
    IntersectClipRect(dc, bar.left, bar.top, bar.right, bar.bottom);
    for (std::size_t i = 0; i < menu.items.size(); ++i)
        PaintMenuItem(dc, menu, i, true);
    RestoreDC(dc, saved);
}

void PaintMenuItem(HDC dc, const Menu& menu, std::size_t index, bool onBar)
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
    Fill(dc, box, selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    int colour = (item.flags & MF_GRAYED) ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = SetTextColor(dc, GetSysColor(colour));
    std::string label = item.Label();
    if (onBar) {
        RECT r = ToRECT(box);
        DrawText(dc, label.c_str(), static_cast<int>(label.size()), &r,
                 DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    } else {
        int margin = 2 * MenuFontCell().width;
        RECT r = ToRECT(Box{box.left + margin, box.top, box.right - margin, box.bottom});
        DrawText(dc, label.c_str(), static_cast<int>(label.size()), &r, DT_SINGLELINE | DT_VCENTER);
        std::string accelerator = item.Accelerator();
        if (!accelerator.empty()) {
            RECT a = ToRECT(Box{box.left + menu.acceleratorColumn, box.top, box.right, box.bottom});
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

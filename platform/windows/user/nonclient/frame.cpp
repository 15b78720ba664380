// Frames as the system draws them: the border (thin, dialog or sizing), the
// caption with its system-menu box and its minimise and maximise boxes, the
// menu bar's place, and the titles of icons on the desktop. Hit testing
// reads the same layout.
#include "menus/menus.h"
#include "nonclient/nonclient.h"
#include "windowmanager/position.h"
#include "windowmanager/window.h"

#include "win/gdiinternal.h"
#include "win/userinput.h"

#include <algorithm>

namespace user {

namespace {

bool Contains(const Box& box, POINT point)
{
    return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
}

bool HasCaption(DWORD style)
{
    return (style & WS_CAPTION) == WS_CAPTION;
}

// A solid triangle of `rows` rows pointing up or down, its widest row
// 2 * rows - 1 pixels wide, centred on x.
void Triangle(HDC dc, int centreX, int top, int rows, bool up)
{
    for (int row = 0; row < rows; ++row) {
        int half = up ? row : rows - 1 - row;
        Fill(dc, Box{centreX - half, top + row, centreX + half + 1, top + row + 1}, COLOR_BTNTEXT);
    }
}

// The frame's band between its outer and inner lines.
void PaintBand(HDC dc, const FrameLayout& layout, int colour)
{
    const Box& b = layout.border;
    int x = layout.frameX - 2, y = layout.frameY - 2; // the band, without the two lines
    if (x <= 0 || y <= 0)
        return;
    Fill(dc, Box{b.left, b.top, b.right, b.top + y}, colour);
    Fill(dc, Box{b.left, b.bottom - y, b.right, b.bottom}, colour);
    Fill(dc, Box{b.left, b.top + y, b.left + x, b.bottom - y}, colour);
    Fill(dc, Box{b.right - x, b.top + y, b.right, b.bottom - y}, colour);
    Outline(dc, Box{b.left + x, b.top + y, b.right - x, b.bottom - y}, COLOR_WINDOWFRAME);
}

// The marks across a sizing frame where its corners end.
void PaintCornerMarks(HDC dc, const FrameLayout& layout)
{
    const Box& w = layout.window;
    int cx = layout.cornerX, cy = layout.cornerY;
    for (int x : {cx - 1, w.right - cx}) {
        Fill(dc, Box{x, 0, x + 1, layout.frameY}, COLOR_WINDOWFRAME);
        Fill(dc, Box{x, w.bottom - layout.frameY, x + 1, w.bottom}, COLOR_WINDOWFRAME);
    }
    for (int y : {cy - 1, w.bottom - cy}) {
        Fill(dc, Box{0, y, layout.frameX, y + 1}, COLOR_WINDOWFRAME);
        Fill(dc, Box{w.right - layout.frameX, y, w.right, y + 1}, COLOR_WINDOWFRAME);
    }
}

void PaintSystemMenuBox(HDC dc, const Box& box)
{
    Fill(dc, box, COLOR_BTNFACE);
    int width = box.Width() - 5, middle = box.top + box.Height() / 2;
    Box bar{box.left + 2, middle - 2, box.left + 2 + width, middle + 1};
    Fill(dc, bar.Offset(1, 1), COLOR_BTNSHADOW);
    Fill(dc, bar, COLOR_BTNHIGHLIGHT);
    Outline(dc, bar, COLOR_WINDOWFRAME);
}

void PaintButton(HDC dc, const Box& box, int glyph, bool pressed)
{
    PaintButtonFace(dc, box, pressed);
    int shift = pressed ? 1 : 0;
    int centre = box.left + (box.Width() - 1) / 2 + shift;
    int middle = box.top + box.Height() / 2 + shift;
    switch (glyph) {
    case HTMINBUTTON:
        Triangle(dc, centre, middle - 2, 4, false);
        break;
    case HTMAXBUTTON:
        Triangle(dc, centre, middle - 3, 4, true);
        break;
    default: // restore: both ways
        Triangle(dc, centre, middle - 6, 4, true);
        Triangle(dc, centre, middle + 1, 4, false);
        break;
    }
}

void PaintCaption(HDC dc, const Window& window, const FrameLayout& layout, bool active)
{
    const Box& caption = layout.caption;
    Fill(dc, caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    Fill(dc, Box{caption.left, caption.bottom, caption.right, caption.bottom + 1}, COLOR_WINDOWFRAME);
    if (!layout.systemMenu.IsEmpty()) {
        PaintSystemMenuBox(dc, layout.systemMenu);
        int x = layout.systemMenu.right;
        Fill(dc, Box{x, caption.top, x + 1, caption.bottom}, COLOR_WINDOWFRAME);
    }
    for (const Box* box : {&layout.minimizeBox, &layout.maximizeBox}) {
        if (box->IsEmpty())
            continue;
        Fill(dc, Box{box->left - 1, caption.top, box->left, caption.bottom}, COLOR_WINDOWFRAME);
        int glyph = box == &layout.minimizeBox     ? HTMINBUTTON
                    : (window.style & WS_MAXIMIZE) ? HTNOWHERE
                                                   : HTMAXBUTTON;
        PaintButton(dc, *box, glyph, false);
    }
    if (!window.text.empty() && !layout.title.IsEmpty()) {
        RECT textBox = ToRECT(layout.title);
        int oldMode = SetBkMode(dc, TRANSPARENT);
        COLORREF oldColour =
            SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        DrawText(dc, window.text.c_str(), static_cast<int>(window.text.size()), &textBox,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SetTextColor(dc, oldColour);
        SetBkMode(dc, oldMode);
    }
}

// A window's title under its icon, within `screenClip` when given.
void PaintIconTitle(const Window& window, bool active, const Rgn* screenClip)
{
    Box box = IconTitleBox(window);
    if (box.IsEmpty())
        return;
    Rgn area(box);
    if (screenClip)
        area &= *screenClip;
    HDC dc = DesktopContext(area);
    if (!dc)
        return;
    Fill(dc, box, active ? COLOR_ACTIVECAPTION : COLOR_BACKGROUND);
    RECT textBox = ToRECT(box);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
    DrawText(dc, window.text.c_str(), static_cast<int>(window.text.size()), &textBox,
             DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    DeleteDC(dc);
}

} // namespace

void Fill(HDC dc, const Box& box, int colour)
{
    if (box.IsEmpty())
        return;
    RECT r = ToRECT(box);
    FillRect(dc, &r, SystemColourBrush(colour));
}

void Outline(HDC dc, const Box& box, int colour)
{
    if (box.IsEmpty())
        return;
    RECT r = ToRECT(box);
    FrameRect(dc, &r, SystemColourBrush(colour));
}

void PaintButtonFace(HDC dc, const Box& box, bool pressed)
{
    Fill(dc, box, COLOR_BTNFACE);
    if (pressed) {
        Fill(dc, Box{box.left, box.top, box.right, box.top + 1}, COLOR_BTNSHADOW);
        Fill(dc, Box{box.left, box.top, box.left + 1, box.bottom}, COLOR_BTNSHADOW);
    } else {
        Fill(dc, Box{box.left, box.top, box.right - 1, box.top + 1}, COLOR_BTNHIGHLIGHT);
        Fill(dc, Box{box.left, box.top, box.left + 1, box.bottom - 1}, COLOR_BTNHIGHLIGHT);
        Fill(dc, Box{box.left + 1, box.bottom - 2, box.right, box.bottom}, COLOR_BTNSHADOW);
        Fill(dc, Box{box.right - 2, box.top + 1, box.right, box.bottom}, COLOR_BTNSHADOW);
    }
}

FrameLayout LayoutFrame(const Window& window)
{
    FrameLayout layout;
    int width = window.rect.Width(), height = window.rect.Height();
    layout.window = Box{0, 0, width, height};
    layout.client = window.client;
    if (window.style & WS_MINIMIZE)
        return layout;
    DWORD style = window.style;
    bool thick = style & WS_THICKFRAME;
    bool dialog = !thick && ((style & WS_CAPTION) == WS_DLGFRAME || (window.exStyle & WS_EX_DLGMODALFRAME));
    bool thin = !thick && !dialog && (style & WS_BORDER);
    if (thick) {
        layout.frameX = GetSystemMetrics(SM_CXFRAME);
        layout.frameY = GetSystemMetrics(SM_CYFRAME);
    } else if (dialog) {
        layout.frameX = GetSystemMetrics(SM_CXDLGFRAME);
        layout.frameY = GetSystemMetrics(SM_CYDLGFRAME);
    } else if (thin) {
        layout.frameX = GetSystemMetrics(SM_CXBORDER);
        layout.frameY = GetSystemMetrics(SM_CYBORDER);
    }
    layout.border = layout.frameX ? Box{1, 1, width - 1, height - 1} : layout.window;
    layout.sizing = thick && !(style & WS_MAXIMIZE);
    layout.cornerX = GetSystemMetrics(SM_CXSIZE) + layout.frameX;
    layout.cornerY = GetSystemMetrics(SM_CYSIZE) + layout.frameY;

    int top = layout.frameY;
    int left = layout.frameX, right = width - layout.frameX;
    if (HasCaption(style)) {
        int bottom = top + GetSystemMetrics(SM_CYCAPTION) - 2; // the dividing line below
        layout.caption = Box{left, top, right, bottom};
        int boxWidth = GetSystemMetrics(SM_CXSIZE);
        int titleLeft = left, titleRight = right;
        if (style & WS_SYSMENU) {
            layout.systemMenu = Box{left, top, left + boxWidth, bottom};
            titleLeft = layout.systemMenu.right + 1;
        }
        if (style & WS_MAXIMIZEBOX) {
            layout.maximizeBox = Box{titleRight - boxWidth, top, titleRight, bottom};
            titleRight = layout.maximizeBox.left - 1;
        }
        if (style & WS_MINIMIZEBOX) {
            layout.minimizeBox = Box{titleRight - boxWidth, top, titleRight, bottom};
            titleRight = layout.minimizeBox.left - 1;
        }
        layout.title = Box{titleLeft, top, std::max(titleLeft, titleRight), bottom};
        top = bottom + 1;
    }
    if (window.menu && !window.IsChild())
        layout.menuBar = Box{left, top, right, top + MenuBarHeight(window, right - left) - 1};
    const Box& client = layout.client;
    if (style & WS_VSCROLL)
        layout.vertical =
            Box{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
    if (style & WS_HSCROLL)
        layout.horizontal =
            Box{client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    if ((style & WS_VSCROLL) && (style & WS_HSCROLL))
        layout.sizeBox =
            Box{layout.vertical.left, layout.horizontal.top, layout.vertical.right, layout.horizontal.bottom};
    return layout;
}

int HitTestFrame(const Window& window, POINT screen)
{
    Box box = ScreenWindowBox(window);
    POINT p{static_cast<std::int16_t>(screen.x - box.left), static_cast<std::int16_t>(screen.y - box.top)};
    if (!Contains(Box{0, 0, box.Width(), box.Height()}, p))
        return HTNOWHERE;
    if (window.style & WS_MINIMIZE)
        return HTCAPTION; // an icon is taken as a whole
    // Most points are in the client area: answered without laying out the
    // frame, whose menu bar measures its items.
    if (Contains(window.client, p))
        return HTCLIENT;
    FrameLayout layout = LayoutFrame(window);
    const Box& w = layout.window;
    bool left = p.x < layout.frameX, right = p.x >= w.right - layout.frameX;
    bool top = p.y < layout.frameY, bottom = p.y >= w.bottom - layout.frameY;
    if (left || right || top || bottom) {
        if (!layout.sizing)
            return HTBORDER;
        bool nearLeft = p.x < layout.cornerX, nearRight = p.x >= w.right - layout.cornerX;
        bool nearTop = p.y < layout.cornerY, nearBottom = p.y >= w.bottom - layout.cornerY;
        if ((top || left) && nearTop && nearLeft)
            return HTTOPLEFT;
        if ((top || right) && nearTop && nearRight)
            return HTTOPRIGHT;
        if ((bottom || left) && nearBottom && nearLeft)
            return HTBOTTOMLEFT;
        if ((bottom || right) && nearBottom && nearRight)
            return HTBOTTOMRIGHT;
        return top ? HTTOP : bottom ? HTBOTTOM : left ? HTLEFT : HTRIGHT;
    }
    if (Contains(layout.systemMenu, p))
        return HTSYSMENU;
    if (Contains(layout.minimizeBox, p))
        return HTMINBUTTON;
    if (Contains(layout.maximizeBox, p))
        return HTMAXBUTTON;
    if (!layout.caption.IsEmpty() && p.y < layout.caption.bottom + 1)
        return HTCAPTION; // the caption's dividing line included
    if (!layout.menuBar.IsEmpty() && p.y >= layout.menuBar.top && p.y < layout.menuBar.bottom + 1)
        return HTMENU;
    if (Contains(layout.sizeBox, p))
        return HTSIZE;
    if (Contains(layout.vertical, p))
        return HTVSCROLL;
    if (Contains(layout.horizontal, p))
        return HTHSCROLL;
    return HTBORDER;
}

void PaintFrame(Window& window, bool active)
{
    if (window.style & WS_MINIMIZE) {
        if (!window.IsChild())
            PaintIconTitle(window, active, nullptr);
        return;
    }
    FrameLayout layout = LayoutFrame(window);
    if (layout.client == layout.window)
        return;
    HDC dc = GetWindowDC(window.handle);
    if (!dc)
        return;
    if (layout.frameX) {
        Outline(dc, layout.window, COLOR_WINDOWFRAME);
        if (window.style & WS_THICKFRAME) {
            PaintBand(dc, layout, active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
            if (layout.sizing)
                PaintCornerMarks(dc, layout);
        } else if (layout.frameX > 1) {
            PaintBand(dc, layout, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        }
    }
    if (!layout.caption.IsEmpty())
        PaintCaption(dc, window, layout, active);
    if (!layout.menuBar.IsEmpty()) {
        if (Menu* menu = FindMenu(window.menu)) {
            PaintMenuBar(dc, *menu, layout.menuBar);
        } else {
            const Box& bar = layout.menuBar;
            Fill(dc, bar, COLOR_MENU);
            Fill(dc, Box{bar.left, bar.bottom, bar.right, bar.bottom + 1}, COLOR_WINDOWFRAME);
        }
    }
    PaintWindowScrollBars(window, dc, layout);
    Fill(dc, layout.sizeBox, COLOR_BTNFACE);
    ReleaseDC(window.handle, dc);
}

void PaintCaptionBox(Window& window, int hitCode, bool pressed)
{
    FrameLayout layout = LayoutFrame(window);
    const Box& box = hitCode == HTMINBUTTON ? layout.minimizeBox : layout.maximizeBox;
    if (box.IsEmpty())
        return;
    HDC dc = GetWindowDC(window.handle);
    if (!dc)
        return;
    int glyph = hitCode == HTMAXBUTTON && (window.style & WS_MAXIMIZE) ? HTNOWHERE : hitCode;
    PaintButton(dc, box, glyph, pressed);
    ReleaseDC(window.handle, dc);
}

Box IconTitleBox(const Window& window)
{
    if (!(window.style & WS_MINIMIZE) || window.IsChild() || window.text.empty())
        return Box{};
    Box icon = ScreenWindowBox(window);
    HDC dc = GetDC(nullptr);
    if (!dc)
        return Box{};
    DWORD extent = GetTextExtent(dc, window.text.c_str(), static_cast<int>(window.text.size()));
    ReleaseDC(nullptr, dc);
    int width = std::min<int>(LOWORD(extent) + 4, GetSystemMetrics(SM_CXICONSPACING));
    int centre = (icon.left + icon.right) / 2;
    int top = icon.bottom + 1;
    return Box{centre - width / 2, top, centre - width / 2 + width, top + HIWORD(extent)};
}

void PaintIconTitles(const Rgn& screenRegion)
{
    WindowManager& manager = WindowManager::Get();
    for (Window* window : manager.Desktop().children) {
        if (window->IsVisibleFlag() && (window->style & WS_MINIMIZE))
            PaintIconTitle(*window, DrawsActive(*window), &screenRegion);
    }
}

MINMAXINFO QueryMinMaxInfo(Window& window)
{
    Box area = window.parent->client.Offset(-window.parent->client.left, -window.parent->client.top);
    // Maximised, the frame lies outside the parent's client area and the caption stays.
    Box insets = NonClientInsets(window.style & ~WS_CAPTION, window.exStyle, false);
    MINMAXINFO info{};
    info.ptMaxPosition.x = static_cast<std::int16_t>(-insets.left);
    info.ptMaxPosition.y = static_cast<std::int16_t>(-insets.top);
    info.ptMaxSize.x = static_cast<std::int16_t>(area.Width() + insets.left + insets.right);
    info.ptMaxSize.y = static_cast<std::int16_t>(area.Height() + insets.top + insets.bottom);
    info.ptMaxTrackSize = info.ptMaxSize;
    info.ptMinTrackSize.x = static_cast<std::int16_t>(GetSystemMetrics(SM_CXMINTRACK));
    info.ptMinTrackSize.y = static_cast<std::int16_t>(GetSystemMetrics(SM_CYMINTRACK));
    Send(&window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

HCURSOR FrameCursor(int hitCode)
{
    switch (hitCode) {
    case HTLEFT:
    case HTRIGHT:
        return LoadCursor(nullptr, IDC_SIZEWE);
    case HTTOP:
    case HTBOTTOM:
        return LoadCursor(nullptr, IDC_SIZENS);
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return LoadCursor(nullptr, IDC_SIZENWSE);
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return LoadCursor(nullptr, IDC_SIZENESW);
    default:
        return LoadCursor(nullptr, IDC_ARROW);
    }
}

} // namespace user

// The tree window's procedure: painting the rows, scrolling, and turning
// the keyboard and the mouse into notifications of the registered callback.
#include "window.h"

#include "win/gdi.h"

#include <algorithm>
#include <map>

namespace tree {

namespace {

// The registry from a window's handle value to its state, built on first use. TreeProcedure adds
// an entry on WM_NCCREATE and erases it on WM_NCDESTROY. Because entries are shared pointers, a
// handler holding its own copy keeps the state alive after the erase.
std::map<WORD, std::shared_ptr<TreeWindow>>& Trees()
{
    static std::map<WORD, std::shared_ptr<TreeWindow>> trees;
    return trees;
}

// The plus and minus keys of the main keyboard.
constexpr UINT PlusMainKey = 0xBB;
constexpr UINT MinusMainKey = 0xBD;

// Selects a GDI object into a device context and puts the previous object back when it goes out of
// scope. If SelectObject returned null, nothing is restored. Copying is deleted so the restore
// runs exactly once.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(SelectObject(dc, object)) {}
    ~SelectedObject()
    {
        if (m_previous)
            SelectObject(m_dc, m_previous);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

HGDIOBJ FontOf(const TreeWindow& tree)
{
    return tree.font ? HGDIOBJ(tree.font) : GetStockObject(SYSTEM_FONT);
}

// Caches the height against the font handle, so a new `font` triggers a fresh measurement. Falls
// back to 16 when no device context is available or the metrics report a height of zero or less.
// The state is taken as const, and the mutable cache fields let it be updated anyway.
int FontHeight(const TreeWindow& tree)
{
    if (tree.measuredHeight > 0 && tree.measuredFont == tree.font)
        return tree.measuredHeight;
    HDC dc = GetDC(tree.window);
    if (!dc)
        return 16;
    TEXTMETRIC metrics{};
    {
        SelectedObject font(dc, FontOf(tree));
        GetTextMetrics(dc, &metrics);
    }
    ReleaseDC(tree.window, dc);
    tree.measuredFont = tree.font;
    tree.measuredHeight = metrics.tmHeight > 0 ? metrics.tmHeight : 16;
    return tree.measuredHeight;
}

// Returns {0, 0} for a null or unreadable bitmap, which DrawBitmapIn treats as nothing to draw.
SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP description{};
    if (!bitmap || GetObject(bitmap, sizeof description, &description) == 0)
        return {0, 0};
    return {description.bmWidth, description.bmHeight};
}

RECT MakeRect(int left, int top, int right, int bottom)
{
    RECT rect;
    SetRect(&rect, left, top, right, bottom);
    return rect;
}

// Where the parts of a row lie, in client coordinates.
struct RowLayout {
    RECT row;
    RECT marker; // empty when the tree has no markers
    RECT picture;
    RECT text;
};

bool HasMarkers(const TreeWindow& tree)
{
    return std::any_of(tree.pictures.begin(), tree.pictures.end(), [](const Picture& p) { return p.marker; });
}

const Picture* PictureOf(const TreeWindow& tree, int number)
{
    if (number < 0 || static_cast<std::size_t>(number) >= tree.pictures.size())
        return nullptr;
    return &tree.pictures[static_cast<std::size_t>(number)];
}

// Cells run left to right from 2 + level * indent - left. Example: level 2, indent 20, left 0,
// cellWidth 16, textGap 4, markers and a picture gives marker 42..58, picture 58..74, and text
// from 78. The marker cell is reserved on every row once any picture is a marker, so rows of one
// level line up. The text width comes from `dc`, so the caller must have selected the tree's font
// first.
RowLayout LayOut(const TreeWindow& tree, HDC dc, const Row& row, int index, int height)
{
    RowLayout layout{};
    RECT client;
    GetClientRect(tree.window, &client);
    int top = (index - tree.top) * height;
    layout.row = MakeRect(0, top, client.right, top + height);
    int x = 2 + row.level * tree.indent - tree.left;
    int markerWidth = HasMarkers(tree) ? tree.cellWidth : 0;
    layout.marker = MakeRect(x, top, x + markerWidth, top + height);
    x += markerWidth;
    // The picture cell, and the gap after it, exist only when the row's picture number indexes
    // `pictures`.
    int pictureWidth = PictureOf(tree, row.node->content.picture) ? tree.cellWidth : 0;
    layout.picture = MakeRect(x, top, x + pictureWidth, top + height);
    x += pictureWidth + (pictureWidth ? tree.textGap : 0);
    const std::string& text = row.node->content.text;
    int width = LOWORD(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size())));
    // The text cell is 4 pixels wider than the text; Paint draws the text 2 pixels in from the
    // left.
    layout.text = MakeRect(x, top, x + width + 4, top + height);
    return layout;
}

// Centres the bitmap in the cell and clips it to the cell. A 12 x 12 bitmap in a 16 x 16 cell is
// placed 2 pixels in from each edge. A 20 x 20 bitmap copies only its top-left 16 x 16.
void DrawBitmapIn(HDC dc, HBITMAP bitmap, const RECT& cell)
{
    SIZE size = BitmapSize(bitmap);
    if (size.cx <= 0 || size.cy <= 0)
        return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return;
    {
        SelectedObject selected(memory, bitmap);
        int width = std::min<int>(size.cx, cell.right - cell.left);
        int height = std::min<int>(size.cy, cell.bottom - cell.top);
        int x = cell.left + (cell.right - cell.left - width) / 2;
        int y = cell.top + (cell.bottom - cell.top - height) / 2;
        BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    }
    DeleteDC(memory);
}

// Dotted lines from each node up to its previous sibling, or to its parent,
// through the middle of its marker cell, and across to its picture; only
// those that reach into the window's `clientHeight` are drawn.
void DrawLines(const TreeWindow& tree, HDC dc, const std::vector<Row>& rows, int clientHeight)
{
    HPEN pen = CreatePen(PS_DOT, 1, GetSysColor(COLOR_BTNSHADOW));
    SelectedObject selected(dc, pen);
    int height = tree.RowHeight();
    // Without markers the vertical line runs at half the indent instead of through the middle of
    // the marker cell.
    int markerWidth = HasMarkers(tree) ? tree.cellWidth : tree.indent;
    // The last row met at each level: the row a node's line goes up to is
    // the later of its previous sibling and its parent.
    std::vector<int> lastAtLevel;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const auto level = static_cast<std::size_t>(row.level);
        // New levels start at -1, meaning no row has been seen at that level yet.
        if (lastAtLevel.size() <= level)
            lastAtLevel.resize(level + 1, -1);
        int upTo = lastAtLevel[level];
        // A later row one level up is the node's parent, so it takes priority over an earlier
        // sibling.
        if (level > 0)
            upTo = std::max(upTo, lastAtLevel[level - 1]);
        lastAtLevel[level] = static_cast<int>(i);
        if (level == 0)
            continue;
        int x = 2 + row.level * tree.indent - tree.left + markerWidth / 2;
        int middle = (static_cast<int>(i) - tree.top) * height + height / 2;
        int aboveTop = (upTo - tree.top) * height;
        // A line from a sibling starts at the middle of the sibling's row; a line from a parent
        // starts at the bottom of the parent's row. Example: a level-1 row 3 whose sibling is row
        // 1, with top 0 and height 18, runs from y 27 down to y 63.
        bool sibling = upTo >= 0 && rows[static_cast<std::size_t>(upTo)].level == row.level;
        int start = sibling ? aboveTop + height / 2 : aboveTop + height;
        // Skips rows above the window and lines that would start below it.
        if (middle < 0 || start > clientHeight)
            continue;
        MoveTo(dc, x, start);
        LineTo(dc, x, middle);
        LineTo(dc, 2 + row.level * tree.indent - tree.left + markerWidth, middle);
    }
    // The stock pen is selected before the created pen is deleted, so the pen is never deleted
    // while selected. The SelectedObject destructor then restores the pen the DC had before.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

void Paint(TreeWindow& tree)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(tree.window, &paint);
    if (!dc)
        return;
    {
        SelectedObject font(dc, FontOf(tree));
        std::vector<Row> rows = tree.nodes.Rows();
        // Lines are drawn first, so the opaque text cells paint over them.
        if (tree.style & LinesStyle) {
            RECT client{};
            GetClientRect(tree.window, &client);
            DrawLines(tree, dc, rows, client.bottom);
        }
        bool focused = GetFocus() == tree.window;
        int height = tree.RowHeight();
        // The extra row covers a partly visible row at the bottom. Example: top 5 with 10 rows in
        // view paints rows 5 to 15, capped at the row count.
        int last = std::min<int>(static_cast<int>(rows.size()), tree.top + tree.RowsInView() + 1);
        for (int i = std::max(tree.top, 0); i < last; ++i) {
            const Row& row = rows[static_cast<std::size_t>(i)];
            RowLayout layout = LayOut(tree, dc, row, i, height);
            const NodeContent& content = row.node->content;
            if (const Picture* marker = PictureOf(tree, content.marker))
                DrawBitmapIn(dc, row.node->children.empty() ? marker->closed : marker->open, layout.marker);
            if (const Picture* picture = PictureOf(tree, content.picture))
                DrawBitmapIn(dc, picture->closed, layout.picture);
            bool current = row.node->handle == tree.current;
            SetBkColor(dc, GetSysColor(current ? COLOR_HIGHLIGHT : COLOR_WINDOW));
            SetTextColor(dc, GetSysColor(current ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            TEXTMETRIC metrics{};
            GetTextMetrics(dc, &metrics);
            // Centres the text vertically in the row using the selected font's height.
            int y = layout.text.top + (layout.text.bottom - layout.text.top - metrics.tmHeight) / 2;
            // ETO_OPAQUE fills the whole text cell with the background colour, so the highlight
            // spans the cell, not just the glyphs.
            ExtTextOut(dc, layout.text.left + 2, y, ETO_OPAQUE, &layout.text, content.text.c_str(),
                       static_cast<UINT>(content.text.size()), nullptr);
            // The focus rectangle is drawn only while the window has the keyboard focus; focus
            // changes repaint the window.
            if (current && focused)
                DrawFocusRect(dc, &layout.text);
        }
    }
    EndPaint(tree.window, &paint);
}

struct Hit {
    Node* node = nullptr;
    bool marker = false;
};

Hit HitTest(TreeWindow& tree, int x, int y)
{
    if (y < 0)
        return {};
    int height = tree.RowHeight();
    // Example: with a row height of 18, y 40 and top 3, the row index is 3 + 2 = 5.
    int index = tree.top + y / height;
    std::vector<Row> rows = tree.nodes.Rows();
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return {};
    const Row& row = rows[static_cast<std::size_t>(index)];
    HDC dc = GetDC(tree.window);
    RowLayout layout;
    {
        SelectedObject font(dc, FontOf(tree));
        layout = LayOut(tree, dc, row, index, height);
    }
    ReleaseDC(tree.window, dc);
    POINT point{static_cast<int16>(x), static_cast<int16>(y)};
    // The marker cell has zero width when the tree has no markers, so PtInRect fails there too.
    bool marker = row.node->content.marker >= 0 && PtInRect(&layout.marker, point);
    return {row.node, marker};
}

// Tells the callback; the tree stays alive through it.
std::int32_t Notify(const std::shared_ptr<TreeWindow>& tree, UINT code, int16 key, NodeHandle node)
{
    // The node and key are recorded before the callback runs. With no callback the result is 0,
    // which MoveCurrent treats as consent.
    tree->notified = node;
    tree->notifiedKey = key;
    if (!tree->notify)
        return 0;
    return tree->notify(tree->window, code, key, static_cast<std::int32_t>(node), tree->user);
}

// The user's move to another node: the callback may refuse it.
bool MoveCurrent(const std::shared_ptr<TreeWindow>& tree, Node& node, int16 key)
{
    NodeHandle handle = node.handle;
    // Moving to the node that is already current succeeds without any notification.
    if (handle == tree->current)
        return true;
    // Any nonzero reply to CurrentChanging refuses the move.
    if (Notify(tree, CurrentChanging, key, handle) != 0)
        return false;
    // The callback may have removed the node, so it is looked up again by handle before it becomes
    // current, and again before scrolling.
    if (!tree->nodes.Find(handle))
        return false;
    SetCurrent(*tree, handle);
    if (Node* still = tree->nodes.Find(handle))
        BringIntoView(*tree, *still);
    return true;
}

Node* KeyTarget(TreeWindow& tree, UINT key)
{
    std::vector<Row> rows = tree.nodes.Rows();
    if (rows.empty())
        return nullptr;
    Node* current = tree.Current();
    auto at = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.node == current; });
    // An index of -1 means the current node is not among the rows. Then Up, Down and Page Up all
    // land on row 0.
    int index = at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
    int last = static_cast<int>(rows.size()) - 1;
    // A page is one row less than the rows in view, and at least 1. With 10 rows in view, Page
    // Down moves 9 rows; the clamp stops at the last row.
    int page = std::max(tree.RowsInView() - 1, 1);
    auto row = [&](int i) { return rows[static_cast<std::size_t>(std::clamp(i, 0, last))].node; };
    switch (key) {
    case VK_UP:
        return row(index < 0 ? 0 : index - 1);
    case VK_DOWN:
        return row(index + 1);
    case VK_HOME:
        return row(0);
    case VK_END:
        return row(last);
    case VK_PRIOR:
        return row(index < 0 ? 0 : index - page);
    case VK_NEXT:
        return row(index + page);
    case VK_LEFT:
        // Left goes to the parent and Right to the first child. Either gives null when there is
        // none, and the key is then ignored.
        return current ? current->parent : nullptr;
    case VK_RIGHT:
        return current && !current->children.empty() ? current->children.front() : nullptr;
    default:
        return nullptr;
    }
}

void OnKeyDown(const std::shared_ptr<TreeWindow>& tree, UINT key)
{
    // Plus and minus, from either keyboard, are reported as PlusKey or MinusKey, and Enter as its
    // own code. All three send NodeAction for the current node without moving it.
    int16 reported = static_cast<int16>(key);
    switch (key) {
    case VK_ADD:
    case PlusMainKey:
        reported = PlusKey;
        break;
    case VK_SUBTRACT:
    case MinusMainKey:
        reported = MinusKey;
        break;
    case VK_RETURN:
        break;
    default:
        // Navigation keys send NodeChosen only after an accepted move to a different node.
        // `markerHit` is cleared because a key, not the mouse, caused the action.
        if (Node* target = KeyTarget(*tree, key)) {
            tree->markerHit = false;
            if (target->handle != tree->current && MoveCurrent(tree, *target, reported))
                Notify(tree, NodeChosen, reported, tree->current);
        }
        return;
    }
    if (Node* current = tree->Current()) {
        tree->markerHit = false;
        Notify(tree, NodeAction, reported, current->handle);
    }
}

void OnButton(const std::shared_ptr<TreeWindow>& tree, UINT message, LPARAM lParam)
{
    POINT point = MAKEPOINT(static_cast<std::uintptr_t>(lParam));
    // A right click neither takes the focus nor changes the current node; it only reports
    // NodeRightClicked.
    if (message != WM_RBUTTONDOWN)
        SetFocus(tree->window);
    Hit hit = HitTest(*tree, point.x, point.y);
    if (!hit.node)
        return;
    tree->markerHit = hit.marker;
    if (message == WM_RBUTTONDOWN) {
        Notify(tree, NodeRightClicked, 0, hit.node->handle);
        return;
    }
    // The handle is copied first because the callback reached through MoveCurrent may remove the
    // node.
    NodeHandle handle = hit.node->handle;
    // MoveCurrent returns true for the node that is already current, so clicking it still sends
    // NodeChosen, or NodeAction on a double click.
    if (!MoveCurrent(tree, *hit.node, 0))
        return;
    Notify(tree, message == WM_LBUTTONDBLCLK ? NodeAction : NodeChosen, 0, handle);
}

void OnScroll(TreeWindow& tree, int bar, WORD code, int thumb)
{
    int rows = tree.nodes.Count();
    bool vertical = bar == SB_VERT;
    // Vertical units are rows and horizontal units are pixels. A line is 1 row or one indent; a
    // page is the rows in view less one, or the client width.
    int line = vertical ? 1 : std::max(tree.indent, 1);
    RECT client;
    GetClientRect(tree.window, &client);
    int page = vertical ? std::max(tree.RowsInView() - 1, 1) : std::max<int>(client.right - client.left, 1);
    int least = vertical ? 0 : tree.scrollLeast;
    // The vertical limit lets the last row reach the bottom of the view. Example: 30 nodes with 10
    // in view gives 20. The horizontal limits come from `scrollLeast` and `scrollMost`.
    int most = vertical ? std::max(rows - tree.RowsInView(), 0) : tree.scrollMost;
    int& position = vertical ? tree.top : tree.left;
    int wanted = position;
    switch (code) {
    case SB_LINEUP:
        wanted -= line;
        break;
    case SB_LINEDOWN:
        wanted += line;
        break;
    case SB_PAGEUP:
        wanted -= page;
        break;
    case SB_PAGEDOWN:
        wanted += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        wanted = thumb;
        break;
    case SB_TOP:
        wanted = least;
        break;
    case SB_BOTTOM:
        wanted = most;
        break;
    default:
        return;
    }
    // Taking the larger of `least` and `most` keeps the clamp valid even when `most` is below
    // `least`.
    wanted = std::clamp(wanted, least, std::max(least, most));
    if (wanted == position)
        return;
    position = wanted;
    Refresh(tree);
}

LRESULT TreeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The state is created here, before any other message, with the window's style copied.
    // Messages that arrive without a registry entry go straight to DefWindowProc.
    if (message == WM_NCCREATE) {
        auto tree = std::make_shared<TreeWindow>();
        tree->window = window;
        tree->style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
        Trees()[window.value()] = tree;
        return DefWindowProc(window, message, wParam, lParam);
    }
    std::shared_ptr<TreeWindow> tree = FindTree(window);
    if (!tree)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        // The local `tree` keeps the state alive until this call returns, even though the entry is
        // gone. The break still passes the message to DefWindowProc.
        Trees().erase(window.value());
        break;
    case WM_PAINT:
        Paint(*tree);
        return 0;
    case WM_SIZE:
        Refresh(*tree);
        return 0;
    case WM_SYSCOLORCHANGE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        // Asks a dialog to deliver arrow keys and characters to the tree rather than use them for
        // navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        OnKeyDown(tree, static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        OnButton(tree, message, lParam);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        OnScroll(*tree, message == WM_VSCROLL ? SB_VERT : SB_HORZ, static_cast<WORD>(wParam),
                 static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))));
        return 0;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

int TreeWindow::RowHeight() const
{
    // The row is as tall as the larger of the font and a cell, plus the spacing, then bounded and
    // never below 1. Example: font 13, cell 16 and spacing 2 give 18; a `mostRowHeight` of 17 cuts
    // it to 17.
    int height = std::max(FontHeight(*this), cellHeight) + rowSpacing;
    if (leastRowHeight > 0)
        height = std::max(height, leastRowHeight);
    if (mostRowHeight > 0)
        height = std::min(height, mostRowHeight);
    return std::max(height, 1);
}

int TreeWindow::RowsInView() const
{
    RECT client;
    GetClientRect(window, &client);
    // Counts only whole rows, but at least 1. A 100-pixel client area with 18-pixel rows gives 5.
    return std::max<int>((client.bottom - client.top) / RowHeight(), 1);
}

std::shared_ptr<TreeWindow> FindTree(HWND window)
{
    // Returns a shared owner. TreeOf below gives a bare pointer that does not keep the state
    // alive.
    auto found = Trees().find(window.value());
    return found == Trees().end() ? nullptr : found->second;
}

TreeWindow* TreeOf(HWND window)
{
    auto found = Trees().find(window.value());
    return found == Trees().end() ? nullptr : found->second.get();
}

void Refresh(TreeWindow& tree)
{
    int rows = tree.nodes.Count();
    int most = std::max(rows - tree.RowsInView(), 0);
    // Keeps `top` inside the scroll range, so shrinking the tree or growing the window pulls the
    // view back.
    tree.top = std::clamp(tree.top, 0, most);
    // Each range is set without redrawing; the following SetScrollPos call redraws the bar once.
    SetScrollRange(tree.window, SB_VERT, 0, most, FALSE);
    SetScrollPos(tree.window, SB_VERT, tree.top, TRUE);
    tree.left = std::clamp(tree.left, tree.scrollLeast, std::max(tree.scrollLeast, tree.scrollMost));
    SetScrollRange(tree.window, SB_HORZ, tree.scrollLeast, tree.scrollMost, FALSE);
    SetScrollPos(tree.window, SB_HORZ, tree.left, TRUE);
    InvalidateRect(tree.window, nullptr, TRUE);
}

void BringIntoView(TreeWindow& tree, const Node& node)
{
    std::vector<Row> rows = tree.nodes.Rows();
    auto at = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.node == &node; });
    if (at == rows.end())
        return;
    int index = static_cast<int>(at - rows.begin());
    int inView = tree.RowsInView();
    // Scrolls as little as possible: up until the row is first in view, or down until it is last.
    // Example: index 25, top 10 and 10 rows in view give top 16. A node that is not among the rows
    // changes nothing.
    if (index < tree.top)
        tree.top = index;
    else if (index >= tree.top + inView)
        tree.top = index - inView + 1;
    Refresh(tree);
}

void SetCurrent(TreeWindow& tree, NodeHandle node)
{
    tree.current = node;
    // Repaints the whole client area.
    InvalidateRect(tree.window, nullptr, TRUE);
}

bool RegisterTreeClass(HINSTANCE instance)
{
    WNDCLASS existing{};
    // A class already registered for any instance counts as success and is not registered again.
    if (GetClassInfo(HINSTANCE(), ClassName, &existing))
        return true;
    WNDCLASS wc{};
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to reach the procedure.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = TreeProcedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    // A system colour index plus one is accepted as a background brush, here the window colour.
    wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));
    wc.lpszClassName = ClassName;
    return RegisterClass(&wc) != 0;
}

void UnregisterTreeClass(HINSTANCE instance)
{
    UnregisterClass(ClassName, instance);
}

} // namespace tree

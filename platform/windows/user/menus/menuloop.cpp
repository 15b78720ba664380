// The menu loop: while the user picks from a menu bar, the system menu or a
// tracked pop-up, the owner keeps the mouse and the loop takes the keys;
// pop-ups open as windows of their own, each told to its owner first with
// WM_INITMENUPOPUP, and every selection with WM_MENUSELECT. The command
// chosen is posted to the owner when the menus have gone. WM_CANCELMODE
// (the capture taken away), a close request and a request from another
// program end the loop with nothing chosen.
#include "input/input.h"
#include "menus/menus.h"
#include "nonclient/nonclient.h"
#include "windowmanager/window.h"

#include "win/hooks.h"
#include "win/text.h"
#include "win/usermodal.h"

#include <cstdlib>
#include <optional>

namespace user {

namespace {

// A selection or a level that is not there. ItemAt treats it, and SystemBox, as no item because
// both are negative.
constexpr int Nothing = -1;
// Only level 0 of a bar loop holds this value. The item it stands for has no entry in the bar's
// Menu, so paths that handle items check for it first.
constexpr int SystemBox = -2; // the bar's selection of the system-menu box

// One handler, shared by every loop and by SetHandler. It is made on first use and is never freed
// by this code.
menus::Handler& TheHandler()
{
    static auto* handler = new menus::Handler;
    return *handler;
}

// An item's text as a script names it: no '&' marks, nothing after a tab.
std::string PlainLabel(const MenuItem& item)
{
    // Example: "&File" becomes "File" and "Save && Exit" becomes "Save & Exit". An '&' at the very
    // end stays, because nothing follows it.
    std::string label = item.Label(), plain;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&' && i + 1 < label.size())
            ++i;
        plain += label[i];
    }
    return plain;
}

// The positions leading to the item of that text, depth first.
bool FindPath(HMENU handle, std::string_view text, std::vector<int>& path)
{
    // An unknown handle finds nothing, so a null bar menu returns false at once.
    Menu* menu = FindMenu(handle);
    if (!menu)
        return false;
    // Indices count separators too, so the path can be passed to Select unchanged. Example: "Open"
    // as item 2 of the pop-up at bar item 0 gives {0, 2}.
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        if (item.IsSeparator())
            continue;
        path.push_back(static_cast<int>(i));
        if (text1252::EqualIgnoringCase(PlainLabel(item), text) ||
            (item.IsPopup() && FindPath(item.popup, text, path)))
            return true;
        // A miss takes back its own index. On false, the path is left as it was before the call.
        path.pop_back();
    }
    return false;
}

bool Inside(const Box& box, POINT point)
{
    // The box is half-open: a point on its right or bottom edge is outside.
    return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
}

// A pop-up of that size placed at the anchor, moved to stay on the screen:
// left of `flipX` or above `flipY` where it does not fit right or below.
Box KeepOnScreen(Box box, int flipX, int flipY)
{
    // The move is whichever is larger: back to the flip line, or back onto the screen. Example:
    // screen width 640, box 600..700, flipX 610. The choices are -90 and -60, min gives -90, and
    // the box becomes 510..610, ending at flipX.
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (box.right > screenWidth)
        box = box.Offset(std::min(flipX - box.right, screenWidth - box.right), 0);
    if (box.bottom > screenHeight)
        box = box.Offset(0, std::min(flipY - box.bottom, screenHeight - box.bottom));
    // A box pushed past the left or top edge is then pulled back to 0. At that edge, being on
    // screen wins over the flip.
    return box.Offset(std::max(0, -box.left), std::max(0, -box.top));
}

// The standard items of the system menu enabled by what the window is now.
void UpdateSystemMenu(HMENU menu, const Window& window)
{
    DWORD style = window.style;
    bool iconic = style & WS_MINIMIZE, zoomed = style & WS_MAXIMIZE;
    auto state = [](bool enabled) { return MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED); };
    // Restore needs an icon or a zoomed window. Move works unless zoomed, Size needs a normal
    // window with a thick frame, and Minimize and Maximize also need their boxes in the style.
    EnableMenuItem(menu, SC_RESTORE, state(iconic || zoomed));
    EnableMenuItem(menu, SC_MOVE, state(!zoomed));
    EnableMenuItem(menu, SC_SIZE, state(!iconic && !zoomed && (style & WS_THICKFRAME)));
    EnableMenuItem(menu, SC_MINIMIZE, state(!iconic && (style & WS_MINIMIZEBOX)));
    EnableMenuItem(menu, SC_MAXIMIZE, state(!zoomed && (style & WS_MAXIMIZEBOX)));
}

// One level per open menu, with the bar, or a tracked pop-up, at index 0. `system` marks pop-ups
// reached through the system menu, so their commands go out as WM_SYSCOMMAND.
struct Level {
    HMENU menu;  // null on a bar without a menu (the system-menu box alone)
    HWND window; // the pop-up's window; null for the bar
    int selected = Nothing;
    bool system = false;
};

// A bar loop keeps the bar as level 0 throughout. A tracked loop's level 0 is its pop-up, so
// closing everything also destroys that window.
class MenuLoop {
public:
    // A loop on the owner's bar and system menu, or on a tracked pop-up.
    MenuLoop(HWND owner, bool onBar, UINT trackFlags)
        : m_owner(owner), m_onBar(onBar), m_rightButton((trackFlags & TPM_RIGHTBUTTON) != 0)
    {
    }
    // Running() holds each running loop by address, so a copy would never be reached by EndAll.
    MenuLoop(const MenuLoop&) = delete;
    MenuLoop& operator=(const MenuLoop&) = delete;

    // The bar's level: the window's menu bar (if any) and its system menu.
    bool StartOnBar()
    {
        // A minimized window, or a menu handle with no record, leaves only the system-menu box. If
        // there is no system menu either, no loop starts.
        Window* window = OwnerWindow();
        if (!window)
            return false;
        HMENU bar = !(window->style & WS_MINIMIZE) && FindMenu(window->menu) ? window->menu : HMENU();
        m_hasSystem = (window->style & WS_SYSMENU) != 0;
        if (!bar && !m_hasSystem)
            return false;
        // The bar level has no window of its own. It is painted into the owner's frame.
        m_levels.push_back(Level{bar, HWND(), Nothing, false});
        Begin(bar ? bar : SystemMenuOf(*window));
        return true;
    }

    // A tracked pop-up at a screen point, aligned as the flags say.
    bool StartPopup(HMENU menu, UINT flags, POINT at)
    {
        // The loop follows the mouse from the start, unlike a bar loop opened by a key.
        m_mouseMode = true;
        // Capture is taken before anything can fail. A failed start still goes through Run, where
        // Track returns at once on the empty levels and Finish gives the capture back.
        Begin(menu);
        Menu* record = Prepare(menu, 0, false);
        if (!record || !OwnerWindow())
            return false;
        SIZE size = LayoutPopupMenu(*record, m_owner);
        // The 2 is for WS_BORDER: one pixel on each side of the laid-out items.
        int width = size.cx + 2, height = size.cy + 2;
        int left = (flags & TPM_RIGHTALIGN)    ? at.x - width
                   : (flags & TPM_CENTERALIGN) ? at.x - width / 2
                                               : at.x;
        // Passing the point as both flip lines makes a pop-up that does not fit end at the point,
        // to the left of it or above it.
        Box box = KeepOnScreen(Box{left, at.y, left + width, at.y + height}, at.x, at.y);
        return Show(menu, box, false);
    }

    // Runs the loop; the command chosen, if any, is posted when the menus have gone.
    // The loop is one of the modal loops: what waits for them (a close held
    // back) waits for the menus too, and comes after the chosen command.
    void Run()
    {
        ModalLoopCount counting;
        // Registered for the whole of Track, so EndMenuLoops can reach a loop that is running,
        // even a nested one.
        Running().push_back(this);
        Track();
        std::erase(Running(), this);
        Finish();
        // The close request is posted after Finish, so after the chosen command's post as well.
        if (m_closeRequest)
            PostMessage(m_closeRequest->hwnd, m_closeRequest->message, m_closeRequest->wParam,
                        m_closeRequest->lParam);
    }

    // Ends every loop that runs, with nothing chosen.
    static void EndAll()
    {
        // Only the flag is set. Each loop notices it at the top of its next Track turn.
        for (MenuLoop* loop : Running())
            loop->End();
    }

    // What opened the loop: a key (0 for Alt or F10 alone) or a press.
    void KeyStart(char character)
    {
        // A minimized window has no bar to show, so its system menu drops at once with the first
        // item selected.
        if (Window* window = OwnerWindow(); window && (window->style & WS_MINIMIZE)) {
            Select(0, SystemBox);
            Open(true);
            return;
        }
        if (character) {
            // Set only for the opening character. Pick clears it, so later misses merely beep.
            m_endIfUnmatched = true;
            Character(character);
            return;
        }
        // Alt alone highlights without dropping. It starts on the first bar item, or on the
        // system-menu box when the bar has no items.
        Select(0, m_levels[0].menu && Count(0) > 0 ? 0 : SystemBox);
    }
    void MouseStart(POINT screen, bool systemBox)
    {
        m_mouseMode = true;
        m_buttonDown = true;
        // The opening press is the first half of a possible double click on the system-menu box.
        m_lastLeftPress = LeftPress{screen, GetMessageTime()};
        int item = systemBox ? SystemBox : BarItemAt(screen);
        // A press on neither the box nor an item ends the loop with nothing chosen.
        if (item == Nothing)
            return End();
        Select(0, item);
        // Opened by the mouse, the pop-up shows with nothing selected in it.
        Open(false);
    }

private:
    static std::vector<MenuLoop*>& Running()
    {
        // A stack of loops, for a loop started from within another's messages. Like the handler,
        // it is made on first use and never freed.
        static auto* loops = new std::vector<MenuLoop*>;
        return *loops;
    }

    Window* OwnerWindow() { return WindowManager::Get().Find(m_owner); }

    void Begin(HMENU menu)
    {
        // Track stops once the owner no longer has the capture. Losing it, as WM_CANCELMODE does,
        // is what ends the loop without a choice.
        SetCapture(m_owner);
        SendMessage(m_owner, WM_INITMENU, menu.value(), 0);
    }

    void Track()
    {
        // `idle` is reset by every message, so WM_ENTERIDLE goes out once per quiet spell. `asked`
        // is never reset, so the script gets one turn per loop.
        bool asked = false, idle = false;
        for (;;) {
            // These are checked before each message, so a choice, an End from EndAll, the owner's
            // destruction or lost capture all stop the loop at the next turn.
            if (m_done || m_levels.empty() || !OwnerWindow() || GetCapture() != m_owner)
                return;
            MSG message;
            if (!PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (!idle) {
                    idle = true;
                    HWND shown = m_levels.empty() ? HWND() : m_levels.back().window;
                    SendMessage(m_owner, WM_ENTERIDLE, MSGF_MENU, shown.value());
                    continue;
                }
                if (!asked) {
                    asked = true;
                    // A true answer loops again without waiting, so a choice or close made by the
                    // handler takes effect at the check above.
                    if (AskScript())
                        continue;
                }
                WaitOnce();
                continue;
            }
            idle = false;
            if (message.message == WM_QUIT) {
                // Posted again so the loop that called the menu also sees WM_QUIT and stops.
                PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            Take(message);
        }
    }

    void Take(MSG& message)
    {
        // A filter hook that claims the message drops it here.
        if (CallMsgFilter(&message, MSGF_MENU))
            return;
        if (IsCloseRequest(message)) {
            // The menus end at once and the window is asked once they have
            // gone, so that it is not held back by their loop.
            m_closeRequest = message;
            // The request is kept, not dispatched, while the menus are still up.
            return End();
        }
        switch (message.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Other keys make the characters that name items.
            if (!Key(static_cast<int>(message.wParam)))
                TranslateMessage(&message);
            return;
        case WM_CHAR:
        case WM_SYSCHAR:
            Character(static_cast<char>(message.wParam));
            return;
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_DEADCHAR:
        case WM_SYSDEADCHAR:
            // Key releases and dead keys are swallowed so the owner never sees half of a
            // keystroke.
            return; // the loop's own input
        case WM_MOUSEMOVE:
            // A loop opened by the keyboard ignores the mouse until it is pressed.
            if (m_mouseMode)
                Follow(message.pt);
            return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            // A right-button press is passed on with left set to false, so it never counts towards
            // a double click.
            Press(message.pt, message.message == WM_LBUTTONDBLCLK || message.message == WM_RBUTTONDBLCLK,
                  message.time, message.message == WM_LBUTTONDOWN || message.message == WM_LBUTTONDBLCLK);
            return;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            Release(message.pt, message.message == WM_LBUTTONUP);
            return;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
            return;
        default:
            // Everything else, such as painting and timers, is handled as usual while the menu is
            // up.
            DispatchMessage(&message);
            return;
        }
    }

    // Levels and items.
    Menu* MenuAt(std::size_t level) { return FindMenu(m_levels[level].menu); }
    // A level whose menu is gone or missing counts as empty, so Step does nothing there.
    int Count(std::size_t level)
    {
        Menu* menu = MenuAt(level);
        return menu ? static_cast<int>(menu->items.size()) : 0;
    }
    // Null for Nothing, SystemBox or an index past the end. Callers can pass a selection straight
    // in.
    MenuItem* ItemAt(std::size_t level, int index)
    {
        Menu* menu = MenuAt(level);
        if (!menu || index < 0 || index >= static_cast<int>(menu->items.size()))
            return nullptr;
        return &menu->items[static_cast<std::size_t>(index)];
    }
    // Only valid while a level exists. Track stops on an empty list before any handler runs.
    std::size_t Deepest() const { return m_levels.size() - 1; }
    // In a tracked loop, level 0 is a pop-up, so none of the bar's rules apply.
    bool IsBar(std::size_t level) const { return m_onBar && level == 0; }
    bool HasOpenBelow(std::size_t level) const { return m_levels.size() > level + 1; }

    // Whether the selection at a level leads to a pop-up.
    bool LeadsToPopup(std::size_t level)
    {
        int selected = m_levels[level].selected;
        if (IsBar(level) && selected == SystemBox)
            return true;
        MenuItem* item = ItemAt(level, selected);
        // An item flagged as a pop-up whose menu has no record is treated as a command, which
        // Choose then rejects.
        return item && item->IsPopup() && FindMenu(item->popup);
    }

    void PaintItem(std::size_t level, int index)
    {
        const Level& at = m_levels[level];
        Window* owner = OwnerWindow();
        if (!owner)
            return;
        // Select calls this after updating `selected`. The box whose selection was just cleared
        // gets the whole frame repainted, while the newly selected one is inverted in place.
        if (IsBar(level) && index == SystemBox) {
            FrameLayout layout = LayoutFrame(*owner);
            if (layout.systemMenu.IsEmpty())
                return;
            if (m_levels[0].selected != SystemBox) {
                PaintFrame(*owner, WindowManager::Get().active == owner);
                return;
            }
            HDC dc = GetWindowDC(m_owner);
            RECT box = ToRECT(layout.systemMenu);
            InvertRect(dc, &box);
            ReleaseDC(m_owner, dc);
            return;
        }
        Menu* menu = MenuAt(level);
        if (!menu || index < 0 || index >= static_cast<int>(menu->items.size()))
            return;
        if (IsBar(level)) {
            FrameLayout layout = LayoutFrame(*owner);
            if (layout.menuBar.IsEmpty() || !IsShown(*owner))
                return;
            // Laid out again first, so the item is drawn where the frame is now.
            LayoutMenuBar(*menu, layout.menuBar, m_owner);
            HDC dc = GetWindowDC(m_owner);
            PaintMenuItem(dc, *menu, static_cast<std::size_t>(index), true, ODA_SELECT);
            ReleaseDC(m_owner, dc);
        } else if (at.window) {
            HDC dc = GetDC(at.window);
            PaintMenuItem(dc, *menu, static_cast<std::size_t>(index), false, ODA_SELECT);
            ReleaseDC(at.window, dc);
        }
    }

    void TellSelected(std::size_t level)
    {
        const Level& at = m_levels[level];
        UINT mouse = m_mouseMode ? MF_MOUSESELECT : 0;
        // For the system-menu box, wParam and the high word both name the system menu, flagged as
        // a highlighted pop-up.
        if (IsBar(level) && at.selected == SystemBox) {
            Window* owner = OwnerWindow();
            if (!owner)
                return;
            HMENU system = SystemMenuOf(*owner);
            SendMessage(
                m_owner, WM_MENUSELECT, system.value(),
                MAKELPARAM(static_cast<WORD>(MF_POPUP | MF_SYSMENU | MF_HILITE | mouse), system.value()));
            return;
        }
        MenuItem* item = ItemAt(level, at.selected);
        if (!item)
            return;
        // Only the state bits the owner is told about are passed on. MF_SYSMENU marks an item of
        // the system menu or of a pop-up below it.
        UINT flags = (item->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_HILITE | MF_BITMAP |
                                     MF_OWNERDRAW)) |
                     mouse | (at.system ? MF_SYSMENU : 0);
        // A cascade is named by its menu handle and a command by its id.
        WPARAM id = item->IsPopup() ? item->popup.value() : item->id;
        SendMessage(m_owner, WM_MENUSELECT, id, MAKELPARAM(static_cast<WORD>(flags), at.menu.value()));
    }

    void Select(std::size_t level, int index)
    {
        if (level >= m_levels.size())
            return;
        Level& at = m_levels[level];
        // Selecting again is a no-op, so hovering over one item sends a single WM_MENUSELECT.
        if (at.selected == index)
            return;
        int old = at.selected;
        if (MenuItem* item = ItemAt(level, old))
            item->flags &= ~MF_HILITE;
        at.selected = index;
        // The old item is repainted after `selected` changes, so PaintItem sees it as no longer
        // selected.
        PaintItem(level, old);
        if (MenuItem* item = ItemAt(level, index))
            item->flags |= MF_HILITE;
        PaintItem(level, index);
        // Clearing the selection tells the owner nothing. Only Finish sends the closing
        // WM_MENUSELECT.
        if (index != Nothing)
            TellSelected(level);
    }

    // The menu about to show, updated by the system and its owner.
    Menu* Prepare(HMENU menu, int index, bool system)
    {
        Window* owner = OwnerWindow();
        if (!owner)
            return nullptr;
        // The standard items are set before WM_INITMENUPOPUP, so the owner sees them and can still
        // change them.
        if (system)
            UpdateSystemMenu(menu, *owner);
        SendMessage(m_owner, WM_INITMENUPOPUP, menu.value(),
                    MAKELPARAM(static_cast<WORD>(index), static_cast<WORD>(system ? 1 : 0)));
        Menu* record = FindMenu(menu);
        // Checked again after the message, since the owner may have destroyed the menu, emptied it
        // or closed. An empty menu is never shown.
        return record && !record->items.empty() && OwnerWindow() ? record : nullptr;
    }

    bool Show(HMENU menu, const Box& box, bool system)
    {
        // Nothing is pushed if the window cannot be made, so each level above 0 has a window.
        HWND window = CreateMenuWindow(menu, m_owner, box);
        if (!window)
            return false;
        m_levels.push_back(Level{menu, window, Nothing, system});
        // Shown without activating, so the owner keeps the focus and its caption stays active.
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
        // Painted at once, before the loop waits for input.
        UpdateWindow(window);
        return true;
    }

    // Opens the pop-up the deepest selection leads to.
    void Open(bool selectFirst)
    {
        std::size_t level = Deepest();
        if (!LeadsToPopup(level))
            return;
        Window* owner = OwnerWindow();
        int index = m_levels[level].selected;
        bool system = m_levels[level].system || (IsBar(level) && index == SystemBox);
        // The system-menu box opens the system menu, and every other selection opens its item's
        // pop-up. LeadsToPopup has already ruled out items without one.
        HMENU popup = index == SystemBox ? SystemMenuOf(*owner) : ItemAt(level, index)->popup;
        // The owner is told index 0 for the system menu, since the box is not an item of the bar.
        Menu* menu = Prepare(popup, index == SystemBox ? 0 : index, system);
        // The owner is looked up again because WM_INITMENUPOPUP may have destroyed it.
        if (!menu || !(owner = OwnerWindow()))
            return;
        SIZE size = LayoutPopupMenu(*menu, m_owner);
        int width = size.cx + 2, height = size.cy + 2;
        Box anchor; // the screen box the pop-up opens beside
        Box screenWindow = ScreenWindowBox(*owner);
        FrameLayout layout = LayoutFrame(*owner);
        Box box;
        if (IsBar(level)) {
            if (index == SystemBox) {
                anchor = (owner->style & WS_MINIMIZE)
                             ? screenWindow
                             : layout.systemMenu.Offset(screenWindow.left, screenWindow.top);
                anchor.bottom += 1; // below the caption's line
            } else {
                const Box& item = ItemAt(level, index)->box;
                anchor = item.Offset(screenWindow.left, screenWindow.top);
                if (item.bottom == layout.menuBar.bottom)
                    anchor.bottom += 1; // below the bar's line; an upper row's item has none
            }
            // Dropped below the anchor. Overflowing right, it ends at the anchor's right edge.
            // Overflowing below, it opens upwards, ending at the anchor's top, over the bar.
            box = KeepOnScreen(Box{anchor.left, anchor.bottom, anchor.left + width, anchor.bottom + height},
                               anchor.right, anchor.top);
        } else {
            RECT parent;
            GetWindowRect(m_levels[level].window, &parent);
            const Box& item = ItemAt(level, index)->box;
            // Item boxes are client coordinates, so 1 is added for the parent's border. Example:
            // parent top 100, item top 40, cascade top 141, level with the item.
            int top = parent.top + 1 + item.top;
            // The cascade overlaps the parent's right border by one pixel. If it does not fit on
            // the right, it ends at parent.left + 1. If it runs below the screen, its bottom is
            // lifted to the item's bottom.
            box = KeepOnScreen(Box{parent.right - 1, top, parent.right - 1 + width, top + height},
                               parent.left + 1, top + item.Height());
        }
        if (Show(popup, box, system) && selectFirst)
            Step(Deepest(), 1);
    }

    // Closes the pop-ups below a level (all of them, and a tracked pop-up
    // itself, for Nothing).
    void CloseBelow(int level)
    {
        // Closing to level L keeps levels 0..L. L = Nothing (-1) removes level 0 too.
        while (static_cast<int>(m_levels.size()) > level + 1) {
            Level& last = m_levels.back();
            // The highlight is cleared inside the closing menu, so it is not still lit when that
            // menu is shown again. The parent's selection stays.
            if (MenuItem* item = ItemAt(Deepest(), last.selected))
                item->flags &= ~MF_HILITE;
            // The level is popped before its window is destroyed, so the destroy messages find the
            // level gone.
            HWND window = last.window;
            m_levels.pop_back();
            if (window)
                DestroyWindow(window);
        }
    }

    // The next selectable item of a level, forwards or backwards, round.
    void Step(std::size_t level, int direction)
    {
        int count = Count(level);
        if (IsBar(level) && m_hasSystem) {
            // The bar's order: the system-menu box, then the items.
            int place = m_levels[0].selected == SystemBox ? 0 : m_levels[0].selected + 1;
            int next = ((place + direction) % (count + 1) + count + 1) % (count + 1);
            Select(0, next == 0 ? SystemBox : next - 1);
            return;
        }
        if (count == 0)
            return;
        int index = m_levels[level].selected;
        // With nothing selected, the first step lands on item 0 going forwards, or on the last
        // item going backwards.
        if (index < 0)
            index = direction > 0 ? -1 : count;
        // Separators are skipped but disabled items are not. A level made only of separators stays
        // as it was after `count` tries.
        for (int tries = 0; tries < count; ++tries) {
            index = ((index + direction) % count + count) % count;
            MenuItem* item = ItemAt(level, index);
            if (item && !item->IsSeparator()) {
                Select(level, index);
                return;
            }
        }
    }

    // A step along the bar, keeping a dropped pop-up dropped.
    void StepBar(int direction)
    {
        // Whether a pop-up was dropped is read before CloseBelow removes it.
        bool dropped = HasOpenBelow(0);
        CloseBelow(0);
        Step(0, direction);
        if (dropped)
            Open(true);
    }

    void Choose(std::size_t level, int index)
    {
        MenuItem* item = ItemAt(level, index);
        // Separators, cascades, disabled items and the system-menu box are never chosen. The loop
        // goes on as if nothing had been pressed.
        if (!item || item->IsSeparator() || item->IsPopup() || !item->IsEnabled())
            return;
        m_chosen = item->id;
        // Read from the level holding the item, so commands under the system menu become
        // WM_SYSCOMMAND in Finish.
        m_chosenSystem = m_levels[level].system;
        End();
    }

    // Only a flag. The menus stay up until Track sees it and Run calls Finish.
    void End() { m_done = true; }

    // False for a key the loop does not move by.
    bool Key(int key)
    {
        std::size_t level = Deepest();
        switch (key) {
        case VK_MENU:
        case VK_F10:
            End();
            break;
        case VK_ESCAPE:
            // Escape closes one pop-up at a time. At level 0, or from a tracked loop's only
            // pop-up, it ends the loop.
            if (level == 0)
                End();
            else
                CloseBelow(static_cast<int>(level) - 1);
            break;
        case VK_LEFT:
            // Left closes a cascade. From the bar or its first pop-up, it moves to the previous
            // bar item instead, keeping that item dropped.
            if (level >= 2 || (!m_onBar && level == 1))
                CloseBelow(static_cast<int>(level) - 1);
            else if (m_onBar)
                StepBar(-1);
            break;
        case VK_RIGHT:
            // Right opens a cascade. On a plain item, it moves along the bar in a bar loop.
            if (!IsBar(level) && LeadsToPopup(level))
                Open(true);
            else if (m_onBar)
                StepBar(1);
            break;
        case VK_UP:
        case VK_DOWN:
            // Up or Down on the bar drops the selected item's pop-up.
            if (IsBar(level))
                Open(true);
            else
                Step(level, key == VK_DOWN ? 1 : -1);
            break;
        case VK_RETURN:
            if (LeadsToPopup(level))
                Open(true);
            else
                Choose(level, m_levels[level].selected);
            break;
        default:
            return false;
        }
        return true;
    }

    void Character(char character)
    {
        std::size_t level = Deepest();
        // Letters are compared in lower case, so Alt+F and Alt+f name the same item.
        char wanted = text1252::Lower(character);
        if (Menu* menu = MenuAt(level)) {
            for (std::size_t i = 0; i < menu->items.size(); ++i) {
                if (menu->items[i].IsSeparator() || menu->items[i].Mnemonic() != wanted)
                    continue;
                // The first item, in order, whose mnemonic matches wins, and any later duplicates
                // are never reached.
                Pick(level, static_cast<int>(i));
                return;
            }
        }
        // Space on the bar opens the system menu when no bar item claims it.
        if (IsBar(level) && character == ' ' && m_hasSystem) {
            Select(0, SystemBox);
            Open(true);
            return;
        }
        // The owner is told whether the menu is the bar or a pop-up, and whether it is the system
        // menu's. The character is sent as its low byte.
        WORD kind =
            static_cast<WORD>((IsBar(level) ? 0 : MF_POPUP) | (m_levels[level].system ? MF_SYSMENU : 0));
        LRESULT answer = SendMessage(m_owner, WM_MENUCHAR, static_cast<BYTE>(character),
                                     MAKELPARAM(kind, m_levels[level].menu.value()));
        // The owner may have closed while answering, which emptied nothing but destroyed the
        // window. The loop then ends with nothing chosen.
        if (m_levels.empty() || !OwnerWindow())
            return End();
        switch (HIWORD(answer)) {
        case MNC_EXECUTE:
            // The low word is an item index in the deepest menu. An index out of range selects
            // nothing, and Choose ignores it.
            Pick(level, LOWORD(answer));
            return;
        case MNC_SELECT:
            Select(level, LOWORD(answer));
            return;
        case MNC_CLOSE:
            End();
            return;
        default:
            MessageBeep(0);
            if (m_endIfUnmatched)
                End();
            return;
        }
    }

    // A mnemonic's item: a pop-up opens, a command is chosen.
    void Pick(std::size_t level, int index)
    {
        // A mnemonic that matched clears the flag, so only the opening character can end the loop
        // by missing.
        m_endIfUnmatched = false;
        // Any pop-up below is closed first, so the new selection opens in its place.
        CloseBelow(static_cast<int>(level));
        Select(level, index);
        if (LeadsToPopup(level))
            Open(true);
        else
            Choose(level, index);
    }

    // Where a screen point is: a level and an item there, deepest first.
    struct Spot {
        // Nothing in both fields means the point is on no menu. A level with Nothing as its item
        // is a point on a pop-up's border.
        int level = Nothing;
        int item = Nothing;
    };
    int BarItemAt(POINT screen)
    {
        Window* owner = OwnerWindow();
        if (!owner)
            return Nothing;
        Box window = ScreenWindowBox(*owner);
        // The frame is laid out in window coordinates, so the screen point is made relative to the
        // window's top-left corner.
        POINT local{static_cast<std::int16_t>(screen.x - window.left),
                    static_cast<std::int16_t>(screen.y - window.top)};
        FrameLayout layout = LayoutFrame(*owner);
        // The system-menu box is tested before the bar, and only when the window has one.
        if (m_hasSystem && Inside(layout.systemMenu, local))
            return SystemBox;
        Menu* bar = MenuAt(0);
        if (!bar || !Inside(layout.menuBar, local))
            return Nothing;
        LayoutMenuBar(*bar, layout.menuBar, m_owner);
        // A point in the bar but past its last item gives -1, which is Nothing.
        return MenuItemAt(*bar, local);
    }
    Spot Locate(POINT screen)
    {
        // Deepest first, so a cascade lying over its parent gets the point. The bar, always level
        // 0, is tested last.
        for (std::size_t level = m_levels.size(); level-- > 0;) {
            if (IsBar(level)) {
                int item = BarItemAt(screen);
                if (item != Nothing)
                    return Spot{0, item};
                continue;
            }
            RECT box;
            GetWindowRect(m_levels[level].window, &box);
            if (!Inside(FromRECT(box), screen))
                continue;
            Menu* menu = MenuAt(level);
            // Item boxes exclude the one-pixel border, which is taken off here.
            POINT local{static_cast<std::int16_t>(screen.x - box.left - 1),
                        static_cast<std::int16_t>(screen.y - box.top - 1)};
            return Spot{static_cast<int>(level), menu ? MenuItemAt(*menu, local) : Nothing};
        }
        return {};
    }

    void Follow(POINT screen)
    {
        Spot spot = Locate(screen);
        if (spot.level == Nothing) {
            std::size_t level = Deepest();
            // Leaving every menu clears the deepest pop-up's selection. A selection with its
            // cascade open stays lit, so it still marks which item that cascade belongs to.
            if (!IsBar(level) && !LeadsToPopup(level))
                Select(level, Nothing);
            return;
        }
        auto level = static_cast<std::size_t>(spot.level);
        if (spot.item == Nothing || m_levels[level].selected == spot.item)
            return;
        bool dropped = HasOpenBelow(level);
        CloseBelow(spot.level);
        Select(level, spot.item);
        // A pop-up's cascade opens on hover. On the bar, hover only highlights unless a pop-up was
        // already dropped or the button is held.
        if (!IsBar(level) || dropped || m_buttonDown)
            Open(false);
    }

    void Press(POINT screen, bool doubleClick, LONG time, bool left)
    {
        // In a tracked pop-up, the right button does nothing unless TPM_RIGHTBUTTON was given. On
        // the bar, both buttons work.
        if (!left && !m_rightButton && !m_onBar)
            return;
        m_mouseMode = true;
        m_buttonDown = true;
        Spot spot = Locate(screen);
        // A second press of the left button, soon and near the first, is a
        // double click; the right button's presses make none.
        bool quick = false;
        if (left) {
            int cx = GetSystemMetrics(SM_CXDOUBLECLK), cy = GetSystemMetrics(SM_CYDOUBLECLK);
            // The time difference is taken as a DWORD, so it stays right across the wrap of the
            // message clock. The distance must be within half of SM_CXDOUBLECLK by SM_CYDOUBLECLK:
            // with cx = 4, that is 2 pixels either way.
            quick =
                doubleClick || (m_lastLeftPress &&
                                static_cast<DWORD>(time - m_lastLeftPress->time) <= GetDoubleClickTime() &&
                                std::abs(screen.x - m_lastLeftPress->point.x) <= cx / 2 &&
                                std::abs(screen.y - m_lastLeftPress->point.y) <= cy / 2);
            m_lastLeftPress = LeftPress{screen, time};
        }
        // A press outside every menu ends the loop with nothing chosen.
        if (spot.level == Nothing)
            return End();
        auto level = static_cast<std::size_t>(spot.level);
        if (IsBar(level) && spot.item == m_levels[0].selected && HasOpenBelow(0)) {
            if (spot.item == SystemBox && quick) {
                // A double click on the system-menu box closes the window.
                m_chosen = SC_CLOSE;
                m_chosenSystem = true;
                return End();
            }
            CloseBelow(0); // a second press on a dropped item folds it up
            return;
        }
        // A press on a pop-up's border, with item Nothing, keeps that level's selection and any
        // cascade under it.
        if (spot.item != Nothing && m_levels[level].selected != spot.item) {
            CloseBelow(spot.level);
            Select(level, spot.item);
        }
        // A cascade is opened only if none is open already, so pressing the selected cascade item
        // leaves its pop-up up.
        if (!HasOpenBelow(level))
            Open(false);
    }

    void Release(POINT screen, bool left)
    {
        if (!left && !m_rightButton && !m_onBar)
            return;
        m_buttonDown = false;
        Spot spot = Locate(screen);
        if (spot.level == Nothing || spot.item == Nothing)
            return;
        auto level = static_cast<std::size_t>(spot.level);
        // Releasing on the item whose cascade is open leaves it open. Elsewhere, Choose takes the
        // item if it is an enabled command, so a drag from the bar to a command picks it on
        // release.
        if (!LeadsToPopup(level) || m_levels[level].selected != spot.item)
            Choose(level, spot.item);
    }

    // The script's turn: the handler may choose or close.
    bool AskScript()
    {
        const menus::Handler& handler = TheHandler();
        if (!handler || m_levels.empty())
            return false;
        menus::Request request;
        request.owner = m_owner;
        request.popup = !m_onBar;
        // The handler gets the bar's menu, or a tracked pop-up's. For a bar level without a menu,
        // it gets the system menu instead.
        request.menu = m_levels[0].menu;
        if (!request.menu)
            if (Window* owner = OwnerWindow())
                request.menu = SystemMenuOf(*owner);
        // Both callbacks use this loop, so they only work during this call.
        request.choose = [this](std::string_view text) { return ChooseByText(text); };
        request.close = [this] { End(); };
        return handler(request);
    }

    bool ChooseByText(std::string_view text)
    {
        std::vector<int> path;
        bool viaSystem = false;
        // The bar, or a tracked pop-up, is searched first. The system menu is searched only in a
        // bar loop that has one.
        if (!FindPath(m_levels[0].menu, text, path) && m_onBar && m_hasSystem) {
            Window* owner = OwnerWindow();
            viaSystem = owner && FindPath(SystemMenuOf(*owner), text, path);
            if (!viaSystem)
                return false;
        } else if (path.empty()) {
            return false;
        }
        // The path is walked with the same steps a user would take, so the owner gets each
        // WM_INITMENUPOPUP and WM_MENUSELECT as for clicks. Example: {1, 3} selects bar item 1,
        // opens its pop-up, then selects item 3 there.
        CloseBelow(0);
        std::size_t step = 0;
        if (viaSystem) {
            Select(0, SystemBox);
            // Through the system menu, the whole path lies in the system menu's pop-up, starting
            // at level 1.
            Open(false);
        } else {
            Select(0, path[step++]);
            if (step < path.size())
                Open(false);
        }
        for (; step < path.size(); ++step) {
            if (Deepest() == 0 && m_onBar)
                return false; // a pop-up on the way did not open
            Select(Deepest(), path[step]);
            if (step + 1 < path.size())
                Open(false);
        }
        // Whatever is selected at the end must be an enabled command. A path ending at a cascade,
        // or at an item the owner disabled on the way, chooses nothing.
        MenuItem* item = ItemAt(Deepest(), m_levels[Deepest()].selected);
        if (!item || !item->IsEnabled() || item->IsPopup())
            return false;
        Choose(Deepest(), m_levels[Deepest()].selected);
        // True only when Choose accepted the item and ended the loop.
        return m_done;
    }

    void Finish()
    {
        // A bar loop keeps level 0 just long enough to clear and repaint the bar's highlight. A
        // tracked loop closes everything, its own pop-up window too.
        CloseBelow(m_onBar ? 0 : Nothing);
        if (m_onBar && !m_levels.empty())
            Select(0, Nothing);
        m_levels.clear();
        // Capture is released only if it is still the owner's. Capture another window took is left
        // alone.
        if (GetCapture() == m_owner)
            ReleaseCapture();
        if (!IsWindow(m_owner))
            return;
        // 0xFFFF flags and a null menu tell the owner the menu has closed. This is sent even when
        // nothing was chosen.
        SendMessage(m_owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
        if (m_chosen)
            PostMessage(m_owner, m_chosenSystem ? WM_SYSCOMMAND : WM_COMMAND, *m_chosen, 0);
    }

    static bool IsCloseRequest(const MSG& message)
    {
        // The low four bits of a WM_SYSCOMMAND value are masked off before comparing to SC_CLOSE.
        return message.message == WM_CLOSE ||
               (message.message == WM_SYSCOMMAND && (message.wParam & 0xFFF0) == SC_CLOSE);
    }

    HWND m_owner;
    bool m_onBar;
    // Whether the right button may work a tracked pop-up, as TPM_RIGHTBUTTON asks.
    bool m_rightButton;
    bool m_hasSystem = false;
    std::vector<Level> m_levels;
    // Set by any press or by a tracked pop-up. From then on, moves are followed and WM_MENUSELECT
    // carries MF_MOUSESELECT.
    bool m_mouseMode = false;
    // Held down, a move along the bar drops each item it passes.
    bool m_buttonDown = false;
    struct LeftPress {
        POINT point;
        LONG time;
    };
    // The last left press, kept for double clicks, including the press that opened the loop.
    std::optional<LeftPress> m_lastLeftPress;
    bool m_endIfUnmatched = false; // Alt and a letter that names no item end the loop
    bool m_done = false;
    // Empty means nothing was chosen. A chosen id of 0 is also never posted, because Finish tests
    // the value itself.
    std::optional<UINT> m_chosen;
    bool m_chosenSystem = false;
    std::optional<MSG> m_closeRequest; // asked again once the menus have gone
};

} // namespace

void EndMenuLoops()
{
    MenuLoop::EndAll();
}

void TrackMenuBar(Window& window, WPARAM command, LPARAM lParam)
{
    MenuLoop loop(window.handle, true, 0);
    if (!loop.StartOnBar()) {
        // Only Alt with a letter beeps when there is no menu. Alt alone passes silently.
        if ((command & 0xFFF0) == SC_KEYMENU && lParam)
            MessageBeep(0);
        return;
    }
    if ((command & 0xFFF0) == SC_MOUSEMENU)
        loop.MouseStart(MAKEPOINT(static_cast<std::uintptr_t>(lParam)), (command & 0x000F) == HTSYSMENU);
    else
        loop.KeyStart(static_cast<char>(lParam));
    // Run is reached only after a successful start, and the command is posted once the call
    // returns.
    loop.Run();
}

} // namespace user

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!user::FindMenu(menu) || !IsWindow(owner))
        return FALSE;
    // The last two arguments are not used.
    user::MenuLoop loop(owner, false, flags);
    bool shown =
        loop.StartPopup(menu, flags, POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
    // Run is called even after a failed start, so Finish returns the capture that Begin took.
    loop.Run();
    // The result says whether the pop-up was shown, not whether a command was chosen. A choice
    // arrives later as a posted WM_COMMAND.
    return shown ? TRUE : FALSE;
}

menus::Handler menus::SetHandler(Handler handler)
{
    // Returns the previous handler. Passing an empty handler turns the script's turn off.
    return std::exchange(user::TheHandler(), std::move(handler));
}

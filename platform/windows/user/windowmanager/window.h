// The window manager's records: classes, windows and the one manager of the
// program that holds them, the desktop at the root of the tree.
#pragma once

#include "win/gdiinternal.h"

#include "windowmanager/region.h"

#include "win/user.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace user {

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    UINT style = 0;
    WNDPROC procedure;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance;
    HICON icon;
    HCURSOR cursor;
    HBRUSH background;
    std::string menuName;
    bool hasMenuName = false;
    std::vector<BYTE> extra;
    HDC classDC; // CS_CLASSDC: the one context the class's windows share
};

// What of the screen a window shows, kept from one call to the next until
// something that decides it changes (visibility.cpp): the whole window or
// its client area, each with or without its children cut out.
enum class VisiblePart { Window, Client, WindowLessChildren, ClientLessChildren };
struct Visibility {
    static constexpr int Parts = 4;
    std::array<Rgn, Parts> regions;
    std::array<bool, Parts> current{};
};

struct Window;

// Where a window's children lie: each child listed under every cell of a
// coarse grid that its box (as RegionBox gives it) meets, one that would
// take many cells in a list of its own, so that the siblings a box overlaps
// are found without reading the others.
class ChildGrid {
public:
    void Add(Window* child, const Box& box);
    void Remove(const Window* child, const Box& box);
    // Whether the child is listed with that box, and how many are listed.
    bool Holds(const Window* child, const Box& box) const;
    std::size_t Size() const { return m_size; }
    // Calls `found` once for each child whose box meets `box` (Meets).
    template <class F> void ForEachMeeting(const Box& box, F&& found) const;

private:
    static constexpr int Shift = 6;             // cells of 64 pixels
    static constexpr std::size_t MaxCells = 64; // a box taking more goes in m_large
    struct Entry {
        Window* child;
        Box box;
    };
    struct Cells { // inclusive
        int left, top, right, bottom;
        std::size_t Count() const
        {
            return static_cast<std::size_t>(right - left + 1) * static_cast<std::size_t>(bottom - top + 1);
        }
    };
    static Cells CellsOf(const Box& box)
    {
        return Cells{box.left >> Shift, box.top >> Shift, std::max(box.left, box.right - 1) >> Shift,
                     std::max(box.top, box.bottom - 1) >> Shift};
    }
    static std::uint32_t Key(int x, int y)
    {
        return static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) << 16 |
               static_cast<std::uint16_t>(y);
    }
    std::unordered_map<std::uint32_t, std::vector<Entry>> m_cells;
    std::vector<Entry> m_large;
    std::size_t m_size = 0;
};

template <class F> void ChildGrid::ForEachMeeting(const Box& box, F&& found) const
{
    if (!(box.left < box.right && box.top < box.bottom))
        return; // meets nothing
    for (const Entry& entry : m_large) {
        if (Meets(entry.box, box))
            found(entry.child);
    }
    // An entry under several cells is reported in the first cell it shares
    // with the box: the cell of the overlap's top left corner.
    auto inCell = [&](const std::vector<Entry>& entries, int x, int y) {
        for (const Entry& entry : entries) {
            if (Meets(entry.box, box) && x == std::max(entry.box.left, box.left) >> Shift &&
                y == std::max(entry.box.top, box.top) >> Shift)
                found(entry.child);
        }
    };
    Cells area = CellsOf(box);
    if (area.Count() <= m_cells.size()) {
        for (int y = area.top; y <= area.bottom; ++y) {
            for (int x = area.left; x <= area.right; ++x) {
                auto it = m_cells.find(Key(x, y));
                if (it != m_cells.end())
                    inCell(it->second, x, y);
            }
        }
    } else { // a box over more cells than are taken
        for (const auto& [key, entries] : m_cells)
            inCell(entries, static_cast<std::int16_t>(key >> 16), static_cast<std::int16_t>(key & 0xFFFF));
    }
}

// Where a window is in its life. A window is a window (IsWindow) from
// WM_NCCREATE until its WM_NCDESTROY has returned; its record and handle
// value are kept until the outermost message delivery has returned.
enum class Life { Creating, Alive, Destroying, Dead };

struct Window {
    HWND handle;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC procedure;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    Window* parent = nullptr;      // the desktop for top-level windows
    Window* owner = nullptr;       // pop-ups and overlapped windows only
    std::vector<Window*> children; // top of the z-order first
    // Where the children lie (LinkAfter, Unlink and ForgetVisibility keep it).
    ChildGrid childGrid;
    bool linked = false;   // among its parent's children
    Box gridBox;           // its box in its parent's grid while linked
    std::int64_t zKey = 0; // its place among its siblings: keys grow from the top down
    HMENU menu;            // the child id of a child window
    HINSTANCE instance;
    std::vector<BYTE> extra;
    Life life = Life::Creating;
    bool hiddenWithOwner = false; // hidden while its owner is an icon
    bool destroyCalled = false;   // DestroyWindow runs for it: a second call does nothing
    bool modalBox = false;        // a modal dialog box, which the system shows as asked
    // While the window runs a modal loop of its own (a dialog box, a modal
    // sheet): that loop's depth, from 1; 0 otherwise (ModalWindow).
    int modalLevel = 0;
    HWND madeWithin; // the modal window whose loop ran when this one was made

    Box rect;                          // the window rectangle in the parent's client coordinates
    Box client;                        // the client rectangle relative to the window's top left corner
    Box normal;                        // where a minimised or maximised window is restored to
    std::optional<POINT> iconPosition; // where its icon was last put, in the parent's client coordinates
    bool restoreMaximised = false;     // an icon made of a maximised window: restored, it is maximised again

    // Kept by VisibleRegion, forgotten by ForgetVisibility.
    mutable Visibility visibility;

    // What needs painting: the update region in client coordinates.
    std::optional<Rgn> update;
    bool erase = false;
    bool frameDirty = false;
    bool internalPaint = false;
    // This window or one below it may need painting (MarkForPainting);
    // changed only through SetPaintBelow, which keeps the parent's count.
    bool paintBelow = false;
    int paintingChildren = 0; // the children whose paintBelow is set

    // The window's own scroll bars (SB_HORZ, SB_VERT): range and position.
    struct ScrollSetting {
        int minimum = 0;
        int maximum = 100;
        int position = 0;
    };
    std::array<ScrollSetting, 2> scrollBars{};

    HDC ownDC; // CS_OWNDC
    // Hears every call made on the window's device contexts (the recording tee).
    std::shared_ptr<gdi::internal::DcRecorder> recorder;
    Window* lastActivePopup = nullptr;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    bool IsVisibleFlag() const { return (style & WS_VISIBLE) != 0; }
    bool IsLive() const { return life != Life::Dead; }
};

// The program's window manager: one per program, single-threaded.
class WindowManager {
public:
    static WindowManager& Get();

    Window& Desktop() { return *m_desktop; }

    // The window of a handle while it is a window, else null.
    Window* Find(HWND handle);
    // The window of a handle, the desktop for NULL.
    Window* FindOrDesktop(HWND handle);

    Window* NewWindow();
    // The window leaves the tree and the queue; its record goes when no
    // message is being delivered any more.
    void Bury(Window& window);

    // Message deliveries in progress; freeing waits for the outermost.
    class Delivery {
    public:
        Delivery() { ++Get().m_deliveries; }
        ~Delivery()
        {
            if (--Get().m_deliveries == 0)
                Get().FreeBuried();
        }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;
    };
    int Deliveries() const { return m_deliveries; }
    void FreeBuried();

    // Classes, by name without case.
    std::vector<std::shared_ptr<WindowClass>> classes;
    std::shared_ptr<WindowClass> FindClass(LPCSTR name);

    Window* active = nullptr;
    Window* focus = nullptr;
    POINT cursor{};
    // Whether the program's active window is the one active on the host's
    // desktop (the host window has the keyboard): only then is its caption
    // drawn active.
    bool hostActive = true;
    // Counts the calls that asked for a top-level window to be active (its
    // program brought to the front), whether or not the activation changed.
    unsigned activationRequests = 0;
    // The windows whose modal loops run now, the outermost first.
    std::vector<HWND> modalWindows;

    void Reset();

private:
    WindowManager();
    void CreateDesktop();

    std::unordered_map<Window*, std::unique_ptr<Window>> m_windows;
    std::vector<std::unique_ptr<Window>> m_buried;
    Window* m_desktop = nullptr;
    int m_deliveries = 0;
};

// Tree helpers.
Box ScreenWindowBox(const Window& window);
Box ScreenClientBox(const Window& window);
POINT ClientOrigin(const Window& window); // screen coordinates of the client's top left
bool IsDescendant(const Window& ancestor, const Window& window);
// Visible with all its ancestors.
bool IsShown(const Window& window);
Window* TopLevelOf(Window& window);
// Whether the window's frame is drawn active: its top-level window is the
// active one, and the program is the one active on the host's desktop.
bool DrawsActive(Window& window);
void Unlink(Window& window);
// Inserts under the parent after `after`, or at the top (HWND_TOP) or bottom
// (HWND_BOTTOM); topmost windows stay above the others.
void LinkAfter(Window& window, Window& parent, HWND after);
// Numbers the children's zKeys afresh, far apart.
void RenumberChildren(Window& window);

// The handles of a window's children, top first: safe to walk while messages
// are sent to them.
std::vector<HWND> ChildHandles(const Window& window);
// Brings the windows a top-level window owns back above it.
void KeepOwnedAbove(Window& owner);
// The depth of the modal loop a window belongs to: the deepest loop run by
// its top-level window, by a window that owns it (directly or not), or by
// the modal window within whose loop one of them was made; 0 for a window of
// no running modal loop.
int ModalLevelOf(Window& window);
// Brings the windows of modal loops deeper than the one `window` belongs to
// back above it, the deepest last, where it came up over one of them: a
// window that runs a modal loop is never left behind the program's windows
// that are not its own, whatever its owner.
void KeepModalWindowsAbove(Window& window);

// Sends a message to a window (null or dead windows answer 0).
LRESULT Send(Window* window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Visibility (visibility.cpp).
// The screen's rectangle.
Box ScreenBox();
// The part of the screen where a window (its client area, or all of it) may
// draw, in screen coordinates: higher siblings cut out where the window clips
// its siblings (top-level windows always do), its children where it clips
// them (and `clipChildren` asks for that). Kept until something changes it.
const Rgn& VisibleRegion(const Window& window, bool clientArea, bool clipChildren = true);
// The same region worked out afresh from the whole tree, to check what is kept.
Rgn ComputeVisibleRegion(const Window& window, bool clientArea, bool clipChildren);
// What a window shows may have changed: its rectangle (which was
// `formerRect`), its place in the z-order or the tree, its visibility or its
// style. Forgets the regions kept for it and its descendants, for the
// siblings it overlaps or overlapped, and its parent's less its children.
// Every change to those must come here before anyone asks again.
void ForgetVisibility(Window& window, const Box& formerRect);
void ForgetVisibility(Window& window);
// Only the client area moved or changed size within the window rectangle.
void ForgetClientVisibility(Window& window);
// The window changed places among its siblings, from where `formerKey` puts
// it among their zKeys: siblings it now covers lose its rectangle, those it
// no longer covers are forgotten.
void Restacked(Window& window, std::int64_t formerKey);

// Painting state (paint.cpp).
// An iconic window whose class has an icon shows that icon: it is sent
// WM_PAINTICON and WM_ICONERASEBKGND in place of WM_PAINT and WM_ERASEBKGND.
inline bool ShowsClassIcon(const Window& window)
{
    return (window.style & WS_MINIMIZE) && window.windowClass && window.windowClass->icon;
}
inline UINT PaintMessageOf(const Window& window)
{
    return ShowsClassIcon(window) ? WM_PAINTICON : WM_PAINT;
}
inline UINT EraseMessageOf(const Window& window)
{
    return ShowsClassIcon(window) ? WM_ICONERASEBKGND : WM_ERASEBKGND;
}
// Adds or removes parts of update regions; `screenRegion` is in screen
// coordinates.
void InvalidateScreen(Window& window, const Rgn& screenRegion, UINT flags);
// Repaints what a window uncovered: every window showing within `screenRegion`.
void Expose(const Rgn& screenRegion);
// A window that needs painting within the filter, or null; frames that alone
// need painting are painted on the way.
Window* FindWindowToPaint(Window* filter);
void ForgetDCs(Window& window);
// The window has something to paint (an update region, an internal paint or
// its frame): it and its ancestors are marked, so that searches for windows
// to paint pass over the subtrees that have none. Every change that gives a
// window something to paint comes here.
void MarkForPainting(Window& window);
// Sets or clears a window's paintBelow, counted by its parent while it is
// linked there.
void SetPaintBelow(Window& window, bool paintBelow);
void ForgetClassDC(WindowClass& windowClass);
// Fills the desktop's visible part of a screen region with its background.
void PaintDesktop(const Rgn& screenRegion);
// A screen context that draws only where the desktop shows within a screen
// region, or null where it shows nowhere; DeleteDC frees it.
HDC DesktopContext(const Rgn& screenRegion);

// Save-bits windows (savebits.cpp). The screen under a top-level window of
// a CS_SAVEBITS class is kept when it is shown, when nothing under it is
// still to be painted.
void SaveBitsUnder(const Window& window);
// A kept window goes: the screen kept under it is put back within
// `exposed` where nothing was drawn since it was kept; `exposed` loses what
// was put back, so that no window under it paints there again.
void RestoreBitsUnder(const Window& window, Rgn& exposed);
// Something under a screen box may have changed (`changed` was invalidated
// or placed there): the screens kept under other windows there are given up.
void DiscardBitsUnder(Window& changed, const Box& screenBox);
void ForgetSavedBits();

// Positioning (position.cpp).
void RecalculateClient(Window& window);
bool PlaceWindow(Window& window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

// Activation (focus.cpp). `state` is WA_ACTIVE or WA_CLICKACTIVE.
HWND ActivateWindow(HWND window, UINT state);
void ActivateOtherThan(Window& window);
void FocusLeaves(Window& window);

// The queue (queue.cpp).
void DropPostedFor(HWND window);
void ResetQueue();

// Creation (create.cpp): the next overlapped window with a default position
// goes to the first place again.
void ResetDefaultPlacement();

// Registers a class with a manager (RegisterClass with the program's).
ATOM AddClass(WindowManager& manager, const WNDCLASS* windowClass);
// The classes the system registers for every program: the controls and the
// dialog class (controls/controls.cpp).
void AddSystemClasses(WindowManager& manager);

// Extra bytes of classes and windows; false when the index is out of range.
bool ReadExtraBytes(std::vector<BYTE>& extra, int index, int size, void* value);
bool WriteExtraBytes(std::vector<BYTE>& extra, int index, int size, const void* value);

// The help window's state goes with the program's windows (help.cpp).
void ResetHelp();

// Default values (metrics.cpp).
HBRUSH SystemColourBrush(int index); // a stock-like brush of the colour, owned by the manager

} // namespace user

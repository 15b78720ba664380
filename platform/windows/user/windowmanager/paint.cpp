// Painting: where each window may draw on the one screen, the update regions
// that say what must be drawn again, the paint messages made from them, and
// the device contexts placed on windows.
#include "input/input.h"
#include "nonclient/nonclient.h"
#include "windowmanager/window.h"

#include "win/gdiinternal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

using namespace user;

namespace {

// Device contexts the window manager handed out, by handle value.
struct DcEntry {
    HWND window;   // null for the whole screen
    bool retained; // a window's or class's own context: ReleaseDC keeps it
};

std::unordered_map<WORD, DcEntry>& Dcs()
{
    static auto* dcs = new std::unordered_map<WORD, DcEntry>;
    return *dcs;
}

bool IsDesktop(const Window& window)
{
    return &window == &WindowManager::Get().Desktop();
}

bool IncludesChildren(const Window& window, UINT flags)
{
    if (flags & RDW_ALLCHILDREN)
        return true;
    return !(flags & RDW_NOCHILDREN) && !(window.style & WS_CLIPCHILDREN);
}

bool NeedsPaint(const Window& window)
{
    return window.update || window.internalPaint;
}

// Whether a child of a parent-context class draws clipped to its parent's
// visible part rather than its own. The class style gives way wherever
// that clipping would be wrong: when the parent clips its children (its
// visible part leaves them out), when the parent keeps a context of its
// own or of its class, and when the child clips its own children or its
// siblings.
bool DrawsInParent(const Window& window)
{
    const Window* parent = window.parent;
    if (!(window.windowClass->style & CS_PARENTDC) || !parent || IsDesktop(*parent))
        return false;
    if ((parent->style & WS_CLIPCHILDREN) || (parent->windowClass->style & (CS_OWNDC | CS_CLASSDC)))
        return false;
    return !(window.style & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS));
}

// Where a context placed on a window could draw were no other window over
// it: the client area (or the whole window, or the parent's client area for
// a child drawing in its parent) within its ancestors' client areas and
// `clip`; nowhere while the window is hidden. Drawing there is what the
// screens kept under other windows must not hide.
gdi::internal::Rect ReachOf(const Window& window, bool clientArea, const Rgn* clip)
{
    if (!IsShown(window))
        return {};
    Box reach = !clientArea             ? ScreenWindowBox(window)
                : DrawsInParent(window) ? ScreenClientBox(*window.parent)
                                        : ScreenClientBox(window);
    for (const Window* ancestor = window.parent; ancestor; ancestor = ancestor->parent)
        reach = reach.Intersect(ScreenClientBox(*ancestor));
    if (clip)
        reach = reach.Intersect(clip->Bounds());
    return AsRect(reach);
}

// Places a context on a window: its origin at the client area's (or the
// whole window's) corner, drawing limited to the visible part, narrowed to
// `clip` (screen coordinates) when given. Its drawing is the window's
// top-level window's.
void PlaceDC(HDC dc, Window* window, bool clientArea, const Rgn* clip)
{
    if (!window) {
        gdi::internal::SetDeviceOrigin(dc, 0, 0);
        gdi::internal::SetVisibleRegion(dc, nullptr);
        gdi::internal::SetDrawingOwner(dc, 0, std::nullopt);
        return;
    }
    Box box = clientArea ? ScreenClientBox(*window) : ScreenWindowBox(*window);
    const Rgn* visible = clientArea && DrawsInParent(*window) ? &VisibleRegion(*window->parent, true)
                                                              : &VisibleRegion(*window, clientArea);
    gdi::internal::SetDrawingOwner(dc, TopLevelOf(*window)->handle.value(),
                                   ReachOf(*window, clientArea, clip));
    gdi::internal::SetDeviceOrigin(dc, box.left, box.top);
    if (clip) {
        Rgn clipped = visible->Copy();
        clipped &= *clip;
        gdi::internal::SetVisibleRegion(dc, clipped.Region());
    } else {
        gdi::internal::SetVisibleRegion(dc, visible->Region());
    }
}

HDC WindowContext(Window* window, bool clientArea, const Rgn* clip)
{
    if (window && clientArea) {
        UINT classStyle = window->windowClass->style;
        HDC* retained = nullptr;
        if (classStyle & CS_OWNDC)
            retained = &window->ownDC;
        else if (classStyle & CS_CLASSDC)
            retained = &window->windowClass->classDC;
        if (retained) {
            if (!*retained) {
                *retained = gdi::internal::CreateScreenDC();
                if (!*retained)
                    return nullptr;
            }
            Dcs()[retained->value()] = DcEntry{window->handle, true};
            PlaceDC(*retained, window, true, clip);
            gdi::internal::AttachRecorder(*retained, window->recorder);
            return *retained;
        }
    }
    HDC dc = gdi::internal::CreateScreenDC();
    if (!dc)
        return nullptr;
    Dcs()[dc.value()] = DcEntry{window ? window->handle : HWND(), false};
    PlaceDC(dc, window, clientArea, clip);
    if (window && window->recorder)
        gdi::internal::AttachRecorder(dc, window->recorder);
    return dc;
}

void SendNcPaint(Window& window)
{
    window.frameDirty = false;
    Send(&window, WM_NCPAINT, 1, 0);
}

// Erases what needs erasing now, leaving the update region for WM_PAINT.
void EraseNow(Window& window)
{
    HWND handle = window.handle;
    if (window.frameDirty)
        SendNcPaint(window);
    Window* again = WindowManager::Get().Find(handle);
    if (!again || !again->erase || !again->update)
        return;
    Rgn clip = again->update->Copy();
    POINT origin = ClientOrigin(*again);
    clip.Offset(origin.x, origin.y);
    HDC dc = WindowContext(again, true, &clip);
    if (Send(again, EraseMessageOf(*again), dc.value(), 0))
        if ((again = WindowManager::Get().Find(handle)))
            again->erase = false;
    ReleaseDC(handle, dc);
}

// Whether anything in the window's subtree may still need painting, from
// the window itself and the count of its children that say so of theirs.
void RecountPainting(Window& window)
{
    SetPaintBelow(window, NeedsPaint(window) || window.frameDirty || window.paintingChildren > 0);
}

// Every window with something to paint is marked, and so are its ancestors:
// in builds with checks, a change that gave a window something to paint
// without MarkForPainting shows at once.
void CheckPaintMarks([[maybe_unused]] const Window& window, [[maybe_unused]] bool ancestorsMarked = true)
{
#ifndef NDEBUG
    bool marked = ancestorsMarked && window.paintBelow;
    if ((NeedsPaint(window) || window.frameDirty) && !marked) {
        std::fprintf(stderr, "window %u has something to paint but is not marked (MarkForPainting missed)\n",
                     static_cast<unsigned>(window.handle.value()));
        std::abort();
    }
    auto painting = std::count_if(window.children.begin(), window.children.end(),
                                  [](const Window* child) { return child->paintBelow; });
    if (painting != window.paintingChildren) {
        std::fprintf(stderr, "window %u counts %d children to paint, not %d (SetPaintBelow missed)\n",
                     static_cast<unsigned>(window.handle.value()), window.paintingChildren,
                     static_cast<int>(painting));
        std::abort();
    }
    for (const Window* child : window.children)
        CheckPaintMarks(*child, marked);
#endif
}

// The window's children from the lowest that needs painting up to the top,
// the lowest first: the count of those that need painting says where to
// stop looking down.
std::vector<Window*> LowestFirstToPaint(const Window& window)
{
    std::vector<Window*> children;
    int left = window.paintingChildren;
    for (auto it = window.children.begin(); left > 0 && it != window.children.end(); ++it) {
        children.push_back(*it);
        if ((*it)->paintBelow)
            --left;
    }
    std::reverse(children.begin(), children.end());
    return children;
}

// Runs while a delivery is in progress, so the records of windows destroyed
// on the way stay readable until the walk is done.
void UpdateNow(HWND handle, UINT flags)
{
    WindowManager& manager = WindowManager::Get();
    Window* window = manager.Find(handle);
    if (!window || !window->paintBelow || !IsShown(*window))
        return;
    if (!IsDesktop(*window)) {
        if (NeedsPaint(*window))
            Send(window, PaintMessageOf(*window));
        else if (window->frameDirty)
            SendNcPaint(*window);
    }
    if (!(window = manager.Find(handle)))
        return;
    if (IncludesChildren(*window, flags)) {
        // No painting has happened by the turn of those below the lowest
        // that needs painting, so they are passed over.
        for (Window* child : LowestFirstToPaint(*window)) {
            if (child->IsLive() && child->paintBelow)
                UpdateNow(child->handle, flags & ~RDW_NOCHILDREN);
        }
        if (!(window = manager.Find(handle)))
            return;
    }
    RecountPainting(*window);
}

void EraseTree(HWND handle, UINT flags)
{
    WindowManager& manager = WindowManager::Get();
    Window* window = manager.Find(handle);
    if (!window || !IsShown(*window))
        return;
    if (!IsDesktop(*window))
        EraseNow(*window);
    if (!(window = manager.Find(handle)) || !IncludesChildren(*window, flags))
        return;
    for (HWND child : ChildHandles(*window))
        EraseTree(child, flags & ~RDW_NOCHILDREN);
}

Window* FindPaintable(Window& window, Window* filter, bool inFilter)
{
    if (!window.IsVisibleFlag() || !window.IsLive() || !window.paintBelow)
        return nullptr;
    inFilter = inFilter || !filter || &window == filter;
    if (inFilter && !IsDesktop(window) && (NeedsPaint(window) || window.frameDirty))
        return &window;
    // Lower siblings first, so that a higher one paints over them.
    for (Window* child : LowestFirstToPaint(window)) {
        if (Window* found = FindPaintable(*child, filter, inFilter && child->IsChild()))
            return found;
    }
    if (!filter) // the whole subtree was searched
        RecountPainting(window);
    return nullptr;
}

// The region a call names, in screen coordinates: a rectangle or a region in
// client coordinates, or the whole client area (the whole window with a frame).
Rgn ScreenRegionOf(Window& window, const RECT* rect, HRGN region, bool frame)
{
    Rgn result;
    if (region)
        result = Rgn::CopyOf(region);
    else if (rect)
        result = Rgn(FromRECT(*rect));
    else if (frame) {
        Box box = ScreenWindowBox(window);
        POINT origin = ClientOrigin(window);
        result = Rgn(box.Offset(-origin.x, -origin.y));
    } else {
        result = Rgn(Box{0, 0, window.client.Width(), window.client.Height()});
    }
    POINT origin = ClientOrigin(window);
    result.Offset(origin.x, origin.y);
    return result;
}

} // namespace

namespace user {

void MarkForPainting(Window& window)
{
    for (Window* w = &window; w && !w->paintBelow; w = w->parent)
        SetPaintBelow(*w, true);
}

void SetPaintBelow(Window& window, bool paintBelow)
{
    if (window.paintBelow == paintBelow)
        return;
    window.paintBelow = paintBelow;
    if (window.linked && window.parent)
        window.parent->paintingChildren += paintBelow ? 1 : -1;
}

void InvalidateScreen(Window& window, const Rgn& screenRegion, UINT flags)
{
    // Nothing of the window or its children lies in the region: nothing to add or remove.
    Box reach = ScreenWindowBox(window).Intersect(screenRegion.Bounds());
    if (!IsDesktop(window) && reach.IsEmpty())
        return;
    if (flags & RDW_INVALIDATE)
        DiscardBitsUnder(window, IsDesktop(window) ? screenRegion.Bounds() : reach);
    if (IsDesktop(window)) {
        if (flags & RDW_INVALIDATE)
            PaintDesktop(screenRegion);
    } else {
        POINT origin = ClientOrigin(window);
        if ((flags & RDW_INVALIDATE) && IsShown(window)) {
            Rgn part = VisibleRegion(window, true).Copy();
            part &= screenRegion;
            if (!part.IsEmpty()) {
                part.Offset(-origin.x, -origin.y);
                if (window.update)
                    *window.update |= part;
                else
                    window.update = std::move(part);
                MarkForPainting(window);
                if (flags & RDW_ERASE)
                    window.erase = true;
            }
            if (flags & RDW_FRAME) {
                Rgn frame = VisibleRegion(window, false).Copy();
                frame &= screenRegion;
                frame -= ScreenClientBox(window);
                if (!frame.IsEmpty()) {
                    window.frameDirty = true;
                    MarkForPainting(window);
                }
            }
        }
        if (flags & RDW_INTERNALPAINT) {
            window.internalPaint = true;
            MarkForPainting(window);
        }
        if (flags & RDW_VALIDATE) {
            if (window.update) {
                Rgn part = screenRegion.Copy();
                part.Offset(-origin.x, -origin.y);
                *window.update -= part;
                if (window.update->IsEmpty()) {
                    window.update.reset();
                    window.erase = false;
                }
            }
            if (flags & RDW_NOERASE)
                window.erase = false;
            if (flags & RDW_FRAME)
                window.frameDirty = false;
            if (flags & RDW_NOINTERNALPAINT)
                window.internalPaint = false;
        }
    }
    if (IncludesChildren(window, flags)) {
        for (Window* child : window.children)
            InvalidateScreen(*child, screenRegion, flags & ~RDW_NOCHILDREN);
    }
}

void Expose(const Rgn& screenRegion)
{
    WindowManager& manager = WindowManager::Get();
    PaintDesktop(screenRegion);
    auto walk = [&](auto&& self, Window& window) -> void {
        for (Window* child : window.children) {
            if (!child->IsVisibleFlag())
                continue;
            InvalidateScreen(*child, screenRegion, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_NOCHILDREN);
            self(self, *child);
        }
    };
    walk(walk, manager.Desktop());
}

HDC DesktopContext(const Rgn& screenRegion)
{
    Rgn area = VisibleRegion(WindowManager::Get().Desktop(), true).Copy();
    area &= screenRegion;
    if (area.IsEmpty())
        return nullptr;
    HDC dc = gdi::internal::CreateScreenDC();
    if (dc)
        gdi::internal::SetVisibleRegion(dc, area.Region());
    return dc;
}

void PaintDesktop(const Rgn& screenRegion)
{
    HDC dc = DesktopContext(screenRegion);
    if (!dc)
        return;
    RECT all = ToRECT(ScreenBox());
    FillRect(dc, &all, SystemColourBrush(COLOR_BACKGROUND));
    DeleteDC(dc);
    PaintIconTitles(screenRegion);
}

Window* FindWindowToPaint(Window* filter)
{
    WindowManager& manager = WindowManager::Get();
    CheckPaintMarks(manager.Desktop());
    // A frame that keeps asking for paint while it is painted is left for the next time.
    for (int frames = 0; frames < 1000; ++frames) {
        Window* found = FindPaintable(manager.Desktop(), filter, false);
        if (!found || NeedsPaint(*found))
            return found;
        SendNcPaint(*found); // only the frame: no WM_PAINT for it
    }
    return nullptr;
}

void ForgetClassDC(WindowClass& windowClass)
{
    if (windowClass.classDC) {
        Dcs().erase(windowClass.classDC.value());
        DeleteDC(windowClass.classDC);
        windowClass.classDC = nullptr;
    }
}

void ForgetDCs(Window& window)
{
    if (window.ownDC) {
        Dcs().erase(window.ownDC.value());
        DeleteDC(window.ownDC);
        window.ownDC = nullptr;
    }
}

} // namespace user

HDC GetDC(HWND handle)
{
    Window* window = handle ? WindowManager::Get().Find(handle) : nullptr;
    if (handle && !window)
        return nullptr;
    return WindowContext(window, true, nullptr);
}

HDC GetWindowDC(HWND handle)
{
    Window* window = handle ? WindowManager::Get().Find(handle) : nullptr;
    if (handle && !window)
        return nullptr;
    return WindowContext(window, false, nullptr);
}

int ReleaseDC(HWND, HDC dc)
{
    auto it = Dcs().find(dc.value());
    if (!dc || it == Dcs().end())
        return 0;
    PresentWhenDry();
    if (!it->second.retained) {
        Dcs().erase(it);
        DeleteDC(dc);
    }
    return 1;
}

HWND WindowFromDC(HDC dc)
{
    auto it = Dcs().find(dc.value());
    if (!dc || it == Dcs().end() || !IsWindow(it->second.window))
        return nullptr;
    return it->second.window;
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint)
{
    WindowManager::Delivery delivery; // records stay until the call is done
    WindowManager& manager = WindowManager::Get();
    Window* window = manager.Find(handle);
    if (paint)
        *paint = PAINTSTRUCT{}; // EndPaint of a failed BeginPaint releases nothing
    if (!window || !paint)
        return nullptr;
    if (window->frameDirty) {
        SendNcPaint(*window);
        if (!(window = manager.Find(handle)))
            return nullptr;
    }
    Rgn update = window->update ? std::move(*window->update) : Rgn();
    window->update.reset();
    window->internalPaint = false;
    bool erase = window->erase;
    window->erase = false;

    Rgn clip = update.Copy();
    POINT origin = ClientOrigin(*window);
    clip.Offset(origin.x, origin.y);
    HDC dc = WindowContext(window, true, &clip);
    paint->hdc = dc;
    Box client{0, 0, window->client.Width(), window->client.Height()};
    paint->rcPaint =
        ToRECT(update.Bounds().Intersect(client).IsEmpty() ? Box{} : update.Bounds().Intersect(client));
    if (erase)
        paint->fErase = Send(window, EraseMessageOf(*window), dc.value(), 0) ? FALSE : TRUE;
    return dc;
}

void EndPaint(HWND handle, const PAINTSTRUCT* paint)
{
    if (paint)
        ReleaseDC(handle, paint->hdc);
}

namespace {

// Invalidating the whole client area adds nothing when all of it already
// waits to be painted (and erased, when asked) and no child is reached.
bool AddsNothing(const Window& window, const RECT* update, HRGN region, UINT flags)
{
    constexpr UINT Plain = RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN;
    if (update || region || !(flags & RDW_INVALIDATE) || (flags & ~Plain) || IsDesktop(window) ||
        !window.update || ((flags & RDW_ERASE) && !window.erase) || !window.update->Region().IsRect() ||
        (!window.children.empty() && IncludesChildren(window, flags)))
        return false;
    const Box client{0, 0, window.client.Width(), window.client.Height()};
    return window.update->Bounds().Intersect(client) == client;
}

} // namespace

BOOL RedrawWindow(HWND handle, const RECT* update, HRGN region, UINT flags)
{
    WindowManager::Delivery delivery; // records stay until the call is done
    WindowManager& manager = WindowManager::Get();
    Window* window = manager.FindOrDesktop(handle);
    if (!window)
        return FALSE;
    if (AddsNothing(*window, update, region, flags))
        return TRUE;
    bool frame = (flags & RDW_FRAME) && !update && !region;
    InvalidateScreen(*window, ScreenRegionOf(*window, update, region, frame), flags);
    HWND target = window->handle;
    if (flags & RDW_UPDATENOW)
        UpdateNow(target, flags);
    else if (flags & RDW_ERASENOW)
        EraseTree(target, flags);
    return TRUE;
}

void InvalidateRect(HWND handle, const RECT* rect, BOOL erase)
{
    if (!handle) {
        // The whole screen, or a part of it: every window showing there.
        Expose(rect ? Rgn(FromRECT(*rect)) : Rgn(ScreenBox()));
        return;
    }
    RedrawWindow(handle, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

void InvalidateRgn(HWND handle, HRGN region, BOOL erase)
{
    if (!handle)
        return;
    if (!region) {
        InvalidateRect(handle, nullptr, erase);
        return;
    }
    RedrawWindow(handle, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

void ValidateRect(HWND handle, const RECT* rect)
{
    if (handle)
        RedrawWindow(handle, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

void ValidateRgn(HWND handle, HRGN region)
{
    if (!handle)
        return;
    if (!region)
        ValidateRect(handle, nullptr);
    else
        RedrawWindow(handle, nullptr, region, RDW_VALIDATE | RDW_NOCHILDREN);
}

void UpdateWindow(HWND handle)
{
    WindowManager::Delivery delivery; // records stay until the call is done
    CheckPaintMarks(WindowManager::Get().Desktop());
    if (!IsWindow(handle))
        return;
    UpdateNow(handle, RDW_ALLCHILDREN);
    PresentNow();
}

BOOL GetUpdateRect(HWND handle, RECT* rect, BOOL erase)
{
    WindowManager::Delivery delivery; // records stay until the call is done
    Window* window = WindowManager::Get().Find(handle);
    if (!window)
        return FALSE;
    if (erase && window->erase)
        EraseNow(*window);
    if (!(window = WindowManager::Get().Find(handle)))
        return FALSE;
    Box bounds = window->update ? window->update->Bounds() : Box{};
    if (rect)
        *rect = ToRECT(bounds);
    return bounds.IsEmpty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND handle, HRGN region, BOOL erase)
{
    WindowManager::Delivery delivery; // records stay until the call is done
    Window* window = WindowManager::Get().Find(handle);
    if (!window || !region)
        return ERROR;
    if (erase && window->erase)
        EraseNow(*window);
    if (!(window = WindowManager::Get().Find(handle)))
        return ERROR;
    if (!window->update) {
        SetRectRgn(region, 0, 0, 0, 0);
        return NULLREGION;
    }
    if (!gdi::internal::SetRegionOfHandle(region, window->update->Region()))
        return ERROR;
    return window->update->Region().Complexity();
}

// Scrolling what is shown: the bits of a window's client area or of a
// device context move on the screen, and what the move uncovered is left
// to be painted (a window's update region) or told (ScrollDC).
#include "input/input.h"
#include "windowmanager/window.h"

#include "win/gdiinternal.h"

#include <vector>

namespace {

using namespace user;

// Moves the bits of `area` within `allowed` (both screen regions) by dx,
// dy, landing only within `clip`; answers what of `area` within `clip`
// did not get bits from the move.
Rgn MoveBits(const Rgn& area, const Rgn& allowed, const Box& clip, int dx, int dy)
{
    Rgn source = area.Copy();
    source &= allowed;
    Rgn landed = source.Copy();
    landed.Offset(dx, dy);
    landed &= clip;
    landed &= allowed;
    if (!landed.IsEmpty()) {
        if (HDC dc = gdi::internal::CreateScreenDC()) {
            gdi::internal::SetDeviceOrigin(dc, 0, 0);
            gdi::internal::SetVisibleRegion(dc, landed.Region());
            Box bounds = landed.Bounds();
            BitBlt(dc, bounds.left, bounds.top, bounds.Width(), bounds.Height(), dc, bounds.left - dx,
                   bounds.top - dy, SRCCOPY);
            DeleteDC(dc);
        }
    }
    Rgn uncovered = area.Copy();
    uncovered &= clip;
    uncovered -= landed;
    return uncovered;
}

Box NormalBox(const RECT& rect)
{
    return RegionBox(FromRECT(rect));
}

} // namespace

void ScrollWindow(HWND handle, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    WindowManager& manager = WindowManager::Get();
    Window* window = manager.Find(handle);
    if (!window || (dx == 0 && dy == 0))
        return;
    Box client{0, 0, window->client.Width(), window->client.Height()};
    Box area = scroll ? NormalBox(*scroll).Intersect(client) : client;
    Box clipBox = clip ? NormalBox(*clip).Intersect(client) : client;
    POINT origin = ClientOrigin(*window);

    // The caret would move with the bits: it is hidden meanwhile and follows them.
    bool hasCaret = CaretWindow() == handle;
    POINT caret{};
    if (hasCaret) {
        GetCaretPos(&caret);
        HideCaret(handle);
    }

    // Without a scroll rectangle the children scroll too: their bits move
    // with the client area's and they are moved without being painted again.
    bool scrollsChildren = !scroll;
    std::vector<HWND> children = scrollsChildren ? ChildHandles(*window) : std::vector<HWND>();
    Rgn stale;
    if (IsShown(*window)) {
        stale = MoveBits(Rgn(area.Offset(origin.x, origin.y)), VisibleRegion(*window, true, !scrollsChildren),
                         clipBox.Offset(origin.x, origin.y), dx, dy);
        // What was waiting to be painted moves with what it covers.
        if (!scroll && window->update) {
            Rgn moved = window->update->Copy();
            moved.Offset(dx, dy);
            moved &= clipBox;
            *window->update -= clipBox;
            *window->update |= moved;
        }
    }

    for (HWND child : children) {
        Window* moving = manager.Find(child);
        if (!moving)
            continue;
        // Outside the clip rectangle no bits moved: the child is drawn
        // again where it went, and what it left there is painted.
        Rgn outsideClip = IsShown(*moving) ? Rgn(ScreenWindowBox(*moving)) : Rgn();
        SetWindowPos(child, nullptr, moving->rect.left + dx, moving->rect.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        if ((moving = manager.Find(child)) && IsShown(*moving))
            outsideClip |= ScreenWindowBox(*moving);
        outsideClip -= clipBox.Offset(origin.x, origin.y);
        stale |= outsideClip;
    }

    if ((window = manager.Find(handle)) && IsShown(*window))
        InvalidateScreen(*window, stale,
                         RDW_INVALIDATE | RDW_ERASE | (scrollsChildren ? RDW_ALLCHILDREN : RDW_NOCHILDREN));

    if (hasCaret) {
        POINT at{static_cast<std::int16_t>(caret.x), static_cast<std::int16_t>(caret.y)};
        if (at.x >= area.left && at.x < area.right && at.y >= area.top && at.y < area.bottom)
            SetCaretPos(at.x + dx, at.y + dy);
        ShowCaret(handle);
    }
}

BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect)
{
    std::optional<gdi::internal::Placement> placement = gdi::internal::PlacementOf(dc);
    if (!placement)
        return FALSE;
    // Logical coordinates to the surface's.
    auto toSurface = [&](const RECT& rect) {
        POINT corners[2] = {POINT{rect.left, rect.top}, POINT{rect.right, rect.bottom}};
        LPtoDP(dc, corners, 2);
        return RegionBox(Box{corners[0].x, corners[0].y, corners[1].x, corners[1].y})
            .Offset(placement->origin.x, placement->origin.y);
    };
    POINT step[2] = {POINT{0, 0}, POINT{static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy)}};
    LPtoDP(dc, step, 2);
    int deviceDx = step[1].x - step[0].x, deviceDy = step[1].y - step[0].y;

    const Box everywhere{-32768, -32768, 32767, 32767};
    Rgn allowed(placement->clip);
    Box area = scroll ? toSurface(*scroll) : allowed.Bounds();
    Box clipBox = clip ? toSurface(*clip) : everywhere;
    Rgn uncovered = MoveBits(Rgn(area), allowed, clipBox, deviceDx, deviceDy);
    // All of the destination changed, also where another window hides it:
    // a window that keeps the screen under it must not put back what was
    // there before.
    Box destination = (scroll ? area.Offset(deviceDx, deviceDy) : everywhere).Intersect(clipBox);
    gdi::internal::NoteDrawnThrough(dc, AsRect(destination));
    uncovered &= allowed;
    uncovered.Offset(-placement->origin.x, -placement->origin.y);
    if (update)
        gdi::internal::SetRegionOfHandle(update, uncovered.Region());
    if (updateRect) {
        Box bounds = uncovered.Bounds();
        POINT corners[2] = {
            POINT{static_cast<std::int16_t>(bounds.left), static_cast<std::int16_t>(bounds.top)},
            POINT{static_cast<std::int16_t>(bounds.right), static_cast<std::int16_t>(bounds.bottom)}};
        DPtoLP(dc, corners, 2);
        updateRect->left = corners[0].x;
        updateRect->top = corners[0].y;
        updateRect->right = corners[1].x;
        updateRect->bottom = corners[1].y;
    }
    return TRUE;
}

// Windows of a class with CS_SAVEBITS (menus, dialogs): the screen under one
// is kept when it is shown and put back when it goes, so that the windows
// under it are not asked to paint again. What is kept is given up as soon as
// anything under it may have changed: an invalidation there, or another
// window placed, shown or hidden there. Drawing that reaches under it,
// through whatever context, is noted on the screen while it is kept, and
// only what nothing was drawn on is put back; the rest is painted again.
#include "windowmanager/window.h"

#include "win/gdiinternal.h"

#include <algorithm>
#include <utility>

using namespace user;

namespace {

// The screen watched under a kept window for as long as what is kept lives.
class ScreenWatch {
public:
    ScreenWatch(HWND window, const Box& box) : m_window(window)
    {
        gdi::internal::WatchScreen(window.value(), AsRect(box));
    }
    ScreenWatch(ScreenWatch&& other) noexcept : m_window(std::exchange(other.m_window, HWND())) {}
    ScreenWatch& operator=(ScreenWatch&& other) noexcept
    {
        std::swap(m_window, other.m_window);
        return *this;
    }
    ~ScreenWatch()
    {
        if (m_window)
            gdi::internal::EndScreenWatch(m_window.value());
    }

private:
    HWND m_window;
};

struct SavedBits {
    HWND window;
    Box box; // on the screen
    std::vector<gdi::internal::Pixel> pixels;
    ScreenWatch watch;
};

std::vector<SavedBits>& Saved()
{
    static auto* saved = new std::vector<SavedBits>;
    return *saved;
}

Box ScreenBounds()
{
    const gdi::internal::Surface& screen = gdi::internal::Screen();
    return Box{0, 0, screen.Width(), screen.Height()};
}

// Whether a window that has something still to paint lies within the box:
// the screen there is not yet what its windows show.
bool PaintPendingWithin(const Window& window, const Box& box)
{
    for (const Window* child : window.children) {
        if (!child->paintBelow || ScreenWindowBox(*child).Intersect(box).IsEmpty())
            continue;
        if (child->update || child->internalPaint || child->frameDirty || PaintPendingWithin(*child, box))
            return true;
    }
    return false;
}

} // namespace

namespace user {

void SaveBitsUnder(const Window& window)
{
    std::erase_if(Saved(), [&](const SavedBits& saved) { return saved.window == window.handle; });
    WindowManager& manager = WindowManager::Get();
    if (!(window.windowClass->style & CS_SAVEBITS) || window.parent != &manager.Desktop())
        return;
    Box box = ScreenWindowBox(window).Intersect(ScreenBounds());
    if (box.IsEmpty() || PaintPendingWithin(manager.Desktop(), box))
        return;
    const gdi::internal::Surface& screen = gdi::internal::Screen();
    SavedBits saved{window.handle, box, {}, ScreenWatch(window.handle, box)};
    saved.pixels.reserve(static_cast<std::size_t>(box.Width()) * box.Height());
    for (int y = box.top; y < box.bottom; ++y)
        saved.pixels.insert(saved.pixels.end(), screen.Row(y) + box.left, screen.Row(y) + box.right);
    Saved().push_back(std::move(saved));
}

void RestoreBitsUnder(const Window& window, Rgn& exposed)
{
    auto found = std::find_if(Saved().begin(), Saved().end(),
                              [&](const SavedBits& saved) { return saved.window == window.handle; });
    if (found == Saved().end())
        return;
    SavedBits saved = std::move(*found);
    Saved().erase(found);
    // Moved or resized while shown: what is kept is not what it uncovers.
    if (!(saved.box == ScreenWindowBox(window).Intersect(ScreenBounds())))
        return;
    gdi::internal::Surface& screen = gdi::internal::Screen();
    const Box& box = saved.box;
    // What was drawn on since is left exposed, to be painted as it is now.
    Rgn kept(box);
    kept &= exposed;
    kept -= Rgn(gdi::internal::DrawnOnScreen(window.handle.value(), AsRect(box)));
    kept.Region().ForEachRect(AsRect(box), [&](const gdi::internal::Rect& part) {
        for (int y = part.top; y < part.bottom; ++y)
            std::copy_n(
                &saved.pixels[static_cast<std::size_t>(y - box.top) * box.Width() + (part.left - box.left)],
                part.right - part.left, screen.Row(y) + part.left);
    });
    exposed -= kept;
}

void DiscardBitsUnder(Window& changed, const Box& screenBox)
{
    if (Saved().empty() || screenBox.IsEmpty())
        return;
    // A save-bits window's own changes (and its children's) leave what lies
    // under it as it was.
    const Window* top = TopLevelOf(changed);
    HWND own = top ? top->handle : HWND();
    std::erase_if(Saved(), [&](const SavedBits& saved) {
        return saved.window != own && !saved.box.Intersect(screenBox).IsEmpty();
    });
}

void ForgetSavedBits()
{
    Saved().clear();
}

} // namespace user

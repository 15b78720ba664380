// Where each window may draw on the one screen. A window's visible region is
// its rectangle within its parent's visible client area, less the higher
// siblings it clips, less its children where it clips them. Each region is
// kept once worked out, and forgotten only when something it depends on
// changes: the window's own rectangle, style, visibility or place in the
// tree (which reaches its descendants), a sibling overlapping it, or for the
// regions less children, a child.
#include "win/userinternal.h"

#include "windowmanager/window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

namespace user {

namespace {

bool IsDesktop(const Window& window)
{
    return &window == &WindowManager::Get().Desktop();
}

int Index(VisiblePart part)
{
    return static_cast<int>(part);
}

// Forgets what is kept for the window and everything under it. A window
// keeps nothing while its parent keeps nothing (a region is worked out from
// its parent's), so a window that keeps nothing ends the walk; the desktop
// is the exception, since top-level windows start from the screen.
void ForgetSubtree(const Window& window)
{
    Visibility& kept = window.visibility;
    bool keptAny = false;
    for (bool& current : kept.current) {
        keptAny = keptAny || current;
        current = false;
    }
    if (!keptAny && !IsDesktop(window))
        return;
    for (const Window* child : window.children)
        ForgetSubtree(*child);
}

// Takes a box from every region kept for the window and everything under it.
void CutFromSubtree(const Window& window, const Box& box)
{
    Visibility& kept = window.visibility;
    bool keptAny = false;
    for (int index = 0; index < Visibility::Parts; ++index) {
        if (kept.current[index]) {
            kept.regions[index] -= box;
            keptAny = true;
        }
    }
    if (!keptAny && !IsDesktop(window))
        return;
    for (const Window* child : window.children)
        CutFromSubtree(*child, box);
}

void ForgetLessChildren(const Window& window)
{
    Visibility& kept = window.visibility;
    kept.current[Index(VisiblePart::WindowLessChildren)] = false;
    kept.current[Index(VisiblePart::ClientLessChildren)] = false;
}

// The grid and keys of a window's children agree with their records: in
// builds with checks, a change of rectangle or order that missed them shows
// at once.
void CheckChildIndex([[maybe_unused]] const Window& parent)
{
#ifndef NDEBUG
    bool agrees = parent.childGrid.Size() == parent.children.size();
    for (std::size_t i = 0; agrees && i < parent.children.size(); ++i) {
        const Window& child = *parent.children[i];
        agrees = child.linked && child.gridBox == RegionBox(child.rect) &&
                 parent.childGrid.Holds(&child, child.gridBox) &&
                 (i == 0 || parent.children[i - 1]->zKey < child.zKey);
    }
    if (!agrees) {
        std::fprintf(stderr, "window %u: the index of its children is stale\n",
                     static_cast<unsigned>(parent.handle.value()));
        std::abort();
    }
#endif
}

// The screen changed size: everything kept is forgotten.
void FollowScreen()
{
    static Box screen;
    Box now = ScreenBox();
    if (now == screen)
        return;
    screen = now;
    ForgetSubtree(WindowManager::Get().Desktop());
}

// The union of boxes, halves first, so that each union is of regions of
// like size.
Rgn UnionOf(std::span<const Box> boxes)
{
    if (boxes.empty())
        return Rgn();
    if (boxes.size() == 1)
        return Rgn(boxes.front());
    Rgn result = UnionOf(boxes.first(boxes.size() / 2));
    result |= UnionOf(boxes.subspan(boxes.size() / 2));
    return result;
}

const Rgn& Kept(const Window& window, VisiblePart part);

// `box` (the window's or its client area's on the screen) within the
// parent's visible client area (the screen for top-level windows), less the
// higher siblings when the window clips them.
Rgn WithinParent(const Window& window, const Box& box)
{
    Rgn region(box);
    const Window* parent = window.parent;
    if (!parent || IsDesktop(*parent))
        region &= ScreenBox();
    else
        region &= Kept(*parent, VisiblePart::Client);
    if (!parent || region.IsEmpty() || !(IsDesktop(*parent) || (window.style & WS_CLIPSIBLINGS)))
        return region;
    Box bounds = region.Bounds();
    POINT origin = ClientOrigin(*parent);
    for (const Window* sibling : parent->children) {
        if (sibling == &window)
            break;
        if (!sibling->IsVisibleFlag())
            continue;
        Box above = sibling->rect.Offset(origin.x, origin.y);
        if (Overlaps(above, bounds))
            region -= above;
    }
    return region;
}

// What a visible child covers of its parent on the screen: its box within
// the parent's client area, since nothing of it shows outside that (empty
// for a child wholly outside it). A child that reaches over the edge (a
// view whose border lies under the frame's) leaves the frame its own lines.
Box CoveredByChild(const Window& child, const Box& parentClient)
{
    return child.rect.Offset(parentClient.left, parentClient.top).Intersect(parentClient);
}

// The region less what the window's visible children cover.
Rgn LessChildren(const Window& window, const Rgn& region)
{
    Rgn result = region.Copy();
    if (result.IsEmpty())
        return result;
    Box bounds = result.Bounds();
    Box client = ScreenClientBox(window);
    std::vector<Box> boxes;
    for (const Window* child : window.children) {
        if (!child->IsVisibleFlag())
            continue;
        Box box = CoveredByChild(*child, client);
        if (!box.IsEmpty() && Overlaps(box, bounds))
            boxes.push_back(box);
    }
    if (!boxes.empty())
        result -= UnionOf(boxes);
    return result;
}

Rgn Compute(const Window& window, VisiblePart part)
{
    switch (part) {
    case VisiblePart::Window:
        // The parent's region first, hidden or not: a window keeps nothing
        // while its parent keeps nothing (ForgetSubtree counts on it).
        if (window.parent && !IsDesktop(*window.parent))
            Kept(*window.parent, VisiblePart::Client);
        if (!IsShown(window))
            return Rgn();
        return WithinParent(window, ScreenWindowBox(window));
    case VisiblePart::Client: {
        Kept(window, VisiblePart::Window); // as above
        if (!IsShown(window))
            return Rgn();
        Box client = RegionBox(ScreenClientBox(window)), whole = RegionBox(ScreenWindowBox(window));
        if (client.Intersect(whole) != client) // a client area reaching outside its window
            return WithinParent(window, client);
        Rgn region = Kept(window, VisiblePart::Window).Copy();
        region &= client;
        return region;
    }
    case VisiblePart::WindowLessChildren:
        return LessChildren(window, Kept(window, VisiblePart::Window));
    case VisiblePart::ClientLessChildren:
        return LessChildren(window, Kept(window, VisiblePart::Client));
    }
    return Rgn();
}

const char* PartName(VisiblePart part)
{
    switch (part) {
    case VisiblePart::Window:
        return "window";
    case VisiblePart::Client:
        return "client area";
    case VisiblePart::WindowLessChildren:
        return "window less children";
    case VisiblePart::ClientLessChildren:
        return "client area less children";
    }
    return "?";
}

// The region worked out from the whole tree, with no use of what is kept.
Rgn FromScratch(const Window& window, VisiblePart part)
{
    if (!IsShown(window))
        return Rgn();
    bool clientArea = part == VisiblePart::Client || part == VisiblePart::ClientLessChildren;
    Rgn region(clientArea ? ScreenClientBox(window) : ScreenWindowBox(window));
    region &= ScreenBox();
    for (const Window* w = &window; w->parent; w = w->parent) {
        const Window* parent = w->parent;
        if (!IsDesktop(*parent))
            region &= ScreenClientBox(*parent);
        if (IsDesktop(*parent) || (w->style & WS_CLIPSIBLINGS)) {
            for (const Window* sibling : parent->children) {
                if (sibling == w)
                    break;
                if (sibling->IsVisibleFlag())
                    region -= ScreenWindowBox(*sibling);
            }
        }
    }
    if (part == VisiblePart::WindowLessChildren || part == VisiblePart::ClientLessChildren) {
        Box client = ScreenClientBox(window);
        for (const Window* child : window.children) {
            Box covered = CoveredByChild(*child, client);
            if (child->IsVisibleFlag() && !covered.IsEmpty())
                region -= covered;
        }
    }
    return region;
}

VisiblePart PartFor(const Window& window, bool clientArea, bool clipChildren)
{
    bool lessChildren = clipChildren && (window.style & WS_CLIPCHILDREN);
    if (clientArea)
        return lessChildren ? VisiblePart::ClientLessChildren : VisiblePart::Client;
    return lessChildren ? VisiblePart::WindowLessChildren : VisiblePart::Window;
}

// What is kept for a window that differs from the region worked out afresh.
std::string StaleText(const Window& window, VisiblePart part)
{
    return "window " + std::to_string(window.handle.value()) + ": the kept visible region of the " +
           PartName(part) + " is stale";
}

bool keeping = true;

const Rgn& Kept(const Window& window, VisiblePart part)
{
    Visibility& kept = window.visibility;
    int index = Index(part);
    if (!keeping) {
        kept.regions[index] = FromScratch(window, part);
        return kept.regions[index];
    }
    if (!kept.current[index]) {
        kept.regions[index] = Compute(window, part);
        kept.current[index] = true;
    }
#ifndef NDEBUG
    // Every use checks what is kept against the whole tree: a change that
    // does not go through ForgetVisibility shows at once.
    else {
        if (!(kept.regions[index] == FromScratch(window, part))) {
            std::fprintf(stderr,
                         "%s (a change of place, z-order, visibility or style missed ForgetVisibility)\n",
                         StaleText(window, part).c_str());
            std::abort();
        }
    }
#endif
    return kept.regions[index];
}

} // namespace

Box ScreenBox()
{
    const gdi::internal::Surface& screen = gdi::internal::Screen();
    return Box{0, 0, screen.Width(), screen.Height()};
}

const Rgn& VisibleRegion(const Window& window, bool clientArea, bool clipChildren)
{
    FollowScreen();
    return Kept(window, PartFor(window, clientArea, clipChildren));
}

Rgn ComputeVisibleRegion(const Window& window, bool clientArea, bool clipChildren)
{
    return FromScratch(window, PartFor(window, clientArea, clipChildren));
}

void ForgetVisibility(Window& window, const Box& formerRect)
{
    ForgetSubtree(window);
    Window* parent = window.parent;
    if (!parent)
        return;
    ForgetLessChildren(*parent);
    Box was = RegionBox(formerRect), is = RegionBox(window.rect);
    if (window.linked && window.gridBox != is) {
        parent->childGrid.Remove(&window, window.gridBox);
        window.gridBox = is;
        parent->childGrid.Add(&window, is);
    }
    CheckChildIndex(*parent);
    auto forget = [&](const Window* sibling) {
        if (sibling != &window)
            ForgetSubtree(*sibling);
    };
    parent->childGrid.ForEachMeeting(was, forget);
    if (is != was)
        parent->childGrid.ForEachMeeting(is, forget);
}

void ForgetVisibility(Window& window)
{
    ForgetVisibility(window, window.rect);
}

void ForgetClientVisibility(Window& window)
{
    ForgetSubtree(window);
}

void Restacked(Window& window, std::int64_t formerKey)
{
    ForgetSubtree(window);
    const Window* parent = window.parent;
    if (!parent)
        return;
    CheckChildIndex(*parent);
    Box rect = RegionBox(window.rect);
    std::int64_t key = window.zKey;
    if (key > formerKey) { // lowered: those now above it may show more
        parent->childGrid.ForEachMeeting(rect, [&](const Window* sibling) {
            if (formerKey < sibling->zKey && sibling->zKey < key)
                ForgetSubtree(*sibling);
        });
        return;
    }
    if (!window.IsVisibleFlag())
        return;
    // Raised: those now below it that clip their siblings lose its rectangle,
    // and so does everything within them.
    POINT origin = ClientOrigin(*parent);
    Box covered = window.rect.Offset(origin.x, origin.y);
    bool allClip = IsDesktop(*parent); // top-level windows always clip their siblings
    parent->childGrid.ForEachMeeting(rect, [&](const Window* sibling) {
        if (key < sibling->zKey && sibling->zKey < formerKey &&
            (allClip || (sibling->style & WS_CLIPSIBLINGS)))
            CutFromSubtree(*sibling, covered);
    });
}

// The grid of children.

void ChildGrid::Add(Window* child, const Box& box)
{
    ++m_size;
    Cells cells = CellsOf(box);
    if (cells.Count() > MaxCells) {
        m_large.push_back(Entry{child, box});
        return;
    }
    for (int y = cells.top; y <= cells.bottom; ++y) {
        for (int x = cells.left; x <= cells.right; ++x)
            m_cells[Key(x, y)].push_back(Entry{child, box});
    }
}

namespace {

template <class Entries> bool Drop(Entries& entries, const Window* child)
{
    auto it =
        std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.child == child; });
    if (it == entries.end())
        return false;
    *it = entries.back();
    entries.pop_back();
    return true;
}

} // namespace

void ChildGrid::Remove(const Window* child, const Box& box)
{
    Cells cells = CellsOf(box);
    bool dropped = false;
    if (cells.Count() > MaxCells) {
        dropped = Drop(m_large, child);
    } else {
        for (int y = cells.top; y <= cells.bottom; ++y) {
            for (int x = cells.left; x <= cells.right; ++x) {
                auto it = m_cells.find(Key(x, y));
                if (it == m_cells.end() || !Drop(it->second, child))
                    continue;
                dropped = true;
                if (it->second.empty())
                    m_cells.erase(it);
            }
        }
    }
    if (dropped)
        --m_size;
}

bool ChildGrid::Holds(const Window* child, const Box& box) const
{
    Cells cells = CellsOf(box);
    auto listed = [&](const std::vector<Entry>& entries) {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const Entry& entry) { return entry.child == child && entry.box == box; });
    };
    if (cells.Count() > MaxCells)
        return listed(m_large);
    for (int y = cells.top; y <= cells.bottom; ++y) {
        for (int x = cells.left; x <= cells.right; ++x) {
            auto it = m_cells.find(Key(x, y));
            if (it == m_cells.end() || !listed(it->second))
                return false;
        }
    }
    return true;
}

} // namespace user

namespace user::internal {

std::vector<std::string> StaleVisibleRegions()
{
    std::vector<std::string> stale;
    auto check = [&](const Window& window) {
        for (int index = 0; index < Visibility::Parts; ++index) {
            VisiblePart part = static_cast<VisiblePart>(index);
            const Visibility& kept = window.visibility;
            if (kept.current[index] && !(kept.regions[index] == FromScratch(window, part)))
                stale.push_back(StaleText(window, part));
        }
    };
    auto walk = [&](auto&& self, const Window& window) -> void {
        check(window);
        for (const Window* child : window.children)
            self(self, *child);
    };
    walk(walk, WindowManager::Get().Desktop());
    return stale;
}

void KeepVisibleRegions(bool keep)
{
    keeping = keep;
    ForgetSubtree(WindowManager::Get().Desktop());
}

void KeepAllVisibleRegions()
{
    auto walk = [&](auto&& self, const Window& window) -> void {
        for (int index = 0; index < Visibility::Parts; ++index)
            Kept(window, static_cast<VisiblePart>(index));
        for (const Window* child : window.children)
            self(self, *child);
    };
    FollowScreen();
    walk(walk, WindowManager::Get().Desktop());
}

} // namespace user::internal

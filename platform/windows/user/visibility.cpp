// Where each window may draw on the one screen. A window's visible region is
// its rectangle within its parent's visible client area, less the higher
// siblings it clips, less its children where it clips them. Each region is
// kept once worked out, and forgotten only when something it depends on
// changes: the window's own rectangle, style, visibility or place in the
// tree (which reaches its descendants), a sibling overlapping it, or for the
// regions less children, a child.
#include "win/userinternal.h"

#include "window.h"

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

// The index of the children's boxes agrees with their records: in builds
// with checks, a change of rectangle or order that missed it shows at once.
void CheckChildBoxes([[maybe_unused]] const Window& parent)
{
#ifndef NDEBUG
    bool agrees = parent.childBoxes.size() == parent.children.size();
    for (std::size_t i = 0; agrees && i < parent.children.size(); ++i)
        agrees = parent.childBoxes[i] == RegionBox(parent.children[i]->rect);
    if (!agrees) {
        std::fprintf(stderr, "window %u: the boxes of its children are stale\n",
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

// The region less the boxes of the window's visible children.
Rgn LessChildren(const Window& window, const Rgn& region)
{
    Rgn result = region.Copy();
    if (result.IsEmpty())
        return result;
    Box bounds = result.Bounds();
    POINT origin = ClientOrigin(window);
    std::vector<Box> boxes;
    for (const Window* child : window.children) {
        if (!child->IsVisibleFlag())
            continue;
        Box box = child->rect.Offset(origin.x, origin.y);
        if (Overlaps(box, bounds))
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
        for (const Window* child : window.children) {
            if (child->IsVisibleFlag())
                region -= ScreenWindowBox(*child);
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
    const auto& siblings = parent->children;
    if (window.linked) // its rectangle may be new
        parent->childBoxes[static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), &window) -
                                                     siblings.begin())] = is;
    CheckChildBoxes(*parent);
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        const Box& box = parent->childBoxes[i];
        if (siblings[i] != &window && (Meets(box, was) || Meets(box, is)))
            ForgetSubtree(*siblings[i]);
    }
}

void ForgetVisibility(Window& window)
{
    ForgetVisibility(window, window.rect);
}

void ForgetClientVisibility(Window& window)
{
    ForgetSubtree(window);
}

void Restacked(Window& window, std::size_t formerPlace)
{
    ForgetSubtree(window);
    const Window* parent = window.parent;
    if (!parent)
        return;
    const auto& siblings = parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), &window);
    if (at == siblings.end())
        return;
    std::size_t place = static_cast<std::size_t>(at - siblings.begin());
    formerPlace = std::min(formerPlace, siblings.size() - 1);
    Box rect = RegionBox(window.rect);
    const std::vector<Box>& boxes = parent->childBoxes;
    CheckChildBoxes(*parent);
    if (place > formerPlace) { // lowered: those now above it may show more
        for (std::size_t i = formerPlace; i < place; ++i) {
            if (Meets(boxes[i], rect))
                ForgetSubtree(*siblings[i]);
        }
        return;
    }
    if (!window.IsVisibleFlag())
        return;
    // Raised: those now below it that clip their siblings lose its rectangle,
    // and so does everything within them.
    POINT origin = ClientOrigin(*parent);
    Box covered = window.rect.Offset(origin.x, origin.y);
    bool allClip = IsDesktop(*parent); // top-level windows always clip their siblings
    for (std::size_t i = place + 1; i <= formerPlace; ++i) {
        if (!Meets(boxes[i], rect))
            continue;
        const Window& sibling = *siblings[i];
        if (allClip || (sibling.style & WS_CLIPSIBLINGS))
            CutFromSubtree(sibling, covered);
    }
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

#include "drawingnotes.h"

#include "dc.h"

#include <algorithm>

namespace gdi::internal {

namespace {

bool Holds(const Rect& outer, const Rect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

} // namespace

void DrawingNotes::Watch(WORD owner, const Rect& box)
{
    EndWatch(owner);
    m_watches.push_back(Watcher{owner, box, Region()});
}

void DrawingNotes::EndWatch(WORD owner)
{
    std::erase_if(m_watches, [owner](const Watcher& watch) { return watch.owner == owner; });
}

const Region* DrawingNotes::Drawn(WORD owner) const
{
    auto found = std::find_if(m_watches.begin(), m_watches.end(),
                              [owner](const Watcher& watch) { return watch.owner == owner; });
    return found == m_watches.end() ? nullptr : &found->drawn;
}

void DrawingNotes::Note(WORD owner, const Rect& bounds)
{
    Note(owner, bounds, nullptr);
}

void DrawingNotes::Note(WORD owner, const Region& shape)
{
    Note(owner, shape.Bounds(), &shape);
}

void DrawingNotes::Note(WORD owner, const Rect& bounds, const Region* shape)
{
    for (Watcher& watch : m_watches) {
        if (watch.owner == owner)
            continue;
        Rect part = bounds.Intersect(watch.box);
        // Drawing again where drawing already went (a picture drawn line
        // by line, mostly) changes nothing.
        if (part.IsEmpty() || (watch.drawn.IsRect() && Holds(watch.drawn.Bounds(), part)))
            continue;
        Region reached = !shape ? Region(part)
                         : Holds(watch.box, bounds)
                             ? *shape
                             : Region::Combine(*shape, Region(watch.box), Region::Op::And);
        watch.drawn = Region::Combine(watch.drawn, reached, Region::Op::Or);
    }
}

DrawingNotes& ScreenNotes()
{
    static auto* notes = new DrawingNotes;
    return *notes;
}

void WatchScreen(WORD owner, const Rect& box)
{
    DrawingNotes& notes = ScreenNotes();
    notes.Watch(owner, box);
    Screen().SetNotes(&notes);
}

Region DrawnOnScreen(WORD owner, const Rect& box)
{
    const Region* drawn = ScreenNotes().Drawn(owner);
    return drawn ? *drawn : Region(box);
}

void EndScreenWatch(WORD owner)
{
    DrawingNotes& notes = ScreenNotes();
    notes.EndWatch(owner);
    if (notes.Empty())
        Screen().SetNotes(nullptr);
}

} // namespace gdi::internal

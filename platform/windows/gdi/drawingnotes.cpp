/*
 * Records, for each watcher of a surface, where drawing by other owners has reached within the
 * watcher's box, row by row, and hands that back as a region. Watch starts an owner with empty
 * rows. Each Note call merges a rectangle or region into the rows of every other watcher's box,
 * and Drawn builds a region from those rows. The screen's notes are one instance created on first
 * use. WatchScreen attaches it to the screen, and EndScreenWatch detaches it once no watch is
 * left.
 */
#include "drawingnotes.h"

#include "dc.h"

#include <algorithm>
#include <cstddef>

namespace gdi::internal {

namespace {

// [left, right) joined to a row's sorted spans, with those it overlaps or
// touches.
void Join(SpanList& row, int left, int right)
{
    // Finds the first span whose right edge is not below `left`, so a span ending exactly at
    // `left` counts as touching. For example, row {[0,3),[5,8)} joined with [3,5) starts at [0,3).
    // The loop then absorbs [5,8) because 5 <= 5, leaving the single span [0,8).
    auto first = std::lower_bound(row.begin(), row.end(), left,
                                  [](const Span& span, int x) { return span.right < x; });
    auto last = first;
    for (; last != row.end() && last->left <= right; ++last) {
        left = std::min(left, last->left);
        right = std::max(right, last->right);
    }
    // Nothing overlapped or touched, so the new span goes in at the lower bound, which keeps the
    // row sorted.
    if (first == last) {
        row.insert(first, Span{left, right});
        return;
    }
    *first = Span{left, right};
    row.erase(first + 1, last);
}

} // namespace

void DrawingNotes::Watch(WORD owner, const Rect& box)
{
    // Dropping any earlier entry keeps one watcher per owner and makes a repeated Watch start from
    // empty rows.
    EndWatch(owner);
    // One span list per row of the box; a box with negative height gets no rows.
    m_watches.push_back(
        Watcher{owner, box, std::vector<SpanList>(static_cast<std::size_t>(std::max(box.Height(), 0)))});
}

void DrawingNotes::EndWatch(WORD owner)
{
    std::erase_if(m_watches, [owner](const Watcher& watch) { return watch.owner == owner; });
}

bool DrawingNotes::Watches(WORD owner) const
{
    return std::any_of(m_watches.begin(), m_watches.end(),
                       [owner](const Watcher& watch) { return watch.owner == owner; });
}

Region DrawingNotes::Drawn(WORD owner) const
{
    auto found = std::find_if(m_watches.begin(), m_watches.end(),
                              [owner](const Watcher& watch) { return watch.owner == owner; });
    if (found == m_watches.end())
        return Region();
    const Watcher& watch = *found;
    // Each row y in [top, bottom) is copied from rows[y - top], which exists because rows has one
    // entry per row of the box.
    return Region::FromRows(watch.box.top, watch.box.bottom, [&](int y, SpanList& spans) {
        spans = watch.rows[static_cast<std::size_t>(y - watch.box.top)];
    });
}

void DrawingNotes::Note(WORD owner, const Rect& bounds)
{
    for (Watcher& watch : m_watches) {
        // Drawing through the watcher's own contexts is not recorded against its own box.
        if (watch.owner == owner)
            continue;
        // Clipping to the box keeps y - box.top inside rows; when the intersection has no rows,
        // the loop does nothing.
        Rect part = bounds.Intersect(watch.box);
        for (int y = part.top; y < part.bottom; ++y)
            Join(watch.rows[static_cast<std::size_t>(y - watch.box.top)], part.left, part.right);
    }
}

void DrawingNotes::Note(WORD owner, const Region& shape)
{
    for (Watcher& watch : m_watches) {
        if (watch.owner == owner)
            continue;
        // Each rectangle visited against the watcher's box is merged row by row, exactly as the
        // rectangle overload does.
        shape.ForEachRect(watch.box, [&](const Rect& part) {
            for (int y = part.top; y < part.bottom; ++y)
                Join(watch.rows[static_cast<std::size_t>(y - watch.box.top)], part.left, part.right);
        });
    }
}

DrawingNotes& ScreenNotes()
{
    // Allocated once and never deleted, so the reference stays valid even during static
    // destruction.
    static auto* notes = new DrawingNotes;
    return *notes;
}

void WatchScreen(WORD owner, const Rect& box)
{
    DrawingNotes& notes = ScreenNotes();
    notes.Watch(owner, box);
    // Attaching the notes makes the screen's drawing reach Note.
    Screen().SetNotes(&notes);
}

Region DrawnOnScreen(WORD owner, const Rect& box)
{
    const DrawingNotes& notes = ScreenNotes();
    // An owner that does not watch gets its whole box back, as if drawing had reached all of it.
    return notes.Watches(owner) ? notes.Drawn(owner) : Region(box);
}

void EndScreenWatch(WORD owner)
{
    DrawingNotes& notes = ScreenNotes();
    notes.EndWatch(owner);
    // The screen is detached only when the last watcher is gone.
    if (notes.Empty())
        Screen().SetNotes(nullptr);
}

} // namespace gdi::internal

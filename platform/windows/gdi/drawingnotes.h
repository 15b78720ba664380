// The notes drawing leaves on a watched surface: for each watcher, a box of
// the surface and, row by row, the spans that drawing reached within it.
// Each operation's shape is merged into the rows it covers alone, so a
// picture drawn line by line under a watch costs little more than drawn
// without. Drawing through the watcher's own contexts is not noted.
#pragma once

#include "region.h"

#include "win/gdidefs.h"

#include <vector>

namespace gdi::internal {

class DrawingNotes {
public:
    // Notes from now on within `box` for `owner` (anew if it watched before).
    void Watch(WORD owner, const Rect& box);
    void EndWatch(WORD owner);
    void Clear() { m_watches.clear(); }
    bool Empty() const { return m_watches.empty(); }
    bool Watches(WORD owner) const;
    // What drawing reached within the owner's box (nothing when it does not watch).
    Region Drawn(WORD owner) const;
    // Drawing through a context of `owner` (0 for nobody) reached `bounds`,
    // or `shape`.
    void Note(WORD owner, const Rect& bounds);
    void Note(WORD owner, const Region& shape);

private:
    struct Watcher {
        WORD owner;
        Rect box;
        std::vector<SpanList> rows; // one for each row of the box: sorted, apart
    };
    std::vector<Watcher> m_watches;
};

// The screen's notes, kept while the screen is watched.
DrawingNotes& ScreenNotes();

} // namespace gdi::internal

// The notes drawing leaves on a watched surface: for each watcher, a box of
// the surface and the region that drawing reached within it, merged from
// the bounds of one operation after another. Drawing through the watcher's
// own contexts is not noted.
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
    // What drawing reached within the owner's box; null when it watches nothing.
    const Region* Drawn(WORD owner) const;
    // Drawing through a context of `owner` (0 for nobody) reached `bounds`,
    // or `shape`.
    void Note(WORD owner, const Rect& bounds);
    void Note(WORD owner, const Region& shape);

private:
    void Note(WORD owner, const Rect& bounds, const Region* shape);

    struct Watcher {
        WORD owner;
        Rect box;
        Region drawn;
    };
    std::vector<Watcher> m_watches;
};

// The screen's notes, kept while the screen is watched.
DrawingNotes& ScreenNotes();

} // namespace gdi::internal

// One slot of a device context (its pen, or its brush) that a run of drawing
// calls fills again and again, for callers that draw many shapes in a few
// colours: the object selected last stays while the caller finds the next
// shape asks for the same, an object made for the run is deleted when it is
// replaced, and the context's own comes back at the end.
#pragma once

#include "win/gdicalls.h"

namespace win {

class KeptSelection {
public:
    explicit KeptSelection(HDC dc) : m_dc(dc) {}
    ~KeptSelection()
    {
        if (m_original)
            SelectObject(m_dc, m_original);
        if (m_own)
            DeleteObject(m_selected);
    }
    KeptSelection(const KeptSelection&) = delete;
    KeptSelection& operator=(const KeptSelection&) = delete;

    // Whether anything was selected through this slot yet.
    bool Holds() const { return m_selected != HGDIOBJ{}; }

    // Selects `object` in place of the one before; `own` says it was made
    // for the run and is to be deleted once replaced or at the end.
    void Select(HGDIOBJ object, bool own)
    {
        HGDIOBJ previous = SelectObject(m_dc, object);
        if (!Holds())
            m_original = previous;
        else if (m_own)
            DeleteObject(m_selected);
        m_selected = object;
        m_own = own;
    }

private:
    HDC m_dc;
    HGDIOBJ m_original{};
    HGDIOBJ m_selected{};
    bool m_own = false;
};

} // namespace win

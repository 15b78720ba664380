// The window, page and control ids that the screen definitions use. A
// control id of 0 to 8 never counts: those ids may repeat. Labels, lines
// and rectangles carry no id.
#pragma once

#include "panorix/panorixdata.h"

#include <bitset>
#include <cstdint>

namespace panorix {

class ScreenIdSet {
public:
    // Every id of the definitions under the root.
    void AddDefinitions(const CPanorixData& root);
    // A case's controls and, while its has-sub-cases flag is set, its
    // sub-cases.
    void AddCase(const CPXCase& screenCase);
    void AddWindowId(int16_t id) { m_used.set(static_cast<uint16_t>(id)); }
    void AddControlId(int16_t id)
    {
        if (static_cast<uint16_t>(id) > 8)
            m_used.set(static_cast<uint16_t>(id));
    }
    bool IsFree(int16_t id) const { return !m_used.test(static_cast<uint16_t>(id)); }
    void Clear() { m_used.reset(); }

private:
    std::bitset<65536> m_used;
};

// No window, page or control of the library's definitions, nor of the cases
// the screen-file parser holds open, uses the id.
BOOL IsScreenIdFree(int16_t id);

} // namespace panorix

// Single values several screens and views need, the lock state of a
// data-bound control, and whether the current edit touched a keyword.
#include "screens/kapcombo.h"
#include "screens/kapcontrols.h"
#include "screens/screenservices.h"
#include "screens/vynindex.h"
#include "screens/vynlists.h"

#include "qenvyn/records.h"
#include "tessaro/tessaro.h"

#include <bit>
#include <cstddef>
#include <vector>

namespace lists = velora::vynlists;

// Returns the azimuth rounded half up, so 89.5 gives 90 and 89.4 gives 89. It returns 0 when the
// keyword cannot be resolved, nothing is read, or the stored value is reserved.
int16_t GetBuildingAzimuth()
{
    static VynIndex azimuth{"BUILD-PARAMETERS", "AZIMUTH"};
    float value = 0;
    if (!azimuth.Resolve() ||
        VYNRETRIEVEDATA(azimuth.command, azimuth.keyword, &value, -1, 0, -1, 0, -1, -1, -1, -1, 0, 2) <= 0 ||
        ISVYNRESERVEDVALUE(value))
        return 0;
    return static_cast<int16_t>(value + 0.5f);
}

// Returns the loop's TYPE as a zero-based index: symbol values 1 to 9 map to 0 to 8, so value 3
// gives 2. An invalid model, a failed read, a reserved word or any other value gives -1.
int16_t GetCirculationLoopType(int32_t loopReference)
{
    static VynIndex type{"CIRCULATION-LOOP", "TYPE"};
    LONG symbol = 0;
    // The symbol arrives as an integer word, so its bits are reinterpreted as a float to test them
    // against the reserved float markers.
    if (!GETVYNVALID() || !type.Resolve() ||
        VYNRETRIEVEDATA(type.command, type.keyword, &symbol, loopReference, 0, -1, 0, -1, -1, -1, -1, 0, 2) <=
            0 ||
        ISVYNRESERVEDVALUE(std::bit_cast<float>(symbol)))
        return -1;
    LONG value = VYNSYMBOLINDEXTOVALUE(symbol);
    return value >= 1 && value <= 9 ? static_cast<int16_t>(value - 1) : int16_t{-1};
}

// For an edit, the name lock is its name lock flag; for a combo, it is its predefined flag. Kind 0
// reports the binding's not-applicable flag, kind 1 the name lock, and any other kind either one.
// Controls of any other class give 0.
int16_t GetCtrlLockFlags(CWnd* parent, int16_t id, int16_t kind)
{
    // With id 0 the parent itself is examined. A null parent yields null, which both casts reject,
    // so the result is 0.
    CWnd* control = parent && id != 0 ? parent->GetDlgItem(id) : parent;
    int16_t notApplicable = 0;
    int16_t nameLock = 0;
    if (auto* edit = dynamic_cast<CKAPEdit*>(control)) {
        notApplicable = edit->m_binding.notApplicable;
        nameLock = edit->m_bNameLock;
    } else if (auto* combo = dynamic_cast<CKAPComboBox*>(control)) {
        notApplicable = combo->m_binding.notApplicable;
        nameLock = combo->m_bPredefined;
    } else {
        return 0;
    }
    switch (kind) {
    case 0:
        return notApplicable ? 1 : 0;
    case 1:
        return nameLock ? 1 : 0;
    default:
        return notApplicable || nameLock ? 1 : 0;
    }
}

int16_t IsCtrlNotApplicable(CWnd* parent, int16_t id)
{
    return GetCtrlLockFlags(parent, id, 0);
}

int16_t IsCtrlLocked(CWnd* parent, int16_t id)
{
    return GetCtrlLockFlags(parent, id, 2);
}

// Adds the children or assignments (relations only when asked), the linkages' followers, and the
// required plus optional keyword assignments. The assignment query has room for 100 entries.
int32_t ComponentDependents(int32_t command, int32_t reference, BOOL withRelations)
{
    constexpr SHORT Capacity = 100;
    int32_t count = VYNGETNUMCHILDRENANDORASSIGNMENTS(command, reference, 0, 1, withRelations ? 1 : 0);
    SHORT followers = 0;
    LONG linkage = 0;
    std::vector<std::byte> list(VynSymbolListSize);
    SHORT referring = 0, required = 0, optional = 0, requiredFixed = 0, optionalFixed = 0;
    std::vector<std::byte> assignments(std::size_t{Capacity} * KeywordAssignmentSize);
    // An answer that is not whole counts as a dependent.
    if (VYNGETNUMLINKAGES(command, reference, &followers, &linkage, list.data(), 0) < 0 ||
        VYNGETNUMKEYWORDASSIGNMENTS(command, reference, &referring, &required, &optional, &requiredFixed,
                                    &optionalFixed, assignments.data(), Capacity) != 0)
        return count + 1;
    return count + followers + required + optional;
}

// Scans the whole modification list on every call, matching both command and keyword. An empty
// list gives FALSE.
BOOL IsKeywordModified(int32_t command, int32_t keyword)
{
    int32_t count = lists::ModificationCount();
    for (int32_t i = 0; i < count; ++i) {
        lists::Modification record = lists::ModificationAt(i);
        if (record.command == command && record.keyword == keyword)
            return TRUE;
    }
    return FALSE;
}

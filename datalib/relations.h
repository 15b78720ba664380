// How components relate: the keyword values that name a component, walked
// for the assignment queries and for the deletion that resets them.
#pragma once

#include "win/types.h"

#include <functional>
#include <unordered_set>
#include <vector>

namespace tessaro {

// One keyword value of a referring component that names another.
struct NamingValue {
    LONG command = 0;      // of the referring component
    LONG keyword = 0;      // global keyword index
    LONG element = 0;      // array element (0 for a list keyword)
    LONG listElement = -1; // list element, -1 for a keyword that is no list
    LONG reference = 0;    // the referring component
    SHORT status = 0;
};

// Calls `visit` for every value (status non-zero) equal to `symbol` of a
// keyword that names components of symbol type `symbolType`, command by
// command, keyword by keyword, component by component, element by element.
// With `ownKeywordSet` each component's keywords are those of the set its
// TYPE chooses; otherwise the command's first set. `visit` answers false to
// end the walk.
void ForEachValueNaming(LONG symbolType, LONG symbol, bool ownKeywordSet,
                        const std::function<bool(const NamingValue&)>& visit);

// The relations saved for re-creating a component: the visited list and,
// one entry per relation, the six parallel lists as one record each. They
// live as long as TESSARO.
struct SavedRelation {
    LONG isChild = 0; // 1 a child, 0 an assignment
    LONG command = 0;
    LONG reference = 0;
    LONG relating = 0; // the parent, or the component whose keyword names it
    LONG keyword = 0;
    LONG element = 0;
};
struct RecreationLists {
    std::vector<LONG> visited;
    std::unordered_set<LONG> visitedIndex; // the same references, for look-up
    std::vector<SavedRelation> relations;
};
RecreationLists& TheRecreationLists();

} // namespace tessaro

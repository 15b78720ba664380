// The library's documented calls let no exception out: whatever escapes the
// work behind one becomes its failure result.
#pragma once

#include "classlib.h"

namespace panorix {

template <class Call> BOOL CallAsExport(Call call)
{
    try {
        return call();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    } catch (...) {
        return FALSE;
    }
}

} // namespace panorix

// Field-by-field archive exchange: one list of fields, written when the
// archive stores and read when it loads, so the two directions cannot drift
// apart.
#pragma once

#include "classlib.h"

namespace panorix {

template <class... Fields> void Exchange(CArchive& ar, Fields&... fields)
{
    if (ar.IsStoring())
        (ar << ... << fields);
    else
        (ar >> ... >> fields);
}

// A list of strings: a 16-bit count, then the strings.
inline void ExchangeStrings(CArchive& ar, CStringArray& strings)
{
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(strings.GetSize());
        for (int i = 0; i < strings.GetSize(); ++i)
            ar << strings[i];
    } else {
        WORD count = 0;
        ar >> count;
        strings.RemoveAll();
        for (WORD i = 0; i < count; ++i) {
            CString text;
            ar >> text;
            strings.Add(text);
        }
    }
}

} // namespace panorix

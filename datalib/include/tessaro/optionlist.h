// The option lists of a command's option-list keywords, handed to the caller
// by GETNUMBERVYNOPTIONLISTS and destroyed by VYNLIBRARYWRITE.
#pragma once

#include "classlib.h"
#include "tessaro/treenode.h"

class TESSARO_CLASS CVYNOptionList : public CObject {
    DECLARE_DYNAMIC(CVYNOptionList)
public:
    // `count` entries, each value -1 and each text empty.
    explicit CVYNOptionList(SHORT count);

    SHORT m_Count = 0;
    classlib::ArrayStorage<LONG> m_Values;
    CStringArray m_Texts;
};

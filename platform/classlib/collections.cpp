#include "classlib/collections.h"

IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)

CObArray::~CObArray() = default;

void CObArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(GetSize());
        for (CObject* object : m_items)
            ar << object;
    } else {
        WORD count = 0;
        ar >> count;
        SetSize(count);
        for (CObject*& object : m_items)
            ar >> object;
    }
}

CStringArray::~CStringArray() = default;

void CStringArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(GetSize());
        for (const CString& text : m_items)
            ar << text;
    } else {
        WORD count = 0;
        ar >> count;
        SetSize(count);
        for (CString& text : m_items)
            ar >> text;
    }
}

#include "panorix/pxsymbols.h"

#include "serialize.h"

#include <memory>

IMPLEMENT_SERIAL(CPXSymbol, CObject, 1)
IMPLEMENT_SERIAL(CPXSymTypeArray, CObject, 1)
IMPLEMENT_SERIAL(CPXSymArray, CObject, 1)

CPXSymbol::~CPXSymbol() = default;

void CPXSymbol::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    panorix::Exchange(ar, m_strName, m_nValue);
    // A cache may hold a longer name than the symbols file can: cut it, so
    // that every name fits the buffers it is copied into.
    if (ar.IsLoading() && m_strName.GetLength() > SymbolNameLength)
        m_strName = m_strName.Left(SymbolNameLength);
}

CPXSymTypeArray::~CPXSymTypeArray() = default;

void CPXSymTypeArray::DeleteAll()
{
    for (int i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    RemoveAll();
}

void CPXSymTypeArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(GetSize()) << m_nType;
        for (int i = 0; i < GetSize(); ++i)
            GetAt(i)->Serialize(ar);
    } else {
        WORD count = 0;
        ar >> count >> m_nType;
        for (WORD i = 0; i < count; ++i) {
            auto symbol = std::make_unique<CPXSymbol>();
            symbol->Serialize(ar);
            Add(symbol.release());
        }
    }
}

CPXSymArray::~CPXSymArray() = default;

void CPXSymArray::DeleteAll()
{
    for (int i = 0; i < GetSize(); ++i) {
        GetAt(i)->DeleteAll();
        delete GetAt(i);
    }
    RemoveAll();
}

void CPXSymArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(GetSize());
        for (int i = 0; i < GetSize(); ++i)
            GetAt(i)->Serialize(ar);
    } else {
        WORD count = 0;
        ar >> count;
        for (WORD i = 0; i < count; ++i) {
            auto types = std::make_unique<CPXSymTypeArray>();
            try {
                types->Serialize(ar);
            } catch (CException*) {
                types->DeleteAll();
                throw;
            }
            Add(types.release());
        }
    }
}

CPXSymTypeArray* CPXSymArray::FindSymbolType(int16_t type) const
{
    for (int i = 0; i < GetSize(); ++i) {
        if (GetAt(i)->m_nType == type)
            return GetAt(i);
    }
    return nullptr;
}

void CPXSymArray::AddSymbol(CPXSymbol* symbol, int16_t type)
{
    CPXSymTypeArray* types = FindSymbolType(type);
    if (!types) {
        types = new CPXSymTypeArray;
        types->m_nType = type;
        Add(types);
    }
    types->Add(symbol);
}

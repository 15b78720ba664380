#include "typedarrays.h"

IMPLEMENT_SERIAL(CIntArray, CObject, 0)
IMPLEMENT_SERIAL(CLongArray, CObject, 0)
IMPLEMENT_SERIAL(CFloatArray, CObject, 0)
IMPLEMENT_SERIAL(CDoubleArray, CObject, 0)
IMPLEMENT_SERIAL(CCharPtrArray, CObject, 0)

CIntArray::~CIntArray() = default;
CLongArray::~CLongArray() = default;
CFloatArray::~CFloatArray() = default;
CDoubleArray::~CDoubleArray() = default;
CCharPtrArray::~CCharPtrArray() = default;

void CIntArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    SerializeElements<WORD>(ar);
}

void CLongArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    SerializeElements<DWORD>(ar);
}

void CFloatArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    SerializeElements<float>(ar);
}

void CDoubleArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    SerializeElements<double>(ar);
}

void CCharPtrArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
}

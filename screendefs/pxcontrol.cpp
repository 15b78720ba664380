#include "panorix/pxcontrol.h"

#include "serialize.h"

IMPLEMENT_SERIAL(CPXControl, CObject, 1)
IMPLEMENT_SERIAL(CPXControlArray, CObject, 1)

using panorix::Exchange;

CPXControl::~CPXControl() = default;

// The cache keeps the fields in an order of its own: the value after the
// spares, the texts in two groups.
void CPXControl::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_dwFont);
    Exchange(ar, m_nID, m_nID2, m_nID3, m_bEnabled, m_nTarget, m_nCommand, m_nKeyword, m_nElement, m_nType,
             m_nDataType, m_nElementCount, m_nSymbolType);
    Exchange(ar, m_nSpare1, m_nSpare2);
    Exchange(ar, m_lValue);
    Exchange(ar, m_nX, m_nY, m_nHeight, m_nWidth, m_nCommand2, m_nPrecision);
    Exchange(ar, m_strText1, m_strText2, m_strText3, m_strText4, m_strText5, m_strText6);
    Exchange(ar, m_nJustification, m_nLabelX, m_nLabelY, m_nUnits, m_bShowUnits, m_nUnitsJustification,
             m_nUnitsX, m_nUnitsY);
    Exchange(ar, m_strText7, m_strText8, m_strText9);
    Exchange(ar, m_nKeyword2, m_nElement2, m_nDataType2, m_nGraphValue1, m_nGraphValue2, m_bKeywordSet,
             m_bKeywordSet2);
}

void CPXControlArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    SerializeElements(ar);
}

BOOL CPXControlArray::IsIdFree(int16_t id) const
{
    if (static_cast<uint16_t>(id) <= 8)
        return TRUE;
    return ElementArray<CPXControl>::IsIdFree(id);
}

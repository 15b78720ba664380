// A control that the editor creates in a window: its type, position, texts
// and the value it shows. The record is a variant: what a member means
// depends on the control type. The editor reads the members in place, in
// this order.
#pragma once

#include "panorix/pxarray.h"
#include "panorix/pxrecordtype.h"

class PANORIX_API CPXControl : public CObject {
    DECLARE_SERIAL(CPXControl)
public:
    CPXControl() = default;
    ~CPXControl() override;
    void Serialize(CArchive& ar) override;

    BOOL IsIdFree(int16_t id) const { return m_nID != id; }

    DWORD m_dwFont = 0;
    int16_t m_nID = 0;
    int16_t m_nID2 = 0;
    int16_t m_nID3 = 0;
    int16_t m_bEnabled = 0;
    int16_t m_nTarget = 0;
    int16_t m_nCommand = 0; // 0: the project's own data; 10000: bound to nothing
    int16_t m_nKeyword = 0;
    int16_t m_nElement = 0;
    int16_t m_nType = 0; // the record type: 13 EDIT ... 28 MAPCOMBO
    int16_t m_nDataType = 0;
    int16_t m_nElementCount = 0;
    int16_t m_nSymbolType = 0;
    int32_t m_lValue = 0;
    int16_t m_nSpare1 = 0;
    int16_t m_nSpare2 = 0;
    int16_t m_nX = 0;
    int16_t m_nY = 0;
    int16_t m_nHeight = 0;
    int16_t m_nWidth = 0;
    int16_t m_nCommand2 = 0;
    int16_t m_nPrecision = 0;
    CString m_strText1;
    CString m_strText2;
    CString m_strText3;
    CString m_strText4;
    CString m_strText5;
    CString m_strText6;
    int16_t m_nJustification = 0;
    int16_t m_nLabelX = 0;
    int16_t m_nLabelY = 0;
    int16_t m_nUnits = 0;
    int16_t m_bShowUnits = 0;
    int16_t m_nUnitsJustification = 0;
    int16_t m_nUnitsX = 0;
    int16_t m_nUnitsY = 0;
    CString m_strText7;
    CString m_strText8;
    CString m_strText9;
    int16_t m_nKeyword2 = 0;
    int16_t m_nElement2 = 0;
    int16_t m_nDataType2 = 0;
    int16_t m_nGraphValue1 = 0;
    int16_t m_nGraphValue2 = 0;
    int16_t m_bKeywordSet = 0;
    int16_t m_bKeywordSet2 = 0;
};

class PANORIX_API CPXControlArray : public CObject, public panorix::ElementArray<CPXControl> {
    DECLARE_SERIAL(CPXControlArray)
public:
    void Serialize(CArchive& ar) override;
    // Ids 0 to 8 (taken as unsigned) may repeat: they are always free.
    BOOL IsIdFree(int16_t id) const;
};

// The default data: for every keyword of every command a label, four small
// numbers (the first is the help number of a control made for the keyword)
// and the prompt text a control shows when its screen gives none.
#pragma once

#include "panorix/pxstrings.h"

class PANORIX_API CPXDefData : public CObject {
    DECLARE_SERIAL(CPXDefData)
public:
    ~CPXDefData() override;
    void Serialize(CArchive& ar) override;

    int16_t m_nCommand = 0;
    int16_t m_nKeyword = 0; // over all commands, from 1: the lookup key
    CString m_strLabel;
    int16_t m_nValue1 = 0;
    int16_t m_nValue2 = 0;
    int16_t m_nValue3 = 0;
    int16_t m_nValue4 = 0;
    CString m_strPrompt;
};

PANORIX_OWNING_ARRAY(CPXDefDataArray, CPXDefData)

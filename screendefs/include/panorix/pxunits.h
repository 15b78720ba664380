// The units labels: two per units index (1 to at most 100), the metric one
// and the English one. Element i holds units index i + 1.
#pragma once

#include "panorix/pxarray.h"

class PANORIX_API CPXUnitLabel : public CObject {
    DECLARE_SERIAL(CPXUnitLabel)
public:
    ~CPXUnitLabel() override;
    void Serialize(CArchive& ar) override;

    CString m_strMetric;
    CString m_strEnglish;
};

PANORIX_ELEMENT_ARRAY(CPXUnitLabelArray, CPXUnitLabel)

#include "panorix/pxunits.h"

#include "serialize.h"

IMPLEMENT_SERIAL(CPXUnitLabel, CObject, 1)
IMPLEMENT_SERIAL(CPXUnitLabelArray, CObject, 1)

CPXUnitLabel::~CPXUnitLabel() = default;

void CPXUnitLabel::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    panorix::Exchange(ar, m_strMetric, m_strEnglish);
}

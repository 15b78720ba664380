#include "panorix/pxcase.h"

#include "serialize.h"

#include <optional>

IMPLEMENT_SERIAL(CPXExpression, CObject, 1)
IMPLEMENT_SERIAL(CPXLabel, CObject, 1)
IMPLEMENT_SERIAL(CPXLine, CObject, 1)
IMPLEMENT_SERIAL(CPXRect, CObject, 1)
IMPLEMENT_SERIAL(CPXLabelArray, CObject, 1)
IMPLEMENT_SERIAL(CPXLineArray, CObject, 1)
IMPLEMENT_SERIAL(CPXRectArray, CObject, 1)
IMPLEMENT_SERIAL(CPXCaseArray, CObject, 1)
IMPLEMENT_SERIAL(CPXCase, CObject, 1)

using panorix::Exchange;

namespace {

// Cases nest at most five levels below the root; a cache that claims far
// deeper nesting is damaged, and is refused before it can exhaust the stack.
constexpr int MaxLoadedCaseDepth = 16;
int loadingCaseDepth = 0;

struct CaseDepth {
    CaseDepth()
    {
        if (++loadingCaseDepth > MaxLoadedCaseDepth) {
            --loadingCaseDepth;
            AfxThrowArchiveException(CArchiveException::badIndex);
        }
    }
    ~CaseDepth() { --loadingCaseDepth; }
    CaseDepth(const CaseDepth&) = delete;
    CaseDepth& operator=(const CaseDepth&) = delete;
};

} // namespace

CPXExpression::~CPXExpression() = default;

// The element count is left out: it serves the parser's checks alone.
void CPXExpression::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_bElse, m_nCommand, m_nKeyword, m_nDataType, m_nElement, m_nComparison);
    m_values.Serialize(ar);
    Exchange(ar, m_bKeywordSet);
}

CPXLabel::~CPXLabel() = default;

void CPXLabel::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_strText, m_dwFont, m_nJustification, m_nX, m_nY, m_bScale, m_bStretch, m_bZoom);
}

CPXLine::~CPXLine() = default;

void CPXLine::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_nX1, m_nY1, m_nX2, m_nY2, m_nWidth, m_nStyle, m_nRed, m_nGreen, m_nBlue, m_nArrow,
             m_bScale, m_bStretch, m_bZoom);
}

CPXRect::~CPXRect() = default;

void CPXRect::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_nTop, m_nBottom, m_nLeft, m_nRight, m_nFillRed, m_nFillGreen, m_nFillBlue, m_nBorderWidth,
             m_nBorderRed, m_nBorderGreen, m_nBorderBlue, m_nCornerWidth, m_nCornerHeight, m_bScale,
             m_bStretch, m_bZoom);
}

void CPXCaseArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    SerializeElements(ar);
}

CPXCase::~CPXCase()
{
    m_controls.DeleteAll();
    m_labels.DeleteAll();
    m_lines.DeleteAll();
    m_rects.DeleteAll();
    // Empty unless the flag is set; deleting whatever it holds keeps a
    // misfiled sub-case from leaking.
    m_subCases.DeleteAll();
}

void CPXCase::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    std::optional<CaseDepth> depth;
    if (ar.IsLoading())
        depth.emplace();
    Exchange(ar, m_bRoot, m_bHasSubCases);
    m_condition.Serialize(ar);
    if (m_bHasSubCases)
        m_subCases.Serialize(ar);
    m_controls.Serialize(ar);
    m_labels.Serialize(ar);
    m_lines.Serialize(ar);
    m_rects.Serialize(ar);
}

BOOL CPXCase::IsIdFree(int16_t id) const
{
    if (!m_controls.IsIdFree(id))
        return FALSE;
    return !m_bHasSubCases || m_subCases.IsIdFree(id);
}

// The content of a window: a tree of cases, each a block of controls, texts,
// lines and rectangles with a condition on the building data. Nested cases
// apply only when their condition holds; the root case always applies. The
// editor walks the tree and reads every member in place, in this order.
#pragma once

#include "panorix/pxcontrol.h"
#include "typedarrays.h"

// When a case applies: the current value of (command, keyword, element)
// compared with any of the values holds; an ELSE case applies when none of
// its siblings does.
class PANORIX_API CPXExpression : public CObject {
    DECLARE_SERIAL(CPXExpression)
public:
    CPXExpression() = default;
    ~CPXExpression() override;
    void Serialize(CArchive& ar) override;

    int16_t m_bElse = 0;
    int16_t m_nCommand = 0; // 0: a value of the project's own data
    int16_t m_nKeyword = 0;
    int16_t m_nDataType = 0;
    int16_t m_nElement = 0;
    int16_t m_nElementCount = 0; // not kept in the screen cache
    int16_t m_nComparison = 0;   // 0 =, 1 <, 2 >, 3 <=, 4 >=, 5 !=
    CFloatArray m_values;
    int16_t m_bKeywordSet = 0;
};

class PANORIX_API CPXLabel : public CObject {
    DECLARE_SERIAL(CPXLabel)
public:
    CPXLabel() = default;
    ~CPXLabel() override;
    void Serialize(CArchive& ar) override;

    CString m_strText;
    DWORD m_dwFont = 0;
    int16_t m_nJustification = 0; // 0 left, 2 right, 6 centre
    int16_t m_nX = 0;
    int16_t m_nY = 0;
    int16_t m_bScale = 0;
    int16_t m_bStretch = 0;
    int16_t m_bZoom = 0;
};

class PANORIX_API CPXLine : public CObject {
    DECLARE_SERIAL(CPXLine)
public:
    CPXLine() = default;
    ~CPXLine() override;
    void Serialize(CArchive& ar) override;

    int16_t m_nX1 = 0;
    int16_t m_nY1 = 0;
    int16_t m_nX2 = 0;
    int16_t m_nY2 = 0;
    int16_t m_nWidth = 0;
    int16_t m_nStyle = 0; // pen style; -1 when the keyword was not known
    int16_t m_nRed = 0;
    int16_t m_nGreen = 0;
    int16_t m_nBlue = 0;
    int16_t m_nArrow = 0;
    int16_t m_bScale = 0;
    int16_t m_bStretch = 0;
    int16_t m_bZoom = 0;
};

class PANORIX_API CPXRect : public CObject {
    DECLARE_SERIAL(CPXRect)
public:
    CPXRect() = default;
    ~CPXRect() override;
    void Serialize(CArchive& ar) override;

    int16_t m_nTop = 0;
    int16_t m_nBottom = 0;
    int16_t m_nLeft = 0;
    int16_t m_nRight = 0;
    int16_t m_nFillRed = 0;
    int16_t m_nFillGreen = 0;
    int16_t m_nFillBlue = 0;
    int16_t m_nBorderWidth = 0;
    int16_t m_nBorderRed = 0;
    int16_t m_nBorderGreen = 0;
    int16_t m_nBorderBlue = 0;
    int16_t m_nCornerWidth = 0;
    int16_t m_nCornerHeight = 0;
    int16_t m_bScale = 0;
    int16_t m_bStretch = 0;
    int16_t m_bZoom = 0;
};

PANORIX_ELEMENT_ARRAY(CPXLabelArray, CPXLabel)
PANORIX_ELEMENT_ARRAY(CPXLineArray, CPXLine)
PANORIX_ELEMENT_ARRAY(CPXRectArray, CPXRect)

class CPXCase;
class PANORIX_API CPXCaseArray : public CObject, public panorix::ElementArray<CPXCase> {
    DECLARE_SERIAL(CPXCaseArray)
public:
    void Serialize(CArchive& ar) override;
};

// A case owns everything in it, its sub-cases included.
class PANORIX_API CPXCase : public CObject {
    DECLARE_SERIAL(CPXCase)
public:
    CPXCase() = default;
    ~CPXCase() override;
    void Serialize(CArchive& ar) override;

    // No control of this case, nor of a sub-case, has the id.
    BOOL IsIdFree(int16_t id) const;

    int16_t m_bRoot = 0;
    int16_t m_bHasSubCases = 0; // the sub-cases are kept and searched only while set
    CPXExpression m_condition;
    CPXControlArray m_controls;
    CPXLabelArray m_labels;
    CPXLineArray m_lines;
    CPXRectArray m_rects;
    CPXCaseArray m_subCases;
};

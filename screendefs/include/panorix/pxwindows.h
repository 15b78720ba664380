// The windows the screen file defines: menu screens, navigation bars, data
// and diagram windows, dialogs and tab dialogs with their pages. Each is a
// small header (id and two numbers the editor passes on) and a root case
// that holds its content. The editor reads the members in place.
#pragma once

#include "panorix/pxcase.h"

// The value shown in a dialog's caption.
struct PANORIX_API VynBinding {
    void Serialize(CArchive& ar);

    int16_t m_nCommand = 0; // 0: a value of the project's own data; 10000: none
    int16_t m_nKeyword = 0;
    int16_t m_nElement = 0;
    int16_t m_nPrecision = 0;
    int16_t m_bShowUnits = 0;
    int16_t m_nDataType = 0;
    int16_t m_nElementCount = 0;
    int16_t m_nSymbolType = 0;
    int16_t m_nUnits = 0;
    CString m_strText;
};

class PANORIX_API CPXMenu : public CObject {
    DECLARE_SERIAL(CPXMenu)
public:
    ~CPXMenu() override;
    void Serialize(CArchive& ar) override;
    BOOL IsIdFree(int16_t id) const { return m_nID != id && m_rootCase.IsIdFree(id); }

    int16_t m_nID = 0;
    int16_t m_nValue1 = 0;
    int16_t m_nValue2 = 0;
    int16_t m_nScreen = 0; // module state; -1 when the screen name was not known
    CPXCase m_rootCase;
};

class PANORIX_API CPXNavBar : public CObject {
    DECLARE_SERIAL(CPXNavBar)
public:
    ~CPXNavBar() override;
    void Serialize(CArchive& ar) override;
    BOOL IsIdFree(int16_t id) const { return m_nID != id && m_rootCase.IsIdFree(id); }

    int16_t m_nID = 0;
    int16_t m_nValue1 = 0;
    int16_t m_nValue2 = 0;
    int16_t m_nScreen = 0;
    int16_t m_nValue3 = 0;
    CPXCase m_rootCase;
};

class PANORIX_API CPXDataWin : public CObject {
    DECLARE_SERIAL(CPXDataWin)
public:
    ~CPXDataWin() override;
    void Serialize(CArchive& ar) override;
    BOOL IsIdFree(int16_t id) const { return m_nID != id && m_rootCase.IsIdFree(id); }

    int16_t m_nID = 0;
    int16_t m_nValue1 = 0;
    int16_t m_nValue2 = 0;
    int16_t m_nScreen = 0;
    int16_t m_nHeight = 0;
    int16_t m_nSubScreen = 0; // -1 matches any
    CPXCase m_rootCase;
};

class PANORIX_API CPXDiagWin : public CObject {
    DECLARE_SERIAL(CPXDiagWin)
public:
    ~CPXDiagWin() override;
    void Serialize(CArchive& ar) override;
    BOOL IsIdFree(int16_t id) const { return m_nID != id && m_rootCase.IsIdFree(id); }

    int16_t m_nID = 0;
    int16_t m_nValue1 = 0;
    int16_t m_nValue2 = 0;
    int16_t m_nScreen = 0;
    int16_t m_nSubScreen = 0; // -1 matches any
    CPXCase m_rootCase;
};

class PANORIX_API CPXDataNavWin : public CObject {
    DECLARE_SERIAL(CPXDataNavWin)
public:
    ~CPXDataNavWin() override;
    void Serialize(CArchive& ar) override;
    BOOL IsIdFree(int16_t id) const { return m_nID != id && m_rootCase.IsIdFree(id); }

    int16_t m_nID = 0;
    int16_t m_nValue1 = 0;
    int16_t m_nValue2 = 0;
    int16_t m_nScreen = 0;
    int16_t m_nValue3 = 0;
    int16_t m_nValue4 = 0;
    CPXCase m_rootCase;
};

class PANORIX_API CPXDlgWin : public CObject {
    DECLARE_SERIAL(CPXDlgWin)
public:
    ~CPXDlgWin() override;
    void Serialize(CArchive& ar) override;
    BOOL IsIdFree(int16_t id) const { return m_nID != id && m_rootCase.IsIdFree(id); }

    int16_t m_nID = 0;
    int16_t m_nValue1 = 0;
    int16_t m_nValue2 = 0;
    int16_t m_nX = 0; // screen pixels; negative: centred in that direction
    int16_t m_nY = 0;
    int16_t m_bModal = 0;
    int16_t m_nHeight = 0;
    int16_t m_nWidth = 0;
    int16_t m_bScalable = 0;
    CPXCase m_rootCase;
    CString m_strTitle;
    VynBinding m_binding1;
    VynBinding m_binding2;
};

class PANORIX_API CPXTabDlgPage : public CObject {
    DECLARE_SERIAL(CPXTabDlgPage)
public:
    ~CPXTabDlgPage() override;
    void Serialize(CArchive& ar) override;
    BOOL IsIdFree(int16_t id) const { return m_nID != id && m_rootCase.IsIdFree(id); }

    int16_t m_nID = 0;
    int16_t m_nValue1 = 0;
    int16_t m_nValue2 = 0;
    CPXCase m_rootCase;
    CString m_strCaption;
};

PANORIX_ELEMENT_ARRAY(CPXTabDlgPageArray, CPXTabDlgPage)

// A tab dialog owns its pages.
class PANORIX_API CPXTabDlgSheet : public CObject {
    DECLARE_SERIAL(CPXTabDlgSheet)
public:
    ~CPXTabDlgSheet() override;
    void Serialize(CArchive& ar) override;
    BOOL IsIdFree(int16_t id) const { return m_nID != id && m_pages.IsIdFree(id); }

    int16_t m_nID = 0;
    int16_t m_nValue1 = 0;
    int16_t m_nValue2 = 0;
    int16_t m_nX = 0;
    int16_t m_nY = 0;
    int16_t m_bModal = 0;
    int16_t m_nHeight = 0;
    int16_t m_nWidth = 0;
    int16_t m_bScalable = 0;
    CPXTabDlgPageArray m_pages;
    CString m_strTitle;
    VynBinding m_binding1;
    VynBinding m_binding2;
};

PANORIX_ELEMENT_ARRAY(CPXMenuArray, CPXMenu)
PANORIX_ELEMENT_ARRAY(CPXNavBarArray, CPXNavBar)
PANORIX_ELEMENT_ARRAY(CPXDataWinArray, CPXDataWin)
PANORIX_ELEMENT_ARRAY(CPXDiagWinArray, CPXDiagWin)
PANORIX_ELEMENT_ARRAY(CPXDataNavWinArray, CPXDataNavWin)
PANORIX_ELEMENT_ARRAY(CPXDlgWinArray, CPXDlgWin)
PANORIX_ELEMENT_ARRAY(CPXTabDlgSheetArray, CPXTabDlgSheet)

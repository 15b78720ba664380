#include "panorix/pxwindows.h"

#include "serialize.h"

IMPLEMENT_SERIAL(CPXMenu, CObject, 1)
IMPLEMENT_SERIAL(CPXNavBar, CObject, 1)
IMPLEMENT_SERIAL(CPXDataWin, CObject, 1)
IMPLEMENT_SERIAL(CPXDiagWin, CObject, 1)
IMPLEMENT_SERIAL(CPXDataNavWin, CObject, 1)
IMPLEMENT_SERIAL(CPXDlgWin, CObject, 1)
IMPLEMENT_SERIAL(CPXTabDlgPage, CObject, 1)
IMPLEMENT_SERIAL(CPXTabDlgSheet, CObject, 1)
IMPLEMENT_SERIAL(CPXTabDlgPageArray, CObject, 1)
IMPLEMENT_SERIAL(CPXMenuArray, CObject, 1)
IMPLEMENT_SERIAL(CPXNavBarArray, CObject, 1)
IMPLEMENT_SERIAL(CPXDataWinArray, CObject, 1)
IMPLEMENT_SERIAL(CPXDiagWinArray, CObject, 1)
IMPLEMENT_SERIAL(CPXDataNavWinArray, CObject, 1)
IMPLEMENT_SERIAL(CPXDlgWinArray, CObject, 1)
IMPLEMENT_SERIAL(CPXTabDlgSheetArray, CObject, 1)

using panorix::Exchange;

void VynBinding::Serialize(CArchive& ar)
{
    Exchange(ar, m_nCommand, m_nKeyword, m_nElement, m_nPrecision, m_bShowUnits, m_nDataType, m_nElementCount,
             m_nSymbolType, m_nUnits, m_strText);
}

CPXMenu::~CPXMenu() = default;

void CPXMenu::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_nID, m_nValue1, m_nValue2, m_nScreen);
    m_rootCase.Serialize(ar);
}

CPXNavBar::~CPXNavBar() = default;

void CPXNavBar::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_nID, m_nValue1, m_nValue2, m_nScreen, m_nValue3);
    m_rootCase.Serialize(ar);
}

CPXDataWin::~CPXDataWin() = default;

void CPXDataWin::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_nID, m_nValue1, m_nValue2, m_nScreen, m_nHeight, m_nSubScreen);
    m_rootCase.Serialize(ar);
}

CPXDiagWin::~CPXDiagWin() = default;

void CPXDiagWin::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_nID, m_nValue1, m_nValue2, m_nScreen, m_nSubScreen);
    m_rootCase.Serialize(ar);
}

CPXDataNavWin::~CPXDataNavWin() = default;

void CPXDataNavWin::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_nID, m_nValue1, m_nValue2, m_nScreen, m_nValue3, m_nValue4);
    m_rootCase.Serialize(ar);
}

CPXDlgWin::~CPXDlgWin() = default;

// The cache puts the title and bindings before the root case.
void CPXDlgWin::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_nID, m_nValue1, m_nValue2, m_nX, m_nY, m_bModal, m_nHeight, m_nWidth, m_bScalable,
             m_strTitle);
    m_binding1.Serialize(ar);
    m_binding2.Serialize(ar);
    m_rootCase.Serialize(ar);
}

CPXTabDlgPage::~CPXTabDlgPage() = default;

void CPXTabDlgPage::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_nID, m_nValue1, m_nValue2, m_strCaption);
    m_rootCase.Serialize(ar);
}

CPXTabDlgSheet::~CPXTabDlgSheet()
{
    m_pages.DeleteAll();
}

// The pages follow the bindings.
void CPXTabDlgSheet::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_nID, m_nValue1, m_nValue2, m_nX, m_nY, m_bModal, m_nHeight, m_nWidth, m_bScalable,
             m_strTitle);
    m_binding1.Serialize(ar);
    m_binding2.Serialize(ar);
    m_pages.Serialize(ar);
}

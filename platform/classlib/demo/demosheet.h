// The demo's property sheet: the document's values on three pages, each
// checked before it may be left.
#pragma once

#include "classlib.h"

namespace demo {

class CDemoDoc;

class CYearPage : public CPropertyPage {
public:
    CYearPage();
    void DoDataExchange(CDataExchange* pDX) override;
    int m_nYear = 0;
};

class CSharePage : public CPropertyPage {
public:
    CSharePage();
    void DoDataExchange(CDataExchange* pDX) override;
    double m_dShare = 0;
};

class CUnitsPage : public CPropertyPage {
public:
    CUnitsPage();
    void DoDataExchange(CDataExchange* pDX) override;
    int m_nMetric = 0;
};

class CDemoSheet : public CPropertySheet {
public:
    explicit CDemoSheet(CDemoDoc& document, CWnd* pParent = nullptr);
    // Runs the sheet; on OK the document takes the pages' values.
    int Edit();

    CDemoDoc& m_document;
    CYearPage m_yearPage;
    CSharePage m_sharePage;
    CUnitsPage m_unitsPage;
};

} // namespace demo

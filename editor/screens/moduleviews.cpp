#include "moduleviews.h"

#include "frameservices.h"

#include "win/exports.h"

#include <string>

IMPLEMENT_DYNAMIC(CModuleView, CPanorixFormView)
IMPLEMENT_DYNCREATE(CLocateScrn, CModuleView)
IMPLEMENT_DYNCREATE(CBldgScrn, CModuleView)
IMPLEMENT_DYNCREATE(CEditFlrScrn, CModuleView)

void CModuleView::OnInitialUpdate()
{
    m_nNavBarFlags = MainFrameNavBarFlags();
    win::SayUnfinished("VELORA", std::string(m_pszName) + "::OnInitialUpdate",
                       "the module's diagram and data window");
    CPanorixFormView::OnInitialUpdate();
}

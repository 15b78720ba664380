#include "geometry/geometryviews.h"

#include "base/editorstate.h"
#include "geometry/bldgscrn.h"
#include "plan/geometrystate.h"
#include "screens/frameservices.h"
#include "screens/screenservices.h"

#include "prisma/prisma.h"
#include "tessaro/tessaro.h"

namespace {

// The active view when it draws the building or a floor plan; null
// otherwise.
CView* GeometryView()
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CView* view = frame ? frame->GetActiveView() : nullptr;
    const int16_t state = CurrentModuleState;
    if (!view || !view->IsKindOf(RUNTIME_CLASS(CBldgScrn)) ||
        !(CBldgScrn::ThreeDState(state) || CBldgScrn::FlatPlanState(state)))
        return nullptr;
    return view;
}

} // namespace

void ForgetGeometryViews()
{
    THREEDRESETDATA();
    ResetLookupCaches(0);
    TheGeometryState.ViewsGeometry = tessaro::internal::TessaroGeometryChanges();
    // A part of the view left as it was would show the old building beside
    // the new one.
    TheGeometryState.ViewsRepaintOwed = 1;
}

void BringGeometryViewsUpToDate()
{
    if (!GeometryView() || !TheCoreState.GeometryUpdatesEnabled || !GETVYNVALID() ||
        tessaro::internal::TessaroGeometryChanges() == TheGeometryState.ViewsGeometry)
        return;
    ForgetGeometryViews();
}

void NoteGeometryViewDrawn()
{
    TheGeometryState.ViewsRepaintOwed = 0;
}

void BringGeometryViewsUpToDateAtRest()
{
    BringGeometryViewsUpToDate();
    if (!TheGeometryState.ViewsRepaintOwed)
        return;
    TheGeometryState.ViewsRepaintOwed = 0;
    // The view first, then its controls over it.
    if (CView* view = GeometryView())
        ::RedrawWindow(view->m_hWnd, nullptr, HRGN(),
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

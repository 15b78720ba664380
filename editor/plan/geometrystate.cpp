#include "plan/geometrystate.h"

#include "plan/planpointpool.h"
#include "plan/plantree.h"

#include <memory>

GeometryState TheGeometryState;

void ResetGeometryState()
{
    ReleasePlanTree();
    FreePlanPointPool();
    // Made anew in place, so that the references bound to its members stay.
    const uint64_t loads = TheGeometryState.PlanTreeLoads;
    std::destroy_at(&TheGeometryState);
    std::construct_at(&TheGeometryState);
    TheGeometryState.PlanTreeLoads = loads;
}

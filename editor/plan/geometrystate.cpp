#include "plan/geometrystate.h"

#include "plan/planpointpool.h"

#include <memory>

GeometryState TheGeometryState;

void ResetGeometryState()
{
    FreePlanPointPool();
    // Made anew in place, so that the references bound to its members stay.
    std::destroy_at(&TheGeometryState);
    std::construct_at(&TheGeometryState);
}

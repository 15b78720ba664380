/*
 * Forwards both calls through one function-local static record of function pointers; while a
 * pointer is unset, the call returns 0 or does nothing.
 */
#include "geometry/bldgservices.h"

BuildingViewServices& TheBuildingViewServices()
{
    static BuildingViewServices services;
    return services;
}

uint16_t CommandToNavTarget(int32_t command)
{
    auto target = TheBuildingViewServices().commandToNavTarget;
    return target ? target(command) : 0;
}

void ChangeProjectView(CDocument* document, ViewChange change, int16_t amount)
{
    if (auto turn = TheBuildingViewServices().changeProjectView)
        turn(document, change, amount);
}

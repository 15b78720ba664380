// The building view's call points of the plant schematic (states 17 to 32
// with PlantDiagramState 17). Until the schematic is built the plant states
// show their diagram window only.
#include "geometry/bldgscrn.h"

#include "win/exports.h"

void CBldgScrn::LayOutPlantSchematic()
{
    win::SayUnfinished("VELORA", "CBldgScrn::LayOutPlantSchematic", "the plant schematic's controls");
}

void CBldgScrn::DrawPlantSchematic(CDC*)
{
    win::SayUnfinished("VELORA", "CBldgScrn::DrawPlantSchematic", "the plant schematic");
}

bool CBldgScrn::PlantLayoutMustChange()
{
    return false;
}

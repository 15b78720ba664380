// The building view's plant schematic (states 17 to 32 with PlantDiagramState
// 17): its buttons laid out in the height the view leaves for it, its band
// drawn in the diagram's client area, the stacks' element lists filled and
// their choices passed to the buttons that opened them.
#include "geometry/bldgscrn.h"
#include "geometry/plantschematic.h"

void CBldgScrn::LayOutPlantSchematic()
{
    BuildPlantSchematic(this, PlantMetricsForHeight(AvailableHeight));
}

void CBldgScrn::DrawPlantSchematic(CDC* dc)
{
    DrawPlantLoop(dc, DiagramClientRect(), this);
}

bool CBldgScrn::PlantLayoutMustChange()
{
    return SyncPlantComponent(this) == 0;
}

LRESULT CBldgScrn::OnFillElemList(WPARAM stack, LPARAM list)
{
    return FillPlantElementList(stack, list);
}

void CBldgScrn::OnPlantElementChoice()
{
    ChoosePlantElement(this);
}

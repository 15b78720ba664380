// The polygon fixture (a floor of 20 by 10 drawn from its own polygon, with
// spaces whose polygons lie on it in the ways a new space's polygon can) as
// the model, with the plan fixture's screen. Edits are not tracked, as
// while the Polygon Data dialog is open.
#pragma once

#include "PlanModel.h"

#include "base/editorstate.h"

class PolygonModel : public PlanModel {
protected:
    PolygonModel() : PlanModel("/editor/geometry/tests/POLYBLDG", "POLYBLDG.INP") {}

    void SetUp() override
    {
        PlanModel::SetUp();
        TheCoreState.EditTrackingOn = 0;
    }
    void TearDown() override
    {
        TheCoreState.EditTrackingOn = 1;
        PlanModel::TearDown();
    }
};

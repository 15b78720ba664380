// The graph controls of the screens: a construction's heat transfer and a
// glass's optical properties, drawn through the graph kit.
#pragma once

#include "screens/screenpaint.h"

// The graph control of a GRAPH record; null while none could be made.
CWnd* CreateGraphControl(CWnd* parent, const CPXControl& record, const RecordPlacement& placement);

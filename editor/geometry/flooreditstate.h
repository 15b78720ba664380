// The floor editor's program-wide state in one record, as the core keeps
// its own (base/editorstate.h), reset with it.
#pragma once

#include "classlib.h"

#include <cstdint>

struct FloorEditState {
    // The bay type shown (-1 none, 0 exterior, 1 interior, 2 underground)
    // and each type's selected bay; they outlive the screen.
    int16_t SelectedBayType = 0;
    int32_t SelectedBay[3] = {20000, 20010, 20020};
    // Set until the first floor editing screen made its controls.
    int16_t FirstInitialUpdate = 1;
    // The last exact and grid coordinates the diagram reported.
    float ExactX = 0;
    float ExactY = 0;
    float GridX = 0;
    // The floor diagram's window class, registered with the first diagram.
    CString DiagramClassName;
};

extern FloorEditState TheFloorEditState;

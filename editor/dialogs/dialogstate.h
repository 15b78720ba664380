// The component dialogs' program-wide state in one record, as the core
// keeps its own (editorstate.h): the documented names are references to its
// members.
#pragma once

#include "dialogs/componenttypes.h"

#include <cstdint>

struct DialogsState {
    // componenttypes.h
    int16_t ComponentTypeCommandIndex[ComponentTypeCount] = {};
    int16_t SectionCommandIndex[SectionCommandCount] = {};
    int16_t TitleCommandIndex = 0;
    int16_t ComponentTypeTableLoaded = 0;
};

extern DialogsState TheDialogsState;

// The record back to its start values.
void ResetDialogsState();

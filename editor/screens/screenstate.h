// The data screens' program-wide state in one record, as the core keeps its
// own (editorstate.h): the documented names are references to its members.
#pragma once

#include "classlib.h"
#include "screens/componenttypes.h"

#include <cstdint>

struct ScreensState {
    int16_t DiagramDrawnFlag = 0;      // screenservices.h
    int16_t MenuFirstPaintPending = 1; // vlmenu.h
    HWND IconElementList = nullptr;    // iconbtn.h: the pop-up list open now
    // kapcontrols.h
    WNDPROC KapEditSystemProc = nullptr;
    WNDPROC KapComboBoxSystemProc = nullptr;
    WNDPROC KapButtonSystemProc = nullptr;
    WNDPROC KapBitmapButtonSystemProc = nullptr;
    // componenttypes.h
    int16_t ComponentTypeCommandIndex[ComponentTypeCount] = {};
    int16_t SectionCommandIndex[SectionCommandCount] = {};
    int16_t TitleCommandIndex = 0;
    int16_t ComponentTypeTableLoaded = 0;
};

extern ScreensState TheScreensState;

// The record back to its start values.
void ResetScreensState();

// The settings of the polygon editor (2011 to 2044) and the floor diagram
// (2051 to 2054) that screens reach by project-data id like the project's
// own settings, but that live here and are not saved with the project. All
// are floats except 2025, 2026, 2031 and 2041; 10001 is the floor editor's.
#pragma once

#include <cstdint>

class CWnd;

// The storage of a float setting, null when the id is not one.
float* GeometryFloatSetting(int16_t id);
// The storage of an int16 setting (2025, 2026, 2031, 2041, 10001), null
// when the id is not one.
int16_t* GeometryShortSetting(int16_t id);

// While a new POLYGON is made for the POLYGON keyword of a component: 1 a
// FLOOR, 2 a SPACE, 3 a wall; 0 otherwise. Set and cleared by the combo box
// that creates it, read by the polygon dialog the creation opens.
extern int16_t& PolygonAssignMode;
// 1 while a pop-up element list of the building view is open: the view skips
// redrawing; the list clears it when it closes itself.
extern int16_t& PopupListOpen;
extern int16_t& ElementListOpenFlag;

// The polygon assignment's steps: keeps the polygon diagram's settings
// 2025-2029 and sets them for the assignment of PolygonAssignMode; puts the
// kept ones back.
void SavePolygonDiagramSettings();
void RestorePolygonDiagramSettings();
// Done by the geometry views through the record below, which they fill when
// the program starts (before, the calls do nothing, 0): LOCATION, X, Y and
// AZIMUTH of the SPACE (-1: the active one) back to their defaults, the last
// reset refreshing the windows for the control; and after a POLYGON was
// assigned to a SPACE, the polygon's origin moved to 0,0 keeping the space
// in place, when the user agrees (1 when done).
void ResetSpacePlacement(CWnd* frame, CWnd* control, int32_t space);
int16_t ShiftAndRotatePoly(CWnd* frame, CWnd* control, int32_t floor, int32_t space);
struct PolygonAssignServices {
    void (*resetSpacePlacement)(CWnd* frame, CWnd* control, int32_t space) = nullptr;
    int16_t (*shiftAndRotatePoly)(CWnd* frame, CWnd* control, int32_t floor, int32_t space) = nullptr;
};
PolygonAssignServices& ThePolygonAssignServices();

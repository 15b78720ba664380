// What the building view asks of the rooms above it: the navigation targets
// (the navigation's; the module states' commands are declared with the
// frame's services), and the 3-D views' cameras of the project document
// (the frame's). Each goes through the record below, which those rooms
// fill when the program starts; before, the calls do nothing (0).
#pragma once

#include <cstdint>

class CDocument;

// The target of the navigation-target table's first row of the command;
// 0 when none or the table cannot be loaded.
uint16_t CommandToNavTarget(int32_t command);

// A change of the camera of the building's 3-D view (state 4) or of the 3-D
// plan (the other states): the azimuth turned and wrapped into 0-360, the
// polar angle tilted within 0-180, the view angle within 1-179, the
// distance within 1-32700.
enum class ViewChange { Rotate, Tilt, ViewAngle, Distance };
void ChangeProjectView(CDocument* document, ViewChange change, int16_t amount);

struct BuildingViewServices {
    uint16_t (*commandToNavTarget)(int32_t command) = nullptr;
    void (*changeProjectView)(CDocument* document, ViewChange change, int16_t amount) = nullptr;
};
BuildingViewServices& TheBuildingViewServices();

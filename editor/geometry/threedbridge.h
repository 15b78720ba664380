// Every call of the building view into the 3-D library goes through this
// small object: the colours of VELORA.INI, the project's display flags and
// camera, the component to highlight and the plan tree go in; drawings and
// picks come out. It has no data: the library keeps one scene.
#pragma once

#include "classlib.h"
#include "classlib/dc.h"

#include <cstdint>

class CDocument;
class CLongArray;
class CView;

inline constexpr int ThreeDFlagCount = 11;
// 0 until the colours were handed to the library (once per program run).
extern int16_t& ThreeDColorsLoaded;
// The display flags last handed to the library.
extern int16_t (&LastDisplayFlags)[ThreeDFlagCount];

// Hands the library the 18 kinds' colours of VELORA.INI [3DDisplaySettings]
// ("3DBlack..." or "3DWhite..." keys by the background), as entries i and
// i + 18, each value doubled.
void Load3DColors();

class CThreeDBridge {
public:
    // THREEDINIT; the colours the first time.
    void Init();
    void Close();
    // The scene is built again at the next drawing.
    void Reset();
    // The active component of the state's command is highlighted.
    void SetHighlight();
    // The building scene with the display flags of the view's document.
    void SetupScene(CView* view);
    // The floor-plan scene of CurrentPlanFloor, every kind shown; the
    // positions are the highlighted element's (-1 where unset).
    void SetupFloorPlan(int16_t category, int16_t space, int16_t wall, int16_t opening, int16_t showAll,
                        int16_t withChildren);
    // In state 4: 1 when a display flag of the current project differs from
    // LastDisplayFlags; 0 in every other state.
    int16_t FlagsChanged();
    // The camera of the current project (the building's in state 4, the
    // plan's otherwise), then the scene in outline or in full.
    void Outline(CDC* dc, const RECT& rect);
    void Draw(CDC* dc, const RECT& rect);
    // Appends the references of the facets under the point, at most 100, in
    // the order found (a component once per facet).
    void SelectPoint(CDC* dc, POINT point, CLongArray& references);
};

/*
 * Passes the editor's state to the 3-D library's global calls. Colours are read from the settings
 * file once per run and display flags from the project; the camera is set on each drawing, along
 * with the highlighted component. SetupScene and SetupFloorPlan both record the flags they hand
 * over in LastDisplayFlags, so FlagsChanged can later compare the project's flags with them.
 * Outline and Draw set the camera before drawing, and SelectPoint reads back the references under
 * a point.
 */
#include "geometry/threedbridge.h"

#include "base/drawing.h"
#include "base/inifile.h"
#include "plan/geometrystate.h"
#include "plan/plantree.h"
#include "screens/frameservices.h"
#include "screens/screenservices.h"

#include "prisma/prisma.h"
#include "tessaro/tessaro.h"
#include "typedarrays.h"

#include <cstdio>

// Bound to a member of the shared geometry record; when ResetGeometryState makes that record anew,
// this returns to 0 and the next Init loads the colours again.
constinit int16_t& ThreeDColorsLoaded = TheGeometryState.ThreeDColorsLoaded;
constinit int16_t (&LastDisplayFlags)[ThreeDFlagCount] = TheGeometryState.LastDisplayFlags;

namespace {

constexpr int ThreeDKinds = 18;
constexpr const char* KindNames[ThreeDKinds] = {
    "Floor",   "Space", "BldgShade",   "FixedShade", "ExtWall",      "IntWall",
    "UndWall", "Roof",  "Ceiling",     "ExtFloor",   "IntFloor",     "UndFloor",
    "Window",  "Door",  "WinOverhang", "WinFin",     "DoorOverhang", "DoorFin",
};
constexpr const char* ComponentNames[6] = {"Red", "Green", "Blue", "FrameRed", "FrameGreen", "FrameBlue"};

// The first display-flag setting; the others follow every 10.
constexpr int16_t FirstDisplayFlagSetting = 345;

int16_t Setting(void* value)
{
    return value ? *static_cast<int16_t*>(value) : 0;
}

int16_t DisplayFlagSetting(CDocument* document, int i)
{
    // Flag 0 reads setting 345, flag 3 reads 375 and flag 10 reads 445; a setting with no storage
    // counts as 0.
    return Setting(ProjectSettingOf(document, static_cast<int16_t>(FirstDisplayFlagSetting + 10 * i)));
}

// The camera of the building (state 4) or of the plan, and the background.
// The eye is placed from the target, which the scene centres on itself when
// it is built: it is built first, so that the first drawing of a scene is
// the one every later drawing repeats.
void SetControlData()
{
    THREEDSETUPDATA();
    const bool building = CurrentModuleState == 4;
    auto value = [&](int16_t buildingId, int16_t planId) {
        return Setting(CurrentProjectSetting(building ? buildingId : planId));
    };
    // The module state picks one of two settings for each camera value; the second-to-last
    // argument is that setting minus 1, so a missing setting (read as 0) gives -1.
    THREEDSETCONTROLDATA(50, 30, 100, value(321, 561), value(301, 541), value(311, 551), value(331, 571),
                         BlackDiagramBackground ? 1 : 0, static_cast<SHORT>(value(341, 581) - 1),
                         GetBuildingAzimuth());
}

} // namespace

void Load3DColors()
{
    const char* prefix = BlackDiagramBackground ? "3DBlack" : "3DWhite";
    for (SHORT kind = 0; kind < ThreeDKinds; ++kind) {
        LONG values[6];
        for (int j = 0; j < 6; ++j) {
            char key[64];
            // For a black background, kind 4 and component 0 the key is "3DBlackExtWallRed"; a key
            // absent from the file reads as 0.
            std::snprintf(key, sizeof key, "%s%s%s", prefix, KindNames[kind], ComponentNames[j]);
            // Doubled without a clamp: the library keeps the low word and
            // the renderer halves the words it reads, clamping at 510.
            values[j] = static_cast<LONG>(2 * static_cast<int64_t>(GetIniInt("3DDisplaySettings", key, 0)));
        }
        THREEDSETCOLORS(kind, values);
        // Kinds 0 and 18, 1 and 19, and so on share the same six values.
        THREEDSETCOLORS(static_cast<SHORT>(kind + ThreeDKinds), values);
    }
}

void CThreeDBridge::Init()
{
    THREEDINIT();
    // The colours follow the background in force at the first Init; a later change of background
    // applies only once the flag is back at 0.
    if (!ThreeDColorsLoaded) {
        Load3DColors();
        ThreeDColorsLoaded = 1;
    }
}

void CThreeDBridge::Close()
{
    THREEDCLOSE();
}

void CThreeDBridge::Reset()
{
    THREEDRESETDATA();
}

void CThreeDBridge::SetHighlight()
{
    THREEDSETHILITE(GETACTIVEVYNREFERENCE(ModuleStateToCommand(CurrentModuleState)));
}

void CThreeDBridge::SetupScene(CView* view)
{
    SetHighlight();
    CDocument* document = view ? view->GetDocument() : nullptr;
    for (int i = 0; i < ThreeDFlagCount; ++i)
        LastDisplayFlags[i] = DisplayFlagSetting(document, i);
    THREEDSETDISPLAYFLAGS(LastDisplayFlags);
    THREEDSETUPDATA();
}

void CThreeDBridge::SetupFloorPlan(int16_t category, int16_t space, int16_t wall, int16_t opening,
                                   int16_t showAll, int16_t withChildren)
{
    SetHighlight();
    // With every flag at 1, FlagsChanged in state 4 reports a change unless every project flag is
    // also 1.
    for (int16_t& flag : LastDisplayFlags)
        flag = 1;
    THREEDSETDISPLAYFLAGS(LastDisplayFlags);
    THREEDSETUPFLOORPLANDATA(category, space, wall, opening, showAll, withChildren, CurrentPlanFloor);
}

int16_t CThreeDBridge::FlagsChanged()
{
    if (CurrentModuleState != 4)
        return 0;
    for (int i = 0; i < ThreeDFlagCount; ++i)
        if (DisplayFlagSetting(nullptr, i) != LastDisplayFlags[i])
            return 1;
    return 0;
}

void CThreeDBridge::Outline(CDC* dc, const RECT& rect)
{
    SetControlData();
    THREEDOUTLINE(dc, &rect);
}

void CThreeDBridge::Draw(CDC* dc, const RECT& rect)
{
    SetControlData();
    THREEDDRAW(dc, &rect);
}

void CThreeDBridge::SelectPoint(CDC* dc, POINT point, CLongArray& references)
{
    constexpr SHORT Maximum = 100;
    LONG found[Maximum] = {};
    const SHORT count = THREEDSELECTPOINT(dc, &point, Maximum, found);
    // Bounded by both the returned count and the buffer, so a count above 100 adds 100 references
    // and a count of 0 or below adds none.
    for (SHORT i = 0; i < count && i < Maximum; ++i)
        references.Add(found[i]);
}

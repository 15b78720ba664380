// The editor's program-wide state put back as a new process has it, so that
// one process can run the editor again and again.
#include "base/editorstate.h"
#include "app/veloraapp.h"
#include "app/veloradoc.h"
#include "base/drawing.h"
#include "commands/editcommit.h"
#include "commands/navigation.h"
#include "geometry/geometryservices.h"
#include "plan/floorplanindex.h"
#include "plan/geometrysettings.h"
#include "plan/planpointpool.h"
#include "screens/componenttypes.h"
#include "screens/kapcontrols.h"
#include "screens/screenservices.h"

#include "harness/headless.h"
#include "win/usercalls.h"

#include <gtest/gtest.h>

namespace {

// Every record is reached through the documented names, as the program
// reaches it; what the records own (the shared drawing objects, the
// symbol-list buffer, the plan points) is released, which the leak check
// of the sanitizer build sees.
TEST(EditorState, ResetGivesTheNamesTheirStartValuesAndReleasesWhatTheRecordsOwn)
{
    harness::HeadlessProgram program;
    HWND window = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, HWND{}, HMENU{},
                               HINSTANCE{}, nullptr);
    InitSharedGdiObjects(CWnd::FromHandle(window));
    ASSERT_NE(SharedDrawing, nullptr);
    ASSERT_NE(SymbolListBuffer, nullptr);
    ASSERT_NE(Get2DGeometryPtr(3), nullptr);

    InStartup = 1;
    LastBuildingModule = 9;
    ProjectDirectory = "C:\\VELORA\\PROJECTS\\OFFICE\\";
    EditTrackingOn = 0;
    ChangedSymbolCommands.Add(5);
    PlantDiagramState = 20;
    TextColorRed[3] = 7;
    DiagramDrawnFlag = 1;
    KapEditSystemProc = ::DefWindowProc;
    ComponentTypeCommandIndex[2] = 11;
    ComponentTypeTableLoaded = 1;
    FloorPlanIndexTable[FloorPlanSpace] = 4;
    *GeometryFloatSetting(2021) = 9;
    *GeometryShortSetting(10001) = 1;

    ResetEditorState();
    DestroyWindow(window);

    EXPECT_EQ(SharedDrawing, nullptr);
    EXPECT_EQ(SymbolListBuffer, nullptr);
    EXPECT_EQ(ThePlanPointPool().BlockCount(), 0);
    EXPECT_EQ(InStartup, 0);
    EXPECT_EQ(LastBuildingModule, 4);
    EXPECT_TRUE(ProjectDirectory.IsEmpty());
    EXPECT_EQ(EditTrackingOn, 1);
    EXPECT_EQ(ChangedSymbolCommands.GetSize(), 0);
    EXPECT_EQ(PlantDiagramState, 17);
    EXPECT_EQ(TextColorRed[3], 0);
    EXPECT_EQ(DiagramDrawnFlag, 0);
    EXPECT_EQ(KapEditSystemProc, nullptr);
    EXPECT_EQ(ComponentTypeCommandIndex[2], 0);
    EXPECT_EQ(ComponentTypeTableLoaded, 0);
    EXPECT_EQ(FloorPlanIndexTable[FloorPlanSpace], 0);
    EXPECT_EQ(*GeometryFloatSetting(2021), 2.0f);
    EXPECT_EQ(*GeometryShortSetting(10001), 0);
}

} // namespace

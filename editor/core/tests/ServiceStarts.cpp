// The services of the screens and the geometry code that the core calls
// and that are built whole already: the control classes and the plan
// code's index table.
#include "dialogservices.h"
#include "drawing.h"
#include "floorplanindex.h"
#include "geometryservices.h"
#include "kapcontrols.h"
#include "screenservices.h"

#include "harness/drives.h"
#include "harness/headless.h"
#include "harness/messageboxes.h"
#include "keyvant/keyvant.h"
#include "win/usercalls.h"

#include <gtest/gtest.h>

TEST(ControlClasses, AreSuperclassesOfTheSystemControlsKeepingTheirProcedures)
{
    harness::HeadlessProgram program;
    RegisterControlClasses();
    EXPECT_TRUE(RegisterKapEditClass()); // again: registered by this module already
    struct Case {
        const char* name;
        const char* system;
        WNDPROC kept;
    };
    const Case cases[] = {
        {"kapedit", "edit", KapEditSystemProc},
        {"kapcombobox", "combobox", KapComboBoxSystemProc},
        {"kapbutton", "button", KapButtonSystemProc},
        {"kapbitmapbutton", "button", KapBitmapButtonSystemProc},
    };
    for (const Case& c : cases) {
        WNDCLASS ours{}, system{};
        ASSERT_TRUE(GetClassInfo(AfxGetInstanceHandle(), c.name, &ours)) << c.name;
        ASSERT_TRUE(GetClassInfo(HINSTANCE{}, c.system, &system));
        EXPECT_TRUE(ours.lpfnWndProc == system.lpfnWndProc) << c.name;
        EXPECT_TRUE(c.kept == system.lpfnWndProc) << c.name;
        HWND control = CreateWindow(c.name, "x", WS_POPUP, 0, 0, 10, 10, HWND{}, HMENU{},
                                    AfxGetInstanceHandle(), nullptr);
        EXPECT_TRUE(control) << c.name;
        DestroyWindow(control);
    }
}

TEST(FloorPlanIndexes, ResolveFromTheShippedVocabulary)
{
    std::string vocabulary = harness::ImageDirectory() + "/VELORA/QENZ/VYNKEYS.DEF";
    ASSERT_TRUE(LOADVYNKEYFILE(vocabulary.c_str(), "VYNKEYS.DEF", nullptr));
    harness::MessageBoxRecorder boxes;
    EXPECT_EQ(LoadFloorKeywordIndices(nullptr), 1);
    EXPECT_EQ(boxes.Texts(), "");
    VynInfo window;
    window.commandName = "WINDOW";
    ASSERT_TRUE(GETVYNINFO(&window, 1));
    EXPECT_EQ(FloorPlanIndexTable[FloorPlanWindow], window.command);
    for (int entry = 0; entry < FloorPlanIndexCount; ++entry)
        EXPECT_GT(FloorPlanIndexTable[entry], 0) << entry;
    EXPECT_NE(FloorPlanIndexTable[FloorPlanPolygonVertex1],
              FloorPlanIndexTable[FloorPlanPolygonVertex1 + 29]);
    std::fill(std::begin(FloorPlanIndexTable), std::end(FloorPlanIndexTable), int16_t(0));
}

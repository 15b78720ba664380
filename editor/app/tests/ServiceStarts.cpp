// The services of the screens and the plan code that the application calls
// and that are built whole already: the control classes and the plan
// code's index table.
#include "base/drawing.h"
#include "dialogs/dialogservices.h"
#include "geometry/geometryservices.h"
#include "plan/floorplanindex.h"
#include "screens/kapcombo.h"
#include "screens/kapcontrols.h"
#include "screens/screenservices.h"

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
        const char* objectClass; // what a window made without an object gets; null: none
    };
    const Case cases[] = {
        {"kapedit", "edit", KapEditSystemProc, "CKAPEdit"},
        {"kapcombobox", "combobox", KapComboBoxSystemProc, "CKAPComboBox"},
        {"kapbutton", "button", KapButtonSystemProc, "CKAPButton"},
        {"kapbitmapbutton", "button", KapBitmapButtonSystemProc, "CKAPBmpButton"},
    };
    for (const Case& c : cases) {
        WNDCLASS ours{}, system{};
        ASSERT_TRUE(GetClassInfo(AfxGetInstanceHandle(), c.name, &ours)) << c.name;
        ASSERT_TRUE(GetClassInfo(HINSTANCE{}, c.system, &system));
        EXPECT_EQ(ours.lpfnWndProc == system.lpfnWndProc, !c.objectClass) << c.name;
        EXPECT_TRUE(c.kept == system.lpfnWndProc) << c.name;
        HWND control = CreateWindow(c.name, "x", WS_POPUP, 0, 0, 10, 10, HWND{}, HMENU{},
                                    AfxGetInstanceHandle(), nullptr);
        EXPECT_TRUE(control) << c.name;
        // A window made without an object (as a dialog template makes it)
        // gets one of its class that goes with the window.
        if (c.objectClass) {
            CWnd* object = CWnd::FromHandlePermanent(control);
            ASSERT_TRUE(object) << c.name;
            EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, c.objectClass);
        }
        if (auto* edit = dynamic_cast<CKAPEdit*>(CWnd::FromHandlePermanent(control))) {
            EXPECT_EQ(edit->m_bClassCreated, 1);
            EXPECT_EQ(edit->m_binding.command, 0) << "unbound";
            CString text;
            edit->GetWindowText(text);
            EXPECT_STREQ(text, "VL 0") << "no project setting 0";
        }
        DestroyWindow(control); // the object goes with it
        EXPECT_EQ(CWnd::FromHandlePermanent(control), nullptr) << c.name;
    }
}

// Runs before the vocabulary of the next test is loaded (one per process):
// every lookup fails, the vertices are skipped after the first failure, and
// one message names the rest.
TEST(FloorPlanIndexes, WithoutAVocabularyOneMessageNamesEveryFailure)
{
    VynInfo floor;
    floor.commandName = "FLOOR";
    if (GETVYNINFO(&floor, 1))
        GTEST_SKIP() << "a vocabulary is loaded already";
    harness::MessageBoxRecorder boxes;
    EXPECT_EQ(LoadFloorKeywordIndices(nullptr), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Velora Error");
    EXPECT_EQ(
        boxes.Shown()[0].text,
        "Error encountered loading VYN Command/Keyword index for: FLOOR:POLYGON, FLOOR:WIDTH, FLOOR:DEPTH, "
        "FLOOR:SPACES, SPACE:POLYGON, SPACE:WIDTH, SPACE:DEPTH, SPACE:X, SPACE:Y, SPACE:AZIMUTH, "
        "SPACE:LOCATION, SPACE:ZONE-TYPE, EXTERIOR-WALL:SURFACE-TYPE, EXTERIOR-WALL:POLYGON, "
        "INTERIOR-WALL:SURFACE-TYPE, INTERIOR-WALL:POLYGON, UNDERGROUND-WALL:SURFACE-TYPE, "
        "UNDERGROUND-WALL:POLYGON, WINDOW, DOOR, BUILDING-SHADE, FIXED-SHADE, CURVE-FIT");
    EXPECT_EQ(FloorPlanIndexTable[FloorPlanWindow], 0);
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

// The records through which a room calls the rooms above it: in a program
// linked from every room, each higher room has filled every entry by the
// time the program runs, so no call up silently does nothing.
#include "app/appservices.h"
#include "commands/runservices.h"
#include "dialogs/dialogservices.h"
#include "geometry/bldgservices.h"
#include "plan/geometrysettings.h"
#include "screens/controlservices.h"
#include "screens/frameservices.h"
#include "screens/screenservices.h"

#include <gtest/gtest.h>

namespace {

// Each entry pairs a printable label with whether the member held a pointer when the array was
// built, so the check happens at initialisation and the loop below only reports it.
struct Entry {
    // The record's name and the member's name joined by a dot, such as "app.checkComponents"; it
    // is a string literal, so it stays valid for the whole run.
    const char* name;
    bool filled;
};

// Both arguments are stringized and the adjacent literals join, so ENTRY(frame, barsHeight)
// becomes {"frame.barsHeight", frame.barsHeight != nullptr}. The first argument must be one of the
// local reference names below, since it serves as both text and expression, and each member must
// compare with nullptr.
#define ENTRY(record, member)                                                                                \
    Entry                                                                                                    \
    {                                                                                                        \
#record "." #member, record.member != nullptr                                                        \
    }

} // namespace

// The test reads each record through its accessor and installs nothing itself, so it sees only
// what was filled before its body runs.
TEST(RoomRecords, EveryCallUpIsInstalledAtStart)
{
    // Each record is bound by const reference and only read; an entry found null belongs to a
    // record whose installing code has not filled it.
    const AppServices& app = TheAppServices();
    const RunServices& run = TheRunServices();
    const DialogCommitServices& commit = TheDialogCommitServices();
    const BuildingViewServices& building = TheBuildingViewServices();
    const PolygonAssignServices& polygon = ThePolygonAssignServices();
    const FrameServices& frame = TheFrameServices();
    const ControlServices& control = TheControlServices();
    const ScreenEditServices& edit = TheScreenEditServices();
    // A member added to a record needs its own ENTRY line here, because a member left out of this
    // list is never checked.
    const Entry entries[] = {
        ENTRY(app, checkComponents),
        ENTRY(app, showModelAgain),
        ENTRY(app, simProgressCallback),
        ENTRY(app, navigateTo),
        ENTRY(app, screenButtonCommand),
        ENTRY(app, goTo),
        ENTRY(app, createComponent),
        ENTRY(app, deleteComponent),
        ENTRY(app, saveToLibrary),
        ENTRY(app, showAttachments),
        ENTRY(app, quickMenuCommand),
        ENTRY(app, quickMenuCommandEnabled),
        ENTRY(run, runSimulation),
        ENTRY(commit, reevaluateComponents),
        ENTRY(commit, updateDependentComponents),
        ENTRY(commit, promptRequiredKeywords),
        ENTRY(commit, resetKeywordValue),
        ENTRY(commit, runExpressionDialog),
        ENTRY(building, commandToNavTarget),
        ENTRY(building, changeProjectView),
        ENTRY(polygon, resetSpacePlacement),
        ENTRY(polygon, shiftAndRotatePoly),
        ENTRY(frame, navBarFlags),
        ENTRY(frame, barsHeight),
        ENTRY(frame, dataWindowShown),
        ENTRY(frame, navigateTo),
        ENTRY(frame, screenButtonCommand),
        ENTRY(frame, showControlStatus),
        ENTRY(frame, recalculateGeometry),
        ENTRY(frame, resetAfterComponentDeletion),
        ENTRY(frame, projectSiteLocation),
        ENTRY(frame, projectLongSetting),
        ENTRY(frame, setProjectSetting),
        ENTRY(frame, projectSettingOf),
        ENTRY(frame, storeCurrentProjectSetting),
        ENTRY(frame, projectWeatherFileName),
        ENTRY(frame, ensureModuleComponents),
        ENTRY(frame, moduleStateToCommand),
        ENTRY(frame, setQuickMenuFlags),
        ENTRY(frame, showQuickMenu),
        ENTRY(frame, runWeatherFileDialog),
        ENTRY(control, createComponentsFor),
        ENTRY(control, createComponentFromLibraryFor),
        ENTRY(control, saveComponentToLibraryFor),
        ENTRY(control, checkActiveComponent),
        ENTRY(control, confirmComponentTypeChange),
        ENTRY(control, runRenameLinkDialog),
        ENTRY(control, runDeleteDialog),
        ENTRY(control, rebuildCurrentModule),
        ENTRY(control, resetDBNavBarSelections),
        ENTRY(control, projectUserLibraryExists),
        ENTRY(control, setProjectUserLibrary),
        ENTRY(control, setCurrentProjectSetting),
        ENTRY(control, currentProjectSettingText),
        ENTRY(control, resetControlKeyword),
        ENTRY(edit, confirmAndReevaluateEdit),
        ENTRY(edit, applyControlModifications),
        ENTRY(edit, ensureTitleComponent),
        ENTRY(edit, reevaluateScreenComponent),
        ENTRY(edit, reevaluateModuleComponent),
        ENTRY(edit, isRefInCurrentlyGatheringReqKeyValueList),
        ENTRY(edit, runStartDialog),
    };
    // EXPECT is used rather than ASSERT, so a single run names every missing entry instead of
    // stopping at the first.
    for (const Entry& entry : entries)
        EXPECT_TRUE(entry.filled) << entry.name << " is not installed";
}

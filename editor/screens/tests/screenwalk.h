// The walk over the screens the installation defines, as a person meets
// them in the editor on the sample project: every definition PANORIX loaded
// (enumerated from its tables, so a definition added to the screen file is
// walked without a change here), opened through the editor's navigation
// with its "Velora Navigation" prompt answered, every case reached by
// storing the values its conditions read, every control record's window
// looked at where the definition puts it with its label, units and status
// letters drawn, one value of each control kind edited and found in the
// model, one bad value of each kind refused with the model unchanged, and
// the screen closed as a person closes it.
//
// A walk test derives from ScreenWalk (a SampleHost: the editor started on
// the sample project, its edits never saved; a walk that wants navigation's
// prompt starts it with the option "ConfirmExistence" at 1 instead, as
// ScreenWalkModules does) and, for each definition,
//
//     for (const WalkScreen& screen : LoadedScreens(WalkKind::DataWindow)) {
//         SCOPED_TRACE(screen.Trace());
//         for (const CaseRoute& route : CaseRoutes(*screen.root)) {
//             ASSERT_TRUE(ApplyRoute(route)) << route.Trace();  // the values first
//             CWnd* owner = OpenScreen(screen);
//             auto painted = PaintRecorded(owner);
//             CheckRecordWindows(owner, RouteRecords(route), place, *painted);
//             EditEachKind(owner, RouteRecords(route), findings);
//             CloseScreen(screen, owner);
//         }
//     }
//
// A modal dialog runs its own loop inside OpenScreen: answer it with
// program.WhenWindowAppears(matching ShowsTarget) and do the checks there.
#pragma once

#include "tests/apphost.h"
#include "tests/calllog.h"

#include "panorix/pxcase.h"
#include "panorix/pxwindows.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The kinds of definitions the walk enumerates.
enum class WalkKind { Menu, NavBar, DataWindow, DiagramWindow, Dialog, TabPage };

// One definition as PANORIX loaded it.
struct WalkScreen {
    WalkKind kind = WalkKind::Menu;
    int16_t id = 0;      // the definition's window id (a tab page: its page id)
    int16_t target = 0;  // what navigation is given: the module state, dialog id or page id
    int16_t sheet = 0;   // a tab page's dialog id, else 0
    const CPXCase* root = nullptr;
    std::string name;    // a module's name, a dialog's title, a page's caption
    std::string Trace() const;
};

// Every definition of the kind PANORIX holds: the menu, bars, data windows
// and diagram windows of the module states 0-37, the screen dialogs
// 2500-2999 and the tab-dialog pages 3000-3999, in order of target.
std::vector<WalkScreen> LoadedScreens(WalkKind kind);
// How many definitions of the kind PANORIX holds.
inline size_t LoadedCount(WalkKind kind) { return LoadedScreens(kind).size(); }

// A value the walk stores so that a condition holds: a keyword of the
// command's active component, or a project setting (command 0).
struct CaseSetting {
    int16_t command = 0;
    int16_t keyword = 0;
    int16_t element = 0;
    float value = 0;
    bool operator==(const CaseSetting&) const = default;
};

// One way through a definition's case tree: the cases that apply, the root
// first, and the values that make them apply. A route no value can reach
// (an ELSE case whose siblings match everything, a condition on a value
// that cannot be stored) has `reachable` false and says why.
struct CaseRoute {
    std::vector<const CPXCase*> cases;
    std::vector<CaseSetting> settings;
    bool reachable = true;
    std::string why;
    std::string Trace() const;
};

// Every route through the tree: one for each leaf case, ELSE cases by a
// value none of their siblings accepts.
std::vector<CaseRoute> CaseRoutes(const CPXCase& root);
// The control records of the route's cases, in the order the window makes
// them.
std::vector<const CPXControl*> RouteRecords(const CaseRoute& route);

// Whether the window shows the screen dialog of the target, or a tab dialog
// on the target's page.
bool ShowsTarget(HWND window, int16_t target);
// Every top-level window, in Z order.
std::vector<HWND> TopLevelWindows();

// The kinds of control a person edits, by record type.
enum class ControlKind { None, Edit, NavEdit, Combo, ListBox, Check, Radio, Grid };
ControlKind KindOf(const CPXControl& record);
const char* KindName(ControlKind kind);
// Whether the record shows a value of the model or of the project.
bool IsBound(const CPXControl& record);

// Where a record's window belongs, in the owner's client coordinates; an
// empty rectangle when the check of place is left out for the record.
using PlaceOf = std::function<CRect(const CPXControl&)>;

// What one definition's walk found that it could not check or did not
// expect, for the test's trace and the report.
struct WalkFindings {
    std::vector<std::string> notes;
    void Note(std::string text) { notes.push_back(std::move(text)); }
};

class ScreenWalk : public SampleHost {
protected:
    // The editor started on the sample, with navigation checking what each
    // screen needs and asking to create it.
    void SetUp() override
    {
        AppHost::SetUp();
        ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 1));
        ASSERT_TRUE(Start());
        ASSERT_NE(frame, nullptr);
    }

    // Stores the route's values (through the model's own store, so its
    // prompts appear as a person meets them); false, with `why` set in
    // the route's copy, when a value cannot be stored.
    bool ApplyRoute(const CaseRoute& route, std::string* why = nullptr);

    // Opens the definition as a person does: navigation to its target, the
    // "Velora Navigation" prompt answered OK and every creation it starts
    // accepted with its defaults; the window showing the definition (the
    // view, a bar, a dialog or the tab dialog on the page), null when none
    // came up.
    CWnd* OpenScreen(const WalkScreen& screen);
    // Closes it as a person does: Done/OK, Cancel or Esc on a dialog,
    // another module for a view; true when it is gone.
    bool CloseScreen(const WalkScreen& screen, CWnd* window);
    // Scripts the answers to navigation's prompt for what the target needs,
    // when it will ask: OK, each creation dialog accepted with what it
    // offers (the first type where it asks for one) and each required value
    // given. The items navigation will make (its component-type numbers),
    // empty when it will not ask.
    std::vector<int16_t> AnswerNavigationPrompt(int16_t target, bool dialog);
    // The answers to up to `left` required values dialogs in a row.
    void AnswerRequiredValues(int left);
    // Ends the scripted answers no dialog took.
    void DrainAnswers();
    // What the last OpenScreen had navigation make.
    std::vector<int16_t> lastMade;
    int pendingAnswers = 0;

    // The owner repainted with a recorder attached: every drawing call.
    std::shared_ptr<CallLog> PaintRecorded(CWnd* owner);

    // Checks each record: its window exists (records that make one) and
    // lies at `place` inside the owner, its label and units are among the
    // texts drawn, a bound value with a status has its letters drawn.
    // Failures are EXPECTs naming the record.
    void CheckRecordWindows(CWnd* owner, const std::vector<const CPXControl*>& records, const PlaceOf& place,
                            const CallLog& painted);

    // For the first bound record of each kind among `records`: a good value
    // given as a person gives it and found in TESSARO or the document, then
    // a bad one refused with its message and the model and document left as
    // they were. The kinds edited, in order.
    std::vector<ControlKind> EditEachKind(CWnd* owner, const std::vector<const CPXControl*>& records,
                                          WalkFindings& findings);

    // Every bound record names a command and keyword the model knows: the
    // check of a definition no view shows.
    void CheckBindings(const std::vector<const CPXControl*>& records);

    // Enter in the control (a NAVEDIT, a button) as a person presses it: true
    // when its target came up (the module state, the dialog or the tab
    // dialog on the page), which is then closed again.
    bool PressEnterAndFindTarget(CWnd* control, int16_t target);

    // The data window's place of a record in its module view.
    CRect DataWindowPlace(CWnd* view, const CPXControl& record);
    // No text label of the route's cases (a title) runs under a window of
    // its records in the module view's data window.
    void CheckDataLabelsClear(CWnd* view, const CaseRoute& route);
    // The frame drawn about each edit of the records lies in the module
    // view's data window, below its top edge.
    void CheckEditFramesInside(CWnd* view, const std::vector<const CPXControl*>& records);
    // No record's own label in a dialog or page runs under, or touches, a
    // window of the records: its letters stand a pixel clear of every box.
    void CheckRecordLabelsClear(CWnd* owner, const std::vector<const CPXControl*>& records);
};

// The walk over every screen dialog (2500-2999) and every page of every tab
// dialog (3000-3999) the installation defines, on the sample project: each
// opened by the editor's navigation in each of its cases (a required-values
// dialog by the creation that asks for it), its controls where the
// definition puts them with their labels, units and letters, one value of
// each kind edited and one refused, then closed: a modal screen dialog by
// its Cancel command, a modal tab dialog by its OK button, a required-values
// dialog by Done once its values are given, a modeless one by Esc.
#include "screenwalk.h"

#include "tests/creationanswers.h"

#include "commands/navigation.h"
#include "dialogs/createdlgs.h"
#include "res/veloraids.h"
#include "screens/componenttypes.h"
#include "screens/kapdlg.h"
#include "screens/kaptabdlg.h"

#include "panorix/panorix.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

class ScreenWalkDialogs : public ScreenWalk {
protected:
    void TearDown() override
    {
        // A watch left from the last creation runs at the next wait.
        while (idleWatches > 0 && frame)
            ::WaitMessage();
        program.PumpUntilIdle();
        ScreenWalk::TearDown();
    }

    static bool IsModal(const WalkScreen& screen)
    {
        if (screen.kind == WalkKind::Dialog) {
            const CPXDlgWin* dialog = PXGETDLGWINDOW(screen.target);
            return dialog && dialog->m_bModal;
        }
        const CPXTabDlgSheet* sheet = PXGETTABDLGWINDOW(screen.target);
        return sheet && sheet->m_bModal;
    }

    // Whether the window shows the definition: its screen dialog, or its
    // tab dialog.
    static bool Shows(const WalkScreen& screen, HWND handle)
    {
        CWnd* window = CWnd::FromHandlePermanent(handle);
        if (auto* dialog = dynamic_cast<CKAPDlg*>(window))
            return screen.kind == WalkKind::Dialog && dialog->m_nScreenId == screen.target;
        // A tab dialog is known by the page it was opened on.
        if (auto* sheet = dynamic_cast<CKAPTabDlg*>(window)) {
            const CPXTabDlgSheet* definition = PXGETTABDLGWINDOW(sheet->m_nTabDlgId);
            return screen.kind == WalkKind::TabPage && definition && definition->m_nID == screen.sheet;
        }
        return false;
    }

    // Where a record's window belongs in its dialog or page: design units
    // scaled to the screen's characters; records placed from the right or
    // bottom edge are left to the check of lying inside.
    static CRect DialogPlace(const CPXControl& record)
    {
        if (record.m_nX < 0 || record.m_nY < 0 || record.m_nWidth <= 0 || record.m_nHeight <= 0)
            return {};
        return {ScaleX(record.m_nX), ScaleY(record.m_nY), ScaleX(record.m_nX + record.m_nWidth),
                ScaleY(record.m_nY + record.m_nHeight)};
    }

    // The records' checks and edits on the open window.
    void CheckOpen(const WalkScreen& screen, const CaseRoute& route, CWnd* window)
    {
        CWnd* owner = window;
        if (auto* sheet = dynamic_cast<CKAPTabDlg*>(window)) {
            auto* page = dynamic_cast<CKAPTabDlgPage*>(sheet->GetActivePage());
            ASSERT_NE(page, nullptr) << "no page shown";
            EXPECT_EQ(page->m_nPageId, screen.id) << "the tab dialog opened on another page";
            owner = page;
        }
        auto painted = PaintRecorded(owner);
        const auto records = RouteRecords(route);
        CheckRecordWindows(owner, records, DialogPlace, *painted);
        CheckRecordLabelsClear(owner, records);
        if (auto left = EditsLeft.find(screen.id); left != EditsLeft.end()) {
            findings.Note(screen.Trace() + ": edits not walked, " + left->second);
            return;
        }
        for (ControlKind kind : EditEachKind(owner, records, findings))
            kinds.insert(kind);
    }

    // The top-level window that shows the modeless definition, if any.
    static HWND ShownModeless(const WalkScreen& screen)
    {
        for (HWND each = ::GetWindow(::GetDesktopWindow(), GW_CHILD); each;
             each = ::GetWindow(each, GW_HWNDNEXT))
            if (::IsWindowVisible(each) && Shows(screen, each))
                return each;
        return {};
    }

    // A creation dialog with a list of types and none chosen takes the first.
    static void ChooseFirstTypeWhenNone(CCreateDlg* dialog)
    {
        if (CKAPComboBox* types = dialog->m_pTypeBox;
            types && types->GetCount() > 0 && types->GetCurSel() < 0)
            ChooseIn(types, static_cast<int32_t>(types->GetItemData(0)));
    }

    // The answers navigation to the definition asks for on the model as it
    // is, and no more: the "Velora Navigation" prompt when components are
    // missing, each creation accepted (the first type when the dialog has a
    // list of types and none is chosen), and the required values a new
    // component asks for left unset.
    void ScriptNavigationAnswers(const WalkScreen& screen)
    {
        BOOL shadeAsked = FALSE;
        const std::vector<int16_t> missing = MissingComponents(static_cast<uint16_t>(screen.target), shadeAsked);
        if (missing.empty())
            return;
        program.AnswerMessageBox("In order to navigate", IDOK);
        for (int16_t item : missing) {
            if (item < 0)
                continue;
            program.WhenWindowAppears(
                [](HWND window) {
                    return dynamic_cast<CCreateDlg*>(CWnd::FromHandlePermanent(window)) != nullptr;
                },
                [this](HWND window) {
                    ChooseFirstTypeWhenNone(static_cast<CCreateDlg*>(CWnd::FromHandlePermanent(window)));
                    // The new component's required keywords, when it asks for
                    // them, in the first loop that waits after OK: left unset.
                    DismissRequiredWhenIdle();
                    ::PostMessage(window, WM_PRESSOK, 0, 0);
                });
        }
    }

    // A required-data dialog active when a loop next waits is closed
    // without its values, and the next wait is watched for another.
    void DismissRequiredWhenIdle()
    {
        ++idleWatches;
        program.WhenIdle([this] {
            --idleWatches;
            // Wakes a test that waits for the watch to run.
            ::PostMessage(frame->m_hWnd, WM_NULL, 0, 0);
            HWND active = ::GetActiveWindow();
            char caption[64] = {};
            ::GetWindowText(active, caption, sizeof caption);
            auto* required = dynamic_cast<CKAPDlg*>(CWnd::FromHandlePermanent(active));
            if (required && std::string(caption).rfind("Required ", 0) == 0) {
                ++requiredAsked;
                required->OnDismiss();
                DismissRequiredWhenIdle();
            }
        });
    }

    // Whether each component the definition lacks can be made now: none
    // waits for a component of another type to exist first; nor does the
    // creation that opens a required-values definition.
    static bool CreatableNow(const WalkScreen& screen)
    {
        if (const int32_t creation = CreationAsking(screen); creation > 0 && VYNOKTOCREATE(creation, 0) != 0)
            return false;
        BOOL shadeAsked = FALSE;
        for (int16_t item : MissingComponents(static_cast<uint16_t>(screen.target), shadeAsked))
            if (item >= 0 && VYNOKTOCREATE(ComponentTypeCommandIndex[item], 0) != 0)
                return false;
        return true;
    }

    // The answers of a person who creates a component of the type by Edit >
    // Create Component (the command the caller sends): the type chosen, the
    // creation dialog accepted with what it offers.
    void ScriptCreation(int32_t command)
    {
        program.WhenWindowAppears(
            [](HWND window) {
                return dynamic_cast<CObjectTypeDlg*>(CWnd::FromHandlePermanent(window)) != nullptr;
            },
            [this, command](HWND window) {
                auto* chooser = static_cast<CObjectTypeDlg*>(CWnd::FromHandlePermanent(window));
                ChooseIn(chooser->m_pTypeBox, command);
                ClickOn(chooser->m_pOkButton->m_hWnd);
            });
        program.WhenWindowAppears(
            [](HWND window) {
                return dynamic_cast<CCreateDlg*>(CWnd::FromHandlePermanent(window)) != nullptr;
            },
            [this](HWND window) {
                auto* dialog = static_cast<CCreateDlg*>(CWnd::FromHandlePermanent(window));
                ChooseFirstTypeWhenNone(dialog);
                ClickOn(dialog->m_pOkButton->m_hWnd);
            });
    }

    // The component type whose creation asks for its required values in the
    // definition (the luminaire type's), else 0: such a dialog is met only
    // on that route.
    static int32_t CreationAsking(const WalkScreen& screen)
    {
        const CPXDlgWin* dialog = screen.kind == WalkKind::Dialog ? PXGETDLGWINDOW(screen.target) : nullptr;
        const int32_t command = dialog ? dialog->m_binding1.m_nCommand : 0;
        return command > 0 && RequiredValueDialogOf(command) == screen.target ? command : 0;
    }

    // Opens the required-values definition as the creation of a component
    // of its type does; `check` runs while it is open. A person then gives
    // the values it still lacks and presses Done, answers whatever else the
    // new component requires, and closes the type's own dialog, to which the
    // creation goes on.
    void OpenByCreation(const WalkScreen& screen, int32_t command, const std::function<void(HWND)>& check)
    {
        ScriptCreation(command);
        program.WhenWindowAppears([&screen](HWND window) { return Shows(screen, window); },
                                  [this, &check](HWND window) {
                                      check(window);
                                      // Armed only now: the walk's edits end
                                      // the answers armed before them.
                                      AnswerRequiredValues(RequiredAnswersAfterCreation);
                                  });
        const int16_t edited = static_cast<int16_t>(CommandToNavTarget(command));
        program.WhenWindowAppears([edited](HWND window) { return ShowsTarget(window, edited); },
                                  [](HWND window) { ::PostMessage(window, WM_COMMAND, IDCANCEL, 0); });
        frame->SendMessage(WM_COMMAND, ID_EDIT_CREATECOMPONENT);
        program.PumpUntilIdle();
        DrainAnswers();
    }

    // A definition whose type has components of which none is active shows
    // no component's values: the sample's design days, a type outside the
    // component tree, whose first components alone are made active by a
    // load. A person makes one by Edit > Create Component, whose navigation
    // opens the definition on the new component; that dialog is closed again
    // and the walk opens it afresh. False when no component of the type is
    // active after it.
    bool ActivateByCreation(const WalkScreen& screen)
    {
        const int32_t command = NavTargetToCommand(static_cast<uint16_t>(screen.target));
        if (command <= 0 || GETNUMVYNCOMMANDOCCURENCES(command) <= 0 || GETACTIVEVYNREFERENCE(command) > 0)
            return true;
        ScriptCreation(command);
        AnswerRequiredValues(1);
        bool opened = false;
        if (IsModal(screen))
            program.WhenWindowAppears([&screen](HWND window) { return Shows(screen, window); },
                                      [&](HWND window) {
                                          opened = true;
                                          CloseModal(screen, window);
                                      });
        frame->SendMessage(WM_COMMAND, ID_EDIT_CREATECOMPONENT);
        program.PumpUntilIdle();
        DrainAnswers();
        if (!IsModal(screen))
            if (HWND shown = ShownModeless(screen)) {
                opened = true;
                EXPECT_TRUE(CloseScreen(screen, CWnd::FromHandlePermanent(shown)));
            }
        EXPECT_TRUE(opened) << "the creation did not open the definition";
        return GETACTIVEVYNREFERENCE(command) > 0;
    }

    // Closes a modal definition inside its own loop as a person does. A
    // screen dialog takes Esc as Cancel whichever control has the focus; a
    // tab dialog's Cancel button stays disabled, so Esc only beeps there and
    // a person presses its OK button.
    void CloseModal(const WalkScreen& screen, HWND window)
    {
        if (screen.kind == WalkKind::Dialog) {
            ::PostMessage(window, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        HWND ok = ::GetDlgItem(window, IDOK);
        ASSERT_TRUE(ok && ::IsWindowEnabled(ok) && ::IsWindowVisible(ok))
            << "the tab dialog has no OK button";
        ClickOn(ok);
    }

    // The component a person picks before opening its dialog: where a type
    // the records edit has components but none is active (a type outside
    // the tree, such as the glass types the windows name), its first one is
    // made active, as choosing it where a screen names it does.
    static void PickComponents(const CaseRoute& route)
    {
        for (const CPXControl* record : RouteRecords(route)) {
            const int16_t command = record->m_nCommand;
            if (command <= 0 || command == UnboundCommand || !ISVALIDVYNCOMMAND(command) ||
                GETNUMVYNCOMMANDOCCURENCES(command) <= 0 || GETACTIVEVYNREFERENCE(command) > 0)
                continue;
            SETACTIVEVYNREFERENCE(GETVYNFIRSTREFERENCEINDEX(command), 0, 1);
        }
    }

    // Opens the definition by navigation and checks it while it is open:
    // a modal one inside its own loop. False when it did not come up.
    bool WalkRoute(const WalkScreen& screen, const CaseRoute& route)
    {
        bool opened = false;
        PickComponents(route);
        ScriptNavigationAnswers(screen);
        if (IsModal(screen)) {
            HWND shown{};
            const int32_t creation = CreationAsking(screen);
            auto check = [&](HWND window) {
                opened = true;
                shown = window;
                CheckOpen(screen, route, CWnd::FromHandlePermanent(window));
                if (!creation)
                    CloseModal(screen, window);
            };
            if (creation) {
                OpenByCreation(screen, creation, check);
            } else {
                program.WhenWindowAppears([&screen](HWND window) { return Shows(screen, window); }, check);
                frame->NavigateTo(static_cast<UINT>(screen.target));
            }
            EXPECT_FALSE(shown && ::IsWindow(shown) && ::IsWindowVisible(shown)) << "closing left it open";
        } else {
            frame->NavigateTo(static_cast<UINT>(screen.target));
            program.PumpUntilIdle();
            if (HWND found = ShownModeless(screen)) {
                opened = true;
                CWnd* window = CWnd::FromHandlePermanent(found);
                CheckOpen(screen, route, window);
                EXPECT_TRUE(CloseScreen(screen, window)) << "Esc and Cancel left it open";
            }
        }
        program.PumpUntilIdle();
        return opened;
    }

    // Every route through the definition's cases, each opened afresh. The
    // values a route needs go into the active component; when there is none
    // yet, the first opening makes it. `deferred` when navigation cannot
    // make what the definition needs before other components exist.
    void Walk(const WalkScreen& screen, bool& deferred)
    {
        SCOPED_TRACE(screen.Trace());
        deferred = !CreatableNow(screen);
        if (deferred)
            return;
        ASSERT_TRUE(ActivateByCreation(screen)) << "no component of its type is active";
        for (const CaseRoute& route : CaseRoutes(*screen.root)) {
            SCOPED_TRACE(route.Trace());
            EXPECT_TRUE(route.reachable) << "a case no value reaches";
            if (!route.reachable)
                continue;
            std::string why;
            if (!route.settings.empty() && !ApplyRoute(route, &why)) {
                CaseRoute plain;
                plain.cases = {route.cases.front()};
                ASSERT_TRUE(WalkRoute(screen, plain)) << "it did not open";
                if (!ApplyRoute(route, &why)) {
                    ADD_FAILURE() << why;
                    continue;
                }
            }
            const size_t boxes = program.MessageBoxesShown().size();
            const bool opened = WalkRoute(screen, route);
            for (size_t i = boxes; i < program.MessageBoxesShown().size(); ++i)
                findings.Note(screen.Trace() + ": \"" + program.MessageBoxesShown()[i].text.substr(0, 160) + "\"");
            ASSERT_TRUE(opened) << "it did not open";
        }
    }

    // Every definition of the kind; those that need components of a type
    // not made yet are walked after the others made them.
    void WalkAll(WalkKind kind)
    {
        std::vector<WalkScreen> waiting = LoadedScreens(kind);
        ASSERT_FALSE(waiting.empty());
        while (!waiting.empty()) {
            std::vector<WalkScreen> later;
            for (const WalkScreen& screen : waiting) {
                if (auto left = NotWalked.find(screen.target); left != NotWalked.end()) {
                    findings.Note(screen.Trace() + ": not opened, " + left->second);
                    continue;
                }
                if (int32_t command = NotCreated(screen)) {
                    findings.Note(screen.Trace() + ": not opened, the program does not create command " +
                                  std::to_string(command) + " it needs");
                    continue;
                }
                bool deferred = false;
                Walk(screen, deferred);
                if (HasFatalFailure())
                    return;
                if (deferred)
                    later.push_back(screen);
            }
            if (later.size() == waiting.size()) {
                for (const WalkScreen& screen : later)
                    ADD_FAILURE() << screen.Trace() << ": navigation cannot make the components it needs";
                return;
            }
            waiting = std::move(later);
        }
    }

    // A component the definition needs that the program does not create
    // (the Create Component dialog refuses it): its command, else 0.
    static int32_t NotCreated(const WalkScreen& screen)
    {
        BOOL shadeAsked = FALSE;
        for (int16_t item : MissingComponents(static_cast<uint16_t>(screen.target), shadeAsked))
            if (item >= 0 &&
                PXISINVYNCOMMANDLIST(NotImplementedCommandList, static_cast<int16_t>(ComponentTypeCommandIndex[item])))
                return ComponentTypeCommandIndex[item];
        return 0;
    }

    // The pages whose edits the walk leaves, and why: their windows are
    // checked all the same.
    static inline const std::map<int16_t, std::string> EditsLeft = {};

    // What the walk leaves, and why.
    static inline const std::map<int16_t, std::string> NotWalked = {};

    void Report()
    {
        for (const std::string& note : findings.notes)
            std::printf("walk: %s\n", note.c_str());
    }

    WalkFindings findings;
    std::set<ControlKind> kinds;
    int requiredAsked = 0;
    // The required-values dialogs a creation may ask in a row.
    static constexpr int RequiredAnswersAfterCreation = 6;
    int idleWatches = 0; // the watches for a required-data dialog not run yet
};

// The walk finds what the installation defines today; a definition added to
// the screen file is walked as well, by the same enumeration.
TEST_F(ScreenWalkDialogs, EveryDialogDefinitionIsFound)
{
    EXPECT_GE(LoadedCount(WalkKind::Dialog), 18u);
    std::set<int16_t> sheets;
    for (const WalkScreen& page : LoadedScreens(WalkKind::TabPage)) {
        EXPECT_NE(page.sheet, 0) << page.Trace();
        sheets.insert(page.sheet);
    }
    EXPECT_GE(LoadedCount(WalkKind::TabPage), 48u);
    EXPECT_GE(sheets.size(), 19u);
}

TEST_F(ScreenWalkDialogs, EveryScreenDialogOpensShowsAndEdits)
{
    WalkAll(WalkKind::Dialog);
    EXPECT_TRUE(kinds.count(ControlKind::Edit));
    EXPECT_TRUE(kinds.count(ControlKind::Combo));
    Report();
}

TEST_F(ScreenWalkDialogs, EveryTabPageOpensShowsAndEdits)
{
    WalkAll(WalkKind::TabPage);
    EXPECT_TRUE(kinds.count(ControlKind::Edit));
    EXPECT_TRUE(kinds.count(ControlKind::Combo));
    Report();
}

} // namespace

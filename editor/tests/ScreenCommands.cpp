// The screens' action buttons and list commands: what each id does (a
// dialog, a message to the pressed button's dialog or to the view, or the
// focus back to the view), the modules and model they need, and that a
// navigation to one runs it without leaving the module.
#include "commands/screencommands.h"
#include "app/mainframe.h"
#include "app/veloradoc.h"
#include "apphost.h"
#include "base/drawing.h"
#include "base/inifile.h"
#include "commands/editcommit.h"
#include "commands/navigation.h"
#include "dialogs/keyworddlgs.h"
#include "dialogs/rundlgs.h"
#include "kitentry.h"
#include "screens/kapdlg.h"
#include "screens/kaplistbox.h"
#include "screens/kapspread.h"
#include "screens/moduleviews.h"
#include "screens/panorixformview.h"
#include "screens/screenservices.h"
#include "screens/treectrl.h"
#include "vynnames.h"

#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "panorix/pxwindows.h"
#include "spread/spread.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A dialog standing in for the screen dialog whose button was pressed: it
// records the values its controls say they stored; its button has the
// focus.
struct PressedDialog {
    // The recorder is static because Procedure is a plain window procedure with no instance to
    // reach. The constructor clears it, and the tests clear it again before each press, so it
    // holds only the ids stored since then.
    static inline std::vector<WPARAM> stored;
    // Records the wParam of each WM_STOREVALUE, which is the id the message carries, and hands
    // every message on to DefWindowProc, so the window otherwise acts as a plain popup.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_STOREVALUE)
            stored.push_back(wParam);
        return DefWindowProc(window, message, wParam, lParam);
    }
    PressedDialog()
    {
        // Cleared here because the static vector outlives any earlier PressedDialog in the same
        // run.
        stored.clear();
        WNDCLASS windowClass = {};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = AfxGetInstanceHandle();
        windowClass.lpszClassName = "PressedDialog";
        // The destructor unregisters the class, so each new PressedDialog can register it afresh.
        RegisterClass(&windowClass);
        // A visible popup with no owner, so SetFocus on its button takes effect when the tests
        // call it.
        window = CreateWindow("PressedDialog", "Pressed", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, HWND{},
                              HMENU{}, AfxGetInstanceHandle(), nullptr);
        // The button's control id, 31999, is also one of the ids the command tests press. Every
        // press first puts the focus here, so the command starts from this dialog's control.
        button = CreateWindow("button", "Press", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, window, HMENU(31999),
                              AfxGetInstanceHandle(), nullptr);
    }
    // Destroying the popup also destroys its child button. Unregistering afterwards leaves the
    // class name free for the next instance.
    ~PressedDialog()
    {
        DestroyWindow(window);
        UnregisterClass("PressedDialog", AfxGetInstanceHandle());
    }
    HWND window;
    HWND button;
};

// What the active view is posted, recorded in front of its own procedure.
struct ViewLog {
    // Static for the same reason as PressedDialog::stored. The constructor resets it together with
    // the rebuild count.
    static inline std::vector<WPARAM> stored;
    static inline int rebuilds = 0;
    // The view's own procedure, saved by the constructor so that every message still reaches it.
    static inline WNDPROC original;
    // Records WM_STOREVALUE ids and counts WM_REBUILDSCREEN, then forwards every message unchanged
    // through CallWindowProc, so the view keeps its normal behaviour while it is watched.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_STOREVALUE)
            stored.push_back(wParam);
        if (message == WM_REBUILDSCREEN)
            ++rebuilds;
        return CallWindowProc(original, window, message, wParam, lParam);
    }
    // Subclasses the given view by swapping in Procedure. The counters are reset first, so a
    // ViewLog reports only what arrives after it is made.
    explicit ViewLog(HWND view)
    {
        stored.clear();
        rebuilds = 0;
        // SetWindowLong returns the procedure it replaced, which is kept in original for
        // forwarding.
        original = WNDPROC(SetWindowLong(view, GWL_WNDPROC, WNDPROC(Procedure).value()));
    }
};

// What the dialogs' closes commit (the modification records of the
// required values their controls show) is not saved.
class ScreenCommands : public SampleHost {
protected:
    // The frame hands the focus it is given on to its active view.
    // The view gives the focus on to the control of its data window that
    // last had it.
    bool FocusIsOnTheView() const
    {
        HWND focus = GetFocus();
        HWND view = frame->GetActiveView()->m_hWnd;
        // Any of three windows counts as the view having the focus: the frame, the view itself, or
        // any descendant of the view, such as a data window control.
        return focus == frame->m_hWnd || focus == view || IsChild(view, focus);
    }
    // Runs the command from the pressed dialog's button; with `modal` the
    // screen ids of the dialogs open in its modal loop, each cancelled.
    std::vector<int> Press(UINT id, HWND button, bool modal)
    {
        // Screen ids of the dialogs the idle callback finds, in the order it finds them.
        std::vector<int> opened;
        // The callback must be registered before the press. A modal dialog blocks
        // ScreenButtonCommand until it closes, so the dialog can only be inspected and closed from
        // inside its own loop's idle time.
        if (modal)
            program.WhenIdle([&opened] {
                for (HWND each : ScreenDialogWindows()) {
                    // The permanent MFC object attached to each screen dialog window, so its class
                    // and fields can be read.
                    CWnd* window = CWnd::FromHandlePermanent(each);
                    if (window->IsKindOf(RUNTIME_CLASS(CKAPDlg)))
                        opened.push_back(static_cast<CKAPDlg*>(window)->m_nScreenId);
                    // The schedule editor counts as the page it starts on.
                    if (auto* schedules = dynamic_cast<CSchedTabDlg*>(window)) {
                        // The schedule editor is recorded by m_nStartCommandId rather than a
                        // screen id. Its m_nSeedFlag must be 0 when it is opened from a button.
                        opened.push_back(schedules->m_nStartCommandId);
                        EXPECT_EQ(schedules->m_nSeedFlag, 0);
                    }
                    // Posted rather than sent, so the callback finishes walking the list before
                    // the cancel closes the dialog and ends its modal loop.
                    PostMessage(each, WM_COMMAND, IDCANCEL, 0);
                }
            });
        // The command runs with the focus on the pressed dialog's button. The SentToDialog and
        // "the focus stays" expectations both depend on this starting point.
        SetFocus(button);
        frame->ScreenButtonCommand(id);
        // Delivers the messages the command posted, such as view posts and focus moves, before the
        // caller inspects the logs and the focus.
        program.PumpUntilIdle();
        return opened;
    }
};

TEST_F(ScreenCommands, EachIdHasItsEffectOrGivesTheFocusBackToTheView)
{
    // Screen 7 makes the view active before ViewLog wraps it. A ViewLog made earlier would wrap a
    // different window.
    frame->NavigateTo(7);
    ViewLog view(frame->GetActiveView()->m_hWnd);
    PressedDialog pressed;
    // Creation: the creation's first dialog opens and is cancelled.
    enum Effect { Dialog, Modeless, SentToDialog, PostedToView, FocusBack, Creation };
    // Each case gives the pressed id, the module state to set first, the expected effect and, for
    // dialogs and creations, the expected screen id. The id and the screen need not match: {31510,
    // 7, Dialog, 31985} opens screen 31985. The id 31501 opens 2507 in states 7 and 35 but only
    // returns the focus in states 0 and 36.
    const struct {
        UINT id;
        int16_t state;
        Effect effect;
        int dialog;
    } cases[] = {
        {31510, 7, Dialog, 31985},   {31030, 7, Dialog, 31030},   {31900, 7, Dialog, 31900},
        {31901, 7, Dialog, 31900},   {31536, 7, Dialog, 31536},   {31537, 7, Dialog, 31537},
        {31556, 7, Dialog, 31556},   {31744, 7, Dialog, 31744},   {31780, 7, Dialog, 31780},
        {31794, 7, SentToDialog, 0}, {31796, 7, SentToDialog, 0}, {31151, 7, PostedToView, 0},
        {31154, 7, PostedToView, 0}, {31501, 7, Modeless, 2507},  {31501, 35, Modeless, 2507},
        {31501, 0, FocusBack, 0},    {31501, 36, FocusBack, 0},   {31518, 0, Creation, 31600},
        {31830, 7, Creation, 31605}, {31855, 7, Creation, 31605}, {31500, 0, FocusBack, 0},
        {31500, 35, FocusBack, 0},   {31000, 7, FocusBack, 0},    {31793, 7, FocusBack, 0},
        {31797, 7, FocusBack, 0},    {31150, 7, FocusBack, 0},    {31155, 7, FocusBack, 0},
        {31821, 7, FocusBack, 0},    {31836, 7, FocusBack, 0},    {31999, 7, FocusBack, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::to_string(each.id) + " in state " + std::to_string(each.state));
        // Set for each case. The last check of the loop expects the press to leave the state
        // unchanged.
        CurrentModuleState = each.state;
        // Both logs are cleared so each case sees only the messages from its own press.
        PressedDialog::stored.clear();
        ViewLog::stored.clear();
        std::vector<int> creating;
        // A creation's dialog is found through the active window rather than ScreenDialogWindows.
        // If the active window is not a CKAPDlg, nothing is recorded and nothing is cancelled.
        if (each.effect == Creation)
            program.WhenIdle([&creating] {
                if (auto* dialog = dynamic_cast<CKAPDlg*>(CWnd::FromHandlePermanent(GetActiveWindow()))) {
                    creating.push_back(dialog->m_nScreenId);
                    dialog->PostMessage(WM_PRESSCANCEL);
                }
            });
        // Only Dialog cases ask Press to cancel modal dialogs. Creation cases rely on their own
        // callback registered above.
        std::vector<int> opened = Press(each.id, pressed.button, each.effect == Dialog);
        // Modeless dialogs outlive Press, so they are collected from the open screen dialogs and
        // destroyed, and the pump lets their destruction finish before the next case.
        if (each.effect == Modeless) {
            for (HWND window : ScreenDialogWindows()) {
                opened.push_back(static_cast<CKAPDlg*>(CWnd::FromHandlePermanent(window))->m_nScreenId);
                DestroyWindow(window);
            }
            program.PumpUntilIdle();
        }
        bool dialog = each.effect == Dialog || each.effect == Modeless;
        // Exactly one screen id is expected for Dialog and Modeless cases, and none for the
        // others, which catches a dialog opened by mistake.
        EXPECT_EQ(opened, dialog ? std::vector<int>{each.dialog} : std::vector<int>{});
        EXPECT_EQ(PressedDialog::stored,
                  each.effect == SentToDialog ? std::vector<WPARAM>{each.id} : std::vector<WPARAM>{});
        EXPECT_EQ(ViewLog::stored,
                  each.effect == PostedToView ? std::vector<WPARAM>{each.id} : std::vector<WPARAM>{});
        EXPECT_EQ(creating, each.effect == Creation ? std::vector<int>{each.dialog} : std::vector<int>{});
        if (each.effect == FocusBack) {
            EXPECT_TRUE(FocusIsOnTheView());
        } else if (!dialog && each.effect != Creation) {
            EXPECT_EQ(GetFocus(), pressed.button) << "the focus stays";
        }
        EXPECT_EQ(CurrentModuleState, each.state);
    }
    // The polygon dialog's closing evaluates and commits its command, which
    // marks the project changed.
    frame->GetActiveDocument()->SetModifiedFlag(FALSE);
}

TEST_F(ScreenCommands, WithoutAModelTheModelsCommandsGiveTheFocusBackToTheView)
{
    frame->NavigateTo(7);
    // Reinitialising the processor drops the model that navigation had in place, so the model's
    // commands run with nothing to act on.
    ASSERT_TRUE(TESSAROINITIALIZE()); // a processor without a model
    ASSERT_FALSE(GETVYNVALID());
    PressedDialog pressed;
    // None of these presses may open a dialog. Passing false means no cancelling callback is
    // registered, and the next check then finds no screen dialog windows.
    for (UINT id : {31500u, 31501u, 31518u, 31820u, 31830u, 31855u}) {
        SCOPED_TRACE(id);
        Press(id, pressed.button, false);
        EXPECT_TRUE(ScreenDialogWindows().empty());
        EXPECT_TRUE(FocusIsOnTheView());
    }
}

// The component tree windows among the view's children.
std::vector<CComponentTreeCtrl*> TreeWindows(CWnd* view)
{
    std::vector<CComponentTreeCtrl*> trees;
    // Walks only the view's direct children, using GW_CHILD followed by GW_HWNDNEXT. A child with
    // no permanent MFC object yields null, and the dynamic_cast of null skips it.
    for (HWND child = GetWindow(view->m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (auto* tree = dynamic_cast<CComponentTreeCtrl*>(CWnd::FromHandlePermanent(child)))
            trees.push_back(tree);
    return trees;
}

TEST_F(ScreenCommands, TreeListOpensOneTreeWindowOverTheViewAboveItsDataWindow)
{
    frame->NavigateTo(7);
    auto* view = static_cast<CPanorixFormView*>(frame->GetActiveView());
    // The data window must be shown, because the tree's expected bottom edge below is measured
    // from its top.
    ASSERT_TRUE(frame->m_bDataWindowShown);
    // Returns 1 when the tree opens and sets TreeWindowOpen. A second press while it is open
    // returns 0 and adds no second window.
    EXPECT_EQ(frame->ScreenButtonCommand(31500), 1);
    EXPECT_EQ(TreeWindowOpen, 1);
    EXPECT_EQ(frame->ScreenButtonCommand(31500), 0) << "pressed twice";
    program.PumpUntilIdle();
    std::vector<CComponentTreeCtrl*> trees = TreeWindows(view);
    ASSERT_EQ(trees.size(), 1u);
    EXPECT_EQ(GetFocus(), trees[0]->m_hWnd);
    CRect client, placed;
    view->GetClientRect(&client);
    trees[0]->GetWindowRect(&placed);
    // GetWindowRect gives screen coordinates, so they are mapped into the view's client space
    // before the comparison.
    view->ScreenToClient(&placed);
    // Left at 20, top at 0, width ScaleX(300), bottom 5 pixels above the data window. For example,
    // with a client height of 600 and a data window of 150, the bottom is 600 - 5 - 150 = 445.
    EXPECT_EQ(placed, CRect(20, 0, 20 + ScaleX(300), client.Height() - 5 - view->m_nDataWindowHeight));
    EXPECT_EQ(GetWindowLong(trees[0]->m_hWnd, GWL_STYLE) & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);

    // Once the pump has processed the destruction, TreeWindowOpen is back to 0 and the next press
    // opens exactly one new tree.
    trees[0]->DestroyWindow();
    program.PumpUntilIdle();
    EXPECT_EQ(TreeWindowOpen, 0);
    EXPECT_EQ(frame->ScreenButtonCommand(31500), 1) << "open again once it went";
    EXPECT_EQ(TreeWindows(view).size(), 1u);
}

TEST_F(ScreenCommands, TheHourlyDialogStartsOnTheSideOfItsButton)
{
    std::vector<int16_t> sides;
    for (UINT id : {31900u, 31901u}) {
        // A fresh callback is registered for each id, because each press runs its own modal loop
        // and needs its own closing.
        program.WhenIdle([&sides] {
            for (HWND each : ScreenDialogWindows()) {
                auto* dialog = dynamic_cast<CHourlySelDlg*>(CWnd::FromHandlePermanent(each));
                if (dialog) {
                    // The start side is recorded per press, and the final check expects 1 for
                    // 31900 and then 0 for 31901.
                    sides.push_back(dialog->m_nStartSide);
                    CString title;
                    dialog->GetWindowText(title);
                    EXPECT_EQ(title, "Hourly Results Selection");
                }
                // Every screen dialog gets IDOK, which becomes the result ScreenButtonCommand
                // returns.
                PostMessage(each, WM_COMMAND, IDOK, 0);
            }
        });
        EXPECT_EQ(frame->ScreenButtonCommand(id), IDOK);
    }
    EXPECT_EQ(sides, (std::vector<int16_t>{1, 0}));
}

TEST_F(ScreenCommands, TheWeatherDialogListsTheWholeMapOwnedByTheFrame)
{
    bool seen = false;
    program.WhenIdle([&] {
        for (HWND each : ScreenDialogWindows()) {
            auto* dialog = dynamic_cast<CWeatherDlg*>(CWnd::FromHandlePermanent(each));
            if (!dialog)
                continue;
            seen = true;
            // The bounds cover latitudes -66.5 to 66.5 and longitudes -180 to 180, the whole map
            // the test name refers to.
            EXPECT_EQ(dialog->m_fLatitudeMinimum, -66.5f);
            EXPECT_EQ(dialog->m_fLatitudeMaximum, 66.5f);
            EXPECT_EQ(dialog->m_fLongitudeMinimum, -180.0f);
            EXPECT_EQ(dialog->m_fLongitudeMaximum, 180.0f);
            // The parent is the frame, not the active view.
            EXPECT_EQ(GetParent(each), frame->m_hWnd);
            CString title;
            dialog->GetWindowText(title);
            EXPECT_EQ(title, "Select Weather File");
            PostMessage(each, WM_COMMAND, IDOK, 0);
        }
    });
    // Navigating to a command id returns the dialog's result, just as pressing the button does.
    EXPECT_EQ(frame->NavigateTo(31510), IDOK);
    EXPECT_TRUE(seen);
}

TEST_F(ScreenCommands, AWeatherFileChosenOnTheLocateScreenCentresItsMapOnTheSite)
{
    frame->NavigateTo(1);
    ASSERT_TRUE(frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(CLocateScrn)));
    CVeloraDoc* document = GetCurrentDoc();
    // Reads a project setting as a 32-bit integer. The map edges are stored as degrees times
    // 10000, matching the scaling of m_fLongitude and m_fLatitude below.
    auto site = [document](int16_t id) { return *static_cast<int32_t*>(document->GetProjectDataPtr(id)); };
    auto place = [document](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        document->SetProjectData(&left, MapLeftSetting);
        document->SetProjectData(&top, MapTopSetting);
        document->SetProjectData(&right, MapRightSetting);
        document->SetProjectData(&bottom, MapBottomSetting);
    };
    // Cancel runs first and must leave the placed map as it was. OK then recentres the map on the
    // chosen site.
    for (UINT press : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(press);
        // A part inside the map, centred on 90 W 45 N: painting it keeps its centre.
        place(1000000, 500000, 800000, 400000);
        program.WhenIdle([press] {
            for (HWND each : ScreenDialogWindows())
                PostMessage(each, WM_COMMAND, press, 0);
        });
        EXPECT_EQ(frame->ScreenButtonCommand(31510), static_cast<LRESULT>(press));
        // The midpoints of the placed edges are (1000000 + 800000) / 2 = 900000 and (500000 +
        // 400000) / 2 = 450000. After OK, the expected centre is the document's site times 10000,
        // truncated by the cast, as the integer halving also truncates.
        int32_t longitude = press == IDOK ? static_cast<int32_t>(document->m_fLongitude * 10000) : 900000;
        int32_t latitude = press == IDOK ? static_cast<int32_t>(document->m_fLatitude * 10000) : 450000;
        EXPECT_EQ((site(MapLeftSetting) + site(MapRightSetting)) / 2, longitude);
        EXPECT_EQ((site(MapTopSetting) + site(MapBottomSetting)) / 2, latitude);
    }
    // Leaves the document unmodified after the placements and the dialog's result.
    document->SetModifiedFlag(FALSE);
}

TEST_F(ScreenCommands, ANavigationToAScreenCommandRunsItAndKeepsTheModule)
{
    frame->NavigateTo(7);
    PressedDialog pressed;
    SetFocus(pressed.button);
    // A navigation to a command id returns 0 and delivers the same WM_STOREVALUE to the pressed
    // dialog that the button would.
    EXPECT_EQ(frame->NavigateTo(31795), 0);
    EXPECT_EQ(PressedDialog::stored, std::vector<WPARAM>{31795});
    // The focus is put back on the button so the next navigation starts from the pressed dialog
    // again.
    SetFocus(pressed.button);
    frame->NavigateTo(31999);
    EXPECT_TRUE(FocusIsOnTheView());
    EXPECT_EQ(CurrentModuleState, 7);
}

// A grid of the pressed dialog with the binding its screen gives it.
CKAPSpread* AddGrid(const PressedDialog& pressed, UINT id, int16_t command = 0, int16_t keyword = 0)
{
    // The grid is a child of the pressed dialog, placed under its button at y = 30.
    auto* grid = new CKAPSpread;
    if (!grid->Create(CRect(0, 30, 200, 100), CWnd::FromHandle(pressed.window), id, 0, 0, 4, 20, 0, 0, 1, 0,
                      0, 0, 0, nullptr)) {
        // If creation fails, the object is deleted and null is returned, which the callers assert
        // against.
        delete grid;
        return nullptr;
    }
    // The rows and columns its load would give it.
    auto setColumns =
        KitEntry<spread::entry::SetCountProc>(spread::GridModule, spread::entry::SetColumnCount);
    auto setRows = KitEntry<spread::entry::SetCountProc>(spread::GridModule, spread::entry::SetRowCount);
    if (!setColumns || !setRows)
        return nullptr;
    // Two columns and 30 rows, so the tests can set active rows up to 30.
    setColumns(grid->m_hWnd, 2);
    setRows(grid->m_hWnd, 30);
    // The binding ties the grid to a command and keyword. Both default to 0, giving an unbound
    // grid.
    grid->m_binding.command = command;
    grid->m_binding.keyword = keyword;
    return grid;
}

using Dates = std::vector<std::pair<int, int>>; // (month 1-12, day) of each holiday

// The id the installation's screen definitions give the grid of the
// Holidays dialog; 0 when they give it none.
int HolidaysDialogGridId()
{
    constexpr int16_t HolidaysDialog = 2501;
    constexpr int16_t SpreadRecord = 26;
    // The Holidays dialog's definition is looked up by its screen id. A missing definition yields
    // 0.
    CPXDlgWin* dialog = PXGETDLGWINDOW(HolidaysDialog);
    if (!dialog)
        return 0;
    const CPXControlArray& controls = dialog->m_rootCase.m_controls;
    // Returns the id of the first control of the spread record type, skipping null entries.
    for (int i = 0; i < controls.GetSize(); ++i)
        if (const CPXControl* control = controls.GetAt(i); control && control->m_nType == SpreadRecord)
            return control->m_nID;
    return 0;
}

class HolidayList : public ScreenCommands {
protected:
    void SetUp() override
    {
        ScreenCommands::SetUp();
        // The indexes are looked up after the base SetUp, which prepares the host these lookups
        // run against.
        command = VynCommandIndex("HOLIDAYS");
        months = VynKeywordIndex("HOLIDAYS", "MONTHS");
        days = VynKeywordIndex("HOLIDAYS", "DAYS");
        // The dialog shows the active component.
        LONG made = VYNCREATEOBJECT(command, 0, "Holidays");
        LONG changes = 0;
        ASSERT_TRUE(made > 0 && INSERTVYNTREENODE(0, command, made, &changes));
        // Makes the new object the active component that the holiday commands edit.
        SETACTIVEVYNREFERENCE(made, 0, 1);
        // The grid as the Holidays dialog's definition places it.
        int id = HolidaysDialogGridId();
        ASSERT_NE(id, 0);
        // The grid gets the id the Holidays definition gives it, with no binding.
        grid = AddGrid(pressed, static_cast<UINT>(id));
        ASSERT_NE(grid, nullptr);
    }
    void TearDown() override
    {
        // Cleared before the base tear-down because the edits mark the project changed.
        frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        ScreenCommands::TearDown();
    }
    // Writes date i into element i of the MONTHS and DAYS lists, then sets each list's defined
    // count. For example, {{1,1},{7,4}} stores months 1 and 7 and days 1 and 4, with both counts
    // at 2. A non-negative monthCount gives the months list its own count.
    void Set(const Dates& dates, int monthCount = -1)
    {
        for (size_t i = 0; i < dates.size(); ++i) {
            Store(months, i, static_cast<float>(dates[i].first));
            Store(days, i, static_cast<float>(dates[i].second));
        }
        auto count = static_cast<LONG>(dates.size());
        // With a non-negative count this call sets the defined count. Get and the tests pass -1 in
        // the same place to read it back.
        VYNARRAYORLISTMAXORNUMDEFINED(command, months, -1, 0, 0, monthCount < 0 ? count : monthCount, 0);
        VYNARRAYORLISTMAXORNUMDEFINED(command, days, -1, 0, 0, count, 0);
    }
    Dates Get()
    {
        Dates dates;
        // The months count bounds the read, and the days count must equal it.
        LONG count = VYNARRAYORLISTMAXORNUMDEFINED(command, months, -1, 0, 0, -1, 0);
        EXPECT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(command, days, -1, 0, 0, -1, 0), count)
            << "the lists pair up";
        for (LONG i = 0; i < count; ++i)
            dates.emplace_back(static_cast<int>(Read(months, i)), static_cast<int>(Read(days, i)));
        return dates;
    }
    // A grid without rows has no active row.
    void SetRows(int32_t rows)
    {
        // With zero rows the grid has no active row, which is one of the cases where the holiday
        // commands change nothing.
        KitEntry<spread::entry::SetCountProc>(spread::GridModule, spread::entry::SetRowCount)(grid->m_hWnd,
                                                                                              rows);
    }
    int16_t ActiveRow()
    {
        int16_t column = 0, row = 0;
        // GetActiveCell fills both the column and the row. Only the row is returned.
        grid->GetActiveCell(&column, &row);
        return row;
    }
    void Store(LONG keyword, size_t element, float value)
    {
        // A zero result fails the assertion, which returns from Store alone and not from the
        // calling test.
        ASSERT_NE(VYNSETDATA(command, keyword, &value, -1, 0, 0, 0, static_cast<SHORT>(element), 0, 0, 0, 0,
                             0, 0, 0, 0, 0, 1, 1),
                  0);
    }
    float Read(LONG keyword, LONG element)
    {
        float value = 0.0f;
        // If the retrieve writes nothing, the returned value stays 0.0f.
        VYNRETRIEVEDATA(command, keyword, &value, -1, 0, static_cast<SHORT>(element), 0, -1, -1, -1, -1, 0,
                        2);
        return value;
    }

    // Constructed with the fixture, before SetUp, so AddGrid can use its window. Its destructor
    // runs after TearDown and takes the grid's window with it.
    PressedDialog pressed;
    CKAPSpread* grid = nullptr;
    LONG command = 0, months = 0, days = 0;
};

TEST_F(HolidayList, InsertsTheDayBeforeOrAfterAndDeletesAllButTheLastHoliday)
{
    // Rows are 1-based. On row 2 of these three dates, 31880 inserts {7,3} before {7,4} and keeps
    // row 2 active. 31882 inserts {7,5} after it and moves to row 3. 31881 removes it and stays on
    // row 2. The year wraps: {12,31} is followed by {1,1}, and {3,1} is preceded by {2,28}.
    const Dates three = {{1, 1}, {7, 4}, {12, 25}};
    const struct {
        Dates before;
        int16_t row;
        UINT id;
        Dates after;
        int16_t rowAfter;
    } cases[] = {
        // There is no day before the first of January: it comes in again.
        {three, 1, 31880, {{1, 1}, {1, 1}, {7, 4}, {12, 25}}, 1},
        {three, 2, 31880, {{1, 1}, {7, 3}, {7, 4}, {12, 25}}, 2},
        {three, 2, 31882, {{1, 1}, {7, 4}, {7, 5}, {12, 25}}, 3},
        {three, 3, 31882, {{1, 1}, {7, 4}, {12, 25}, {12, 26}}, 4},
        {{{3, 1}}, 1, 31880, {{2, 28}, {3, 1}}, 1},
        {{{12, 31}}, 1, 31882, {{12, 31}, {1, 1}}, 2},
        // Five holidays fill their list's space: it moves to a larger one.
        {{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}},
         5,
         31882,
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}},
         6},
        {three, 2, 31881, {{1, 1}, {12, 25}}, 2},
        {three, 1, 31881, {{7, 4}, {12, 25}}, 1},
        {three, 3, 31881, {{1, 1}, {7, 4}}, 2},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::to_string(each.id) + " on row " + std::to_string(each.row));
        Set(each.before);
        // Cleared after Set, so the IsModified check below sees only the command's change.
        frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        grid->SetActiveCell(2, each.row);
        SetFocus(pressed.button);
        // The command returns 1 when the lists change, and then gives the focus to the grid.
        EXPECT_EQ(frame->ScreenButtonCommand(each.id), 1);
        EXPECT_EQ(Get(), each.after);
        EXPECT_EQ(ActiveRow(), each.rowAfter);
        EXPECT_EQ(GetFocus(), grid->m_hWnd);
        EXPECT_TRUE(frame->GetActiveDocument()->IsModified()) << "closing the project asks to save";
    }
    // None of these edits shows a message box.
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

TEST_F(HolidayList, WithoutAHolidayOnTheActiveRowNothingChanges)
{
    const struct {
        Dates before;
        int16_t row;
        UINT id;
    } cases[] = {
        {{{7, 4}}, 1, 31881},                                       // the only holiday stays
        {{{1, 1}, {7, 4}}, 0, 31881},                               // no active row
        {{{1, 1}, {7, 4}}, 0, 31880}, {{{1, 1}, {7, 4}}, 3, 31881}, // a row past the list
        {{{1, 1}, {7, 4}}, 3, 31882},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::to_string(each.id) + " on row " + std::to_string(each.row));
        Set(each.before);
        // Row 0 cases get a grid with no rows, so there is no active row. The other cases keep 30
        // rows, so row 3 exists in the grid but lies past the two-holiday list.
        SetRows(each.row ? 30 : 0);
        grid->SetActiveCell(2, each.row);
        SetFocus(pressed.button);
        // Only the data matters here. The result of the press is not checked.
        frame->ScreenButtonCommand(each.id);
        EXPECT_EQ(Get(), each.before);
    }
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

TEST_F(HolidayList, AMoveThatFailsHalfWayIsTakenBackAndReported)
{
    // Three months but two days: the days cannot follow the months.
    Set({{1, 1}, {7, 4}, {12, 25}}, 3);
    // Set gives both lists a count of 3, and this cuts the days list back to 2, so the removal can
    // move the months but not the days.
    VYNARRAYORLISTMAXORNUMDEFINED(command, days, -1, 0, 0, 2, 0);
    grid->SetActiveCell(1, 1);
    SetFocus(pressed.button);
    // Answers the expected error box in advance, because the command's error report would
    // otherwise wait for a click.
    program.AnswerMessageBox("MainFrm Error", IDOK);
    EXPECT_EQ(frame->ScreenButtonCommand(31881), 0);
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(program.MessageBoxesShown()[0].text, "MainFrm Error removing Holidays Month/Day.");
    // The months list keeps 1 and 7 at its start and its count of 3, so the half-done removal of
    // row 1 has been taken back.
    EXPECT_EQ(Read(months, 0), 1.0f);
    EXPECT_EQ(Read(months, 1), 7.0f);
    EXPECT_EQ(Read(days, 0), 1.0f);
    EXPECT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(command, months, -1, 0, 0, -1, 0), 3);
}

// Every list edit is one edit: its moves, its values and the lists' count
// are kept together, so an edit refused after it rolls back only its own
// value, and Exit asks to save exactly when the lists changed. A list box of
// the months (a thirteenth month offered, which the data library refuses)
// and the holiday commands, on the lists of the active HOLIDAYS.
TEST_F(HolidayList, AListEditStaysWholeThroughARefusedEditAndExit)
{
    auto* list = new CKAPListBox;
    ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_MULTIPLESEL,
                             CRect(0, 100, 100, 300), CWnd::FromHandle(pressed.window), 31950, 1, 0, "",
                             static_cast<int16_t>(command), static_cast<int16_t>(months), 30, 11, 1, 1, 0, -1,
                             0, 0));
    // Entry i holds month i + 1, including the thirteenth that the data library refuses.
    for (int month = 1; month <= 13; ++month)
        list->SetItemData(list->AddString(std::to_string(month).c_str()), static_cast<DWORD>(month));
    // A click on a month's entry: chosen or not, and stored.
    auto click = [&](int month) {
        // Toggles the selection: GetSel returns a value above 0 for a selected entry, so any other
        // result selects it.
        list->SetSel(month - 1, list->GetSel(month - 1) <= 0);
        list->SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(month - 1));
        // WM_STOREVALUE makes the list box store its selection into the months list.
        list->SendMessage(WM_STOREVALUE);
    };
    // The 1-based positions of the selected entries. Since entry i holds month i + 1, these equal
    // the stored months.
    auto chosen = [&] {
        std::vector<int> shown;
        for (int i = 0; i < list->GetCount(); ++i)
            if (list->GetSel(i) > 0)
                shown.push_back(i + 1);
        return shown;
    };
    // Column 2 of the given row becomes the active cell before the command, just as in the other
    // holiday tests.
    auto press = [&](UINT id, int16_t row) {
        grid->SetActiveCell(2, row);
        SetFocus(pressed.button);
        frame->ScreenButtonCommand(id);
    };
    // Each list as stored, up to its own count.
    auto read = [&](LONG keyword) {
        std::vector<int> values;
        LONG count = VYNARRAYORLISTMAXORNUMDEFINED(command, keyword, -1, 0, 0, -1, 0);
        for (LONG i = 0; i < count; ++i)
            values.push_back(static_cast<int>(Read(keyword, i)));
        return values;
    };
    using Values = std::vector<int>;
    const Dates three = {{3, 1}, {5, 4}, {7, 25}};
    const struct {
        const char* what;
        std::function<void()> edit;
        Values months, days;
        bool changed;
    } edits[] = {
        {"list box remove", [&] { click(3); }, {5, 7}, {1, 4, 25}, true},
        {"list box add", [&] { click(9); }, {3, 5, 7, 9}, {1, 4, 25}, true},
        {"list box add refused", [&] { click(13); }, {3, 5, 7}, {1, 4, 25}, false},
        {"insert holiday before", [&] { press(31880, 2); }, {3, 5, 5, 7}, {1, 3, 4, 25}, true},
        {"insert holiday after", [&] { press(31882, 2); }, {3, 5, 5, 7}, {1, 4, 5, 25}, true},
        {"delete holiday", [&] { press(31881, 2); }, {3, 7}, {1, 25}, true},
        {"delete the last holiday", [&] { press(31881, 3); }, {3, 5}, {1, 4}, true},
    };
    CDocument* document = frame->GetActiveDocument();
    for (const auto& each : edits) {
        for (bool exit : {false, true}) {
            SCOPED_TRACE(std::string(each.what) + (exit ? ", then Exit" : ", then a refused edit"));
            Set(three);
            // What the fixture stored is no part of the edits.
            TESSAROINSTALLVALUES(1);
            TESSARORESETMODSTRUCT();
            // Refreshed so the box shows the three stored months as selected before the click.
            list->OnRefreshValue();
            document->SetModifiedFlag(FALSE);
            // The refused month's own message.
            if (!each.changed)
                program.AnswerMessageBox("The data just modified is being reset", IDOK);
            each.edit();
            program.PumpUntilIdle();
            EXPECT_EQ(read(months), each.months);
            EXPECT_EQ(read(days), each.days);
            EXPECT_EQ(document->IsModified() != FALSE, each.changed);
            // Only the list box edits, whose descriptions start with 'l', have a selection to
            // compare.
            if (each.what[0] == 'l') {
                EXPECT_EQ(chosen(), each.months) << "the box shows what is stored";
            }
            const size_t shown = program.MessageBoxesShown().size();
            if (!exit) {
                // Any value out of its range, refused.
                float thirteen = 13;
                program.AnswerMessageBox("The data just modified is being reset", IDOK);
                // Stores 13 into the months list. CommitEdit then keeps nothing and shows exactly
                // one more box, and the checks that follow expect the earlier edit to survive
                // this.
                VYNSETDATA(command, months, &thirteen, -1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1);
                EXPECT_EQ(CommitEdit(nullptr, 0, frame).kept, 0);
                EXPECT_EQ(program.MessageBoxesShown().size(), shown + 1);
            } else if (each.changed) {
                // Cancelling the save prompt keeps the application running, so the frame is still
                // the main window afterwards.
                program.AnswerMessageBox("Save Changes", IDCANCEL);
                frame->PostMessage(WM_COMMAND, ID_APP_EXIT);
                program.PumpUntilIdle();
                ASSERT_EQ(program.MessageBoxesShown().size(), shown + 1) << "Exit asks";
                EXPECT_NE(program.MessageBoxesShown().back().text.find("Save Changes"), std::string::npos);
                ASSERT_EQ(app->m_pMainWnd, frame);
            }
            EXPECT_EQ(read(months), each.months);
            EXPECT_EQ(read(days), each.days);
            EXPECT_EQ(document->IsModified() != FALSE, each.changed) << "Exit asks to save only then";
        }
    }
}

class PolygonVertices : public ScreenCommands {
protected:
    void SetUp() override
    {
        ScreenCommands::SetUp();
        frame->NavigateTo(7);
        polygon = VynCommandIndex("POLYGON");
        // The vertices are consecutive keywords starting at V1, each with x in element 0 and y in
        // element 1.
        first = VynKeywordIndex("POLYGON", "V1");
        // The dialog shows the active polygon: a square of four vertices.
        LONG square = VYNCREATEOBJECT(polygon, 0, "Square");
        LONG changes = 0;
        ASSERT_TRUE(square > 0 && INSERTVYNTREENODE(0, polygon, square, &changes));
        SETACTIVEVYNREFERENCE(square, 0, 1);
        ASSERT_EQ(GETACTIVEVYNREFERENCE(polygon), square);
        // The corners are (0,0), (10,0), (10,8) and (0,8), stored into V1 to V4.
        const float corners[4][2] = {{0, 0}, {10, 0}, {10, 8}, {0, 8}};
        for (LONG i = 0; i < 4; ++i)
            for (SHORT element : {0, 1}) {
                float value = corners[i][element];
                ASSERT_NE(VYNSETDATA(polygon, first + i, &value, square, 0, 0, 0, element, 0, 0, 0, 0, 0, 0,
                                     0, 0, 0, 1, 1),
                          0);
            }
    }
    void TearDown() override
    {
        frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        ScreenCommands::TearDown();
    }
    // The vertices in use of the active polygon.
    std::vector<std::pair<float, float>> Vertices()
    {
        std::vector<std::pair<float, float>> vertices;
        // Walks keywords from V1 until a retrieve fails or returns a reserved x. The y value is
        // read with 1 in place of the 0 used for x.
        for (LONG keyword = first;; ++keyword) {
            float x = 0.0f, y = 0.0f;
            if (!VYNRETRIEVEDATA(polygon, keyword, &x, -1, 0, -1, 0, -1, -1, -1, -1, 0, 2) ||
                ISVYNRESERVEDVALUE(x))
                return vertices;
            VYNRETRIEVEDATA(polygon, keyword, &y, -1, 1, -1, 0, -1, -1, -1, -1, 0, 2);
            vertices.emplace_back(x, y);
        }
    }

    LONG polygon = 0, first = 0;
};

TEST_F(PolygonVertices, AVertexIsRemovedOrInsertedAtTheGridsCurrentVertex)
{
    ViewLog view(frame->GetActiveView()->m_hWnd);
    PressedDialog pressed;
    // Binding the grid to V2 makes the second vertex, (10,0), the current one.
    ASSERT_NE(AddGrid(pressed, PolygonGridId, static_cast<int16_t>(polygon), static_cast<int16_t>(first + 1)),
              nullptr);
    auto square = Vertices();
    ASSERT_EQ(square.size(), 4u);
    CDocument* document = frame->GetActiveDocument();

    document->SetModifiedFlag(FALSE);
    SetFocus(pressed.button);
    // Removes (10,0), posts one screen rebuild to the view, and marks the project changed.
    EXPECT_EQ(frame->ScreenButtonCommand(31871), 1);
    program.PumpUntilIdle();
    EXPECT_EQ(Vertices(), (std::vector<std::pair<float, float>>{square[0], square[2], square[3]}));
    EXPECT_EQ(ViewLog::rebuilds, 1);
    EXPECT_TRUE(document->IsModified()) << "closing the project asks to save";

    // A triangle keeps its three vertices.
    document->SetModifiedFlag(FALSE);
    SetFocus(pressed.button);
    program.AnswerMessageBox("Polygon Insert/Remove Error", IDOK);
    // A triangle refuses the removal: the command returns 0, reports the error owned by the frame,
    // and leaves the document unmodified.
    EXPECT_EQ(frame->ScreenButtonCommand(31871), 0);
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    const auto& box = program.MessageBoxesShown()[0];
    EXPECT_EQ(box.text, "Polygon Insert/Remove Error:  The polygon must retain at least three vertices.");
    EXPECT_EQ(box.caption, "Polygon Error");
    EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_EQ(box.owner, frame->m_hWnd);
    EXPECT_EQ(Vertices().size(), 3u);
    EXPECT_FALSE(document->IsModified());

    // An insertion takes the midpoint of the current vertex and the one before it.
    SetFocus(pressed.button);
    // V2 now holds (10,8) and V1 holds (0,0), so the inserted vertex is ((0 + 10) / 2, (0 + 8) /
    // 2) = (5,4), placed between them.
    EXPECT_EQ(frame->ScreenButtonCommand(31870), 1);
    EXPECT_TRUE(document->IsModified());
    std::pair<float, float> midpoint{(square[0].first + square[2].first) / 2,
                                     (square[0].second + square[2].second) / 2};
    EXPECT_EQ(Vertices(), (std::vector<std::pair<float, float>>{square[0], midpoint, square[2], square[3]}));
}

TEST_F(PolygonVertices, NothingHappensWithoutAGridOfTheVertices)
{
    PressedDialog pressed;
    // A static control carrying the polygon grid's id is not a grid, so the command finds no
    // current vertex.
    CreateWindow("static", "", WS_CHILD, 0, 0, 10, 10, pressed.window, HMENU(PolygonGridId), HINSTANCE{},
                 nullptr);
    auto before = Vertices();
    SetFocus(pressed.button);
    // The command returns 0 and leaves the vertices as they were.
    EXPECT_EQ(frame->ScreenButtonCommand(31871), 0);
    EXPECT_EQ(Vertices(), before);
}

} // namespace

// The quick menus on the sample project: which commands their flags enable,
// which menu each kind tracks, and what the commands do with the control
// that has the focus: reset, Curve Fit, help, the schedule editor and the
// floor diagram's zoom commands.
#include "commands/quickmenus.h"
#include "apphost.h"
#include "base/inifile.h"
#include "commands/editcommit.h"
#include "dialogs/commitdialogs.h"
#include "dialogs/keyworddlgs.h"
#include "menutracking.h"
#include "res/veloraids.h"
#include "screens/iconbtn.h"
#include "screens/kapcombo.h"
#include "screens/kapcontrols.h"
#include "screens/kapdlg.h"
#include "screens/kapspread.h"
#include "screens/kaptabdlg.h"
#include "screens/navbars.h"
#include "screens/panorixformview.h"
#include "screens/vlmenu.h"
#include "vynnames.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"
#include "win/help.h"
#include "win/menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// A window that keeps the editor's private messages it is sent or posted.
class CRecordingWnd : public CWnd {
public:
    std::vector<std::pair<UINT, WPARAM>> messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_GETNAVBARFLAGS && message <= WM_REEVALUATE)
            messages.emplace_back(message, wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class QuickMenus : public AppHost {
protected:
    void SetUp() override
    {
        AppHost::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOnSample());
        space = VynCommandIndex("SPACE");
        ASSERT_GT(space, 0);
        SetAllQuickMenuFlags(0);
    }
    void TearDown() override
    {
        if (frame && frame->GetActiveDocument())
            frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        AppHost::TearDown();
    }

    // The enabled commands of a quick menu's pop-up once the frame's update
    // handlers ran, as when it opens.
    std::vector<UINT> EnabledCommands(const char* name)
    {
        CMenu menu;
        EXPECT_TRUE(menu.LoadMenu(name)) << name;
        std::vector<UINT> enabled;
        CMenu* popup = menu.GetSubMenu(0);
        if (!popup)
            return enabled;
        frame->SendMessage(WM_INITMENUPOPUP, popup->m_hMenu.value(), MAKELPARAM(0, FALSE));
        for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) {
            UINT id = popup->GetMenuItemID(static_cast<int>(i));
            if (!(popup->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED))
                enabled.push_back(id);
        }
        menu.DestroyMenu();
        return enabled;
    }

    // A data-bound edit on a modeless screen dialog, with the focus.
    CKAPEdit* FocusedEdit(LONG keyword, int16_t helpId = 0, int16_t topicId = 0)
    {
        owner = new CKAPDlg(CKAPDlg::Modeless, 31999, 31999, nullptr);
        owner->ShowWindow(SW_SHOW);
        auto* edit = new CKAPEdit;
        EXPECT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), owner, 800, ControlTypeEdit, 1,
                                 1, 3, "Height", static_cast<int16_t>(space), static_cast<int16_t>(keyword),
                                 1, 0, 0, -1, helpId, topicId, 0, 0));
        edit->SetFocus();
        return edit;
    }
    // The test program has no help file: WinHelp says so.
    void ExpectNoHelpFile(int times)
    {
        for (int i = 0; i < times; ++i)
            program.AnswerMessageBox("Cannot open the help file", IDOK);
    }
    void CloseOwner()
    {
        if (owner)
            owner->DestroyWindow();
        owner = nullptr;
        program.PumpUntilIdle();
    }
    // The command chosen from a quick menu whose flags enable it.
    void Command(UINT id)
    {
        SetQuickMenuFlags(static_cast<WORD>(1u << (id - ID_QUICK_FIRST)));
        frame->SendMessage(WM_COMMAND, id, 0);
        program.PumpUntilIdle();
    }
    // Counts the screen dialog `screenId` when it is the active window at
    // the next idle moment, and cancels it.
    void CancelScreenDialogWhenIdle(int16_t screenId, int& seen)
    {
        program.WhenIdle([screenId, &seen] {
            CWnd* active = CWnd::FromHandlePermanent(GetActiveWindow());
            if (auto* dialog = dynamic_cast<CKAPDlg*>(active); dialog && dialog->m_nScreenId == screenId) {
                ++seen;
                dialog->PostMessage(WM_PRESSCANCEL);
            }
        });
    }
    float Number(LONG keyword)
    {
        float value = 0.0f;
        VYNRETRIEVEDATA(space, keyword, &value, 0, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        return value;
    }

    LONG space = 0;
    CKAPDlg* owner = nullptr;
};

TEST_F(QuickMenus, EachFlagEnablesItsCommandAndZoomToFitAllIsAlwaysEnabled)
{
    const std::vector<UINT> wholeQuickMenu = {ID_QUICK_ITEMHELP,   ID_QUICK_TOPICHELP,   ID_QUICK_VIEWDEFAULT,
                                              ID_QUICK_SETDEFAULT, ID_QUICK_USERDEFAULT, ID_QUICK_COMMENT,
                                              ID_QUICK_CURVEFIT,   ID_QUICK_SCHEDULE,    ID_QUICK_EXPRESSION};
    const struct {
        const char* what;
        bool all;
        WORD value;
        std::vector<UINT> quickMenu;
        std::vector<UINT> zoomMenu;
    } cases[] = {
        {"bit 13", false, 1u << 13, {}, {ID_QUICK_ZOOMFITALL, ID_QUICK_DIAGRAM}},
        {"the floor diagram's mask",
         false,
         0x1C00,
         {},
         {ID_QUICK_ZOOMIN, ID_QUICK_ZOOMOUT, ID_QUICK_ZOOMFITALL}},
        {"an edit's mask", false, 0x03FF & ~0x0100, wholeQuickMenu, {ID_QUICK_ZOOMFITALL}},
        {"all set",
         true,
         1,
         wholeQuickMenu,
         {ID_QUICK_ZOOMIN, ID_QUICK_ZOOMOUT, ID_QUICK_ZOOMFITALL, ID_QUICK_DIAGRAM}},
        {"all clear", true, 0, {}, {ID_QUICK_ZOOMFITALL}},
        {"help only", false, 0x30, {ID_QUICK_ITEMHELP, ID_QUICK_TOPICHELP}, {ID_QUICK_ZOOMFITALL}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.all)
            SetAllQuickMenuFlags(c.value);
        else
            SetQuickMenuFlags(c.value);
        EXPECT_EQ(EnabledCommands("QuickMenu"), c.quickMenu);
        EXPECT_EQ(EnabledCommands("QuickMenu3"), c.zoomMenu);
    }
    SetQuickMenuFlags(1u << 8);
    EXPECT_EQ(EnabledCommands("QuickMenu2"), (std::vector<UINT>{ID_QUICK_UNINSTALL}));
}

TEST_F(QuickMenus, EachKindTracksItsMenuForTheMainWindow)
{
    const struct {
        int16_t kind;
        std::vector<std::string> items;
    } cases[] = {
        {0,
         {"&Item Help", "&Topic Help", "&View Default/Range", "Set To &Default", "Edit/View &User Default",
          "&Comment", "Curve &Fit", "Edit/View &Schedule", "User Input &Expression"}},
        {1, {"&Topic Help"}},
        {2, {"&Topic Help", "&Uninstall Component"}},
        {3, {"Zoom &In", "Zoom &Out", "Zoom To &Fit All", "&Diagram Characteristics"}},
        {7,
         {"&Item Help", "&Topic Help", "&View Default/Range", "Set To &Default", "Edit/View &User Default",
          "&Comment", "Curve &Fit", "Edit/View &Schedule", "User Input &Expression"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        HWND trackedFor{};
        std::vector<std::string> tracked =
            TrackedMenuItems([&] { ShowQuickMenu(100, 100, TPM_LEFTALIGN, c.kind); }, &trackedFor);
        EXPECT_EQ(tracked, c.items);
        EXPECT_EQ(trackedFor, frame->m_hWnd);
    }
}

TEST_F(QuickMenus, AChosenCommandReachesTheFrame)
{
    SetQuickMenuFlags(0x02);
    program.ChooseMenuItem("Comment");
    program.AnswerMessageBox("Comment", IDOK);
    ShowQuickMenu(100, 100, TPM_LEFTALIGN, 0);
    program.PumpUntilIdle();
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(program.MessageBoxesShown()[0].text, "Comment");
}

// The binding each data-bound control gives the commands: its component,
// its display code, and whether it names one value.
TEST_F(QuickMenus, EachControlGivesItsBinding)
{
    LONG height = VynKeywordIndex("SPACE", "HEIGHT");
    ASSERT_GE(CREATEVYNREFERENCELIST(space, -1), 2);
    LONG secondSpace = GETVYNREFERENCEINLIST(1);
    ASSERT_GT(secondSpace, 0);
    ASSERT_NE(secondSpace, GETACTIVEVYNREFERENCE(space));

    CKAPEdit edit;
    edit.m_binding.command = static_cast<int16_t>(space);
    edit.m_binding.keyword = static_cast<int16_t>(height);
    edit.m_binding.arrayElement = 0;
    edit.m_binding.precisionOrLimit = 1;
    CKAPComboBox combo;
    combo.m_binding.command = edit.m_binding.command;
    combo.m_binding.keyword = edit.m_binding.keyword;
    combo.m_binding.arrayElement = 0;
    CKAPSpread grid;
    grid.m_binding.command = edit.m_binding.command;
    grid.m_binding.keyword = edit.m_binding.keyword;
    grid.m_binding.arrayElement = 0;
    grid.m_binding.precisionOrLimit = 4;
    CWnd plain;

    const struct {
        const char* what;
        CWnd* control;
        std::function<void()> arrange;
        BOOL valid;
        LONG reference;
        int16_t displayCode;
    } cases[] = {
        {"an edit of the active component", &edit, [] {}, TRUE, GETACTIVEVYNREFERENCE(space), 1},
        {"an edit of one component", &edit, [&] { edit.m_binding.reference = secondSpace; }, TRUE,
         secondSpace, 1},
        {"an edit of a list element", &edit,
         [&] { edit.m_binding.arrayElement = -1, edit.m_binding.listElement = 2; }, FALSE, secondSpace, 1},
        {"an edit bound to nothing", &edit, [&] { edit.m_binding.command = UnboundCommand; }, FALSE, 0, 1},
        {"a combo box", &combo, [] {}, TRUE, GETACTIVEVYNREFERENCE(space), 2},
        {"a grid's cell of the active component", &grid, [] {}, TRUE, GETACTIVEVYNREFERENCE(space), 4},
        {"a grid's cell of a list row", &grid, [&] { grid.m_nCellListFlag = 1, grid.m_lCellPosition = 1; },
         TRUE, secondSpace, 4},
        {"a grid's header cell", &grid, [&] { grid.m_binding.arrayElement = -1; }, FALSE, secondSpace, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        FocusBinding binding;
        EXPECT_EQ(GetFocusBinding(c.control, binding), c.valid);
        if (c.reference) {
            EXPECT_EQ(binding.reference, c.reference);
        }
        EXPECT_EQ(binding.displayCode, c.displayCode);
    }
    FocusBinding binding;
    EXPECT_FALSE(GetFocusBinding(&plain, binding));
    DELETEVYNREFERENCELIST();
}

TEST_F(QuickMenus, SetToDefaultResetsTheFocusedValueAndNeedsABinding)
{
    LONG areaPerPerson = VynKeywordIndex("SPACE", "AREA/PERSON");
    float value = 12.0f;
    ASSERT_EQ(VYNSETDATA(space, areaPerPerson, &value, 0, 0, 0, EditTrackingOn, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                         1, 1),
              5);
    ASSERT_EQ(CommitEdit(nullptr, 1, frame), 1);

    CKAPEdit* unbound = FocusedEdit(UnboundCommand);
    unbound->m_binding.command = UnboundCommand;
    FocusBinding binding;
    EXPECT_FALSE(GetFocusBinding(unbound, binding));
    Command(ID_QUICK_SETDEFAULT);
    EXPECT_EQ(Number(areaPerPerson), 12.0f) << "without a binding nothing is reset";
    CloseOwner();

    CKAPEdit* edit = FocusedEdit(areaPerPerson);
    ASSERT_TRUE(GetFocusBinding(edit, binding));
    EXPECT_EQ(binding.reference, GETACTIVEVYNREFERENCE(space));
    EXPECT_EQ(binding.label, "Height");
    Command(ID_QUICK_SETDEFAULT);
    EXPECT_NE(Number(areaPerPerson), 12.0f);
    EXPECT_TRUE(frame->GetActiveDocument()->IsModified());
    CloseOwner();
}

// The expression, user-default and default-and-range dialogs get the
// focused edit's binding, and each its own mode and display code.
TEST_F(QuickMenus, TheValueDialogsGetTheFocusedBinding)
{
    LONG height = VynKeywordIndex("SPACE", "HEIGHT");
    const struct {
        UINT command;
        int16_t screenId;
        int16_t mode; // -1: no mode
        int16_t displayCode;
    } cases[] = {
        {ID_QUICK_EXPRESSION, 31730, 1, 0},
        {ID_QUICK_USERDEFAULT, 31730, 0, 3},
        {ID_QUICK_VIEWDEFAULT, 31980, -1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        CKAPEdit* edit = FocusedEdit(height);
        struct {
            int16_t screenId = 0, mode = -1, displayCode = -1;
            int32_t command = 0, keyword = 0, reference = 0;
            CString label;
        } seen;
        program.WhenIdle([&seen] {
            CWnd* active = CWnd::FromHandlePermanent(GetActiveWindow());
            if (auto* dialog = dynamic_cast<CExpressionDlg*>(active)) {
                seen = {dialog->m_nScreenId,
                        dialog->m_nMode,
                        dialog->m_nDisplayCode,
                        dialog->m_lCommand,
                        dialog->m_lKeyword,
                        dialog->m_lReference,
                        CString()};
            } else if (auto* dialog = dynamic_cast<CViewDefDlg*>(active)) {
                seen = {dialog->m_nScreenId,    -1,
                        dialog->m_nDisplayCode, dialog->m_lCommand,
                        dialog->m_lKeyword,     dialog->m_lReference,
                        dialog->m_strLabel};
                EXPECT_EQ(dialog->m_nArrayIndex, 0);
            }
            if (active)
                active->PostMessage(WM_PRESSCANCEL);
        });
        Command(c.command);
        EXPECT_EQ(seen.screenId, c.screenId);
        EXPECT_EQ(seen.mode, c.mode);
        EXPECT_EQ(seen.displayCode, c.displayCode);
        EXPECT_EQ(seen.command, space);
        EXPECT_EQ(seen.keyword, height);
        EXPECT_EQ(seen.reference, GETACTIVEVYNREFERENCE(space));
        EXPECT_EQ(seen.label, c.screenId == 31980 ? "Height" : "");
        if (c.screenId == 31730) {
            EXPECT_EQ(CWnd::GetFocus(), edit) << "the expression dialogs give the focus back";
        }
        CloseOwner();
    }
}

TEST_F(QuickMenus, CurveFitOnAValueThatIsNoSymbolStillOpensItsDialog)
{
    FocusedEdit(VynKeywordIndex("SPACE", "HEIGHT"));
    int seen = 0;
    CancelScreenDialogWhenIdle(2512, seen);
    Command(ID_QUICK_CURVEFIT);
    EXPECT_EQ(seen, 1);
    CloseOwner();
}

TEST_F(QuickMenus, HelpReachesWinHelpWithTheControlsContextAndLeavesItTheFocus)
{
    CKAPEdit* edit = FocusedEdit(VynKeywordIndex("SPACE", "HEIGHT"), 1510, 1520);
    auto* icon = new CKAPIconBtn;
    ASSERT_TRUE(icon->Create("", WS_CHILD | WS_VISIBLE, CRect(60, 0, 90, 30), owner, "", 1, 801, 0, 0, 0, 0,
                             0, 0, 0, 1530, 0, "", "", "", 0, 1, 10000, 10000));
    icon->m_binding.statusId = 1540;
    CWnd plain;
    ASSERT_TRUE(plain.Create("static", "", WS_CHILD | WS_VISIBLE, CRect(0, 40, 50, 60), owner, 802));
    const struct {
        CWnd* control;
        DWORD item;
        DWORD topic; // 0: not asked
    } cases[] = {{edit, 1510, 1520}, {icon, 1530, 1540}, {&plain, 802, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        c.control->SetFocus();
        size_t before = help::Requests().size();
        ExpectNoHelpFile(1);
        Command(ID_QUICK_ITEMHELP);
        if (c.topic) {
            ExpectNoHelpFile(1);
            Command(ID_QUICK_TOPICHELP);
        }
        std::vector<help::Request> asked = help::Requests();
        ASSERT_EQ(asked.size(), before + (c.topic ? 2 : 1));
        EXPECT_EQ(asked[before].command, HELP_CONTEXT);
        EXPECT_EQ(asked[before].window, frame->m_hWnd);
        EXPECT_EQ(asked[before].context, c.item);
        if (c.topic) {
            EXPECT_EQ(asked[before + 1].context, c.topic);
        }
        EXPECT_EQ(CWnd::GetFocus(), c.control);
    }
    plain.DestroyWindow();
    CloseOwner();
}

TEST_F(QuickMenus, UninstallComponentTakesTheFocusedIconButtonsHighlightAway)
{
    FocusedEdit(VynKeywordIndex("SPACE", "HEIGHT"));
    auto* icon = new CKAPIconBtn;
    ASSERT_TRUE(icon->Create("", WS_CHILD | WS_VISIBLE, CRect(60, 0, 90, 30), owner, "", 1, 801, 0, 0, 0, 0,
                             0, 0, 0, 0, 0, "", "", "", 0, 1, 10000, 10000));
    icon->m_nInstallInfoId = 1;
    Command(ID_QUICK_UNINSTALL);
    EXPECT_EQ(icon->m_nInstalled, 1) << "the focus is on the edit";
    icon->SetFocus();
    Command(ID_QUICK_UNINSTALL);
    EXPECT_EQ(icon->m_nInstalled, 0);
    CloseOwner();
}

// A control without a topic of its own gives its owner's: a view's, the data
// window's for a control of the data window's band while that window is
// shown; any other owner its id.
TEST_F(QuickMenus, TopicHelpWithoutATopicGivesTheOwnersTopic)
{
    frame->NavigateTo(3);
    program.PumpUntilIdle();
    auto* view = dynamic_cast<CPanorixFormView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->m_lScreenHelpTopic = 1700;
    view->m_lDataWindowHelpTopic = 1800;
    CRect client;
    view->GetClientRect(&client);
    view->m_nDataWindowHeight = 40;
    const struct {
        int id;
        int top; // from the bottom of the view
        int16_t dataWindowShown;
        DWORD topic;
    } cases[] = {
        {800, 30, 1, 1800}, {800, 30, 0, 1700}, {800, 200, 1, 1700},
        {799, 30, 1, 1700}, {800, 50, 1, 1800}, // its centre on the band's top edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        frame->m_bDataWindowShown = c.dataWindowShown;
        CButton control;
        int top = client.Height() - c.top;
        ASSERT_TRUE(control.Create("x", WS_CHILD | WS_VISIBLE, CRect(10, top, 60, top + 20), view, c.id));
        control.SetFocus();
        ExpectNoHelpFile(1);
        Command(ID_QUICK_TOPICHELP);
        ASSERT_FALSE(help::Requests().empty());
        EXPECT_EQ(help::Requests().back().context, c.topic);
        control.DestroyWindow();
    }
    frame->m_bDataWindowShown = 1;

    // Any other owner gives its own id.
    CWnd panel;
    ASSERT_TRUE(panel.Create("static", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 50), view, 4321));
    CButton inner;
    ASSERT_TRUE(inner.Create("x", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &panel, 800));
    inner.SetFocus();
    ExpectNoHelpFile(1);
    Command(ID_QUICK_TOPICHELP);
    ASSERT_FALSE(help::Requests().empty());
    EXPECT_EQ(help::Requests().back().context, 4321u);
    EXPECT_EQ(CWnd::GetFocus(), &inner);
    inner.DestroyWindow();
    panel.DestroyWindow();
}

// The menu screen, the bars, a screen dialog, a tab dialog and its page give
// their own topic to a control that has none: the definition's, the
// database bar's fixed one; the installed help shows it with its text.
TEST_F(QuickMenus, TopicHelpOnTheMenuBarsAndDialogsShowsTheirOwnTopic)
{
    AfxGetApp()->m_pszHelpFilePath = "C:\\VELORA\\VELORA.HLP";
    auto ownTopic = [&](CWnd* owner) -> std::optional<help::Topic> {
        CButton control;
        EXPECT_TRUE(control.Create("x", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), owner, 4999));
        control.SetFocus();
        size_t before = help::Requests().size();
        Command(ID_QUICK_TOPICHELP);
        EXPECT_EQ(help::Requests().size(), before + 1);
        EXPECT_EQ(CWnd::GetFocus(), &control);
        control.DestroyWindow();
        return help::Shown();
    };
    auto expectTopic = [&](CWnd* owner, DWORD topic, const char* title) {
        SCOPED_TRACE(title);
        ASSERT_NE(owner, nullptr);
        std::optional<help::Topic> shown = ownTopic(owner);
        ASSERT_TRUE(shown);
        EXPECT_EQ(help::Requests().back().context, topic);
        EXPECT_EQ(shown->context, topic);
        EXPECT_EQ(shown->title, title);
        EXPECT_FALSE(shown->text.empty());
    };

    frame->NavigateTo(0);
    program.PumpUntilIdle();
    expectTopic(dynamic_cast<CVLMenu*>(frame->GetActiveView()), 2001, "Main Menu");
    expectTopic(&frame->m_wndNavBar, 2002, "Module Bar");
    expectTopic(&frame->m_wndNavBar2, 2003, "Building-Module Bar");
    expectTopic(&frame->m_wndDBNavBar, CVLDBNavBar::HelpTopic, "Database Bar");

    // Opened by navigation, which gives the dialog its definition's topic.
    frame->NavigateTo(3);
    program.PumpUntilIdle();
    frame->NavigateTo(2507);
    program.PumpUntilIdle();
    auto* attachments = dynamic_cast<CKAPDlg*>(CWnd::FromHandlePermanent(GetActiveWindow()));
    ASSERT_NE(attachments, nullptr);
    ASSERT_EQ(attachments->m_nScreenId, 2507);
    expectTopic(attachments, 2507, "Component Attachments");
    attachments->DestroyWindow();
    program.PumpUntilIdle();

    auto* sheet = new CKAPTabDlg("Circulation Loop: ", 0, 3066, frame);
    program.PumpUntilIdle();
    ASSERT_NE(sheet->GetSafeHwnd(), HWND{});
    expectTopic(sheet, 3900, "Circulation Loop");
    expectTopic(sheet->GetActivePage(), 3066, "Circulation Loop: Design");
    sheet->DestroyWindow();
    program.PumpUntilIdle();
}

// A module view takes its topics from the definitions it shows: the screen
// topic from the diagram it paints (the floor views the floor plan's, the
// zone view the system's), the data window's from its data window.
TEST_F(QuickMenus, AModuleViewsTopicsAreThoseOfItsDiagramAndDataWindow)
{
    const struct {
        UINT state;
        int32_t screenTopic;
        int32_t dataWindowTopic;
    } cases[] = {{3, 2041, 2006}, {7, 2043, 2010}, {34, 2056, 2037}, {1, 0, 2004}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        frame->NavigateTo(c.state);
        program.PumpUntilIdle();
        ASSERT_EQ(CurrentModuleState, static_cast<int16_t>(c.state));
        auto* view = dynamic_cast<CPanorixFormView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->m_lScreenHelpTopic, c.screenTopic);
        EXPECT_EQ(view->m_lDataWindowHelpTopic, c.dataWindowTopic);
    }

    // A control of the data window's band shows the data window's topic.
    AfxGetApp()->m_pszHelpFilePath = "C:\\VELORA\\VELORA.HLP";
    frame->NavigateTo(3);
    program.PumpUntilIdle();
    auto* view = dynamic_cast<CPanorixFormView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    frame->m_bDataWindowShown = 1;
    CRect client;
    view->GetClientRect(&client);
    CButton control;
    ASSERT_TRUE(control.Create("x", WS_CHILD | WS_VISIBLE, CRect(10, client.bottom - 30, 60, client.bottom - 10),
                               view, 4999));
    control.SetFocus();
    Command(ID_QUICK_TOPICHELP);
    std::optional<help::Topic> shown = help::Shown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->context, 2006u);
    EXPECT_EQ(shown->title, "Building Spreadsheet Data");
    control.DestroyWindow();
}

TEST_F(QuickMenus, TheZoomCommandsArePostedToTheFloorDiagram)
{
    Command(ID_QUICK_ZOOMIN); // no diagram: nothing happens
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    CRecordingWnd diagram;
    ASSERT_TRUE(diagram.Create("static", "", WS_CHILD, CRect(0, 0, 10, 10), view, 31155));
    for (UINT id : {ID_QUICK_ZOOMIN, ID_QUICK_ZOOMOUT, ID_QUICK_ZOOMFITALL, ID_QUICK_DIAGRAM})
        Command(id);
    EXPECT_EQ(diagram.messages, (std::vector<std::pair<UINT, WPARAM>>{{WM_STOREVALUE, ID_QUICK_ZOOMIN},
                                                                      {WM_STOREVALUE, ID_QUICK_ZOOMOUT},
                                                                      {WM_STOREVALUE, ID_QUICK_ZOOMFITALL},
                                                                      {WM_STOREVALUE, ID_QUICK_DIAGRAM}}));
    diagram.DestroyWindow();
}

TEST_F(QuickMenus, TheScheduleEditorOpensOnItsStartPage)
{
    const struct {
        int16_t startPage;
        int page;
    } cases[] = {{31780, 0}, {31556, 1}, {31744, 2}, {31536, 3}, {31537, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startPage);
        int seenPage = -1;
        CString title;
        program.WhenWindowAppears("Edit/View Schedule Data", [&](HWND sheet) {
            auto* editor = dynamic_cast<CSchedTabDlg*>(CWnd::FromHandlePermanent(sheet));
            ASSERT_NE(editor, nullptr);
            seenPage = editor->GetActivePageIndex();
            editor->GetWindowText(title);
            PostMessage(sheet, WM_COMMAND, IDCANCEL, 0);
        });
        RunScheduleEditor(frame, 0, c.startPage);
        program.PumpUntilIdle();
        EXPECT_EQ(seenPage, c.page);
        EXPECT_EQ(title, "Edit/View Schedule Data");
    }
}

// In a new project the schedules are missing: the editor opens only when
// the user lets them be created.
TEST_F(QuickMenus, TheScheduleEditorWaitsForTheSchedulesItNeeds)
{
    Stop();
    program.WhenWindowAppears("New Project", [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDOK, 0); });
    ASSERT_TRUE(Start(IDCANCEL));
    ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 1));
    // An editor that opened would wait for a script step and fail the test.
    program.AnswerMessageBox("Day Schedule", IDCANCEL);
    Command(ID_QUICK_SCHEDULE);
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(program.MessageBoxesShown()[0].caption, "Velora Navigation");
    EXPECT_EQ(FindWindow(nullptr, "Edit/View Schedule Data"), HWND{});
}

} // namespace

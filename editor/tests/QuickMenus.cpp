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
#include "win/commondialogids.h"
#include "win/help.h"
#include "win/menu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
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

    // Input as the program's own loop takes it: each message offered to
    // the application first (F1 and Shift+F1), then dispatched.
    void PumpAsTheProgram()
    {
        MSG message;
        while (PeekMessage(&message, HWND{}, 0, 0, PM_REMOVE) && message.message != WM_QUIT) {
            if (!AfxGetProgramApp()->PreTranslateMessage(&message)) {
                TranslateMessage(&message);
                DispatchMessage(&message);
            }
        }
        program.PumpUntilIdle();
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
    ASSERT_EQ(CommitEdit(nullptr, 1, frame).kept, 1);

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

// Item Help and Topic Help ask for the control's own contexts where the
// help file has topics for them, else for the screen's: a context without
// its own topic never shows "Help topic does not exist.".
TEST_F(QuickMenus, HelpReachesWinHelpWithTheControlsContextOrItsScreensAndLeavesItTheFocus)
{
    AfxGetApp()->m_pszHelpFilePath = "C:\\VELORA\\VELORA.HLP";
    CKAPEdit* edit = FocusedEdit(VynKeywordIndex("SPACE", "HEIGHT"), 2510, 2511);
    owner->m_nSecondId = 2500;
    auto* icon = new CKAPIconBtn;
    ASSERT_TRUE(icon->Create("", WS_CHILD | WS_VISIBLE, CRect(60, 0, 90, 30), owner, "", 1, 801, 0, 0, 0, 0,
                             0, 0, 0, 1530, 0, "", "", "", 0, 1, 10000, 10000));
    icon->m_binding.statusId = 2512;
    CWnd plain;
    ASSERT_TRUE(plain.Create("static", "", WS_CHILD | WS_VISIBLE, CRect(0, 40, 50, 60), owner, 802));
    const struct {
        CWnd* control;
        DWORD item;
        DWORD topic;
    } cases[] = {{edit, 2510, 2511}, {icon, 2512, 2512}, {&plain, 2500, 2500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        c.control->SetFocus();
        size_t before = help::Requests().size();
        Command(ID_QUICK_ITEMHELP);
        std::optional<help::Topic> itemShown = help::Shown();
        Command(ID_QUICK_TOPICHELP);
        std::vector<help::Request> asked = help::Requests();
        ASSERT_EQ(asked.size(), before + 2);
        EXPECT_EQ(asked[before].command, HELP_CONTEXT);
        EXPECT_EQ(asked[before].window, frame->m_hWnd);
        EXPECT_EQ(asked[before].context, c.item);
        EXPECT_EQ(asked[before + 1].context, c.topic);
        ASSERT_TRUE(itemShown);
        EXPECT_NE(itemShown->title, "Help topic does not exist.");
        EXPECT_EQ(CWnd::GetFocus(), c.control);
    }
    plain.DestroyWindow();
    CloseOwner();
}

// F1 shows the topic of what has the focus, in the main window and inside
// a modal dialog; Shift+F1 shows the topic of the window clicked next, with
// the help pointer until then, and Esc leaves it showing nothing; F1 on a
// highlighted menu command shows that command's topic; Using Help shows the
// help window's own topic.
TEST_F(QuickMenus, F1ShiftF1AndUsingHelpShowTheTopicsAPersonAsksFor)
{
    AfxGetApp()->m_pszHelpFilePath = "C:\\VELORA\\VELORA.HLP";
    frame->NavigateTo(0);
    program.PumpUntilIdle();
    auto shownContext = [] { return help::Shown() ? help::Shown()->context.value_or(0) : 0; };

    // A main-menu button has no topic of its own: the menu screen's.
    CWnd* button = frame->GetActiveView()->GetDlgItem(10001);
    ASSERT_NE(button, nullptr);
    button->SetFocus();
    program.Key(VK_F1);
    PumpAsTheProgram();
    EXPECT_EQ(shownContext(), 2001u);
    EXPECT_EQ(CWnd::GetFocus(), button);

    // Shift+F1, then a click on the module bar of a module's screen.
    frame->NavigateTo(3);
    program.PumpUntilIdle();
    ASSERT_TRUE(frame->m_wndNavBar.IsWindowVisible());
    CWnd* barButton = frame->m_wndNavBar.GetDlgItem(10006);
    ASSERT_NE(barButton, nullptr);
    CRect onBar;
    barButton->GetWindowRect(&onBar);
    HCURSOR during{};
    program.WhenIdle([&] {
        during = GetCursor();
        program.Click(onBar.CenterPoint().x, onBar.CenterPoint().y);
    });
    program.KeyDown(VK_SHIFT);
    program.Key(VK_F1);
    program.KeyUp(VK_SHIFT);
    PumpAsTheProgram();
    EXPECT_EQ(shownContext(), 2002u);
    EXPECT_EQ(during, LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(AFX_IDC_CONTEXTHELP)));
    EXPECT_NE(during, HCURSOR{});
    EXPECT_EQ(GetCapture(), HWND{}) << "the help mode has ended";
    EXPECT_EQ(CurrentModuleState, 3) << "the click only chose the topic";

    // Esc leaves the help mode with nothing shown.
    size_t before = help::Requests().size();
    program.WhenIdle([&] { program.Key(VK_ESCAPE); });
    program.KeyDown(VK_SHIFT);
    program.Key(VK_F1);
    program.KeyUp(VK_SHIFT);
    PumpAsTheProgram();
    EXPECT_EQ(help::Requests().size(), before);
    EXPECT_EQ(GetCapture(), HWND{});

    // F1 on the first command of the File menu.
    CMenu* file = frame->GetMenu()->GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    UINT command = file->GetMenuItemID(0);
    program.Key(VK_MENU);
    program.Key(VK_DOWN);
    program.Key(VK_F1);
    PumpAsTheProgram();
    ASSERT_FALSE(help::Requests().empty());
    EXPECT_EQ(help::Requests().back().context, command);
    EXPECT_EQ(shownContext(), command);

    // F1 inside a modal screen dialog: its topic or its control's.
    std::optional<DWORD> inDialog;
    program.WhenIdle([&] { program.Key(VK_F1); });
    program.WhenIdle([&] {
        inDialog = shownContext();
        if (auto* dialog = dynamic_cast<CKAPDlg*>(CWnd::FromHandlePermanent(GetActiveWindow())))
            dialog->PostMessage(WM_PRESSCANCEL);
    });
    frame->NavigateTo(2517);
    program.PumpUntilIdle();
    ASSERT_TRUE(inDialog);
    EXPECT_TRUE(help::HasTopic(AfxGetApp()->m_pszHelpFilePath, *inDialog)) << *inDialog;

    frame->SendMessage(WM_COMMAND, ID_HELP_USING);
    ASSERT_TRUE(help::Shown());
    EXPECT_EQ(help::Shown()->title, help::UsingHelpTitle);
    EXPECT_NE(help::Shown()->text.find("Shift+F1"), std::string::npos);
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
    ASSERT_TRUE(control.Create("x", WS_CHILD | WS_VISIBLE,
                               CRect(10, client.bottom - 30, 60, client.bottom - 10), view, 4999));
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

// The schedule editor opened from the quick menu of the occupancy schedule's
// box in Edit Attachments, a modeless screen dialog, is that dialog's own:
// once it closes, Attachments is active again with the keyboard on the box,
// which shows its focus as it did.
TEST_F(QuickMenus, TheScheduleEditorGivesTheKeyboardBackToTheAttachmentsBoxItWasOpenedFrom)
{
    constexpr int OccupancyScheduleBox = 12702; // of a space's attachments
    frame->NavigateTo(3);
    program.PumpUntilIdle();
    frame->NavigateTo(2507); // Edit - Attachments of the active space
    program.PumpUntilIdle();
    auto* attachments = dynamic_cast<CKAPDlg*>(CWnd::FromHandlePermanent(GetActiveWindow()));
    ASSERT_NE(attachments, nullptr);
    ASSERT_EQ(attachments->m_nScreenId, 2507);
    const HWND box = program.FindById(attachments->m_hWnd, OccupancyScheduleBox);
    ASSERT_TRUE(box);
    ::SetFocus(box);
    program.PumpUntilIdle();
    CRect place;
    attachments->GetWindowRect(&place);
    const std::vector<COLORREF> drawn = program.PixelsIn(place);
    HWND owner;
    program.WhenWindowAppears("Edit/View Schedule Data", [&owner](HWND sheet) {
        owner = ::GetParent(sheet);
        ::PostMessage(sheet, WM_COMMAND, IDCANCEL, 0);
    });
    Command(ID_QUICK_SCHEDULE);
    EXPECT_EQ(owner, attachments->m_hWnd) << "the editor's owner";
    EXPECT_EQ(::GetActiveWindow(), attachments->m_hWnd);
    EXPECT_EQ(::GetFocus(), box);
    EXPECT_EQ(DifferingPixels(drawn, program.PixelsIn(place)), 0u) << "pixels of Attachments that differ";
    attachments->DestroyWindow();
    program.PumpUntilIdle();
}

} // namespace

namespace {

// The command items of a menu and its pop-ups.
void CollectCommands(CMenu* menu, std::vector<UINT>& commands)
{
    for (UINT i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
        if (CMenu* popup = menu->GetSubMenu(static_cast<int>(i)))
            CollectCommands(popup, commands);
        else if (UINT id = menu->GetMenuItemID(static_cast<int>(i)); id != 0)
            commands.push_back(id);
    }
}

} // namespace

// Every help context the screen definitions and the program's resources
// name reaches a topic of the installed help: each window's own topic; each
// control's item and topic contexts, or where one has no topic its
// window's; every dialog template's id; every command of the menus.
TEST_F(QuickMenus, EveryHelpContextTheScreensAndResourcesNameHasATopic)
{
    const char* helpFile = "C:\\VELORA\\VELORA.HLP";
    std::vector<std::string> missing;
    auto expectTopic = [&](long context, const std::string& what) {
        if (context <= 0 || !help::HasTopic(helpFile, static_cast<DWORD>(context)))
            missing.push_back(what + " " + std::to_string(context));
    };

    std::ifstream definitions(program.Drives().DriveC() + "/VELORA/PANORIX/VYNSCRN.TXT");
    ASSERT_TRUE(definitions);
    const std::set<std::string> windowKinds = {"MENU",      "NAVBAR",    "DATAWIN",      "DIAGWIN", "MODDLG",
                                               "NONMODDLG", "MODTABDLG", "NONMODTABDLG", "TABPAGE"};
    const std::set<std::string> controlKinds = {"COMBO",      "EDIT",     "BUTTON",     "BMPBUTTON",
                                                "ICONBUTTON", "CHECKBOX", "RADIOFIRST", "RADIONEXT",
                                                "SPREAD",     "GRAPH",    "NAVEDIT",    "MAPCOMBO"};
    // A record's kind and its first three numbers: a window's id and topic,
    // a control's id, item and topic.
    auto numbers = [](std::istringstream& fields) {
        std::vector<long> read;
        std::string field;
        while (read.size() < 3 && std::getline(fields, field, ','))
            read.push_back(std::strtol(field.c_str(), nullptr, 10));
        return read;
    };
    long windowTopic = 0;
    int windows = 0, controls = 0, ownTopics = 0;
    std::string line;
    while (std::getline(definitions, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (windowKinds.count(kind)) {
            std::vector<long> read = numbers(fields);
            ASSERT_GE(read.size(), 2u) << line;
            windowTopic = read[1];
            expectTopic(windowTopic, kind + " " + std::to_string(read[0]) + " topic");
            ++windows;
        } else if (controlKinds.count(kind)) {
            std::vector<long> read = numbers(fields);
            ASSERT_EQ(read.size(), 3u) << line;
            ++controls;
            long item = read[1], topic = read[2];
            bool itemOwn = item > 0 && help::HasTopic(helpFile, static_cast<DWORD>(item));
            bool topicOwn = topic > 0 && help::HasTopic(helpFile, static_cast<DWORD>(topic));
            ownTopics += itemOwn || topicOwn;
            // What Item Help and Topic Help fall back to.
            expectTopic(itemOwn    ? item
                        : topicOwn ? topic
                                   : windowTopic,
                        kind + " " + std::to_string(read[0]));
        }
    }
    EXPECT_GT(windows, 100);
    EXPECT_GT(controls, 600);

    std::vector<UINT> commands;
    CollectCommands(frame->GetMenu(), commands);
    EXPECT_GT(commands.size(), 50u);
    for (UINT command : commands)
        expectTopic(command, "menu command");

    int dialogs = 0;
    // The program's own templates: the class library's are numbered from
    // 30000, the system's common dialogs from FILEOPENORD.
    for (int id = 1; id < FILEOPENORD; ++id) {
        if (::FindResource(AfxGetResourceHandle(), MAKEINTRESOURCE(id), RT_DIALOG)) {
            ++dialogs;
            expectTopic(id, "dialog");
        }
    }
    EXPECT_GT(dialogs, 0);
    std::printf("help contexts: %d windows, %d controls (%d with a topic of their own), %zu menu commands, "
                "%d dialogs\n",
                windows, controls, ownTopics, commands.size(), dialogs);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// The viewer's own controls driven by input: the context-help pop-up on a
// right click and on Alt+F1 with its two commands, a combo box that takes
// Enter and Tab in a dialog, an edit that selects its text when tabbed into,
// and a font button that never keeps the default frame.
#include "lumirahost.h"

#include "base/controls.h"
#include "base/shared.h"
#include "res/lumiraids.h"
#include "shell/mainview.h"

#include "win/dialogtemplate.h"
#include "win/help.h"
#include "win/resources.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int TestDialog = 900;
constexpr int TestCombo = 901;
constexpr int TestEdit = 902;
constexpr int TestFontButton = 903;
const char* const LongText = "A name much longer than the part of the edit that shows it, to the very end";

class ControlsDialog : public CDialog {
public:
    explicit ControlsDialog(CWnd* parent) : CDialog(TestDialog, parent) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        combo.Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_CHILD | WS_VISIBLE, 10, 10, 150, 120,
                     this, TestCombo, 7, 21, 0, 1, "Display Period:");
        for (const char* item : {"Annual", "Monthly", "Daily"})
            combo.AddString(item);
        combo.SetCurSel(0);
        edit.Create(10, 40, 100, 62, this, TestEdit, 7, 0, "Name:");
        edit.SetWindowText(LongText);
        combo.SetFocus();
        return FALSE;
    }
    CZRComboBox combo;
    CZREdit edit;
};

class Controls : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        // No report selected: the list shows no file choices where the
        // tests place their own controls.
        std::filesystem::remove_all(program.Drives().DriveC() + "/VELORA/REPORTS");
        ASSERT_TRUE(Start());
        view = frame->GetActiveView();
    }

    // Right-clicks the point and notes where the pop-up stood and who had
    // the focus; the pop-up is closed with Escape.
    RECT RightClickPopup(int x, int y)
    {
        RECT popup{};
        program.WhenWindowAppears("#32768", [&](HWND menu) {
            GetWindowRect(menu, &popup);
            focusAtPopup = GetFocus();
            program.Key(VK_ESCAPE);
        });
        program.Click(x, y, VK_RBUTTON);
        program.PumpUntilIdle();
        return popup;
    }
    static POINT Inside(HWND control)
    {
        RECT r{};
        GetWindowRect(control, &r);
        return {static_cast<decltype(POINT::x)>(r.left + 5), static_cast<decltype(POINT::y)>(r.top + 4)};
    }

    CView* view = nullptr;
    HWND focusAtPopup;
};

TEST_F(Controls, ARightClickFocusesTheControlAndOpensTheHelpMenuAtThePoint)
{
    // Left and right of the screen's middle (1024 / 2).
    HWND leftButton = CreateWindow("fontbutton", "Left", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 280, 80,
                                   20, view->m_hWnd, HMENU(WORD(601)), nullptr, nullptr);
    ASSERT_TRUE(leftButton);
    EXPECT_NE(dynamic_cast<CFontButton*>(CWnd::FromHandlePermanent(leftButton)), nullptr);
    auto* leftCombo = new CZRComboBox;
    ASSERT_TRUE(leftCombo->Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE | WS_TABSTOP, 125, 300, 375, 420,
                                  view, 504, 7, 21, 1, 1, "Project:"));
    auto* rightCombo = new CZRComboBox;
    ASSERT_TRUE(rightCombo->Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE | WS_TABSTOP, 700, 300, 900, 400,
                                   view, 505, 7, 21, 1, 0, "Weather:"));
    auto* rightEdit = new CZREdit;
    ASSERT_TRUE(rightEdit->Create(800, 400, 900, 420, view, 506, 7, 1, "Name:"));
    EXPECT_EQ(rightEdit->LabelX, 801);
    EXPECT_EQ(rightEdit->LabelY, 402);
    program.PumpUntilIdle();

    const struct {
        const char* name;
        HWND control;
        bool rightAligned;
    } cases[] = {
        {"font button", leftButton, false},
        {"combo box, left", leftCombo->m_hWnd, false},
        {"combo box, right", rightCombo->m_hWnd, true},
        {"edit, right", rightEdit->m_hWnd, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        POINT at = Inside(each.control);
        RECT popup = RightClickPopup(at.x, at.y);
        EXPECT_EQ(focusAtPopup, each.control);
        EXPECT_EQ(popup.top, at.y);
        EXPECT_EQ(each.rightAligned ? popup.right : popup.left, at.x);
    }
}

TEST_F(Controls, AltF1OpensTheHelpMenuAtTheControlsCorner)
{
    auto* edit = new CZREdit;
    ASSERT_TRUE(edit->Create(30, 300, 200, 322, view, 506, 7, 1, "Name:"));
    edit->SetFocus();
    program.PumpUntilIdle();
    RECT popup{};
    program.WhenWindowAppears("#32768", [&](HWND menu) {
        GetWindowRect(menu, &popup);
        program.Key(VK_ESCAPE);
    });
    program.KeyDown(VK_MENU);
    program.Key(VK_F1);
    program.KeyUp(VK_MENU);
    program.PumpUntilIdle();
    RECT r{};
    GetWindowRect(edit->m_hWnd, &r);
    EXPECT_EQ(popup.left, r.left);
    EXPECT_EQ(popup.top, r.top);
}

// Item Help opens the control's id where the help has a topic for it, else
// the topic of the page it is on; Topic Help the page's.
TEST_F(Controls, ItemHelpOpensTheControlsIdOrItsPagesTopicAndTopicHelpTheReportListsTopic)
{
    auto* combo = new CZRComboBox;
    ASSERT_TRUE(combo->Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE | WS_TABSTOP, 125, 300, 375, 420, view,
                              507, 7, 21, 1, 1, "Project:"));
    // An id the help has a topic for.
    auto* edit = new CZREdit;
    ASSERT_TRUE(edit->Create(30, 440, 200, 462, view, IDD_EDIT_REPORT, 7, 1, "Name:"));
    program.PumpUntilIdle();
    POINT at = Inside(combo->m_hWnd);
    program.ChooseMenuItem("Item Help");
    program.Click(at.x, at.y, VK_RBUTTON);
    program.PumpUntilIdle();
    at = Inside(edit->m_hWnd);
    program.ChooseMenuItem("Item Help");
    program.Click(at.x, at.y, VK_RBUTTON);
    program.PumpUntilIdle();
    HWND list = static_cast<CMainView*>(view)->ReportList().m_hWnd;
    ASSERT_TRUE(list);
    at = Inside(list);
    program.ChooseMenuItem("Topic Help");
    program.Click(at.x, at.y, VK_RBUTTON);
    program.PumpUntilIdle();

    std::vector<help::Request> requests = help::Requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const help::Request& request : requests)
        EXPECT_EQ(request.command, HELP_CONTEXT);
    EXPECT_EQ(requests[0].context, 100u) << "507 has no topic of its own";
    EXPECT_EQ(requests[1].context, static_cast<DWORD>(IDD_EDIT_REPORT));
    EXPECT_EQ(requests[2].context, 100u);
    EXPECT_EQ(GetFocus(), list) << "the focus comes back";
}

// A Project / Run box whose widest entry, a project's title of 40
// characters with its file name, does not fit is widened while its list is
// dropped, far enough to show that entry whole beside the arrow and within
// its parent; closed, it stands in its own place again. A box whose entries
// fit keeps its width.
TEST_F(Controls, ADroppedBoxShowsItsWidestEntryWhole)
{
    auto* combo = new CZRComboBox;
    ASSERT_TRUE(combo->Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_CHILD | WS_VISIBLE | WS_TABSTOP, 125, 300,
                              375, 420, view, 504, 7, 21, 1, 1, "Project / Run:"));
    auto place = [&] {
        CRect r;
        combo->GetWindowRect(&r);
        view->ScreenToClient(&r);
        return r;
    };
    // Dropped with a click on the arrow, closed again with Escape.
    auto dropped = [&] {
        program.PumpUntilIdle();
        CRect r;
        combo->GetWindowRect(&r);
        program.Click(r.right - 4, r.top + 4);
        program.PumpUntilIdle();
        EXPECT_TRUE(combo->GetDroppedState());
        CRect shown = place();
        program.Key(VK_ESCAPE);
        program.PumpUntilIdle();
        EXPECT_FALSE(combo->GetDroppedState());
        return shown;
    };
    combo->AddString("(Sample) Office Building (sample)");
    combo->SetCurSel(0);
    const CRect own = place();
    EXPECT_EQ(dropped(), own);

    const std::string title = "Headquarters and Laboratories, West Wing";
    ASSERT_EQ(title.size(), 40u);
    combo->AddString((title + " (north)").c_str());
    combo->SetCurSel(1);
    const int room = GetSystemMetrics(SM_CXVSCROLL) + 4; // the arrow, the frame and the margins
    ASSERT_GT(combo->GetWidestItemWidth() + room, own.Width()) << "the entry is wider than the box";
    const CRect widened = dropped();
    EXPECT_GE(widened.Width(), combo->GetWidestItemWidth() + room);
    EXPECT_EQ(widened.left, own.left);
    EXPECT_EQ(widened.top, own.top);
    CRect client;
    view->GetClientRect(&client);
    EXPECT_LE(widened.right, client.right);
    EXPECT_EQ(place(), own) << "closed, in its own place";
    combo->DestroyWindow();
}

// F1 shows the topic of what has the focus, Shift+F1 the topic of what is
// clicked next (Esc shows none), F1 on a highlighted menu command that
// command's topic, and How to Use Help the help window's own topic.
TEST_F(Controls, F1ShiftF1AndHowToUseHelpShowTheTopicsAPersonAsksFor)
{
    auto shownContext = [] { return help::Shown() ? help::Shown()->context.value_or(0) : 0; };
    // Input as the program's own loop takes it: each message offered to the
    // application first (F1 and Shift+F1), then dispatched.
    auto pumpAsTheProgram = [&] {
        MSG message;
        while (PeekMessage(&message, HWND{}, 0, 0, PM_REMOVE) && message.message != WM_QUIT) {
            if (!AfxGetProgramApp()->PreTranslateMessage(&message)) {
                TranslateMessage(&message);
                DispatchMessage(&message);
            }
        }
        program.PumpUntilIdle();
    };
    HWND list = static_cast<CMainView*>(view)->ReportList().m_hWnd;
    ASSERT_TRUE(list);
    ::SetFocus(list);
    program.Key(VK_F1);
    pumpAsTheProgram();
    EXPECT_EQ(shownContext(), 100u);
    EXPECT_EQ(GetFocus(), list);

    POINT at = Inside(list);
    program.WhenIdle([&] { program.Click(at.x, at.y); });
    program.KeyDown(VK_SHIFT);
    program.Key(VK_F1);
    program.KeyUp(VK_SHIFT);
    pumpAsTheProgram();
    ASSERT_FALSE(help::Requests().empty());
    EXPECT_EQ(help::Requests().back().context, 100u);
    EXPECT_EQ(GetCapture(), HWND{});

    size_t before = help::Requests().size();
    program.WhenIdle([&] { program.Key(VK_ESCAPE); });
    program.KeyDown(VK_SHIFT);
    program.Key(VK_F1);
    program.KeyUp(VK_SHIFT);
    pumpAsTheProgram();
    EXPECT_EQ(help::Requests().size(), before);

    CMenu* file = frame->GetMenu()->GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    UINT command = file->GetMenuItemID(0);
    program.Key(VK_MENU);
    program.Key(VK_DOWN);
    program.Key(VK_F1);
    pumpAsTheProgram();
    ASSERT_GT(help::Requests().size(), before);
    EXPECT_EQ(help::Requests().back().context, command);
    EXPECT_EQ(shownContext(), command);

    frame->SendMessage(WM_COMMAND, ID_HELP_USING);
    ASSERT_TRUE(help::Shown());
    EXPECT_EQ(help::Shown()->title, help::UsingHelpTitle);
}

namespace {

void CollectCommands(HMENU menu, std::vector<UINT>& commands)
{
    for (int i = 0; menu && i < ::GetMenuItemCount(menu); ++i) {
        if (HMENU popup = ::GetSubMenu(menu, i))
            CollectCommands(popup, commands);
        else if (UINT id = ::GetMenuItemID(menu, i); id != 0)
            commands.push_back(id);
    }
}

} // namespace

// Every help context LUMIRA's resources name reaches a topic: each dialog
// and page template's id, the three format sheets' contexts, and every
// command of its menus.
TEST_F(Controls, EveryHelpContextTheResourcesNameHasATopic)
{
    const char* helpFile = "C:\\VELORA\\LUMIRA.HLP";
    std::vector<std::string> missing;
    auto expectTopic = [&](DWORD context, const char* what) {
        if (!help::HasTopic(helpFile, context))
            missing.push_back(std::string(what) + " " + std::to_string(context));
    };
    HINSTANCE resources = AfxGetResourceHandle();
    std::vector<UINT> commands;
    for (int menu : {IDR_STANDALONE, IDR_COMPANION, IDR_REPORTPAGE}) {
        HMENU loaded = ::LoadMenu(resources, MAKEINTRESOURCE(menu));
        ASSERT_TRUE(loaded) << menu;
        CollectCommands(loaded, commands);
        ::DestroyMenu(loaded);
    }
    std::sort(commands.begin(), commands.end());
    commands.erase(std::unique(commands.begin(), commands.end()), commands.end());
    for (UINT command : commands)
        expectTopic(command, "menu command");
    int dialogs = 0;
    // LUMIRA's templates are numbered below 900, these tests' own from 900.
    for (int id = 1; id < 900; ++id) {
        if (::FindResource(resources, MAKEINTRESOURCE(id), RT_DIALOG)) {
            ++dialogs;
            expectTopic(static_cast<DWORD>(id), "dialog");
        }
    }
    for (DWORD sheet : {5u, 7u, 8u})
        expectTopic(sheet, "format sheet");
    EXPECT_GT(commands.size(), 40u);
    EXPECT_GT(dialogs, 20);
    std::printf("help contexts: %zu menu commands, %d dialogs and pages, 3 format sheets\n", commands.size(),
                dialogs);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// Every button of the three bars has a topic of its own, titled as the
// button reads, and each bar's topic names its buttons as they read.
TEST_F(Controls, EveryBarButtonsTopicNamesItAsTheScreenShowsIt)
{
    const char* helpFile = "C:\\VELORA\\LUMIRA.HLP";
    HWND main = frame->m_hWnd;
    auto topic = [&](DWORD context) {
        help::Topic shown;
        if (help::HasTopic(helpFile, context) && ::WinHelp(main, helpFile, HELP_CONTEXT, context) &&
            help::Shown())
            shown = *help::Shown();
        return shown;
    };
    HINSTANCE resources = AfxGetResourceHandle();
    for (int bar : {IDD_NAVBAR, IDD_LISTBAR, IDD_PAGEBAR}) {
        SCOPED_TRACE(bar);
        HRSRC found = ::FindResource(resources, MAKEINTRESOURCE(bar), RT_DIALOG);
        ASSERT_TRUE(found);
        HGLOBAL block = ::LoadResource(resources, found);
        const auto* bytes = static_cast<const BYTE*>(::LockResource(block));
        std::optional<dialogtemplate::Template> form =
            dialogtemplate::Decode(std::span(bytes, ::SizeofResource(resources, found)));
        ::UnlockResource(block);
        ::FreeResource(block);
        ASSERT_TRUE(form);
        std::string barText = topic(static_cast<DWORD>(bar)).text;
        for (const dialogtemplate::Item& button : form->items) {
            std::string caption = button.text.name;
            std::erase(caption, '&');
            SCOPED_TRACE(caption);
            EXPECT_EQ(topic(button.id).title, caption) << "the button's own topic";
            EXPECT_NE(barText.find(caption), std::string::npos) << "the bar's topic names it";
        }
    }
}

TEST_F(Controls, EnterOpensAndClosesTheComboBoxsListAndTabSelectsTheWholeEdit)
{
    ControlsDialog dialog(frame);
    LRESULT droppedAfterFirst = -1, droppedAfterSecond = -1;
    HWND focusAfterTab{}, focusAfterShiftTab{}, combo{}, edit{};
    DWORD selection = 0;
    program.WhenWindowAppears("Controls Test", [&](HWND) {
        combo = dialog.combo.m_hWnd;
        edit = dialog.edit.m_hWnd;
        program.Key(VK_RETURN);
    });
    program.WhenIdle([&] {
        droppedAfterFirst = dialog.combo.SendMessage(CB_GETDROPPEDSTATE);
        program.Key(VK_RETURN);
    });
    program.WhenIdle([&] {
        droppedAfterSecond = dialog.combo.SendMessage(CB_GETDROPPEDSTATE);
        program.Key(VK_TAB);
    });
    program.WhenIdle([&] {
        focusAfterTab = GetFocus();
        selection = static_cast<DWORD>(dialog.edit.SendMessage(EM_GETSEL));
        program.KeyDown(VK_SHIFT);
        program.Key(VK_TAB);
        program.KeyUp(VK_SHIFT);
    });
    program.WhenIdle([&] {
        focusAfterShiftTab = GetFocus();
        dialog.EndDialog(77);
    });
    EXPECT_EQ(dialog.DoModal(), 77) << "Enter never pressed the default button";
    EXPECT_EQ(droppedAfterFirst, 1);
    EXPECT_EQ(droppedAfterSecond, 0);
    EXPECT_EQ(focusAfterTab, edit);
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), std::string(LongText).size());
    EXPECT_EQ(focusAfterShiftTab, combo);
}

TEST_F(Controls, AFontButtonLosesTheDefaultFrameWithTheFocus)
{
    ControlsDialog dialog(frame);
    DWORD styleAfter = 0;
    program.WhenWindowAppears("Controls Test", [&](HWND window) {
        HWND button = GetDlgItem(window, TestFontButton);
        SetFocus(button);
        SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        dialog.edit.SetFocus();
        styleAfter = static_cast<DWORD>(GetWindowLong(button, GWL_STYLE));
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(styleAfter & 0x0F, static_cast<DWORD>(BS_PUSHBUTTON));
}

} // namespace

// The viewer's own controls driven by input: the context-help pop-up on a
// right click and on Alt+F1 with its two commands, a combo box that takes
// Enter and Tab in a dialog, an edit that selects its text when tabbed into,
// and a font button that never keeps the default frame.
#include "lumirahost.h"

#include "base/controls.h"
#include "base/shared.h"
#include "res/lumiraids.h"
#include "shell/mainview.h"

#include "win/help.h"

#include <filesystem>
#include <string>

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

TEST_F(Controls, ItemHelpOpensTheControlsIdAndTopicHelpTheReportListsTopic)
{
    auto* combo = new CZRComboBox;
    ASSERT_TRUE(combo->Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE | WS_TABSTOP, 125, 300, 375, 420, view,
                              507, 7, 21, 1, 1, "Project:"));
    program.PumpUntilIdle();
    POINT at = Inside(combo->m_hWnd);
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
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].command, HELP_CONTEXT);
    EXPECT_EQ(requests[0].context, 507u);
    EXPECT_EQ(requests[1].command, HELP_CONTEXT);
    EXPECT_EQ(requests[1].context, 100u);
    EXPECT_EQ(GetFocus(), list) << "the focus comes back";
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

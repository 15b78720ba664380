#include "demoapp.h"
#include "demoids.h"
#include "harness/harness.h"

#include <gtest/gtest.h>

namespace {

using namespace demo;

class DemoSlice : public ::testing::Test {
protected:
    harness::HeadlessProgram program;
    CDemoApp app;
    CDemoFrame* frame = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(app.MakeMainFrame());
        frame = static_cast<CDemoFrame*>(app.m_pMainWnd);
        frame->ShowWindow(SW_SHOW);
        program.PumpUntilIdle();
    }
    void TearDown() override
    {
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        program.PumpUntilIdle();
    }
    UINT FileItemState(UINT id)
    {
        CMenu* file = frame->GetMenu()->GetSubMenu(0);
        frame->SendMessage(WM_INITMENUPOPUP, file->m_hMenu.value(), 0);
        return file->GetMenuState(id, MF_BYCOMMAND);
    }
};

TEST_F(DemoSlice, TheSettingsDialogExchangesTheDocumentsValues)
{
    EXPECT_EQ(frame->GetActiveDocument(), &frame->m_document);
    program.WhenWindowAppears("Settings", [](HWND dialog) {
        SetDlgItemText(dialog, IDC_YEAR, "2020");
        SetDlgItemText(dialog, IDC_SHARE, "42.5");
        CheckDlgButton(dialog, IDC_METRIC, 0);
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    program.ChooseMenuItem("Settings...");
    frame->SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 'f');
    program.PumpUntilIdle();
    EXPECT_EQ(frame->m_document.m_nYear, 2020);
    EXPECT_DOUBLE_EQ(frame->m_document.m_dShare, 42.5);
    EXPECT_EQ(frame->m_document.m_nMetric, 0);
    EXPECT_FALSE(FileItemState(ID_APP_EXIT) & MF_GRAYED);
}

TEST_F(DemoSlice, TheToolWindowIsModelessCheckedInTheMenuAndGoesWhenClosed)
{
    EXPECT_FALSE(FileItemState(ID_TOOL) & MF_CHECKED);
    frame->SendMessage(WM_COMMAND, ID_TOOL);
    ASSERT_NE(CToolDlg::s_pOpen, nullptr);
    HWND tool = CToolDlg::s_pOpen->m_hWnd;
    program.PumpUntilIdle();
    EXPECT_TRUE(IsWindowVisible(tool));
    EXPECT_TRUE(IsWindowEnabled(frame->m_hWnd)) << "a modeless dialog leaves the frame working";
    EXPECT_TRUE(FileItemState(ID_TOOL) & MF_CHECKED);
    PostMessage(tool, WM_COMMAND, IDCANCEL, 0);
    program.PumpUntilIdle();
    EXPECT_EQ(CToolDlg::s_pOpen, nullptr);
    EXPECT_FALSE(IsWindow(tool));
    EXPECT_FALSE(FileItemState(ID_TOOL) & MF_CHECKED);
}

TEST_F(DemoSlice, TheMessageLoopGivesAModelessDialogItsKeys)
{
    frame->SendMessage(WM_COMMAND, ID_TOOL);
    ASSERT_NE(CToolDlg::s_pOpen, nullptr);
    HWND tool = CToolDlg::s_pOpen->m_hWnd;
    SetActiveWindow(tool);
    SetFocus(GetDlgItem(tool, IDCANCEL));
    program.Key(VK_ESCAPE); // the dialog's Cancel, taken through the program's loop
    bool closedByKey = false;
    program.WhenIdle([&] {
        closedByKey = !IsWindow(tool);
        frame->PostMessage(WM_CLOSE);
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(closedByKey);
    EXPECT_EQ(CToolDlg::s_pOpen, nullptr);
}

} // namespace

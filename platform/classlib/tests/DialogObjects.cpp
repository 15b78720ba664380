#include "classlib.h"
#include "harness/harness.h"
#include "resources/WindowIds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CNumberDlg : public CDialog {
public:
    CNumberDlg() : CDialog(IDD_NUMBER) {}
    int m_nYear = 1990;
    double m_dShare = 12.5;
    int m_nCheck = 1;
    int m_nRadio = 1;
    CEdit m_yearEdit;
    BOOL m_bInitialised = FALSE;

    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_YEAR, m_yearEdit);
        DDX_Text(pDX, IDC_YEAR, m_nYear);
        DDV_MinMaxInt(pDX, m_nYear, 1900, 2050);
        DDX_Text(pDX, IDC_SHARE, m_dShare);
        DDV_MinMaxDouble(pDX, m_dShare, 0, 100);
        DDX_Check(pDX, IDC_CHECK, m_nCheck);
        DDX_Radio(pDX, IDC_FIRST, m_nRadio);
    }
    BOOL OnInitDialog() override
    {
        m_bInitialised = TRUE;
        CDialog::OnInitDialog();
        CenterWindow();
        return TRUE;
    }
};

class CToolDlg : public CDialog {
public:
    explicit CToolDlg(bool& deleted) : m_deleted(deleted) {}
    ~CToolDlg() override { m_deleted = true; }
    void OnCancel() override { DestroyWindow(); }

protected:
    void PostNcDestroy() override { delete this; }

private:
    bool& m_deleted;
};

std::string Text(HWND dialog, int id)
{
    char text[64] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

class DialogObjects : public ::testing::Test {
protected:
    harness::HeadlessProgram program;
    CWinApp app{"Dialogs"};
};

TEST_F(DialogObjects, AModalDialogShowsItsMembersAndSavesThemOnOK)
{
    CNumberDlg dialog;
    bool checked = false;
    program.WhenWindowAppears("Number", [&](HWND window) {
        checked = true;
        EXPECT_EQ(CWnd::FromHandlePermanent(window), &dialog);
        EXPECT_TRUE(CWnd::FromHandle(window)->IsKindOf(RUNTIME_CLASS(CDialog)));
        EXPECT_EQ(Text(window, IDC_YEAR), "1990");
        EXPECT_EQ(Text(window, IDC_SHARE), "12.5") << "the class library's float text";
        EXPECT_TRUE(IsDlgButtonChecked(window, IDC_CHECK));
        EXPECT_TRUE(IsDlgButtonChecked(window, IDC_SECOND));
        EXPECT_EQ(dialog.m_yearEdit.m_hWnd, GetDlgItem(window, IDC_YEAR))
            << "DDX_Control subclassed the edit";
        CWnd* control = CWnd::FromHandle(GetDlgItem(window, IDC_CHECK));
        EXPECT_TRUE(control->IsKindOf(RUNTIME_CLASS(CWnd)));
        EXPECT_FALSE(IsWindowEnabled(GetParent(window)) && GetParent(window)) << "the owner is disabled";
        SetDlgItemText(window, IDC_YEAR, " 2001 ");
        SetDlgItemText(window, IDC_SHARE, "0.25");
        CheckRadioButton(window, IDC_FIRST, IDC_SECOND, IDC_FIRST);
        CheckDlgButton(window, IDC_CHECK, 0);
        PostMessage(window, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(dialog.m_bInitialised);
    EXPECT_EQ(dialog.m_nYear, 2001);
    EXPECT_DOUBLE_EQ(dialog.m_dShare, 0.25);
    EXPECT_EQ(dialog.m_nCheck, 0);
    EXPECT_EQ(dialog.m_nRadio, 0);
    EXPECT_EQ(dialog.m_hWnd, HWND()) << "the object lets its window go";
}

TEST_F(DialogObjects, AValueOutOfRangeOrUnreadableKeepsTheDialogOpenWithTheClassLibrarysMessage)
{
    struct Case {
        const char* year;
        const char* share;
        const char* message;
    };
    const Case cases[] = {
        {"1850", "1", "Please enter an integer between 1900 and 2050."},
        {"20x1", "1", "Please enter an integer."},
        {"2000", "100.5", "Please enter a number between 0 and 100."},
        {"2000", "abc", "Please enter a number."},
    };
    for (const Case& c : cases) {
        CNumberDlg dialog;
        int steps = 0;
        HWND shown;
        program.WhenWindowAppears("Number", [&](HWND window) {
            ++steps;
            shown = window;
            SetDlgItemText(window, IDC_YEAR, c.year);
            SetDlgItemText(window, IDC_SHARE, c.share);
            PostMessage(window, WM_COMMAND, IDOK, 0);
        });
        program.AnswerMessageBox(c.message, IDOK);
        // Still open after the message: the value is mended and OK taken.
        program.WhenWindowAppears("Number", [&](HWND window) {
            ++steps;
            HWND failed = GetDlgItem(window, std::string(c.share) == "1" ? IDC_YEAR : IDC_SHARE);
            EXPECT_EQ(GetFocus(), failed) << c.message;
            SetDlgItemText(window, IDC_YEAR, "1900");
            SetDlgItemText(window, IDC_SHARE, "100");
            PostMessage(window, WM_COMMAND, IDOK, 0);
        });
        size_t before = program.MessageBoxesShown().size();
        EXPECT_EQ(dialog.DoModal(), IDOK) << c.message;
        EXPECT_EQ(steps, 2);
        ASSERT_EQ(program.MessageBoxesShown().size(), before + 1) << c.message;
        EXPECT_EQ(program.MessageBoxesShown().back().text, c.message);
        EXPECT_EQ(program.MessageBoxesShown().back().caption, "Dialogs")
            << "captioned by the dialog's module";
        EXPECT_EQ(program.MessageBoxesShown().back().owner, shown) << "the dialog waits for the box";
        EXPECT_EQ(dialog.m_nYear, 1900) << "the ends of the range are allowed";
        EXPECT_DOUBLE_EQ(dialog.m_dShare, 100);
    }
}

TEST_F(DialogObjects, CancelEndsWithoutSaving)
{
    CNumberDlg dialog;
    program.WhenWindowAppears("Number", [&](HWND window) {
        SetDlgItemText(window, IDC_YEAR, "1");
        PostMessage(window, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_nYear, 1990);
}

TEST_F(DialogObjects, TheModulesDialogColoursPaintItsDialogs)
{
    app.SetDialogBkColor(RGB(0, 128, 128));
    CNumberDlg dialog;
    COLORREF background = 0;
    program.WhenWindowAppears("Number", [&](HWND window) {
        program.PumpUntilIdle();
        RECT client;
        GetClientRect(window, &client);
        CPoint corner(client.right - 3, client.bottom - 3); // below the buttons
        ClientToScreen(window, &corner);
        background = program.PixelAt(corner.x, corner.y);
        PostMessage(window, WM_COMMAND, IDCANCEL, 0);
    });
    dialog.DoModal();
    EXPECT_EQ(background, RGB(0, 128, 128));
}

TEST_F(DialogObjects, TheWaitCursorStaysUntilTheLastBeginIsEnded)
{
    HCURSOR arrow = LoadCursor(HINSTANCE(), IDC_ARROW), wait = LoadCursor(HINSTANCE(), IDC_WAIT);
    SetCursor(arrow);
    app.BeginWaitCursor();
    app.BeginWaitCursor();
    EXPECT_EQ(GetCursor(), wait);
    app.EndWaitCursor();
    EXPECT_EQ(GetCursor(), wait) << "begins nest";
    EXPECT_TRUE(AfxWaitCursorShown());
    app.EndWaitCursor();
    EXPECT_EQ(GetCursor(), arrow);
    app.EndWaitCursor();
    EXPECT_EQ(GetCursor(), arrow) << "an end too many changes nothing";
    EXPECT_FALSE(AfxWaitCursorShown());
}

TEST_F(DialogObjects, AModelessDialogDeletesItselfWhenClosed)
{
    bool deleted = false;
    auto* tool = new CToolDlg(deleted);
    ASSERT_TRUE(tool->Create(IDD_TOOL));
    HWND window = tool->m_hWnd;
    program.PumpUntilIdle();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(CWnd::FromHandle(window)->IsKindOf(RUNTIME_CLASS(CDialog)));
    program.Click(0, 0); // nothing there: the dialog stays
    program.PumpUntilIdle();
    EXPECT_FALSE(deleted);
    PostMessage(window, WM_COMMAND, IDCANCEL, 0);
    program.PumpUntilIdle();
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(IsWindow(window));
}

} // namespace

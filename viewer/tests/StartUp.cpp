// The viewer's start-up and shut-down: its two modes with their menus and
// bars, and a graph kit that does not start.
#include "lumirahost.h"

#include "lumiraids.h"
#include "mainview.h"
#include "shared.h"

#include "win/menu.h"

#include <string>

namespace {

std::string MenuTitles(HWND window)
{
    HMENU menu = GetMenu(window);
    std::string titles;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        titles += std::string(i ? "," : "") + text;
    }
    return titles;
}

using StartUp = LumiraHost;

TEST_F(StartUp, StandaloneShowsMaximisedWithTheReportListBarAndNoNavigation)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(app->CompanionMode, 0);
    EXPECT_EQ(app->TemplateId, 2);
    EXPECT_EQ(program.State(frame->m_hWnd).className, "ORVALUMIRA");
    EXPECT_TRUE(program.State(frame->m_hWnd).zoomed);
    EXPECT_EQ(MenuTitles(frame->m_hWnd), "&File,&Edit,&Window,&Help");
    EXPECT_TRUE(frame->StatusBar().IsWindowVisible());
    EXPECT_TRUE(frame->ReportListBar().IsWindowVisible());
    EXPECT_FALSE(frame->ReportPageBar().IsWindowVisible());
    EXPECT_EQ(frame->NavigationBar().m_hWnd, HWND());
    EXPECT_NE(dynamic_cast<CMainView*>(frame->GetActiveView()), nullptr);
    // The bar's buttons show shared font 2.
    HWND viewReport = GetDlgItem(frame->ReportListBar().m_hWnd, ID_VIEW_REPORT);
    ASSERT_TRUE(viewReport);
    EXPECT_EQ(program.State(viewReport).className, "fontbutton");
    EXPECT_EQ(HFONT(WORD(SendMessage(viewReport, WM_GETFONT, 0, 0))), HFONT(*GetSharedFont(2)));
}

TEST_F(StartUp, CompanionKeepsItsShowCommandAndShowsGoToAndTheNavigationBar)
{
    const char* lines[] = {"/VL", "C:\\X.RPT /VL", "-a/VLb"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(Start(line, SW_SHOWMINNOACTIVE));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(app->CompanionMode, 1);
        EXPECT_EQ(app->TemplateId, 3);
        EXPECT_TRUE(program.State(frame->m_hWnd).iconic);
        frame->ShowWindow(SW_RESTORE);
        Idle();
        EXPECT_EQ(MenuTitles(frame->m_hWnd), "&File,&Edit,&Tools,&Window,&Go To,&Help");
        HWND review = GetDlgItem(frame->NavigationBar().m_hWnd, IDC_NAV_REVIEW);
        ASSERT_TRUE(review);
        EXPECT_TRUE(frame->NavigationBar().IsWindowVisible());
        EXPECT_FALSE(IsWindowEnabled(review));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(frame->NavigationBar().m_hWnd, IDC_NAV_MAIN)));
        // The bar's separator, 105 text units from its left.
        RECT bar = program.State(frame->NavigationBar().m_hWnd).window;
        EXPECT_EQ(program.PixelAt(bar.left + 105, bar.top + 2), RGB(0, 0, 0));
        EXPECT_NE(program.PixelAt(bar.left + 104, bar.top + 2), RGB(0, 0, 0));
        Stop();
    }
}

TEST_F(StartUp, LowerCaseVlIsNoCompanion)
{
    ASSERT_TRUE(Start("/vl"));
    EXPECT_EQ(app->CompanionMode, 0);
    EXPECT_TRUE(program.State(frame->m_hWnd).zoomed);
}

// A graph kit whose start fails.
class NoGraphKit : public CLumiraApp {
protected:
    int16_t StartGraphKit() override { return -1; }
};

TEST_F(StartUp, AGraphKitThatDoesNotStartEndsTheProgram)
{
    app = std::make_unique<NoGraphKit>();
    program.AnswerMessageBox("Cannot initialize graphics engine", IDOK);
    EXPECT_FALSE(Run("", SW_SHOWNORMAL));
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(program.MessageBoxesShown()[0].text, "Cannot initialize graphics engine");
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    EXPECT_EQ(app->ExitInstance(), 0);
}

} // namespace

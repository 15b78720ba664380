// The form views: their children scaled from the design size, the frame
// swapping views with their menus and bars, and the path, format and
// combo-box helpers.
#include "lumirahost.h"

#include "base/viewhelpers.h"
#include "pageview.h"
#include "res/lumiraids.h"
#include "shell/mainview.h"

#include <string>

namespace {

// Reads each menu-bar title by position into a 64-char buffer and joins the titles with commas; a
// window without a menu gives an empty string.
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

TEST(FormView, ChildrenAreScaledFromTheDesignSizeWithTheComboBoxsList)
{
    harness::ScreenOptions screen;
    screen.metrics = {{SM_CYCAPTION, 22}, {SM_CYMENU, 20}}; // client 1024 x 746 less the menu
    harness::HeadlessProgram program(screen);
    auto* frame = new CFrameWnd; // each deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Form"));
    auto* view = new CTestPageView;
    CCreateContext context;
    // The view is made at its design size, 640 by 442, and the children below are placed in that
    // design space.
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 442), frame,
                             AFX_IDW_PANE_FIRST, &context));
    HWND label = CreateWindow("static", "", WS_CHILD | WS_VISIBLE, 64, 44, 320, 44, view->m_hWnd,
                              HMENU(WORD(1)), nullptr, nullptr);
    HWND combo = CreateWindow("combobox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 100, 100, 120,
                              view->m_hWnd, HMENU(WORD(2)), nullptr, nullptr);
    ASSERT_TRUE(label && combo);
    // The initial update works out the scale from the view's client area and moves and resizes
    // every child by it.
    view->OnInitialUpdate();
    // 1024 / 640 = 1.6.
    EXPECT_FLOAT_EQ(view->FormScaleX, 1.6f);
    // The client height is 746 less the 20-pixel menu, 726, and 726 / 442 = 1.6425339.
    EXPECT_FLOAT_EQ(view->FormScaleY, 1.6425339f);
    RECT r{};
    GetWindowRect(label, &r);
    view->ScreenToClient(&r);
    // 64 x 1.6 = 102.4, which becomes 102; the width is 320 x 1.6 = 512.
    EXPECT_EQ(r.left, 102);
    // 44 x 1.6425 = 72.3, which becomes 72, for both the top and the height.
    EXPECT_EQ(r.top, 72);
    EXPECT_EQ(r.right - r.left, 512);
    EXPECT_EQ(r.bottom - r.top, 72);
    // The box is sized as one made at the scaled place with the scaled
    // height of box and list together.
    HWND reference = CreateWindow("combobox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 16, 164, 160, 197,
                                  view->m_hWnd, HMENU(WORD(3)), nullptr, nullptr);
    RECT dropped{}, expected{};
    // The reference box was made at the scaled values 10 x 1.6 = 16, 100 x 1.64 = 164, 100 x 1.6 =
    // 160 and 120 x 1.64 = 197, so equal dropped rectangles show the list height was scaled with
    // the box.
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    SendMessage(reference, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&expected));
    EXPECT_EQ(dropped.left, expected.left);
    EXPECT_EQ(dropped.top, expected.top);
    EXPECT_EQ(dropped.right, expected.right);
    EXPECT_EQ(dropped.bottom, expected.bottom);
    frame->DestroyWindow();
}

using Views = LumiraHost;

// The page view's bar flags name the page bar, not the list bar, and its menu carries a View title
// that the main view's menu lacks, so swapping views flips both.
TEST_F(Views, ShowViewKeepsTheDocumentAndSwapsTheBarsAndTheMenu)
{
    ASSERT_TRUE(Start());
    CDocument* document = frame->GetActiveDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(frame->ShowView(RUNTIME_CLASS(CTestPageView)));
    ASSERT_NE(dynamic_cast<CTestPageView*>(frame->GetActiveView()), nullptr);
    EXPECT_EQ(frame->GetActiveDocument(), document);
    EXPECT_FALSE(frame->ReportListBar().IsWindowVisible());
    EXPECT_TRUE(frame->ReportPageBar().IsWindowVisible());
    EXPECT_EQ(MenuTitles(frame->m_hWnd), "&File,&Edit,&View,&Window,&Help");

    ASSERT_TRUE(frame->ShowView(RUNTIME_CLASS(CMainView)));
    EXPECT_TRUE(frame->ReportListBar().IsWindowVisible());
    EXPECT_FALSE(frame->ReportPageBar().IsWindowVisible());
    EXPECT_EQ(MenuTitles(frame->m_hWnd), "&File,&Edit,&Window,&Help");

    // With the control bars off no view shows one; the status bar stays.
    frame->SendMessage(WM_COMMAND, ID_VIEW_CONTROLBARS);
    EXPECT_FALSE(frame->ReportListBar().IsWindowVisible());
    ASSERT_TRUE(frame->ShowView(RUNTIME_CLASS(CTestPageView)));
    EXPECT_FALSE(frame->ReportListBar().IsWindowVisible());
    EXPECT_FALSE(frame->ReportPageBar().IsWindowVisible());
    EXPECT_TRUE(frame->StatusBar().IsWindowVisible());
    // Only the status bar is left showing, so the height of the visible bars is exactly its window
    // height.
    EXPECT_EQ(frame->GetVisibleBarsHeight(), program.State(frame->StatusBar().m_hWnd).window.bottom -
                                                 program.State(frame->StatusBar().m_hWnd).window.top);
}

TEST_F(Views, TheReportListsSaveCommandsAreDisabled)
{
    ASSERT_TRUE(Start());
    // Idle runs the command-UI updates once before the File menu is opened.
    Idle();
    HMENU file = GetSubMenu(GetMenu(frame->m_hWnd), 0);
    frame->SendMessage(WM_INITMENUPOPUP, file.value(), 0);
    EXPECT_TRUE(GetMenuState(file, ID_FILE_SAVE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(file, ID_FILE_SAVE_AS, MF_BYCOMMAND) & MF_GRAYED);
    // Exit stays enabled, so the graying comes from the save commands' own update handlers and not
    // from the whole menu.
    EXPECT_FALSE(GetMenuState(file, ID_APP_EXIT, MF_BYCOMMAND) & MF_GRAYED);
}

TEST(PathHelpers, PartsAndJoins)
{
    EXPECT_STREQ(GetPathDrive("C:\\RPT\\OFFICE.RPT"), "C:");
    EXPECT_STREQ(GetPathFolder("C:\\RPT\\OFFICE.RPT"), "\\RPT\\");
    EXPECT_STREQ(GetPathName("C:\\RPT\\OFFICE.RPT"), "OFFICE");
    EXPECT_STREQ(GetPathExtension("C:\\RPT\\OFFICE.RPT"), ".RPT");
    // The dot in the folder "RPT.D" is not taken as an extension, so a name without a dot has
    // none.
    EXPECT_STREQ(GetPathExtension("C:\\RPT.D\\OFFICE"), "");
    // A relative path has no drive.
    EXPECT_STREQ(GetPathDrive("RPT\\OFFICE.RPT"), "");

    const struct {
        const char* path;
        BOOL (*change)(CString&, const char*);
        const char* part;
        const char* result;
    } cases[] = {
        {"c:\\p\\run1.lin", ChangeExtension, ".vlp", "c:\\p\\run1.vlp"},
        {"c:\\p\\run1.lin", ChangeExtension, "vlp", "c:\\p\\run1.vlp"},
        {"c:\\p\\run1.lin", ChangeFolder, "\\q", "c:\\q\\run1.lin"},
        {"c:\\p\\run1.lin", ChangeDrive, "D:", "D:\\p\\run1.lin"},
    };
    // ChangeExtension gives the same result with or without the leading dot, and ChangeFolder adds
    // the trailing backslash to "\q".
    for (const auto& each : cases) {
        SCOPED_TRACE(each.part);
        CString path = each.path;
        EXPECT_TRUE(each.change(path, each.part));
        EXPECT_STREQ(path, each.result);
    }
    // A joined path that does not fit is refused, never cut.
    CString path = "C:\\P\\RUN1.LIN";
    // MaxJoinedPath characters of folder alone fill the limit, so with the drive and the file name
    // added the join is too long and the path is left as it was.
    std::string folder(MaxJoinedPath, 'F');
    EXPECT_FALSE(ChangeFolder(path, folder.c_str()));
    EXPECT_STREQ(path, "C:\\P\\RUN1.LIN");
}

TEST(PathHelpers, FormatStringAppendsAndCountsWhatItAdded)
{
    CString text = "a";
    // The return is the count of characters added: "12" adds 2, giving "a12".
    EXPECT_EQ(FormatString(text, "%d", 12), 2);
    EXPECT_STREQ(text, "a12");
    std::string longArgument(1000, 'x');
    EXPECT_EQ(FormatString(text, "%s", longArgument.c_str()), 1000);
    // 1 + 2 + 1000 = 1003, so a long argument is appended whole.
    EXPECT_EQ(text.GetLength(), 1003);
}

// When loading, the box selects the item whose data matches the value, and no item when none
// matches; when saving, the value takes the selected item's data.
TEST(ComboBoxData, SelectsByItemDataAndReadsItBack)
{
    harness::HeadlessProgram program;
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Combo"));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), frame, 5));
    for (DWORD data : {10u, 20u, 30u})
        combo.SetItemData(combo.AddString("item"), data);
    DWORD value = 20;
    CDataExchange load(frame, FALSE);
    DDX_CBItemData(&load, 5, value);
    // 20 is the second item's data, so index 1 is selected.
    EXPECT_EQ(combo.GetCurSel(), 1);
    value = 99;
    DDX_CBItemData(&load, 5, value);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    combo.SetCurSel(2);
    CDataExchange save(frame, TRUE);
    DDX_CBItemData(&save, 5, value);
    // Index 2 holds 30.
    EXPECT_EQ(value, 30u);
    frame->DestroyWindow();
}

} // namespace

// VELORA starting into its main menu as a user meets it: the menu's
// controls built from the screen definitions, the steps of the first menu
// paint (the start-up notice, the load-failure messages) run once per
// program run, and the notice's choices.
#include "apphost.h"
#include "base/drawing.h"
#include "plan/floorplanindex.h"
#include "screens/vlmenu.h"

#include "harness/headless.h"
#include "win/gdiinternal.h"
#include "win/help.h"
#include "win/userrecording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* ScreenDataMessage =
    "An error has occurred reading the screen data.\nRead screen data again for more information.";
constexpr const char* LibraryDataMessage =
    "An error has occurred reading the library data.\nRead library data again for more information.";

class MainMenu : public AppHost {
protected:
    CVLMenu* Menu() { return frame ? dynamic_cast<CVLMenu*>(frame->GetActiveView()) : nullptr; }
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : program.MessageBoxesShown())
            texts.push_back(box.caption + ": " + box.text);
        return texts;
    }
    // Paints the view again, as a window moved off it would.
    void Repaint(CWnd* view)
    {
        ::RedrawWindow(view->m_hWnd, nullptr, HRGN{}, RDW_INVALIDATE | RDW_UPDATENOW);
        program.PumpUntilIdle();
    }
    // Counts the start-up notices shown; each is answered by `answer`.
    void WatchStartDialog(std::function<void(HWND)> answer)
    {
        program.WhenWindowAppears("Continue without Overview", [this, answer](HWND button) {
            ++noticesShown;
            answer(::GetParent(button));
        });
    }

    int noticesShown = 0;
};

// The texts a window's paint writes, in order, and the frames it draws.
class DrawnTexts : public gdi::internal::DcRecorder {
public:
    void Record(HDC, std::string_view call, std::string_view arguments) override
    {
        if (call == "TextOut" || call == "ExtTextOut")
            calls.emplace_back(arguments);
        else if (call == "FrameRect")
            frames.emplace_back(arguments);
    }
    std::vector<std::string> frames;
    // Whether a text written starts with `text`.
    bool Wrote(const std::string& text) const
    {
        for (const std::string& call : calls)
            if (call.find(", " + text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> calls;
};

TEST_F(MainMenu, StartsOnTheSampleIntoTheMenuBuiltFromItsDefinitionWithoutBarsOrSteps)
{
    ASSERT_TRUE(WriteIniInt("options", "StartupHelpDialog", 0));
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    CVLMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    for (int id : {10001, 10002, 10003, 10004, 10201, 10202}) {
        HWND control = program.FindById(menu->m_hWnd, id);
        ASSERT_TRUE(control) << id;
        EXPECT_TRUE(program.State(control).visible) << id;
    }
    EXPECT_EQ(program.State(program.FindById(menu->m_hWnd, 10002)).text, "Describe Building");
    // Stretched: the menu's buttons lie at 300 of 800 design units.
    CRect button;
    ::GetWindowRect(program.FindById(menu->m_hWnd, 10001), &button);
    menu->ScreenToClient(&button);
    EXPECT_NEAR(button.left, static_cast<int>(300 * ScreenSizeFactorX), 1);

    EXPECT_EQ(menu->SendMessage(WM_GETNAVBARFLAGS), 0) << "the main menu shows no bars";
    EXPECT_FALSE(frame->m_wndNavBar.IsWindowVisible());
    EXPECT_FALSE(frame->GetActiveDocument()->IsModified());
    EXPECT_EQ(MenuFirstPaintPending, 0);
    EXPECT_NE(FloorPlanIndexTable[0], 0) << "the plan's indexes are resolved";
    EXPECT_TRUE(program.MessageBoxesShown().empty()) << ::testing::PrintToString(BoxTexts());
    EXPECT_EQ(noticesShown, 0);

    // Its own flags: leaving it shows the module bar, coming back hides it.
    frame->NavigateTo(2);
    program.PumpUntilIdle();
    EXPECT_TRUE(frame->m_wndNavBar.IsWindowVisible());
    frame->NavigateTo(0);
    program.PumpUntilIdle();
    ASSERT_NE(Menu(), nullptr);
    EXPECT_FALSE(frame->m_wndNavBar.IsWindowVisible());
}

// The static values show the open project's title, latitude and azimuth.
TEST_F(MainMenu, ShowsTheProjectsTitleLatitudeAndAzimuth)
{
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    CVLMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    auto texts = std::make_shared<DrawnTexts>();
    ASSERT_TRUE(user::internal::AttachWindowRecorder(menu->m_hWnd, texts));
    Repaint(menu);
    for (const char* text :
         {"Project: Sample office, ", "Site latitude: 42.0 deg, ", "Building azimuth: 15 deg, "})
        EXPECT_TRUE(texts->Wrote(text)) << text << " in " << ::testing::PrintToString(texts->calls);
}

// The menu fits its view at the window's size from the start, behind the
// project-open dialog before a project is open as well as after: no scroll
// bar until the window is made smaller than the menu.
TEST_F(MainMenu, FitsItsViewWithoutScrollBars)
{
    std::optional<DWORD> barsBeforeProject; // the menu's scroll-bar styles
    ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 0));
    ASSERT_TRUE(Start(IDOK, "", [&](HWND) {
        frame = GetMainFrame();
        if (CVLMenu* menu = Menu())
            barsBeforeProject = menu->GetStyle() & (WS_HSCROLL | WS_VSCROLL);
    }));
    EXPECT_EQ(barsBeforeProject, std::optional<DWORD>(0)) << "behind the project-open dialog";
    CVLMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    CRect client, window;
    menu->GetClientRect(&client);
    menu->GetWindowRect(&window);
    CSize total = menu->GetTotalSize();
    EXPECT_FALSE(menu->GetStyle() & (WS_HSCROLL | WS_VSCROLL))
        << "client " << client.Width() << "x" << client.Height() << " window " << window.Width() << "x"
        << window.Height() << " total " << total.cx << "x" << total.cy << " frame max "
        << ::IsZoomed(frame->m_hWnd);
    frame->ShowWindow(SW_RESTORE);
    frame->SetWindowPos(nullptr, 0, 0, 500, 400, SWP_NOZORDER);
    program.PumpUntilIdle();
    EXPECT_TRUE(menu->GetStyle() & (WS_HSCROLL | WS_VSCROLL)) << "smaller than the menu";
    frame->ShowWindow(SW_MAXIMIZE);
    program.PumpUntilIdle();
    menu->GetClientRect(&client);
    menu->GetWindowRect(&window);
    EXPECT_FALSE(menu->GetStyle() & (WS_HSCROLL | WS_VSCROLL))
        << "client " << client.Width() << "x" << client.Height() << " window " << window.Width() << "x"
        << window.Height() << " total " << total.cx << "x" << total.cy << " frame max "
        << ::IsZoomed(frame->m_hWnd);
}

// Every line of the start-up notice lies inside its white box.
TEST_F(MainMenu, TheStartNoticesLinesFitTheirBox)
{
    ASSERT_TRUE(WriteIniInt("options", "StartupHelpDialog", 1));
    auto drawn = std::make_shared<DrawnTexts>();
    int boxRight = 0;
    std::vector<int> lineEnds;
    WatchStartDialog([&](HWND dialog) {
        ASSERT_TRUE(user::internal::AttachWindowRecorder(dialog, drawn));
        ::RedrawWindow(dialog, nullptr, HRGN{}, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_FALSE(drawn->frames.empty());
        // "{left, top, right, bottom}, brush"
        int left = 0, top = 0;
        ASSERT_EQ(std::sscanf(drawn->frames.front().c_str(), "{%d, %d, %d", &left, &top, &boxRight), 3);
        HDC dc = ::GetDC(dialog);
        HGDIOBJ before = ::SelectObject(dc, GetStyleFont(FontNormal, 0, 0)->m_hObject);
        for (const std::string& call : drawn->calls) {
            // "x, y, text, count"
            int x = std::atoi(call.c_str());
            size_t from = call.find(", ", call.find(", ") + 2) + 2;
            std::string text = call.substr(from, call.rfind(", ") - from);
            SIZE size{};
            ::GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
            lineEnds.push_back(x + size.cx);
        }
        ::SelectObject(dc, before);
        ::ReleaseDC(dialog, dc);
        ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    ASSERT_EQ(lineEnds.size(), 4u);
    for (int end : lineEnds)
        EXPECT_LT(end, boxRight - 1) << ::testing::PrintToString(drawn->calls);
    ASSERT_TRUE(WriteIniInt("options", "StartupHelpDialog", 0));
}

// The notice comes once per program run: not again on a repaint under it,
// nor for a menu view made later; its check box decides what is written.
TEST_F(MainMenu, TheStartNoticeComesOnceAndItsClearedBoxTurnsItOff)
{
    const struct {
        bool clearBox;
        int button;
        int iniAfter;
        bool overviewShown;
    } cases[] = {
        {true, IDOK, 0, true},
        {false, IDOK, 1, true},
        {true, IDCANCEL, 0, false},
        {false, IDCANCEL, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cleared " << c.clearBox << ", button " << c.button);
        ASSERT_TRUE(WriteIniInt("options", "StartupHelpDialog", 1));
        std::size_t helpAsked = help::Requests().size();
        noticesShown = 0;
        std::string caption;
        WatchStartDialog([&](HWND dialog) {
            caption = program.State(dialog).text;
            // The test program's own help file has no topics: VELORA's as
            // installed answers.
            AfxGetApp()->m_pszHelpFilePath = "C:\\VELORA\\VELORA.HLP";
            // Painted again while it stands: no second notice is posted.
            if (CWnd* main = AfxGetMainWnd())
                if (auto* view = static_cast<CFrameWnd*>(main)->GetActiveView())
                    ::RedrawWindow(view->m_hWnd, nullptr, HRGN{}, RDW_INVALIDATE | RDW_UPDATENOW);
            HWND box = program.FindById(dialog, 31741);
            ASSERT_TRUE(box);
            EXPECT_EQ(::SendMessage(box, BM_GETCHECK, 0, 0), 1) << "checked at opening";
            if (c.clearBox) {
                RECT place;
                ::GetWindowRect(box, &place);
                program.Click(place.left + 4, (place.top + place.bottom) / 2);
            }
            HWND pressed = program.FindById(dialog, c.button);
            RECT place;
            ::GetWindowRect(pressed, &place);
            program.Click((place.left + place.right) / 2, (place.top + place.bottom) / 2);
        });
        ASSERT_NO_FATAL_FAILURE(StartOnSample());
        ASSERT_NE(Menu(), nullptr);
        EXPECT_EQ(noticesShown, 1);
        EXPECT_EQ(caption, "Velora");
        EXPECT_EQ(GetIniInt("options", "StartupHelpDialog", 7), c.iniAfter);
        std::optional<help::Topic> shown = help::Shown();
        EXPECT_EQ(help::Requests().size(), helpAsked + (c.overviewShown ? 1 : 0));
        if (c.overviewShown) {
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->context, 1500u);
            EXPECT_EQ(shown->title, "Velora Overview");
            EXPECT_EQ(help::Requests().back().command, HELP_CONTEXT);
        }

        Repaint(Menu());
        frame->SwitchView(RUNTIME_CLASS(CVLMenu));
        program.PumpUntilIdle();
        EXPECT_EQ(noticesShown, 1) << "once per program run";
        if (shown)
            ::DestroyWindow(shown->window);
        Stop();
        MenuFirstPaintPending = 1; // as the next run starts
    }
}

// The line under the frame's menu bar is whole from the start: behind the
// start notice and the project-open dialog, where the view's border lies
// under it, and once the overview that the notice opened over it is closed.
TEST_F(MainMenu, TheMenuBarsLineIsWholeBehindTheStartDialogsAndAfterTheOverview)
{
    // How many pixels of the line are not the frame's line colour, and
    // where the first is.
    auto offLine = [this](CWnd* main) {
        CRect client;
        main->GetClientRect(&client);
        main->ClientToScreen(&client);
        int count = 0;
        std::string first;
        for (int x = std::max(0, static_cast<int>(client.left));
             x < std::min(static_cast<int>(client.right), GetSystemMetrics(SM_CXSCREEN)); ++x)
            if (program.PixelAt(x, client.top - 1) != GetSysColor(COLOR_WINDOWFRAME) && count++ == 0)
                first = " from x " + std::to_string(x);
        return std::to_string(count) + first;
    };
    ASSERT_TRUE(WriteIniInt("options", "StartupHelpDialog", 1));
    WatchStartDialog([&](HWND dialog) {
        AfxGetApp()->m_pszHelpFilePath = "C:\\VELORA\\VELORA.HLP";
        EXPECT_EQ(offLine(AfxGetMainWnd()), "0") << "behind the notice";
        ::PostMessage(dialog, WM_COMMAND, IDOK, 0); // View Overview
    });
    std::string afterOverview;
    ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 0));
    ASSERT_TRUE(Start(IDOK, "", [&](HWND) {
        std::optional<help::Topic> overview = help::Shown();
        ASSERT_TRUE(overview);
        CRect place;
        ::GetWindowRect(overview->window, &place);
        ASSERT_LT(place.top, 40) << "the overview lies over the line";
        ::SendMessage(overview->window, WM_SYSCOMMAND, SC_CLOSE, 0);
        program.PumpUntilIdle();
        afterOverview = offLine(AfxGetMainWnd());
    }));
    EXPECT_EQ(noticesShown, 1);
    EXPECT_EQ(afterOverview, "0") << "the overview closed";
    EXPECT_EQ(offLine(frame), "0") << "the project open";
    ASSERT_TRUE(WriteIniInt("options", "StartupHelpDialog", 0));
}

// Go To > Review Results without a viewer leaves the main menu in front in
// module state 37, in which the menu draws nothing: what the Go To menu
// covered is put back when it closes, so the banner, the rule and the texts
// under it stay as they were.
TEST_F(MainMenu, TheMenuStaysWholeUnderTheGoToMenuClosedOnReviewResults)
{
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    CVLMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    auto picture = [&] { return PixelsOver(menu->m_hWnd); };
    program.PumpUntilIdle();
    const std::vector<COLORREF> before = picture();
    std::vector<COLORREF> open;
    program.KeyDown(VK_MENU);
    program.Key('G');
    program.KeyUp(VK_MENU);
    program.WhenIdle([&] {
        open = picture();
        program.Key('V');
    });
    program.PumpUntilIdle();
    EXPECT_EQ(CurrentModuleState, 37);
    EXPECT_EQ(Menu(), menu) << "the view is not replaced";
    ASSERT_FALSE(open.empty()) << "the menu stayed open until the step";
    EXPECT_GT(DifferingPixels(before, open), 0u) << "the menu lay over the view";
    EXPECT_EQ(DifferingPixels(before, picture()), 0u) << "pixels that differ once the menu closed";
    frame->NavigateTo(0);
    program.PumpUntilIdle();
}

// A failed read of the screen definitions or of the libraries is told on the
// first menu paint of the run, screens first; a repaint tells nothing again.
TEST_F(MainMenu, TheFirstMenuPaintSaysWhichDefinitionsDidNotLoad)
{
    const std::string screens = std::string("Panorix Data Invalid: ") + ScreenDataMessage;
    const std::string libraries = std::string("Library Data Invalid: ") + LibraryDataMessage;
    const struct {
        int16_t screensLoaded, librariesLoaded;
        std::vector<std::string> boxes;
    } cases[] = {
        {0, 1, {screens}},
        {1, 0, {libraries}},
        {0, 0, {screens, libraries}},
        {1, 1, {}},
    };
    ASSERT_TRUE(WriteIniInt("options", "StartupHelpDialog", 0));
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.boxes));
        // As the start-up's reads left them, with the first menu paint to come.
        ScreenDataLoaded = c.screensLoaded;
        LibraryDataLoaded = c.librariesLoaded;
        MenuFirstPaintPending = 1;
        for (std::size_t i = 0; i < c.boxes.size(); ++i)
            program.AnswerMessageBox("Read ", IDOK);
        std::size_t before = program.MessageBoxesShown().size();
        frame->SwitchView(RUNTIME_CLASS(CVLMenu));
        program.PumpUntilIdle();
        ASSERT_NE(Menu(), nullptr);
        Repaint(Menu());
        std::vector<std::string> texts = BoxTexts();
        texts.erase(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(texts, c.boxes);
        for (std::size_t i = before; i < program.MessageBoxesShown().size(); ++i)
            EXPECT_EQ(program.MessageBoxesShown()[i].type & MB_ICONMASK, UINT(MB_ICONSTOP));
    }
}

} // namespace

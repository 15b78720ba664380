// The View menu's bar toggles over a screen-built view: the layout that
// follows a toggle moves the data window's controls with the view's bottom
// edge, and a form view is fitted to what the bars leave.
#include "apphost.h"
#include "res/veloraids.h"
#include "screens/panorixformview.h"
#include "screens/screenservices.h"
#include "screens/vlmenu.h"

#include <map>
#include <vector>

namespace {

// Every move of a logged control, by control id: the new top in its parent.
std::map<int, std::vector<int>> Moves;

LRESULT CALLBACK LoggedControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_WINDOWPOSCHANGED) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!(pos->flags & SWP_NOMOVE))
            Moves[::GetDlgCtrlID(window)].push_back(pos->y);
    }
    return ::DefWindowProc(window, message, wParam, lParam);
}

constexpr const char* LoggedControlClass = "BarTogglesLogged";
constexpr int DataWindowHeight = 120;
constexpr int ControlHeight = 20;

// A screen-built view with a data window and the flags of a building module.
class CTestScreen : public CPanorixFormView {
    DECLARE_DYNCREATE(CTestScreen)
public:
    CTestScreen() : CPanorixFormView(MainMenuTemplate)
    {
        m_nDataWindowHeight = DataWindowHeight;
        m_nNavBarFlags = 2 | 8 | 1;
    }
    // Controls at their tops below the data window's top edge (negative: above it).
    void Populate(const std::map<int, int>& tops)
    {
        CRect client;
        GetClientRect(&client);
        int dataWindowTop = client.Height() - DataWindowHeight;
        for (auto [id, top] : tops)
            ::CreateWindow(LoggedControlClass, "", WS_CHILD | WS_VISIBLE, 10, dataWindowTop + top, 50,
                           ControlHeight, m_hWnd, HMENU(static_cast<WORD>(id)), AfxGetInstanceHandle(),
                           nullptr);
    }
};

IMPLEMENT_DYNCREATE(CTestScreen, CPanorixFormView)

class BarToggles : public AppHost {
protected:
    void SetUp() override
    {
        AppHost::SetUp();
        WNDCLASS logged{};
        logged.lpfnWndProc = LoggedControlProc;
        logged.hInstance = AfxGetInstanceHandle();
        logged.lpszClassName = LoggedControlClass;
        ASSERT_TRUE(::RegisterClass(&logged));
        ASSERT_TRUE(Start());
        ASSERT_NE(frame, nullptr);
        frame->ShowWindow(SW_SHOWMAXIMIZED);
    }
    void TearDown() override
    {
        Stop();
        ::UnregisterClass(LoggedControlClass, AfxGetInstanceHandle());
        AppHost::TearDown();
    }
    // A new screen-built view with the bars standing as their switches say
    // for its flags, and its controls: 800 at the bottom of the data window,
    // 802 in the diagram above it, 700 no data control. The data window's top.
    int FreshScreen()
    {
        frame->SwitchView(RUNTIME_CLASS(CTestScreen));
        program.PumpUntilIdle();
        screen = dynamic_cast<CTestScreen*>(frame->GetActiveView());
        if (!screen) {
            ADD_FAILURE() << "no test screen";
            return 0;
        }
        screenWindow = screen->m_hWnd;
        frame->ShowControlBar(&frame->m_wndStatusBar, frame->m_bStatusBarShown, FALSE);
        frame->ShowControlBar(&frame->m_wndNavBar, frame->m_bNavBarsShown, FALSE);
        frame->ShowControlBar(&frame->m_wndNavBar2, frame->m_bNavBarsShown, FALSE);
        frame->ShowControlBar(&frame->m_wndDBNavBar, frame->m_bDBNavBarShown, FALSE);
        screen->Populate({{700, 90}, {800, 90}, {802, -150}});
        CRect client;
        screen->GetClientRect(&client);
        Moves.clear();
        return client.Height() - DataWindowHeight;
    }
    void Toggle(UINT command)
    {
        frame->SendMessage(WM_COMMAND, command);
        program.PumpUntilIdle();
    }
    static int HeightOf(CWnd& bar)
    {
        CRect rect;
        bar.GetWindowRect(&rect);
        return rect.Height();
    }

    // The active view's window: a rebuilt screen is told by its window, not
    // by its address, which a new view may take over.
    HWND ActiveViewWindow() const
    {
        CView* active = frame->GetActiveView();
        return active ? active->m_hWnd : HWND();
    }

    CTestScreen* screen = nullptr;
    HWND screenWindow = HWND();
};

TEST_F(BarToggles, ABarToggledTwiceShiftsTheDataWindowControlsByItsHeightAndBack)
{
    struct Bar {
        const char* name;
        UINT command;
        CWnd* first;
        CWnd* second;
    };
    const Bar bars[] = {
        {"status bar", ID_VIEW_STATUS_BAR_VL, &frame->m_wndStatusBar, nullptr},
        {"navigation bars", ID_VIEW_NAVBARS, &frame->m_wndNavBar, &frame->m_wndNavBar2},
        {"database navigation bar", ID_VIEW_DBNAVBAR, &frame->m_wndDBNavBar, nullptr},
    };
    for (const Bar& bar : bars) {
        SCOPED_TRACE(bar.name);
        int top = FreshScreen();
        ASSERT_TRUE(bar.first->IsWindowVisible());
        int h = HeightOf(*bar.first) + (bar.second ? HeightOf(*bar.second) : 0);
        ASSERT_GT(h, 0);

        Toggle(bar.command);
        EXPECT_EQ(Moves[800], (std::vector<int>{top + 90 + h - 1}));
        EXPECT_TRUE(Moves[802].empty()) << "a diagram control stays";
        EXPECT_TRUE(Moves[700].empty()) << "an id below the data window's stays";
        EXPECT_NE(ActiveViewWindow(), screenWindow) << "the screen is built again";

        top = FreshScreen();
        Toggle(bar.command);
        EXPECT_EQ(Moves[800], (std::vector<int>{top + 90 - h - 1}));
        EXPECT_TRUE(Moves[802].empty());
        EXPECT_TRUE(Moves[700].empty());
    }
}

TEST_F(BarToggles, TheDataWindowOptionBuildsTheScreenAgainAndAFormViewIsFittedToWhatTheBarsLeave)
{
    FreshScreen();
    Toggle(ID_VIEW_DATAWINDOW);
    EXPECT_EQ(frame->m_bDataWindowShown, 0);
    EXPECT_TRUE(Moves[800].empty());
    EXPECT_NE(ActiveViewWindow(), screenWindow) << "the screen is built again";

    frame->SwitchView(RUNTIME_CLASS(CVLMenu));
    auto* menu = dynamic_cast<CFormView*>(frame->GetActiveView());
    ASSERT_NE(menu, nullptr);
    int16_t flags = static_cast<int16_t>(menu->SendMessage(WM_GETNAVBARFLAGS));
    int withStatusBar = frame->GetBarsHeight(flags);
    Toggle(ID_VIEW_STATUS_BAR_VL);
    EXPECT_EQ(menu->GetTotalSize(),
              CSize(frame->m_nScreenWidth, frame->m_nScreenHeight - frame->GetBarsHeight(flags)))
        << "fitted after the bar went";
    EXPECT_LT(frame->GetBarsHeight(flags), withStatusBar);
}

} // namespace

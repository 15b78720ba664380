// The splash window of the program's start-up.
#include "app/aboutdlg.h"
#include "base/drawing.h"
#include "base/editorstate.h"
#include "base/inifile.h"

#include <new>

IMPLEMENT_DYNAMIC(CSponsorWnd, CWnd)

constinit CString& SponsorWndClassName = TheCoreState.SponsorWndClassName;

namespace {

// The design size, for the design character cell of 7 x 16.
constexpr int SplashWidth = 500;
constexpr int SplashHeight = 455;
// How far below the full-screen client area's centre the splash stands.
constexpr int SplashOffset = 20;

} // namespace

CSponsorWnd::CSponsorWnd(BOOL topmost)
{
    int fullWidth = GetSystemMetrics(SM_CXFULLSCREEN), fullHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    int w = SplashWidth, h = SplashHeight;
    int y = (fullHeight + SplashOffset) / 2 - h / 2;
    int x = fullWidth / 2 - w / 2;
    if (SponsorWndClassName.IsEmpty())
        SponsorWndClassName = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS);
    if (!CreateEx(topmost ? WS_EX_TOPMOST : 0, SponsorWndClassName, nullptr,
                  WS_POPUP | WS_VISIBLE | WS_BORDER, x, y, w, h, HWND(), HMENU()))
        return;

    {
        CClientDC dc(this);
        ReadTextMetrics(&dc);
    }
    // Only the height decides whether the splash is scaled to the font.
    if (ScreenCharHeight != DesignCharHeight) {
        w = SplashWidth * ScreenCharWidth / DesignCharWidth;
        h = SplashHeight * ScreenCharHeight / DesignCharHeight;
        int offset = SplashOffset * ScreenCharHeight / DesignCharHeight;
        y = (fullHeight + offset) / 2 - h / 2;
        x = fullWidth / 2 - w / 2;
        MoveWindow(x, y, w, h, TRUE);
    }
    {
        CClientDC dc(this);
        CRect window;
        GetWindowRect(&window);
        DrawVersionBlock(&dc, window, FALSE);
    }
    // Nothing paints the splash again: it is shown as drawn, at once, while
    // the start-up goes on without a message loop.
    UpdateWindow();
}

CSponsorWnd* OpenSponsorWindow()
{
    return new (std::nothrow) CSponsorWnd(GetIniInt("options", "SponsorTopmost", 0) != 0);
}

void CloseSponsorWindow(CSponsorWnd*& splash)
{
    if (!splash)
        return;
    splash->DestroyWindow();
    delete splash;
    splash = nullptr;
}

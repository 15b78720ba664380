// The contexts of a window: painting its invalid part, its client area and
// the whole window, each given back when the object goes.
#include "classlib.h"
#include "harness/headless.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

// A window that paints its client area red through a CPaintDC.
LRESULT PaintingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // All other messages go to the default procedure, so erasing uses the class's white brush and
    // only WM_PAINT fills red.
    if (message != WM_PAINT)
        return ::DefWindowProc(window, message, wParam, lParam);
    // The CPaintDC lives only for this call, so the update region is validated and the context
    // given back before the procedure returns.
    CPaintDC dc(CWnd::FromHandle(window));
    CBrush red(Red);
    RECT client;
    ::GetClientRect(window, &client);
    dc.FillRect(&client, &red);
    return 0;
}

class WindowContexts : public testing::Test {
protected:
    // The window is created visible and the program pumped until idle, so the first WM_PAINT has
    // already run when a test starts. The client origin in screen coordinates and the frame
    // rectangle are stored so tests can read corner pixels with PixelAt.
    WindowContexts()
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = PaintingProcedure;
        wc.hbrBackground = HBRUSH(::GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "PaintedByCDC";
        ::RegisterClass(&wc);
        window = ::CreateWindow("PaintedByCDC", "Painted", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200,
                                150, HWND(), HMENU(), HINSTANCE(), nullptr);
        program.PumpUntilIdle();
        POINT origin{0, 0};
        ::ClientToScreen(window, &origin);
        clientOrigin = origin;
        ::GetWindowRect(window, &frame);
    }
    // Emptying the temporary maps after destroying the window keeps wrappers made by FromHandle
    // from carrying into the next test.
    ~WindowContexts() override
    {
        ::DestroyWindow(window);
        CWnd::DeleteTempMap();
        CDC::DeleteTempMap();
        CGdiObject::DeleteTempMap();
    }

    harness::HeadlessProgram program;
    HWND window;
    POINT clientOrigin;
    RECT frame;
};

} // namespace

TEST_F(WindowContexts, APaintContextPaintsTheInvalidPartAndValidatesIt)
{
    // Red at (5, 5) shows the paint procedure ran during setup, and an empty update rectangle
    // shows the paint validated the window.
    EXPECT_EQ(program.PixelAt(clientOrigin.x + 5, clientOrigin.y + 5), Red);
    RECT update;
    EXPECT_FALSE(::GetUpdateRect(window, &update, FALSE));

    // Once the repaint has run and its temporary brush and window wrappers are freed, an equal
    // count shows the paint context did not leak.
    std::size_t handlesBefore = handles::CountInUse();
    ::InvalidateRect(window, nullptr, TRUE);
    program.PumpUntilIdle();
    CGdiObject::DeleteTempMap();
    CWnd::DeleteTempMap();
    EXPECT_EQ(handles::CountInUse(), handlesBefore) << "the paint context was given back";
}

TEST_F(WindowContexts, ClientAndWindowContextsStartAtTheirCornersAndAreGivenBack)
{
    std::size_t handlesBefore = handles::CountInUse();
    HDC client;
    {
        CClientDC dc(CWnd::FromHandle(window));
        client = dc.m_hDC;
        // While the CClientDC lives, FromHandle finds that object itself, not a temporary one.
        EXPECT_EQ(CDC::FromHandle(client), &dc);
        EXPECT_EQ(dc.GetWindow()->m_hWnd, window);
        dc.SetPixel(0, 0, Blue);
    }
    EXPECT_EQ(program.PixelAt(clientOrigin.x, clientOrigin.y), Blue);
    // Once the CClientDC is gone, the same handle yields only a temporary CDC, which the next line
    // frees.
    EXPECT_NE(CDC::FromHandle(client)->GetRuntimeClass(), RUNTIME_CLASS(CClientDC)) << "given back";
    CDC::DeleteTempMap();
    {
        CWindowDC dc(CWnd::FromHandle(window));
        // A window context starts at the frame's corner, so (0, 0) lands at frame.left, frame.top,
        // not at the client origin.
        dc.SetPixel(0, 0, Blue);
    }
    EXPECT_EQ(program.PixelAt(frame.left, frame.top), Blue);
    CGdiObject::DeleteTempMap();
    EXPECT_EQ(handles::CountInUse(), handlesBefore) << "every context was given back";
}

TEST_F(WindowContexts, ANullWindowsContextIsTheScreens)
{
    {
        // With no window, the client context covers the screen, so (3, 3) is screen pixel (3, 3).
        CClientDC screen(nullptr);
        screen.SetPixel(3, 3, Blue);
    }
    EXPECT_EQ(program.PixelAt(3, 3), Blue);
}

#include "TestWindows.h"

#include <functional>

using namespace testwindows;

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);

RECT Rect(int left, int top, int right, int bottom)
{
    RECT r;
    SetRect(&r, left, top, right, bottom);
    return r;
}

std::string Text(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// Windows whose WM_PAINT fills the whole client area black: only what was
// invalid turns black, because the paint context is clipped to it.
class Painting : public Program {
protected:
    Painting()
    {
        OnMessage([this](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_ERASEBKGND && keepBackground)
                return 0;
            if (message != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            painted.push_back({NameOf(window), Text(paint.rcPaint), paint.fErase != 0});
            RECT client;
            GetClientRect(window, &client);
            FillRect(paint.hdc, &client, HBRUSH(GetStockObject(BLACK_BRUSH)));
            EndPaint(window, &paint);
            return 0;
        });
    }

    struct Painted {
        std::string window;
        std::string rect;
        bool erase;
        bool operator==(const Painted&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& out, const Painted& p)
    {
        return out << p.window << " " << p.rect << (p.erase ? " erase" : "");
    }
    std::vector<Painted> TakePainted() { return std::exchange(painted, {}); }
    // Turns a window white again without telling anyone, to see what the next paint touches.
    void Whiten(HWND window)
    {
        HDC dc = GetDC(window);
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, HBRUSH(GetStockObject(WHITE_BRUSH)));
        ReleaseDC(window, dc);
    }

    // "SaveBits": a class of logged windows that keep the screen under them.
    static ATOM RegisterSaveBitsClass()
    {
        WNDCLASS wc{};
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = LoggingProc;
        wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));
        wc.lpszClassName = "SaveBits";
        return RegisterClass(&wc);
    }

    std::vector<Painted> painted;
    bool keepBackground = false;
};

TEST_F(Painting, ANewWindowIsPaintedOnceWithItsBackgroundErasedAndNothingIsLeft)
{
    LogOnly({WM_NCPAINT, WM_ERASEBKGND, WM_PAINT});
    HWND a = TopLevel("A", 10, 10, 40, 30, WS_POPUP | WS_BORDER | WS_VISIBLE);
    EXPECT_TRUE(TakeLog().empty()) << "painting waits for the queue";
    program.PumpUntilIdle();
    EXPECT_EQ(TakeLog(), (Log{"WM_PAINT A", "WM_NCPAINT A", "WM_ERASEBKGND A"}));
    EXPECT_EQ(TakePainted(), (std::vector<Painted>{{"A", "(0,0,38,28)", false}}));
    RECT update;
    EXPECT_FALSE(GetUpdateRect(a, &update, FALSE));
    EXPECT_EQ(program.PixelAt(10, 10), Black) << "the border";
    EXPECT_EQ(program.PixelAt(30, 20), Black) << "the client area, painted";
    EXPECT_EQ(program.PixelAt(9, 9), GetSysColor(COLOR_BACKGROUND)) << "the desktop around it";
}

TEST_F(Painting, OnlyTheInvalidPartIsPainted)
{
    HWND a = TopLevel("A", 0, 0, 100, 100);
    program.PumpUntilIdle();
    TakePainted();
    Whiten(a);
    RECT first = Rect(10, 10, 20, 20), second = Rect(50, 50, 60, 70);
    InvalidateRect(a, &first, FALSE);
    InvalidateRect(a, &second, FALSE);
    program.PumpUntilIdle();
    EXPECT_EQ(TakePainted(), (std::vector<Painted>{{"A", "(10,10,60,70)", false}}))
        << "one paint for both, with their bounding box";
    EXPECT_EQ(program.PixelAt(15, 15), Black);
    EXPECT_EQ(program.PixelAt(55, 65), Black);
    EXPECT_EQ(program.PixelAt(30, 30), White) << "between the two rectangles, inside the box";
    EXPECT_EQ(program.PixelAt(5, 5), White);
}

TEST_F(Painting, AnInvalidRegionOfAnyShapeIsAllThatIsPainted)
{
    HWND a = TopLevel("A", 0, 0, 100, 100);
    program.PumpUntilIdle();
    Whiten(a);
    HRGN ellipse = CreateEllipticRgn(0, 0, 80, 80);
    HRGN hole = CreateRectRgn(30, 30, 50, 50);
    InvalidateRgn(a, ellipse, FALSE);
    ValidateRgn(a, hole);
    DeleteObject(ellipse);
    DeleteObject(hole);
    TakePainted();
    program.PumpUntilIdle();
    EXPECT_EQ(TakePainted(), (std::vector<Painted>{{"A", "(0,0,80,80)", false}}));
    EXPECT_EQ(program.PixelAt(20, 40), Black) << "inside the ellipse";
    EXPECT_EQ(program.PixelAt(40, 40), White) << "the validated hole";
    EXPECT_EQ(program.PixelAt(2, 2), White) << "a corner of the box outside the ellipse";
}

TEST_F(Painting, UpdateRegionsAddAndRemoveAsRegionsDo)
{
    HWND a = TopLevel("A", 0, 0, 100, 100);
    program.PumpUntilIdle();
    struct Step {
        enum { Invalidate, Validate } kind;
        RECT rect;
    };
    struct Case {
        std::vector<Step> steps;
        std::vector<RECT> expected; // the region as a union of these
    };
    const Case cases[] = {
        {{{Step::Invalidate, Rect(0, 0, 10, 10)}, {Step::Invalidate, Rect(5, 5, 15, 15)}},
         {Rect(0, 0, 10, 10), Rect(5, 5, 15, 15)}},
        {{{Step::Invalidate, Rect(0, 0, 20, 20)}, {Step::Validate, Rect(0, 0, 10, 20)}},
         {Rect(10, 0, 20, 20)}},
        {{{Step::Invalidate, Rect(0, 0, 20, 20)}, {Step::Validate, Rect(0, 0, 20, 20)}}, {}},
        {{{Step::Invalidate, Rect(90, 90, 150, 150)}},
         {Rect(90, 90, 100, 100)}}, // clipped to the client area
        {{{Step::Validate, Rect(0, 0, 100, 100)}, {Step::Invalidate, Rect(-5, -5, 3, 3)}},
         {Rect(0, 0, 3, 3)}},
    };
    for (const Case& c : cases) {
        ValidateRect(a, nullptr);
        for (const Step& step : c.steps) {
            if (step.kind == Step::Invalidate)
                InvalidateRect(a, &step.rect, FALSE);
            else
                ValidateRect(a, &step.rect);
        }
        HRGN expected = CreateRectRgn(0, 0, 0, 0);
        for (const RECT& r : c.expected) {
            HRGN part = CreateRectRgnIndirect(&r);
            CombineRgn(expected, expected, part, RGN_OR);
            DeleteObject(part);
        }
        HRGN actual = CreateRectRgn(0, 0, 0, 0);
        int kind = GetUpdateRgn(a, actual, FALSE);
        EXPECT_TRUE(EqualRgn(actual, expected)) << "case " << (&c - cases);
        EXPECT_EQ(kind == NULLREGION, c.expected.empty());
        EXPECT_EQ(GetUpdateRect(a, nullptr, FALSE) != 0, !c.expected.empty());
        DeleteObject(actual);
        DeleteObject(expected);
    }
    ValidateRect(a, nullptr);
    EXPECT_EQ(program.PumpUntilIdle(), 0) << "a validated window is not painted";
}

TEST_F(Painting, TheBackgroundIsErasedWhenAskedAndBeginPaintSaysWhetherItWas)
{
    HWND a = TopLevel("A", 0, 0, 50, 50);
    program.PumpUntilIdle();
    LogOnly({WM_ERASEBKGND});
    struct Case {
        BOOL erase;
        bool keepBackground;
        Log log;
        bool fErase;
    };
    const Case cases[] = {
        {TRUE, false, {"WM_ERASEBKGND A"}, false},
        {FALSE, false, {}, false},
        {TRUE, true, {"WM_ERASEBKGND A"}, true}, // the window did not erase: the painter must
    };
    for (const Case& c : cases) {
        TakePainted();
        keepBackground = c.keepBackground;
        InvalidateRect(a, nullptr, c.erase);
        program.PumpUntilIdle();
        EXPECT_EQ(TakeLog(), c.log);
        auto paints = TakePainted();
        ASSERT_EQ(paints.size(), 1u);
        EXPECT_EQ(paints[0].erase, c.fErase);
    }
}

// A window already wholly invalid that is invalidated again: an erase asked
// for only the second time, a part validated in between, and a child
// validated in between are each still seen.
TEST_F(Painting, InvalidatingAWhollyInvalidWindowAgainKeepsWhatTheSecondCallAsks)
{
    HWND parent = TopLevel("P", 0, 0, 100, 100);
    Child(parent, "C", 1, 10, 10, 20, 20);
    program.PumpUntilIdle();
    LogOnly({WM_ERASEBKGND});

    InvalidateRect(parent, nullptr, FALSE);
    InvalidateRect(parent, nullptr, TRUE);
    program.PumpUntilIdle();
    EXPECT_EQ(TakeLog(), (Log{"WM_ERASEBKGND P", "WM_ERASEBKGND C"}));
    TakePainted();

    Whiten(parent);
    InvalidateRect(parent, nullptr, FALSE);
    RECT part = Rect(50, 50, 100, 100);
    ValidateRect(parent, &part);
    InvalidateRect(parent, nullptr, FALSE);
    program.PumpUntilIdle();
    auto paints = TakePainted();
    ASSERT_FALSE(paints.empty());
    EXPECT_EQ(paints.front(), (Painted{"P", "(0,0,100,100)", false}));
    EXPECT_EQ(program.PixelAt(75, 75), Black) << "the part validated in between";

    InvalidateRect(parent, nullptr, FALSE);
    ValidateRect(GetDlgItem(parent, 1), nullptr);
    InvalidateRect(parent, nullptr, FALSE);
    program.PumpUntilIdle();
    paints = TakePainted();
    EXPECT_TRUE(std::any_of(paints.begin(), paints.end(), [](const Painted& p) { return p.window == "C"; }))
        << "the child validated in between";
    TakeLog();
}

TEST_F(Painting, TheDefaultErasureFillsWithTheClassBackground)
{
    OnMessage({}); // DefWindowProc paints: the background only
    HWND a = TopLevel("A", 0, 0, 50, 50);
    program.PumpUntilIdle();
    EXPECT_EQ(program.PixelAt(25, 25), GetSysColor(COLOR_WINDOW));
    EXPECT_FALSE(GetUpdateRect(a, nullptr, FALSE));
}

TEST_F(Painting, HidingAWindowRepaintsWhatItCovered)
{
    HWND below = TopLevel("A", 0, 0, 100, 100);
    HWND above = TopLevel("B", 50, 50, 100, 100);
    program.PumpUntilIdle();
    TakePainted();
    Whiten(below); // only its visible part
    Whiten(above);
    ShowWindow(above, SW_HIDE);
    program.PumpUntilIdle();
    EXPECT_EQ(TakePainted(), (std::vector<Painted>{{"A", "(50,50,100,100)", false}}));
    EXPECT_EQ(program.PixelAt(10, 10), White) << "the part of A that was never covered is not painted";
    EXPECT_EQ(program.PixelAt(75, 75), Black);
    EXPECT_EQ(program.PixelAt(120, 120), GetSysColor(COLOR_BACKGROUND)) << "the desktop shows again";
}

// A window of a save-bits class (as menus are) puts back the screen it
// covered when it goes, so the windows under it are not asked to paint:
// what A showed there (white, drawn without telling anyone) comes back.
// Whatever may have changed under it meanwhile (an invalidation, a window
// placed, the caret drawn) gives that screen up, and A paints what was
// covered as for any other window.
TEST_F(Painting, ASaveBitsWindowPutsBackWhatItCoveredUnlessSomethingUnderItChanged)
{
    ASSERT_TRUE(RegisterSaveBitsClass());
    struct Case {
        const char* name;
        std::function<void(HWND below, HWND saving)> meanwhile;
        std::vector<Painted> painted;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](HWND, HWND) {}, {}},
        {"the window under it invalidated",
         [](HWND below, HWND) { InvalidateRect(below, nullptr, TRUE); },
         {{"A", "(50,50,100,100)", false}}},
        {"another window placed under it",
         [this](HWND, HWND) {
             HWND other = TopLevel("C", 200, 200, 20, 20);
             SetWindowPos(other, HWND_BOTTOM, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
             DestroyWindow(other);
         },
         {{"A", "(50,50,100,100)", false}}},
        {"the save-bits window moved",
         [](HWND, HWND saving) { SetWindowPos(saving, nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
         {{"A", "(40,40,100,100)", false}}},
        {"a caret shown under it",
         [](HWND below, HWND) {
             CreateCaret(below, HBITMAP(), 2, 12);
             SetCaretPos(60, 60);
             ShowCaret(below);
         },
         {{"A", "(50,50,100,100)", false}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        HWND below = TopLevel("A", 0, 0, 100, 100);
        program.PumpUntilIdle();
        Whiten(below);
        HWND saving = CreateWindow("SaveBits", "B", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, nullptr, nullptr,
                                   nullptr, nullptr);
        program.PumpUntilIdle();
        ASSERT_EQ(program.PixelAt(75, 75), Black) << "B painted itself";
        each.meanwhile(below, saving);
        program.PumpUntilIdle();
        TakePainted();
        DestroyWindow(saving);
        program.PumpUntilIdle();
        EXPECT_EQ(TakePainted(), each.painted);
        EXPECT_EQ(program.PixelAt(75, 75), each.painted.empty() ? White : Black);
        EXPECT_EQ(program.PixelAt(120, 120), GetSysColor(COLOR_BACKGROUND)) << "the desktop shows again";
        DestroyWindow(below);
        program.PumpUntilIdle();
    }
}

// Whatever draws under a window that keeps the screen it covers, through
// whichever context, what comes back when that window goes is the picture
// the window under it shows now: the same as a repaint of it all. A is a
// framed window with a caption, a menu bar and a scroll bar, whose client
// area is painted in the colour it holds; B covers parts of each and is
// shown without being activated, as a menu is. Where nothing was drawn,
// the kept screen still comes back: A paints its client area again only
// when something was drawn there.
TEST_F(Painting, WhatIsDrawnUnderASaveBitsWindowIsNotCoveredByTheScreenItKept)
{
    ASSERT_TRUE(RegisterSaveBitsClass());
    COLORREF colour = White;
    int band = -1; // where A's picture has a black band ten rows high, if anywhere
    bool clientPainted = false;
    // A's picture: its colour, and the band.
    auto draw = [&](HWND window, HDC dc) {
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        if (band < 0)
            return;
        RECT stripe = Rect(0, band, client.right, band + 10);
        FillRect(dc, &stripe, HBRUSH(GetStockObject(BLACK_BRUSH)));
    };
    OnMessage([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT || NameOf(window) != "A")
            return std::nullopt;
        clientPainted = true;
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        draw(window, paint.hdc);
        EndPaint(window, &paint);
        return 0;
    });
    constexpr COLORREF Green = RGB(0, 128, 0);
    auto fillClient = [&](HDC dc, int dx, int dy) {
        RECT client;
        GetClientRect(WindowFromDC(dc), &client);
        OffsetRect(&client, dx, dy);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
    };
    HWND other{}; // a window activated elsewhere
    struct Case {
        const char* name;
        std::function<void(HWND below)> meanwhile;
        bool clientPainted = false; // once B is gone
        int band = -1;              // A's band at first
    };
    const std::vector<Case> cases = {
        {"drawing through a window context",
         [&](HWND below) {
             colour = Green;
             POINT origin{0, 0};
             ClientToScreen(below, &origin);
             RECT box;
             GetWindowRect(below, &box);
             HDC dc = GetWindowDC(below);
             fillClient(dc, origin.x - box.left, origin.y - box.top);
             ReleaseDC(below, dc);
         },
         true},
        {"drawing through a client context",
         [&](HWND below) {
             colour = Green;
             HDC dc = GetDC(below);
             fillClient(dc, 0, 0);
             ReleaseDC(below, dc);
         },
         true},
        {"a caption's text changed", [](HWND below) { SetWindowText(below, "Another caption altogether"); }},
        {"another window activated",
         [&](HWND) {
             other = TopLevel("C", 400, 300, 50, 50, WS_POPUP | WS_CAPTION | WS_VISIBLE);
             SetActiveWindow(other);
         }},
        {"a scroll bar moved", [](HWND below) { SetScrollPos(below, SB_VERT, 60, TRUE); }},
        {"the menu bar redrawn",
         [](HWND below) {
             ModifyMenu(GetMenu(below), 1, MF_BYPOSITION | MF_STRING, 2, "Changed");
             DrawMenuBar(below);
         }},
        {"a repaint through WM_PAINT",
         [&](HWND below) {
             colour = Green;
             InvalidateRect(below, nullptr, TRUE);
             UpdateWindow(below);
         },
         true},
        // The band, below B at first, moves under it; what the scroll
        // uncovered is drawn at once, through the same context.
        {"a scroll through ScrollDC",
         [&](HWND below) {
             band -= 60;
             HDC dc = GetDC(below);
             HRGN uncovered = CreateRectRgn(0, 0, 0, 0);
             ScrollDC(dc, 0, -60, nullptr, nullptr, uncovered, nullptr);
             SelectClipRgn(dc, uncovered);
             draw(below, dc);
             DeleteObject(uncovered);
             ReleaseDC(below, dc);
         },
         true, 125},
    };
    const RECT covered = Rect(20, 5, 295, 155);
    auto picture = [&] { return program.PixelsIn(covered); };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        colour = White;
        band = each.band;
        HMENU menu = CreateMenu();
        AppendMenu(menu, MF_STRING, 1, "File");
        AppendMenu(menu, MF_STRING, 2, "Edit");
        HWND below = CreateWindow(LoggedClass, "A", WS_OVERLAPPED | WS_CAPTION | WS_VSCROLL | WS_VISIBLE, 0,
                                  0, 300, 200, nullptr, menu, nullptr, nullptr);
        SetScrollRange(below, SB_VERT, 0, 100, FALSE);
        program.PumpUntilIdle();
        ASSERT_EQ(GetActiveWindow(), below);
        HWND saving =
            CreateWindow("SaveBits", "B", WS_POPUP, covered.left, covered.top, covered.right - covered.left,
                         covered.bottom - covered.top, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(saving, SW_SHOWNOACTIVATE);
        program.PumpUntilIdle();
        each.meanwhile(below);
        program.PumpUntilIdle();
        clientPainted = false;
        DestroyWindow(saving);
        program.PumpUntilIdle();
        EXPECT_EQ(clientPainted, each.clientPainted);
        const std::vector<COLORREF> shown = picture();
        RedrawWindow(below, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        program.PumpUntilIdle();
        const std::vector<COLORREF> repainted = picture();
        std::size_t differing = 0;
        for (std::size_t i = 0; i < shown.size(); ++i)
            differing += shown[i] != repainted[i];
        EXPECT_EQ(differing, 0u) << "pixels that differ from a repaint";
        if (other)
            DestroyWindow(std::exchange(other, HWND()));
        DestroyWindow(below);
        program.PumpUntilIdle();
    }
}

TEST_F(Painting, BringingAWindowToTheTopPaintsOnlyWhatWasHidden)
{
    HWND below = TopLevel("A", 0, 0, 100, 100);
    TopLevel("B", 50, 50, 100, 100);
    program.PumpUntilIdle();
    TakePainted();
    SetWindowPos(below, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    program.PumpUntilIdle();
    EXPECT_EQ(TakePainted(), (std::vector<Painted>{{"A", "(50,50,100,100)", false}}));
}

TEST_F(Painting, ActivatingAnOwnerBringsItsPopupUpWithItAndPaintsWhatEachGained)
{
    HWND owner = TopLevel("O", 0, 0, 100, 100);
    HWND popup = TopLevel("P", 50, 50, 100, 100, WS_POPUP | WS_VISIBLE, 0, owner);
    HWND other = TopLevel("X", 40, 40, 100, 100);
    program.PumpUntilIdle();
    TakePainted();
    SetActiveWindow(owner);
    EXPECT_EQ(GetTopWindow(nullptr), popup) << "an owned window stays above its owner";
    EXPECT_EQ(GetWindow(popup, GW_HWNDNEXT), owner);
    EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), other);
    program.PumpUntilIdle();
    EXPECT_EQ(TakePainted(),
              (std::vector<Painted>{{"O", "(40,40,100,100)", false}, {"P", "(0,0,90,90)", false}}));
}

TEST_F(Painting, MovingWithoutRedrawPaintsNothing)
{
    HWND a = TopLevel("A", 0, 0, 50, 50);
    program.PumpUntilIdle();
    TakePainted();
    MoveWindow(a, 100, 100, 50, 50, FALSE);
    EXPECT_EQ(program.PumpUntilIdle(), 0);
    EXPECT_EQ(program.PixelAt(10, 10), Black) << "what was drawn stays until something draws over it";
    MoveWindow(a, 200, 100, 50, 50, TRUE);
    program.PumpUntilIdle();
    EXPECT_EQ(TakePainted(), (std::vector<Painted>{{"A", "(0,0,50,50)", false}}));
    EXPECT_EQ(program.PixelAt(120, 120), GetSysColor(COLOR_BACKGROUND))
        << "the place it left is the desktop's";
}

TEST_F(Painting, AWindowOfAnOwnContextClassKeepsItsContextAndItsAttributes)
{
    WNDCLASS wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "OwnDC";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND w =
        CreateWindow("OwnDC", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
    HDC first = GetDC(w);
    SetTextColor(first, RGB(1, 2, 3));
    EXPECT_EQ(ReleaseDC(w, first), 1);
    HDC second = GetDC(w);
    EXPECT_EQ(second, first);
    EXPECT_EQ(GetTextColor(second), RGB(1, 2, 3));
    ReleaseDC(w, second);
    DestroyWindow(w);
    EXPECT_EQ(GetTextColor(first), CLR_INVALID) << "the context went with its window";
}

TEST_F(Painting, SiblingsClipEachOtherOnlyWithClipSiblings)
{
    struct Case {
        DWORD style;
        COLORREF underTheUpperSibling;
    };
    const Case cases[] = {
        {WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, White},
        {WS_CHILD | WS_VISIBLE, Black},
    };
    for (const Case& c : cases) {
        HWND parent = TopLevel("P", 0, 0, 200, 200, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
        HWND upper = Child(parent, "U", 1, 0, 0, 100, 100, c.style);
        HWND lower = Child(parent, "L", 2, 50, 50, 100, 100, c.style);
        program.PumpUntilIdle();
        Whiten(upper);
        InvalidateRect(lower, nullptr, FALSE);
        program.PumpUntilIdle();
        EXPECT_EQ(program.PixelAt(75, 75), c.underTheUpperSibling) << std::hex << c.style;
        EXPECT_EQ(program.PixelAt(120, 120), Black);
        DestroyWindow(parent);
    }
}

TEST_F(Painting, AParentContextChildDrawsOverItsParentOnlyWhereNothingForbidsIt)
{
    // Parents that erase white and a child that draws nothing of its own.
    for (auto [name, style] : {std::pair{"Plain", 0u},
                               {"Own", UINT(CS_OWNDC)},
                               {"Shared", UINT(CS_CLASSDC)},
                               {"InParent", UINT(CS_PARENTDC)}}) {
        WNDCLASS wc{};
        wc.style = style;
        wc.lpfnWndProc = DefWindowProc;
        wc.hbrBackground = style == CS_PARENTDC ? HBRUSH() : HBRUSH(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = name;
        ASSERT_TRUE(RegisterClass(&wc));
    }
    struct Case {
        const char* parentClass;
        DWORD parentStyle;
        DWORD childStyle;
        bool overParent;
    };
    const Case cases[] = {
        {"Plain", 0, 0, true},                // the parent's clipping
        {"Plain", WS_CLIPCHILDREN, 0, false}, // which would leave the child out
        {"Own", 0, 0, false},                 // the parent keeps a context of its own
        {"Shared", 0, 0, false},              // or of its class
        {"Plain", 0, WS_CLIPSIBLINGS, false}, // the child clips its siblings
        {"Plain", 0, WS_CLIPCHILDREN, false}, // or its own children
    };
    for (const Case& c : cases) {
        HWND parent = CreateWindow(c.parentClass, "", WS_POPUP | WS_VISIBLE | c.parentStyle, 0, 0, 100, 100,
                                   nullptr, nullptr, nullptr, nullptr);
        HWND child = CreateWindow("InParent", "", WS_CHILD | WS_VISIBLE | c.childStyle, 20, 20, 20, 20,
                                  parent, nullptr, nullptr, nullptr);
        program.PumpUntilIdle();
        // A stroke from the child's context that runs past its edges.
        HDC dc = GetDC(child);
        RECT beyond = Rect(-10, -10, 30, 30);
        FillRect(dc, &beyond, HBRUSH(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(child, dc);
        EXPECT_EQ(program.PixelAt(25, 25), Black) << "inside the child, case " << (&c - cases);
        EXPECT_EQ(program.PixelAt(15, 15), c.overParent ? Black : White)
            << "on the parent, case " << (&c - cases);
        DestroyWindow(parent);
    }
}

TEST_F(Painting, ControlsAreDrawnInAParentThatClipsItsChildren)
{
    HWND parent = TopLevel("P", 0, 0, 200, 200, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    auto make = [&](const char* className, DWORD style, const char* text, int y, int height) {
        CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, 10, y, 80, height, parent, nullptr,
                     nullptr, nullptr);
    };
    make("button", BS_PUSHBUTTON, "", 10, 24);
    make("static", SS_LEFT, "", 40, 20);
    make("listbox", 0, nullptr, 70, 40);
    make("combobox", CBS_DROPDOWNLIST, nullptr, 120, 60);
    program.PumpUntilIdle();
    EXPECT_EQ(program.PixelAt(50, 22), GetSysColor(COLOR_BTNFACE)) << "the button's face";
    EXPECT_EQ(program.PixelAt(50, 50), GetSysColor(COLOR_WINDOW)) << "the static's background";
    EXPECT_EQ(program.PixelAt(50, 90), GetSysColor(COLOR_WINDOW)) << "the empty list box";
    EXPECT_EQ(program.PixelAt(30, 130), GetSysColor(COLOR_WINDOW)) << "the combo box's field";
    EXPECT_EQ(program.PixelAt(150, 150), Black) << "the parent around them";
}

// A child covers only what lies within its parent's client area: a frame
// that clips its children still draws its menu bar's line and its inner
// border where a bordered child reaches over the client area's edge (a view
// placed one pixel out, its border under the frame's lines), when it is
// first shown and after a window that lay over it went.
TEST_F(Painting, AFrameDrawsItsLinesWhereAChildReachesOverItsClientAreasEdge)
{
    HWND frame = TopLevel("F", 100, 100, 300, 200, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN);
    HMENU bar = CreateMenu();
    ASSERT_TRUE(AppendMenu(bar, MF_STRING, 1, "&File"));
    ASSERT_TRUE(SetMenu(frame, bar));
    RECT client;
    GetClientRect(frame, &client);
    Child(frame, "C", 1, -1, -1, client.right + 2, client.bottom + 2, WS_CHILD | WS_VISIBLE | WS_BORDER);
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    // How many pixels of the ring just outside the client area are not the
    // frame's line colour, and where the first is.
    auto offLine = [&] {
        int count = 0;
        std::string first;
        auto check = [&](int x, int y) {
            if (program.PixelAt(x, y) != GetSysColor(COLOR_WINDOWFRAME) && count++ == 0)
                first = " from " + std::to_string(x) + "," + std::to_string(y);
        };
        int left = origin.x - 1, top = origin.y - 1, right = origin.x + client.right,
            bottom = origin.y + client.bottom;
        for (int x = left; x <= right; ++x) {
            check(x, top);
            check(x, bottom);
        }
        for (int y = top + 1; y < bottom; ++y) {
            check(left, y);
            check(right, y);
        }
        return std::to_string(count) + first;
    };
    ShowWindow(frame, SW_SHOW);
    program.PumpUntilIdle();
    EXPECT_EQ(offLine(), "0") << "shown";
    HWND over = TopLevel("O", 50, 50, 400, 300, WS_POPUP | WS_BORDER | WS_VISIBLE);
    program.PumpUntilIdle();
    DestroyWindow(over);
    program.PumpUntilIdle();
    EXPECT_EQ(offLine(), "0") << "uncovered";
    DestroyWindow(frame);
}

TEST_F(Painting, InvalidatingAParentReachesItsChildrenUnlessItClipsThem)
{
    struct Case {
        DWORD parentStyle;
        UINT redrawFlags;
        bool childPainted;
    };
    const Case cases[] = {
        {WS_POPUP | WS_VISIBLE, RDW_INVALIDATE, true},
        {WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RDW_INVALIDATE, false},
        {WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RDW_INVALIDATE | RDW_ALLCHILDREN, true},
        {WS_POPUP | WS_VISIBLE, RDW_INVALIDATE | RDW_NOCHILDREN, false},
    };
    for (const Case& c : cases) {
        HWND parent = TopLevel("P", 0, 0, 100, 100, c.parentStyle);
        Child(parent, "C", 1, 10, 10, 20, 20);
        program.PumpUntilIdle();
        TakePainted();
        RedrawWindow(parent, nullptr, nullptr, c.redrawFlags);
        program.PumpUntilIdle();
        auto paints = TakePainted();
        bool childPainted =
            std::any_of(paints.begin(), paints.end(), [](const Painted& p) { return p.window == "C"; });
        EXPECT_EQ(childPainted, c.childPainted) << "case " << (&c - cases);
        EXPECT_EQ(paints.front().window, "P") << "a parent paints before its children";
        DestroyWindow(parent);
    }
}

TEST_F(Painting, UpdateWindowPaintsAtOnceAndRedrawWindowCanValidate)
{
    HWND a = TopLevel("A", 0, 0, 50, 50);
    UpdateWindow(a);
    EXPECT_EQ(TakePainted().size(), 1u);
    EXPECT_EQ(program.PumpUntilIdle(), 0);

    InvalidateRect(a, nullptr, TRUE);
    RedrawWindow(a, nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE);
    EXPECT_EQ(program.PumpUntilIdle(), 0);
    EXPECT_TRUE(TakePainted().empty());
}

TEST_F(Painting, RedrawWindowErasesOrPaintsNowOrLater)
{
    HWND a = TopLevel("A", 0, 0, 50, 50);
    program.PumpUntilIdle();
    TakePainted();
    LogOnly({WM_ERASEBKGND, WM_PAINT});
    struct Case {
        UINT flags;
        Log atOnce;
        std::vector<Painted> later;
    };
    const Case cases[] = {
        {RDW_INVALIDATE | RDW_ERASE, {}, {{"A", "(0,0,50,50)", false}}},
        {RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW, {"WM_ERASEBKGND A"}, {{"A", "(0,0,50,50)", false}}},
        {RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW, {"WM_PAINT A", "WM_ERASEBKGND A"}, {}},
        {RDW_INTERNALPAINT, {}, {{"A", "(0,0,0,0)", false}}}, // a paint with nothing invalid
    };
    for (const Case& c : cases) {
        RedrawWindow(a, nullptr, nullptr, c.flags);
        EXPECT_EQ(TakeLog(), c.atOnce) << "case " << (&c - cases);
        TakePainted();
        program.PumpUntilIdle();
        TakeLog();
        EXPECT_EQ(TakePainted(), c.later) << "case " << (&c - cases);
    }
}

TEST_F(Painting, WithRedrawOffAWindowIsNotPaintedUntilItIsTurnedBackOnAndInvalidated)
{
    HWND a = TopLevel("A", 0, 0, 50, 50);
    program.PumpUntilIdle();
    TakePainted();
    SendMessage(a, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(a, nullptr, TRUE);
    program.PumpUntilIdle();
    EXPECT_TRUE(TakePainted().empty());
    SendMessage(a, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(a, nullptr, TRUE);
    program.PumpUntilIdle();
    EXPECT_EQ(TakePainted().size(), 1u);
}

TEST_F(Painting, AWindowThatDoesNotValidateIsAskedAgain)
{
    HWND a = TopLevel("A", 0, 0, 50, 50);
    program.PumpUntilIdle();
    int paints = 0;
    OnMessage([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_PAINT && ++paints < 3)
            return 0; // no BeginPaint: the update region stays
        return std::nullopt;
    });
    InvalidateRect(a, nullptr, FALSE);
    program.PumpUntilIdle();
    EXPECT_EQ(paints, 3);
}

// A window made larger paints, besides the part of the screen it gained,
// the part of its client area that was its frame before (a view whose
// scroll bars went as it grew).
TEST_F(Painting, AWindowMadeLargerPaintsWhatWasItsFrameAndIsClientNow)
{
    HWND a = TopLevel("A", 0, 0, 200, 100, WS_POPUP | WS_THICKFRAME | WS_VISIBLE);
    program.PumpUntilIdle();
    RECT client;
    GetClientRect(a, &client);
    ASSERT_GE(GetSystemMetrics(SM_CXFRAME), 2);
    SetWindowPos(a, nullptr, 0, 0, 240, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetUpdateRgn(a, update, FALSE), NULLREGION);
    EXPECT_TRUE(PtInRegion(update, client.right + 1, client.bottom / 2)) << "the former right border";
    EXPECT_TRUE(PtInRegion(update, client.right + 30, client.bottom / 2)) << "the part gained";
    EXPECT_FALSE(PtInRegion(update, client.right / 2, client.bottom / 2)) << "the client as it was";
    DeleteObject(update);
}

TEST_F(Painting, TheCaptionShowsTheWindowTextInTheColoursOfItsActivation)
{
    OnMessage({});
    auto captionPixels = [&](HWND window, COLORREF colour) {
        RECT r;
        GetWindowRect(window, &r);
        int count = 0;
        for (int y = r.top + 1; y < r.top + GetSystemMetrics(SM_CYCAPTION) - 1; ++y)
            for (int x = r.left + 1; x < r.right - 1; ++x)
                count += program.PixelAt(x, y) == colour;
        return count;
    };
    HWND named = TopLevel("Velora", 0, 0, 200, 100, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    HWND unnamed = TopLevel("", 0, 150, 200, 100, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    program.PumpUntilIdle();
    EXPECT_EQ(captionPixels(unnamed, GetSysColor(COLOR_CAPTIONTEXT)), 0);
    EXPECT_GT(captionPixels(unnamed, GetSysColor(COLOR_ACTIVECAPTION)), 0) << "the active caption";
    EXPECT_GT(captionPixels(named, GetSysColor(COLOR_INACTIVECAPTIONTEXT)), 0) << "the text, inactive";
    SetActiveWindow(named);
    EXPECT_GT(captionPixels(named, GetSysColor(COLOR_CAPTIONTEXT)), 0) << "the text, active";
    EXPECT_GT(captionPixels(unnamed, GetSysColor(COLOR_INACTIVECAPTION)), 0);
}

TEST_F(Painting, WindowContextsAreOnTheScreenAtTheirWindowAndGoWhenReleased)
{
    HWND a = TopLevel("A", 20, 30, 60, 40, WS_POPUP | WS_BORDER | WS_VISIBLE);
    program.PumpUntilIdle();
    HDC client = GetDC(a);
    HDC whole = GetWindowDC(a);
    ASSERT_TRUE(client);
    ASSERT_TRUE(whole);
    EXPECT_EQ(WindowFromDC(client), a);
    SetPixel(client, 0, 0, RGB(255, 0, 0));
    SetPixel(whole, 0, 0, RGB(0, 255, 0));
    SetPixel(client, 100, 0, RGB(0, 0, 255)); // outside the window: clipped
    EXPECT_EQ(program.PixelAt(21, 31), RGB(255, 0, 0));
    EXPECT_EQ(program.PixelAt(20, 30), RGB(0, 255, 0));
    EXPECT_EQ(program.PixelAt(121, 31), GetSysColor(COLOR_BACKGROUND));
    EXPECT_EQ(ReleaseDC(a, client), 1);
    EXPECT_EQ(ReleaseDC(a, whole), 1);
    EXPECT_EQ(ReleaseDC(a, client), 0) << "released once";
    EXPECT_FALSE(GetDC(HWND(WORD(0xFFFE))));
}

TEST_F(Painting, AWholeLifeOfWindowsLeavesNoHandleBehind)
{
    auto life = [&] {
        HWND frame = TopLevel("F", 0, 0, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN);
        HWND child =
            Child(frame, "C", 1, 10, 10, 100, 100, WS_CHILD | WS_BORDER | WS_VISIBLE | WS_CLIPSIBLINGS);
        HWND popup = TopLevel("P", 50, 50, 100, 100, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, frame);
        program.PumpUntilIdle();
        MoveWindow(child, 40, 40, 120, 90, TRUE);
        ShowWindow(popup, SW_HIDE);
        SetActiveWindow(frame);
        InvalidateRect(frame, nullptr, TRUE);
        HDC dc = GetDC(child);
        ReleaseDC(child, dc);
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(frame, region, TRUE);
        DeleteObject(region);
        ShowWindow(frame, SW_SHOWMAXIMIZED);
        program.PumpUntilIdle();
        DestroyWindow(frame);
    };
    life(); // the first time makes what is kept for good (colour brushes)
    std::size_t before = handles::CountInUse();
    life();
    EXPECT_EQ(handles::CountInUse(), before);
}

} // namespace

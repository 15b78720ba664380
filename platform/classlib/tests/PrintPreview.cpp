// The print preview: its context draws a printer's page on the screen at a
// scale, a metafile played into it included; in the frame it takes the
// view's place, pages forward and back, shows one or two pages, zooms,
// prints and closes.
#include "PagesView.h"

#include "classlib/bars.h"
#include "classlib/preview.h"

#include "win/print.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Text(const CRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The preview context on a letter page at 300 dots per inch, drawing into
// a white bitmap of 400 x 400 pixels.
class PreviewContext : public ::testing::Test {
protected:
    harness::HeadlessProgram program;
    CDC printer;
    CDC screen;
    CBitmap surface;
    CPreviewDC preview;

    PreviewContext()
    {
        EXPECT_TRUE(printer.CreateDC(PdfPrinterDriver, PdfPrinterName, "C:\\PAGE.PDF", nullptr));
        EXPECT_TRUE(screen.CreateCompatibleDC(nullptr));
        CClientDC desktop(nullptr);
        surface.CreateCompatibleBitmap(&desktop, 400, 400);
        screen.SelectObject(&surface);
        screen.PatBlt(0, 0, 400, 400, WHITENESS);
        preview.SetAttribDC(printer.m_hDC);
        preview.SetOutputDC(screen.m_hDC);
    }
    ~PreviewContext() override
    {
        preview.ReleaseOutputDC();
        preview.ReleaseAttribDC();
    }

    // The bitmap in its own pixels, whatever mapping the preview gave the
    // context.
    void Plain() const
    {
        ::SetMapMode(screen.m_hDC, MM_TEXT);
        ::SetViewportOrg(screen.m_hDC, 0, 0);
        ::SetWindowOrg(screen.m_hDC, 0, 0);
        ::SelectClipRgn(screen.m_hDC, HRGN());
    }
    void Clear() const
    {
        int saved = ::SaveDC(screen.m_hDC);
        Plain();
        ::PatBlt(screen.m_hDC, 0, 0, 400, 400, WHITENESS);
        ::RestoreDC(screen.m_hDC, saved);
    }
    bool Black(int x, int y) const { return ::GetPixel(screen.m_hDC, x, y) == RGB(0, 0, 0); }
    // The black pixels' bounding box on the bitmap.
    CRect BlackBox() const
    {
        int saved = ::SaveDC(screen.m_hDC);
        Plain();
        CRect box(400, 400, -1, -1);
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x)
                if (Black(x, y))
                    box = CRect(std::min<int>(box.left, x), std::min<int>(box.top, y),
                                std::max<int>(box.right, x + 1), std::max<int>(box.bottom, y + 1));
        ::RestoreDC(screen.m_hDC, saved);
        return box;
    }
};

TEST_F(PreviewContext, AMetafilePlayedThroughItLandsScaledWhereThePageLies)
{
    // A picture of its own window of 1000 x 1000 units: a black square from
    // 100 to 600.
    CMetaFileDC recorder;
    ASSERT_TRUE(recorder.Create());
    recorder.SetWindowOrg(0, 0);
    recorder.SetWindowExt(1000, 1000);
    recorder.PatBlt(100, 100, 500, 500, BLACKNESS);
    HMETAFILE picture = recorder.Close();
    ASSERT_TRUE(picture);

    // On paper the picture takes 1500 x 1500 printer pixels from (300, 600);
    // the preview shows a printer pixel as a tenth of a screen pixel, the
    // page's corner at (20, 10).
    preview.SetScaleRatio(1, 10);
    preview.SetTopLeftOffset(CSize(20, 10));
    preview.SetMapMode(MM_ANISOTROPIC);
    preview.SetViewportOrg(300, 600);
    preview.SetViewportExt(1500, 1500);
    EXPECT_TRUE(preview.PlayMetaFile(picture));
    // 100 units = 150 printer pixels = 15 screen pixels.
    EXPECT_EQ(Text(BlackBox()), Text(CRect(20 + 30 + 15, 10 + 60 + 15, 20 + 30 + 90, 10 + 60 + 90)));

    EXPECT_EQ(preview.GetWindowExt(), CSize(1000, 1000)) << "the view reads the printer's mapping";
    EXPECT_EQ(preview.GetViewportOrg(), CPoint(300, 600));
    ::DeleteMetaFile(picture);
}

TEST_F(PreviewContext, DrawingIsScaledAndClippedToThePage)
{
    struct Case {
        const char* what;
        int num, den;
        CRect printerRect; // MM_TEXT, printer pixels
        CRect expected;    // on the bitmap
    };
    // The page is 2550 x 3300 printer pixels.
    const Case cases[] = {
        {"a third", 1, 3, CRect(300, 600, 600, 900), CRect(100 + 5, 200 + 5, 200 + 5, 300 + 5)},
        {"a tenth, offset origin", 1, 10, CRect(0, 0, 100, 50), CRect(5, 5, 15, 10)},
        {"cut at the page's edge", 1, 10, CRect(2500, 3200, 2700, 3400), CRect(255, 325, 260, 335)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        preview.SetScaleRatio(c.num, c.den);
        preview.SetTopLeftOffset(CSize(5, 5));
        int saved = preview.SaveDC();
        preview.ClipToPage();
        preview.SetMapMode(MM_TEXT);
        preview.PatBlt(c.printerRect.left, c.printerRect.top, c.printerRect.Width(), c.printerRect.Height(),
                       BLACKNESS);
        preview.RestoreDC(saved);
        EXPECT_EQ(Text(BlackBox()), Text(c.expected));
    }
}

TEST_F(PreviewContext, TextTakesThePrintersWidthScaled)
{
    // A 12-point face at a third of the printer's size: each character as
    // wide as a third of its width on paper, so a line ends where it would.
    preview.SetScaleRatio(1, 3);
    preview.SetTopLeftOffset(CSize(0, 0));
    CFont font;
    ASSERT_TRUE(font.CreateFont(-50, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
    CFont* previous = preview.SelectObject(&font);
    // Opaque black on black: the advance box is what shows.
    preview.SetBkMode(OPAQUE);
    preview.SetBkColor(RGB(0, 0, 0));
    preview.SetTextColor(RGB(0, 0, 0));
    const char line[] = "Ill-fitting lines of text widen.";
    int onPaper = printer.GetTextExtent(line, static_cast<int>(sizeof line - 1)).cx;
    preview.TextOut(30, 30, line, static_cast<int>(sizeof line - 1));
    preview.SelectObject(previous);
    CRect box = BlackBox();
    EXPECT_EQ(box.left, 10);
    EXPECT_NEAR(box.Width(), onPaper / 3, 1) << onPaper;
}

// The preview of the pages view in its frame, which has a menu.
class PreviewInFrame : public pagestest::PagesInFrame {
protected:
    PreviewInFrame()
    {
        HMENU menu = ::CreateMenu();
        ::AppendMenu(menu, MF_STRING, ID_FILE_PRINT, "&Print");
        ::SetMenu(frame->m_hWnd, menu);
        status->m_bAutoDelete = TRUE;
        status->Create(frame);
        UINT panes[] = {ID_SEPARATOR};
        status->SetIndicators(panes, 1);
        frame->RecalcLayout();
        view->m_nPages = 3;
    }

    CStatusBar* status = new CStatusBar;

    CPreviewView* Preview() const
    {
        CView* active = frame->GetActiveView();
        return active && active->IsKindOf(RUNTIME_CLASS(CPreviewView)) ? static_cast<CPreviewView*>(active)
                                                                       : nullptr;
    }
    HWND Bar() const { return ::GetDlgItem(frame->m_hWnd, AFX_IDW_PREVIEW_BAR); }
    HWND Button(int id) const { return ::GetDlgItem(Bar(), id); }
    // A button of the bar, pressed as the user would: its command goes to
    // the frame, then the program repaints and goes idle, which brings the
    // bar's buttons up to date.
    void Press(int id)
    {
        frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(id));
        program.PumpUntilIdle();
        app.OnIdle(0);
    }
    void StartPreview()
    {
        frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
        program.PumpUntilIdle();
    }
};

TEST_F(PreviewInFrame, ThePreviewTakesTheViewsPlaceAndClosingGivesItBack)
{
    HMENU menu = ::GetMenu(frame->m_hWnd);
    CRect placed;
    view->GetWindowRect(&placed);
    StartPreview();
    CPreviewView* preview = Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(view->IsWindowVisible());
    EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_SAVE));
    EXPECT_EQ(preview->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_TRUE(status->IsWindowVisible()) << "the status bar stays";
    EXPECT_FALSE(::GetMenu(frame->m_hWnd)) << "the menu goes while the preview shows";
    ASSERT_TRUE(Bar());
    EXPECT_TRUE(::IsWindowVisible(Bar()));
    for (int id : {AFX_ID_PREVIEW_PRINT, AFX_ID_PREVIEW_NEXT, AFX_ID_PREVIEW_PREV, AFX_ID_PREVIEW_NUMPAGE,
                   AFX_ID_PREVIEW_ZOOMIN, AFX_ID_PREVIEW_ZOOMOUT, AFX_ID_PREVIEW_CLOSE})
        EXPECT_TRUE(Button(id)) << id;
    CRect bar, pane;
    ::GetWindowRect(Bar(), &bar);
    preview->GetWindowRect(&pane);
    EXPECT_LE(bar.bottom, pane.top) << "the bar sits above the pages";

    EXPECT_EQ(view->m_nBegin, 1);
    EXPECT_EQ(view->m_printed, (std::vector<UINT>{1})) << "the first page is drawn by the view's OnPrint";
    EXPECT_EQ(view->m_preview, (std::vector<BOOL>{TRUE}));
    EXPECT_EQ(view->m_drawRects.at(0), CRect(0, 0, 2550, 3300));

    Press(AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(::GetMenu(frame->m_hWnd), menu);
    EXPECT_FALSE(Bar());
    EXPECT_EQ(view->m_nEnd, 1);
    CRect replaced;
    view->GetWindowRect(&replaced);
    EXPECT_EQ(replaced, placed) << "the view has its place again";
    EXPECT_TRUE(program.MessageBoxesShown().empty()) << LastBox();
}

TEST_F(PreviewInFrame, PagesGoForwardAndBackOneOrTwoAtATime)
{
    StartPreview();
    CPreviewView* preview = Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->m_nCurrentPage, 1u);
    EXPECT_EQ(view->m_printed, (std::vector<UINT>{1}));
    EXPECT_TRUE(::IsWindowEnabled(Button(AFX_ID_PREVIEW_NEXT)));
    EXPECT_FALSE(::IsWindowEnabled(Button(AFX_ID_PREVIEW_PREV)));
    EXPECT_EQ(status->GetPaneText(0), "Page 1") << "the status bar shows which pages";
    struct Step {
        int button;
        UINT first;
        const char* description;
        std::vector<UINT> drawn; // pages the paint after the step drew
        bool next, prev;
    };
    const Step steps[] = {
        {AFX_ID_PREVIEW_NEXT, 2, "Page 2", {2}, true, true},
        {AFX_ID_PREVIEW_NEXT, 3, "Page 3", {3}, false, true},
        {AFX_ID_PREVIEW_NEXT, 3, "Page 3", {}, false, true},
        {AFX_ID_PREVIEW_PREV, 2, "Page 2", {2}, true, true},
        {AFX_ID_PREVIEW_NUMPAGE, 2, "Pages 2-3", {2, 3}, false, true},
        {AFX_ID_PREVIEW_PREV, 1, "Pages 1-2", {1, 2}, true, false},
        {AFX_ID_PREVIEW_PREV, 1, "Pages 1-2", {}, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        view->m_printed.clear();
        Press(step.button);
        EXPECT_EQ(preview->m_nCurrentPage, step.first);
        EXPECT_EQ(status->GetPaneText(0), step.description);
        EXPECT_EQ(view->m_printed, step.drawn);
        EXPECT_EQ(::IsWindowEnabled(Button(AFX_ID_PREVIEW_NEXT)) != 0, step.next);
        EXPECT_EQ(::IsWindowEnabled(Button(AFX_ID_PREVIEW_PREV)) != 0, step.prev);
    }
    char text[32] = "";
    ::GetWindowText(Button(AFX_ID_PREVIEW_NUMPAGE), text, sizeof text);
    EXPECT_STREQ(text, "&One Page") << "two pages shown: the button offers one";
    EXPECT_EQ(app.m_nNumPreviewPages, 2u) << "the count is kept for the next preview";
    // The two pages side by side, the second right of the first.
    EXPECT_LT(preview->m_pageInfo[0].rectScreen.right, preview->m_pageInfo[1].rectScreen.left);
    EXPECT_EQ(preview->m_pageInfo[0].rectScreen.top, preview->m_pageInfo[1].rectScreen.top);
}

// A view that does not say how many pages it has: the preview finds its end
// when the view's OnPrepareDC stops, and goes back to the last page.
TEST_F(PreviewInFrame, AViewWithoutAPageCountEndsWhereItStopsPrinting)
{
    view->m_nPages = 0;
    StartPreview();
    CPreviewView* preview = Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(::IsWindowEnabled(Button(AFX_ID_PREVIEW_NEXT))) << "the end is not known yet";
    view->m_printed.clear();
    Press(AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(preview->m_nCurrentPage, 1u);
    EXPECT_EQ(preview->m_pPreviewInfo->GetMaxPage(), 1u);
    EXPECT_EQ(view->m_printed, (std::vector<UINT>{1})) << "page 2 is not drawn; page 1 is again";
    EXPECT_FALSE(::IsWindowEnabled(Button(AFX_ID_PREVIEW_NEXT)));
    EXPECT_EQ(status->GetPaneText(0), "Page 1");
}

TEST_F(PreviewInFrame, ZoomingInReachesThePagesTrueSizeAndZoomingOutFitsItAgain)
{
    StartPreview();
    CPreviewView* preview = Preview();
    ASSERT_NE(preview, nullptr);
    CRect client;
    preview->GetClientRect(&client);
    auto width = [&] { return preview->m_pageInfo[0].rectScreen.Width(); };
    auto height = [&] { return preview->m_pageInfo[0].rectScreen.Height(); };
    int fitted = width();
    EXPECT_LE(height(), client.Height()) << "zoomed out, the page fits the window";
    EXPECT_GE(height(), client.Height() - 20);
    EXPECT_FALSE(::IsWindowEnabled(Button(AFX_ID_PREVIEW_ZOOMOUT)));

    Press(AFX_ID_PREVIEW_ZOOMIN);
    int middle = width();
    EXPECT_GT(middle, fitted);
    EXPECT_LT(middle, 816);
    Press(AFX_ID_PREVIEW_ZOOMIN);
    EXPECT_EQ(width(), 816) << "8.5 inches at the screen's 96 pixels an inch";
    EXPECT_EQ(height(), 1056);
    EXPECT_FALSE(::IsWindowEnabled(Button(AFX_ID_PREVIEW_ZOOMIN)));
    EXPECT_TRUE(::IsWindowEnabled(Button(AFX_ID_PREVIEW_ZOOMOUT)));
    EXPECT_FALSE(::IsWindowEnabled(Button(AFX_ID_PREVIEW_NUMPAGE))) << "one page only while zoomed";

    // A zoomed page scrolls; the scroll stops at its end.
    preview->GetClientRect(&client);
    preview->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    preview->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    preview->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(preview->m_ptScroll.y, 1056 + 16 - client.Height());

    Press(AFX_ID_PREVIEW_ZOOMOUT);
    EXPECT_EQ(width(), middle);
    Press(AFX_ID_PREVIEW_ZOOMOUT);
    EXPECT_EQ(width(), fitted);
    EXPECT_EQ(preview->m_ptScroll, CPoint(0, 0));
}

TEST_F(PreviewInFrame, APreviewedPageIsTheViewsDrawingScaledOntoWhitePaper)
{
    view->m_nPages = 1;
    StartPreview();
    CPreviewView* preview = Preview();
    ASSERT_NE(preview, nullptr);
    CRect page = preview->m_pageInfo[0].rectScreen;
    CSize ratio = preview->m_pageInfo[0].sizeScaleRatio;
    preview->ClientToScreen(&page);
    // The view's bar: 30 x 30 printer pixels from (30, 30).
    auto onScreen = [&](int printerX, int printerY) {
        return program.PixelAt(page.left + ::MulDiv(printerX, ratio.cx, ratio.cy),
                               page.top + ::MulDiv(printerY, ratio.cx, ratio.cy));
    };
    EXPECT_EQ(onScreen(45, 45), RGB(0, 0, 0));
    EXPECT_EQ(onScreen(90, 45), RGB(255, 255, 255));
    EXPECT_EQ(onScreen(1200, 1600), RGB(255, 255, 255)) << "the paper is white";
    EXPECT_EQ(program.PixelAt(page.right + 20, page.top + 20), ::GetSysColor(COLOR_APPWORKSPACE))
        << "around the page, the workspace";
}

TEST_F(PreviewInFrame, PrintingFromThePreviewClosesItAndPrints)
{
    StartPreview();
    program.WhenWindowAppears("Print", [](HWND dialog) { ::PostMessage(dialog, WM_COMMAND, IDOK, 0); });
    view->m_printed.clear();
    Press(AFX_ID_PREVIEW_PRINT);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_FALSE(Bar());
    EXPECT_EQ(view->m_printed, (std::vector<UINT>{1, 2, 3}));
    EXPECT_EQ(pagestest::PdfPages(HostFile("PAGES.PDF")).size(), 3u);
}

} // namespace

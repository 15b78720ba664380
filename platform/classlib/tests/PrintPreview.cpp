// The print preview: its context draws a printer's page on the screen at a
// scale, a metafile played into it included.
#include "classlib.h"
#include "classlib/frameworkids.h"
#include "classlib/preview.h"
#include "harness/harness.h"
#include "harness/headless.h"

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

} // namespace

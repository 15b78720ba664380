// CDC: selections answered through the handle map, the two contexts of one
// CDC, temporary CDCs, and metafile contexts recording and playing back.
#include "classlib.h"
#include "harness/scratch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

// A memory context on a white bitmap compatible with the screen.
class Canvas : public CDC {
public:
    Canvas(int width, int height)
    {
        CDC screen;
        screen.CreateIC("DISPLAY", nullptr, nullptr, nullptr);
        CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&screen, width, height);
        m_previous = SelectObject(&m_bitmap)->m_hObject;
        PatBlt(0, 0, width, height, WHITENESS);
    }
    ~Canvas() override { ::SelectObject(m_hDC, m_previous); }

private:
    CBitmap m_bitmap;
    HGDIOBJ m_previous;
};

} // namespace

TEST(DeviceContextObjects, SelectingAnswersThePreviousObjectThroughTheHandleMap)
{
    Canvas dc(8, 8);
    CPen red(PS_SOLID, 1, Red), blue(PS_SOLID, 1, Blue);

    // The context's first pen is the stock one, which no object wraps.
    CPen* first = dc.SelectObject(&red);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_hObject, ::GetStockObject(BLACK_PEN));
    EXPECT_TRUE(first->IsKindOf(RUNTIME_CLASS(CPen)));
    EXPECT_EQ(dc.SelectObject(&blue), &red);
    EXPECT_EQ(dc.SelectObject(first), &blue);

    CGdiObject* stock = dc.SelectStockObject(WHITE_BRUSH);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->m_hObject, ::GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc.SelectStockObject(BLACK_BRUSH), stock); // the same temporary until cleanup
    CGdiObject::DeleteTempMap();
}

TEST(DeviceContextObjects, ATemporaryContextIsDroppedAtCleanupAndTheContextLives)
{
    HDC handle = ::CreateCompatibleDC(HDC());
    CDC* dc = CDC::FromHandle(handle);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->m_hDC, handle);
    EXPECT_EQ(dc->m_hAttribDC, handle);
    EXPECT_EQ(CDC::FromHandle(handle), dc);
    CDC::DeleteTempMap();
    EXPECT_EQ(handles::KindOf(handle.value()), handles::Kind::DC);
    EXPECT_TRUE(::DeleteDC(handle));
}

TEST(DeviceContextObjects, AnAttachedContextIsDeletedWithItsObjectUnlessDetached)
{
    HDC kept;
    HDC deleted;
    {
        CDC first, second;
        ASSERT_TRUE(first.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(second.CreateCompatibleDC(nullptr));
        EXPECT_EQ(CDC::FromHandle(first.m_hDC), &first);
        EXPECT_FALSE(first.Attach(second.m_hDC)); // holds one already
        deleted = first.m_hDC;
        kept = second.Detach();
        EXPECT_FALSE(second.m_hDC);
        EXPECT_FALSE(second.m_hAttribDC);
    }
    EXPECT_EQ(handles::KindOf(deleted.value()), handles::Kind::Free);
    EXPECT_EQ(handles::KindOf(kept.value()), handles::Kind::DC);
    EXPECT_TRUE(::DeleteDC(kept));
}

// Drawing goes to the output context, measuring to the attribute context,
// and attributes are set on both.
TEST(DeviceContextObjects, OutputAndAttributeContextsShareTheWork)
{
    Canvas output(40, 40);
    CDC attributes;
    ASSERT_TRUE(attributes.CreateCompatibleDC(nullptr));
    CDC dc;
    dc.SetOutputDC(output.m_hDC);
    dc.SetAttribDC(attributes.m_hDC);

    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(10, 10);
    dc.SetViewportExt(40, 40);
    EXPECT_EQ(::GetMapMode(output.m_hDC), MM_ANISOTROPIC);
    EXPECT_EQ(::GetMapMode(attributes.m_hDC), MM_ANISOTROPIC);
    EXPECT_EQ(CSize(::GetViewportExt(output.m_hDC)), CSize(40, 40));

    // A font selected into the attribute context alone changes what is measured.
    CFont big;
    ASSERT_TRUE(big.CreateFont(-8, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
    CSize before = dc.GetTextExtent("Wall", 4);
    HGDIOBJ previous = ::SelectObject(attributes.m_hDC, big.m_hObject);
    EXPECT_NE(dc.GetTextExtent("Wall", 4), before);
    EXPECT_EQ(dc.GetOutputTextExtent("Wall", 4), before);
    ::SelectObject(attributes.m_hDC, previous);

    CBrush red(Red);
    RECT cell{1, 1, 2, 2}; // logical: 4 to 8 device pixels
    dc.FillRect(&cell, &red);
    dc.SetMapMode(MM_TEXT);
    EXPECT_EQ(dc.GetPixel(4, 4), Red);
    EXPECT_EQ(dc.GetPixel(8, 8), White);
}

// A context given to a CDC stays its giver's: destroying the CDC leaves it.
TEST(DeviceContextObjects, ContextsGivenToACDCOutliveIt)
{
    CDC output, attributes;
    ASSERT_TRUE(output.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(attributes.CreateCompatibleDC(nullptr));
    {
        CDC dc;
        dc.SetOutputDC(output.m_hDC);
        dc.SetAttribDC(attributes.m_hDC);
    }
    EXPECT_EQ(handles::KindOf(output.m_hDC.value()), handles::Kind::DC);
    EXPECT_EQ(handles::KindOf(attributes.m_hDC.value()), handles::Kind::DC);
}

TEST(DeviceContextObjects, ABitmapIsSelectedIntoTheOutputContextOnly)
{
    CDC output, attributes, dc;
    ASSERT_TRUE(output.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(attributes.CreateCompatibleDC(nullptr));
    dc.SetOutputDC(output.m_hDC);
    dc.SetAttribDC(attributes.m_hDC);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(4, 4, 1, 1, nullptr));
    CBitmap* previous = dc.SelectObject(&bitmap);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(dc.SelectObject(previous), &bitmap);
    CGdiObject::DeleteTempMap();
}

TEST(MetaFileDC, RecordsInMemoryAndPlaysBack)
{
    CMetaFileDC recorder;
    ASSERT_TRUE(recorder.Create());
    CBrush blue(Blue);
    CBrush* previous = recorder.SelectObject(&blue);
    recorder.Rectangle(2, 2, 10, 10);
    recorder.SelectObject(previous);
    HMETAFILE picture = recorder.Close();
    ASSERT_TRUE(picture);
    EXPECT_FALSE(recorder.m_hDC);
    EXPECT_FALSE(recorder.Close()); // closed once

    Canvas dc(12, 12);
    EXPECT_TRUE(dc.PlayMetaFile(picture));
    EXPECT_EQ(dc.GetPixel(5, 5), Blue);
    EXPECT_EQ(dc.GetPixel(11, 11), White);
    ::DeleteMetaFile(picture);
    CGdiObject::DeleteTempMap();
}

TEST(MetaFileDC, AFileIsWrittenWhenClosedAndAnUnclosedRecordingLeavesNone)
{
    harness::TemporaryDirectory scratch; // programs reach it through drive Z
    std::string kept = "Z:" + scratch.File("KEPT.WMF");
    std::string dropped = "Z:" + scratch.File("DROPPED.WMF");
    {
        CMetaFileDC recorder;
        ASSERT_TRUE(recorder.Create(kept.c_str()));
        recorder.Ellipse(0, 0, 8, 8);
        ::DeleteMetaFile(recorder.Close());
    }
    {
        CMetaFileDC recorder;
        ASSERT_TRUE(recorder.Create(dropped.c_str()));
        recorder.Ellipse(0, 0, 8, 8);
    }
    HMETAFILE read = ::GetMetaFile(kept.c_str());
    EXPECT_TRUE(read);
    ::DeleteMetaFile(read);
    EXPECT_FALSE(::GetMetaFile(dropped.c_str()));
    EXPECT_EQ(scratch.Count(), 1u); // nor a temporary beside it
}

namespace {

// A context that shows at half size what is drawn to it, as a print preview
// shows a page, and keeps the text it is asked to draw.
class HalfSizeDC : public CDC {
public:
    CSize SetViewportExt(int cx, int cy) override { return CDC::SetViewportExt(cx / 2, cy / 2); }
    BOOL TextOut(int x, int y, LPCSTR text, int count) override
    {
        TEXTMETRIC metrics{};
        GetTextMetrics(&metrics); // measured on the attribute context
        texts.push_back({x, y, std::string(text, static_cast<std::size_t>(count)), metrics.tmHeight, {}});
        return CDC::TextOut(x, y, text, count);
    }
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                    const int* widths) override
    {
        texts.push_back({x, y, std::string(text, count), 0,
                         widths ? std::vector<int>(widths, widths + count) : std::vector<int>{}});
        EXPECT_TRUE(rect && rect->right == 90 && (options & ETO_CLIPPED));
        return CDC::ExtTextOut(x, y, options, rect, text, count, widths);
    }

    struct Text {
        int x, y;
        std::string text;
        int height;
        std::vector<int> widths;
    };
    std::vector<Text> texts;
};

HMETAFILE RecordPage()
{
    CMetaFileDC page;
    page.Create();
    page.SetMapMode(MM_ANISOTROPIC);
    page.SetWindowExt(100, 100);
    page.SetViewportExt(100, 100);
    CBrush red(Red);
    CBrush* previousBrush = page.SelectObject(&red);
    page.Rectangle(0, 0, 40, 40);
    page.SelectObject(previousBrush);
    CFont tall;
    tall.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    page.SelectObject(&tall); // and left selected, as a page may leave it
    page.TextOut(50, 60, "Zone 1", 6);
    RECT clip{50, 80, 90, 95};
    const int widths[] = {7, 8, 9};
    page.ExtTextOut(51, 81, ETO_CLIPPED, &clip, "Roo", 3, widths);
    return page.Close();
}

} // namespace

// Played on a context whose attribute context is another, the records go
// through the virtual members, so an override rescales them.
TEST(MetaFileDC, PlayedThroughAContextOfTwoItsMembersSeeTheRecords)
{
    HMETAFILE page = RecordPage();
    ASSERT_TRUE(page);
    CDC attributes;
    ASSERT_TRUE(attributes.CreateCompatibleDC(nullptr));

    Canvas plain(100, 100), scaled(100, 100);
    CDC full;
    full.SetOutputDC(plain.m_hDC);
    full.SetAttribDC(attributes.m_hDC);
    EXPECT_TRUE(full.PlayMetaFile(page));
    EXPECT_EQ(plain.GetPixel(30, 30), Red);

    HalfSizeDC half;
    half.SetOutputDC(scaled.m_hDC);
    half.SetAttribDC(attributes.m_hDC);
    EXPECT_TRUE(half.PlayMetaFile(page));
    ::SetMapMode(scaled.m_hDC, MM_TEXT);
    EXPECT_EQ(scaled.GetPixel(15, 15), Red);
    EXPECT_EQ(scaled.GetPixel(30, 30), White);

    ASSERT_EQ(half.texts.size(), 2u);
    EXPECT_EQ(half.texts[0].text, "Zone 1");
    EXPECT_EQ(half.texts[0].x, 50);
    EXPECT_EQ(half.texts[0].y, 60);
    EXPECT_GE(half.texts[0].height, 20); // the page's font reached the attribute context
    EXPECT_EQ(half.texts[1].text, "Roo");
    EXPECT_EQ(half.texts[1].widths, (std::vector<int>{7, 8, 9}));

    // The attribute context has its own font back (the mapping stays, as on
    // the output context).
    ::SetMapMode(attributes.m_hDC, MM_TEXT);
    TEXTMETRIC metrics{};
    ::GetTextMetrics(attributes.m_hDC, &metrics);
    EXPECT_LT(metrics.tmHeight, 20);

    ::DeleteMetaFile(page);
    CGdiObject::DeleteTempMap();
}

// GDI objects and their handle map: what a permanent object owns, what a
// temporary one leaves alive, and which class answers for a handle.
#include "classlib.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

bool Alive(HGDIOBJ handle)
{
    return handles::KindOf(handle.value()) != handles::Kind::Free;
}

LOGPALETTE OneColourPalette()
{
    return LOGPALETTE{0x300, 1, {{255, 0, 0, 0}}};
}

} // namespace

TEST(GdiHandleMaps, ATemporaryObjectIsDeletedAtCleanupAndItsHandleLives)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    CPen* wrapper = CPen::FromHandle(pen);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(CPen::FromHandle(pen), wrapper); // one temporary per handle until cleanup
    EXPECT_EQ(wrapper->m_hObject, HGDIOBJ(pen));

    CGdiObject::DeleteTempMap();
    EXPECT_TRUE(Alive(pen));
    LOGPEN record{};
    EXPECT_GT(::GetObject(pen, sizeof record, &record), 0);
    EXPECT_EQ(record.lopnColor, RGB(1, 2, 3));

    // A handle asked for again after cleanup gets a fresh temporary, which
    // cleanup also leaves the handle to.
    EXPECT_EQ(CPen::FromHandle(pen)->m_hObject, HGDIOBJ(pen));
    CGdiObject::DeleteTempMap();
    EXPECT_TRUE(::DeleteObject(pen));
}

TEST(GdiHandleMaps, APermanentObjectOutlivesCleanupAndDeletesItsHandle)
{
    HGDIOBJ handle;
    {
        CBrush brush(RGB(10, 20, 30));
        handle = brush.m_hObject;
        EXPECT_EQ(CBrush::FromHandle(HBRUSH(handle)), &brush);
        CGdiObject::DeleteTempMap();
        EXPECT_EQ(CBrush::FromHandle(HBRUSH(handle)), &brush);
        EXPECT_TRUE(Alive(handle));
    }
    EXPECT_FALSE(Alive(handle));
}

TEST(GdiHandleMaps, DetachLeavesTheHandleAliveAndUnwrapped)
{
    HGDIOBJ handle;
    {
        CRgn region;
        ASSERT_TRUE(region.CreateRectRgn(0, 0, 10, 10));
        handle = region.Detach();
        EXPECT_FALSE(region.m_hObject);
        // The handle is no longer the object's: asking for it makes a temporary.
        CGdiObject* temporary = CGdiObject::FromHandle(handle);
        EXPECT_NE(temporary, &region);
        EXPECT_TRUE(temporary->IsKindOf(RUNTIME_CLASS(CRgn)));
    }
    EXPECT_TRUE(Alive(handle));
    EXPECT_TRUE(::PtInRegion(HRGN(handle), 5, 5));
    CGdiObject::DeleteTempMap();
    EXPECT_TRUE(::DeleteObject(handle));
}

TEST(GdiHandleMaps, DeleteObjectDeletesTheHandleOnceAndForgetsIt)
{
    CFont font;
    ASSERT_TRUE(font.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
    HGDIOBJ handle = font.m_hObject;
    EXPECT_TRUE(font.DeleteObject());
    EXPECT_FALSE(font.m_hObject);
    EXPECT_FALSE(Alive(handle));
    EXPECT_FALSE(font.DeleteObject()); // nothing left to delete
}

TEST(GdiHandleMaps, AttachRefusesANullHandleAndASecondHandle)
{
    CPen pen;
    EXPECT_FALSE(pen.Attach(HGDIOBJ()));
    ASSERT_TRUE(pen.CreatePen(PS_DOT, 1, RGB(0, 0, 0)));
    HGDIOBJ first = pen.m_hObject;
    HPEN second = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    EXPECT_FALSE(pen.Attach(second));
    EXPECT_FALSE(pen.CreatePen(PS_SOLID, 2, RGB(0, 0, 0)));
    EXPECT_EQ(pen.m_hObject, first);
    EXPECT_TRUE(::DeleteObject(second));
}

TEST(GdiHandleMaps, ATemporaryObjectIsOfTheClassOfItsHandlesKind)
{
    LOGPALETTE palette = OneColourPalette();
    struct Case {
        const char* kind;
        std::function<HGDIOBJ()> make;
        CRuntimeClass* expected;
    };
    const Case cases[] = {
        {"pen", [] { return HGDIOBJ(::CreatePen(PS_SOLID, 1, 0)); }, RUNTIME_CLASS(CPen)},
        {"brush", [] { return HGDIOBJ(::CreateSolidBrush(0)); }, RUNTIME_CLASS(CBrush)},
        {"font", [] { return HGDIOBJ(::CreateFont(10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial")); },
         RUNTIME_CLASS(CFont)},
        {"bitmap", [] { return HGDIOBJ(::CreateBitmap(8, 8, 1, 1, nullptr)); }, RUNTIME_CLASS(CBitmap)},
        {"region", [] { return HGDIOBJ(::CreateRectRgn(0, 0, 4, 4)); }, RUNTIME_CLASS(CRgn)},
        {"palette", [&] { return HGDIOBJ(::CreatePalette(&palette)); }, RUNTIME_CLASS(CPalette)},
        {"stock pen", [] { return ::GetStockObject(BLACK_PEN); }, RUNTIME_CLASS(CPen)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        HGDIOBJ handle = c.make();
        ASSERT_TRUE(handle);
        CGdiObject* object = CGdiObject::FromHandle(handle);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetRuntimeClass(), c.expected);
        CGdiObject::DeleteTempMap();
        ::DeleteObject(handle);
    }
    EXPECT_EQ(CGdiObject::FromHandle(HGDIOBJ()), nullptr);
}

TEST(GdiHandleMaps, ConstructorsThatCannotMakeTheirObjectThrow)
{
    CBitmap none; // no handle: no pattern to make a brush of
    bool thrown = false;
    try {
        CBrush brush(&none);
    } catch (CResourceException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST(GdiObjects, RegionsCombineAndAnswerThroughTheirObjects)
{
    CRgn left, right, both;
    ASSERT_TRUE(left.CreateRectRgn(0, 0, 10, 10));
    ASSERT_TRUE(right.CreateRectRgn(5, 0, 15, 10));
    ASSERT_TRUE(both.CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(both.CombineRgn(&left, &right, RGN_OR), SIMPLEREGION);
    RECT box{};
    both.GetRgnBox(&box);
    EXPECT_EQ(box.right, 15);
    EXPECT_TRUE(both.PtInRegion(12, 5));
    EXPECT_EQ(both.CopyRgn(&left), SIMPLEREGION);
    EXPECT_TRUE(both.EqualRgn(&left));
    both.OffsetRgn(100, 0);
    EXPECT_FALSE(both.PtInRegion(5, 5));
}

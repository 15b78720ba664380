#include "classlib.h"
#include "harness/harness.h"

#include <gtest/gtest.h>

namespace {

class ControlObjects : public ::testing::Test {
protected:
    harness::HeadlessProgram program;
    CWnd parent;

    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "Parent", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, HWND(),
                                    HMENU()));
        program.PumpUntilIdle();
    }
};

TEST_F(ControlObjects, ListAndComboBoxesReadBackWhatTheirObjectsPutIn)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 100, 80), &parent, 1));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(110, 0, 210, 100), &parent, 2));
    for (const char* item : {"Wall", "Roof", "Floor"}) {
        list.AddString(item);
        combo.AddString(item);
    }
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(list.FindStringExact(-1, "roof"), 1) << "found without case";
    EXPECT_EQ(combo.FindStringExact(-1, "Floor"), 2);
    list.SetItemData(2, 0x12345678);
    combo.SetItemData(0, 77);
    EXPECT_EQ(list.GetItemData(2), 0x12345678u);
    EXPECT_EQ(combo.GetItemData(0), 77u);
    list.SetCurSel(1);
    combo.SelectString(-1, "Fl");
    CString text;
    list.GetText(list.GetCurSel(), text);
    EXPECT_STREQ(text, "Roof");
    combo.GetLBText(combo.GetCurSel(), text);
    EXPECT_STREQ(text, "Floor");
    list.DeleteString(0);
    combo.ResetContent();
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(ControlObjects, EditsAndScrollBarsSendTheirControlsMessages)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 120, 20), &parent, 3));
    edit.SetWindowText("building");
    edit.SetSel(0, 5);
    edit.ReplaceSel("out");
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "outing");
    EXPECT_TRUE(edit.GetModify());
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 3);

    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 40, 200, 56), &parent, 4));
    bar.SetScrollRange(0, 50);
    bar.SetScrollPos(80);
    EXPECT_EQ(bar.GetScrollPos(), 50) << "kept within the range";
    EXPECT_EQ(AfxScrollBarFromHandle(bar.m_hWnd), &bar);
}

TEST_F(ControlObjects, ABitmapButtonDrawsItsModulesPictureThroughItsParent)
{
    CBitmapButton button;
    ASSERT_TRUE(
        button.Create("PICTURE", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 40), &parent, 5));
    EXPECT_FALSE(button.LoadBitmaps("NOSUCHU")) << "a missing picture is refused";
    ASSERT_TRUE(button.LoadBitmaps("PICTUREU", "PICTURED"));
    button.SizeToContent();
    CRect placed;
    button.GetWindowRect(&placed);
    EXPECT_EQ(placed.Width(), 2);
    EXPECT_EQ(placed.Height(), 2);
    button.Invalidate();
    program.PumpUntilIdle();
    // The picture's bottom row is red, then blue.
    EXPECT_EQ(program.PixelAt(placed.left, placed.bottom - 1), RGB(255, 0, 0));
    EXPECT_EQ(program.PixelAt(placed.left + 1, placed.bottom - 1), RGB(0, 0, 255));
}

} // namespace

namespace {

TEST(ControlTemporaries, ASystemControlsTemporaryIsAnObjectOfItsControlsClass)
{
    harness::HeadlessProgram program;
    HWND edit = CreateWindow("EDIT", "abc", WS_POPUP, 0, 0, 80, 20, HWND(), HMENU(), HINSTANCE(), nullptr);
    auto* asEdit = static_cast<CEdit*>(CWnd::FromHandle(edit));
    asEdit->SetSel(0, 2);
    int start = 0, end = 0;
    asEdit->GetSel(start, end);
    EXPECT_EQ(end, 2);
    EXPECT_TRUE(asEdit->IsKindOf(RUNTIME_CLASS(CEdit)));
    EXPECT_TRUE(asEdit->IsKindOf(RUNTIME_CLASS(CWnd)));
    DestroyWindow(edit);
}

} // namespace

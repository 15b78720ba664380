// The data-bound edit on a view of the sample project: its creation from a
// screen definition's record, its keys, its navigation and its quick menu.
#include "base/drawing.h"
#include "screens/kapcontrols.h"
#include "viewhost.h"
#include "vynnames.h"

#include "panorix/panorix.h"
#include "panorix/pxcontrol.h"
#include "panorix/pxdefdata.h"

#include <gtest/gtest.h>

namespace {

class DataEdit : public ViewHost {
protected:
    void SetUp() override
    {
        ViewHost::SetUp();
        // Design units are pixels, the full-screen factors 2 and 1.5.
        ScreenCharWidth = DesignCharWidth;
        ScreenCharHeight = DesignCharHeight;
        ScreenSizeFactorX = 2.0f;
        ScreenSizeFactorY = 1.5f;
    }

    // The window's rectangle in its parent's client area.
    static CRect PlacedIn(CWnd* window)
    {
        CRect rect;
        window->GetWindowRect(rect);
        window->GetParent()->ScreenToClient(rect);
        return rect;
    }
};

// A record's design units become the edit's rectangle: 3 right and 2 down
// inside the frame the dialog draws, 4 narrower and 3 lower; a NAVEDIT
// is 5 narrower, 2 lower and 2 further right; negative positions and sizes
// count from the parent's right and bottom; the float factors stretch the
// design units first.
TEST_F(DataEdit, AnEditFromARecordIsPlacedByItsDesignUnits)
{
    auto space = static_cast<int16_t>(VynCommandIndex("SPACE"));
    auto height = static_cast<int16_t>(VynKeywordIndex("SPACE", "HEIGHT"));
    const struct {
        int16_t type, x, y, width, height, floatScaling;
        int yOffset;
        CRect placed;
    } cases[] = {
        {ControlTypeEdit, 10, 20, 50, 16, 0, 5, {13, 27, 59, 40}},
        {ControlTypeNavEdit, 10, 20, 50, 16, 0, 5, {15, 27, 56, 38}},
        {ControlTypeEdit, -60, -30, -10, 16, 0, 0, {343, 272, 386, 285}},
        {ControlTypeEdit, 10, 20, 50, 16, 1, 0, {23, 32, 119, 53}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.x << "," << c.y);
        CPXControl item;
        item.m_nID = 12001;
        item.m_nType = c.type;
        item.m_nX = c.x;
        item.m_nY = c.y;
        item.m_nWidth = c.width;
        item.m_nHeight = c.height;
        item.m_nCommand = space;
        item.m_nKeyword = height;
        item.m_nDataType = 1;
        item.m_nDataType2 = 1;
        item.m_bEnabled = 1;
        item.m_dwFont = FontNormal;
        auto* edit = new CKAPEdit;
        ASSERT_TRUE(edit->CreateFromItem(view, item, c.yOffset, c.floatScaling, 0, 400, 300));
        EXPECT_EQ(PlacedIn(edit), c.placed);
        EXPECT_TRUE(edit->GetStyle() & ES_RIGHT) << "a number is right-aligned";
        edit->DestroyWindow();
    }
}

// The record's binding: help and status ids, the element placed by the
// data type, a prompt from the keyword's default data when the record has
// none, status 0 for a value of the model and 100 for a setting; a NAVEDIT
// keeps its target and shows the value of its second binding.
TEST_F(DataEdit, AnEditFromARecordTakesItsBindingAndPrompt)
{
    auto space = static_cast<int16_t>(VynCommandIndex("SPACE"));
    auto height = static_cast<int16_t>(VynKeywordIndex("SPACE", "HEIGHT"));
    CPXControl item;
    item.m_nID = 12002;
    item.m_nID2 = 77;
    item.m_nID3 = 78;
    item.m_nType = ControlTypeEdit;
    item.m_nWidth = 50;
    item.m_nHeight = 16;
    item.m_nCommand = space;
    item.m_nKeyword = height;
    item.m_nDataType = 11;
    item.m_nElement = 2;
    item.m_nTarget = 5;
    item.m_bEnabled = 1;
    auto* edit = new CKAPEdit;
    ASSERT_TRUE(edit->CreateFromItem(view, item, 0, 0, 0, 400, 300));
    EXPECT_EQ(edit->m_binding.helpId, 77);
    EXPECT_EQ(edit->m_binding.statusId, 78);
    EXPECT_EQ(edit->m_binding.arrayElement, -1);
    EXPECT_EQ(edit->m_binding.listElement, 2);
    EXPECT_EQ(edit->m_binding.target, 0) << "only a NAVEDIT navigates";
    EXPECT_EQ(edit->m_binding.valueStatus, 0);
    const CPXDefData* defaults = PXGETDEFAULTDATA(height);
    ASSERT_NE(defaults, nullptr);
    EXPECT_FALSE(defaults->m_strPrompt.IsEmpty());
    EXPECT_EQ(edit->m_binding.prompt, defaults->m_strPrompt);
    EXPECT_EQ(edit->m_bProgramCreated, 1);
    edit->DestroyWindow();

    item.m_strText7 = "Its own prompt";
    item.m_nCommand = 0;
    item.m_nKeyword = 10; // the project title
    item.m_nDataType = 0;
    edit = new CKAPEdit;
    ASSERT_TRUE(edit->CreateFromItem(view, item, 0, 0, 0, 400, 300));
    EXPECT_EQ(edit->m_binding.prompt, CString("Its own prompt"));
    EXPECT_EQ(edit->m_binding.valueStatus, 100);
    EXPECT_FALSE(edit->GetStyle() & ES_RIGHT) << "a text is not right-aligned";
    edit->DestroyWindow();
}

} // namespace

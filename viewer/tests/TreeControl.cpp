// The tree control both programs build from one source, made as the viewer
// makes it: the style's high and low words reach the kit as one value.
#include "lumirahost.h"

#include "nodectrl.h"

#include <cstdint>

namespace {

class TreeControl : public LumiraHost {};

TEST_F(TreeControl, TheViewersStyleWordsMakeOneWindowStyle)
{
    ASSERT_TRUE(Start());
    CView* view = frame->GetActiveView();
    ASSERT_TRUE(view);
    CNodeCtrl tree;
    ASSERT_EQ(tree.Create(view->m_hWnd, 10, 10, 200, 150, 22192, 1024, 0, 0, 103), 1);
    // 22192 above 1024: a visible child with a border (the window shows
    // its scroll bars only when the rows need them).
    auto style = static_cast<DWORD>(GetWindowLong(tree.m_hWnd, GWL_STYLE)) & ~DWORD(WS_HSCROLL | WS_VSCROLL);
    EXPECT_EQ(style, DWORD(0x56B00400) & ~DWORD(WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(tree.GetDlgCtrlID(), 103);
    char name[32]{};
    GetClassName(tree.m_hWnd, name, sizeof name);
    EXPECT_STREQ(name, tree::ClassName);

    // A top node with data of its own, read back by the viewer's calls.
    const char text[] = "Monthly";
    const std::int32_t record[] = {7, 2070, 0};
    tree::ListHandle list = tree.AllocNodeList(1);
    ASSERT_TRUE(list);
    EXPECT_EQ(tree.SetListNodeText(list, 0, static_cast<int16_t>(sizeof text - 1), text), 0);
    EXPECT_EQ(tree.SetListNodeData(list, 0, sizeof record, record), 0);
    EXPECT_EQ(tree.InsertTopNodes(1, list), 0);
    tree.FreeNodeList(list);
    EXPECT_EQ(tree.GetNodeCount(), 1);
    const auto* data = static_cast<const std::int32_t*>(tree.GetNodeData(tree.GetNodeOfNumber(0)));
    ASSERT_TRUE(data);
    EXPECT_EQ(data[1], 2070);
    tree.DestroyWindow();
}

} // namespace

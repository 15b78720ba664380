#include "classlib.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CItem : public CObject {
    DECLARE_DYNAMIC(CItem)
public:
    explicit CItem(int v) : value(v) {}
    int value;
};
IMPLEMENT_DYNAMIC(CItem, CObject)

std::vector<int> Values(const CObList& list)
{
    std::vector<int> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(static_cast<CItem*>(list.GetNext(pos))->value);
    return out;
}

} // namespace

TEST(ObjectLists, PositionsStayValidAcrossInsertionsAndRemovals)
{
    CItem a(1), b(2), c(3), d(4);
    CObList list;
    POSITION pb = list.AddTail(&b);
    list.AddHead(&a);
    POSITION pd = list.AddTail(&d);
    list.InsertBefore(pd, &c);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4}));

    list.RemoveAt(pb);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(list.GetAt(pd), &d);
    EXPECT_EQ(list.Find(&c), list.FindIndex(1));
    EXPECT_EQ(list.Find(&b), nullptr);
    EXPECT_EQ(list.FindIndex(3), nullptr);

    EXPECT_EQ(list.RemoveTail(), &d);
    EXPECT_EQ(list.RemoveHead(), &a);
    EXPECT_EQ(list.GetCount(), 1);
    POSITION back = list.GetTailPosition();
    EXPECT_EQ(list.GetPrev(back), &c);
    EXPECT_EQ(back, nullptr);
}

TEST(Times, FieldsAndFormatAreInLocalTime)
{
    CTime t(1996, 3, 5, 14, 7, 9);
    EXPECT_EQ(t.Format("%d/%m/%Y %H:%M:%S"), "05/03/1996 14:07:09");
    EXPECT_EQ(t.GetDayOfWeek(), 3) << "a Tuesday";
}

#include "classlib.h"

#include <gtest/gtest.h>

TEST(Rectangles, EdgesIntersectionAndUnionFollowTheSystemsRules)
{
    CRect r(10, 20, 30, 40);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 25))) << "the right edge is outside";

    CRect common;
    CRect apart(50, 50, 60, 60);
    EXPECT_FALSE(common.IntersectRect(&r, &apart));
    EXPECT_TRUE(common.IsRectNull()) << "an empty intersection is all zeros";
    EXPECT_EQ(r & CRect(25, 0, 100, 30), CRect(25, 20, 30, 30));

    CRect empty;
    EXPECT_EQ(r | empty, r) << "an empty rectangle adds nothing to a union";
    EXPECT_EQ(r | apart, CRect(10, 20, 60, 60));

    CRect flipped(30, 40, 10, 20);
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, r);
    EXPECT_EQ(CPoint(MAKELONG(static_cast<WORD>(-5), 7)), CPoint(-5, 7));
}

// 16.16 arithmetic saturates at the ends of the range instead of wrapping;
// facet records keep their layout and refuse what they cannot hold.
#include "c3d/c3d.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

TEST(FixedPoint, DivisionAndRatiosSaturate)
{
    struct Case {
        Fixed numerator, denominator, quotient;
    };
    const Case cases[] = {
        {FixedOne, 2 * FixedOne, FixedOne / 2},
        {-3 * FixedOne, 2 * FixedOne, -3 * FixedOne / 2},
        {30000 * FixedOne, FixedOne / 4, INT_MAX}, // 120000.0 does not fit
        {-30000 * FixedOne, FixedOne / 4, INT_MIN},
        {FixedOne, 0, INT_MAX},
        {-FixedOne, 0, INT_MIN},
        {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(_FIX_DIV(c.numerator, c.denominator), c.quotient) << c.numerator << " / " << c.denominator;
    EXPECT_EQ(_FIXRATIO(1, 100), 655);
    EXPECT_EQ(_FIXRATIO(3, 2), 3 * FixedOne / 2);
    EXPECT_EQ(_FIXRATIO(1, 0), INT_MAX);
}

TEST(FixedPoint, PointSumsAndDifferencesSaturatePerAxis)
{
    C3DPoint a, b, out;
    _SETPT3D(&a, INT_MAX - 5, INT_MIN + 5, FixedOne);
    _SETPT3D(&b, 10, 10, FixedOne);
    _ADDPT3D(&a, &b, &out);
    EXPECT_EQ(out.x, INT_MAX);
    EXPECT_EQ(out.y, INT_MIN + 15);
    EXPECT_EQ(out.z, 2 * FixedOne);
    _SUBPT3D(&a, &b, &out);
    EXPECT_EQ(out.x, INT_MAX - 15);
    EXPECT_EQ(out.y, INT_MIN);
    EXPECT_EQ(out.z, 0);
}

TEST(FacetRecords, HoldUpToThirtyVerticesInTheirOrder)
{
    C3DPoint points[31];
    SHORT indexes[31];
    for (int i = 0; i < 31; ++i) {
        _SETPT3D(&points[i], i * FixedOne, (i % 2) * FixedOne, 0);
        indexes[i] = static_cast<SHORT>(30 - i);
    }
    std::byte record[c3d::FacetRecordSize + 2];
    std::memset(record, 0x5A, sizeof record);
    ASSERT_EQ(_MAKEPOLYFACET(record, 30, indexes + 1, points), 1);
    EXPECT_EQ(c3d::LoadInt16(record + c3d::facet::VertexCount), 30);
    EXPECT_EQ(c3d::LoadInt16(record + c3d::facet::Vertices), 29);
    EXPECT_EQ(c3d::LoadInt16(record + c3d::facet::Vertices + 58), 0);
    EXPECT_EQ(record[c3d::FacetRecordSize], std::byte{0x5A}) << "nothing written past 84 bytes";
    EXPECT_EQ(_MAKEPOLYFACET(record, 31, indexes, points), 0);
    EXPECT_EQ(_MAKEPOLYFACET(record, 0, indexes, points), 0);
}

} // namespace

// The predefined shapes: the dimension rules and their messages, the
// outlines the shapes give, and a shape applied to the active POLYGON.
#include "PolygonModel.h"

#include "geometry/polyrecord.h"
#include "geometry/polyshapes.h"
#include "plan/geometrysettings.h"

#include "harness/messageboxes.h"

#include <string>

namespace {

TEST(PolygonShapeRules, CheckShapeDimensionsListsTheViolatedRulesInOrder)
{
    // Each case gives a shape index, up to six dimensions, the expected violation text (each rule
    // on its own line after a newline and two spaces) and the index of the dimension to focus, -1
    // when every rule passes.
    struct Case {
        int16_t shape;
        float d[6];
        const char* violations;
        int16_t offending;
    };
    // The focus index is the dimension of the first rule listed: for shape 5 with {10, 3, 7, 0, 0}
    // the first failure is Height 1 (d[3]), though Width 1 (d[0]) fails too because 10 is not > 3
    // + 7.
    const Case cases[] = {
        {2, {0, 5}, "\n  Width must be > 0", 0},
        {2, {5, 0}, "\n  Height must be > 0", 1},
        {2, {0, -1}, "\n  Width must be > 0\n  Height must be > 0", 0},
        // A negative Width 2 puts the apex left of the origin.
        {0, {10, -3, 5}, "", -1},
        {0, {10, 3, 0}, "\n  Height must be > 0", 2},
        {4, {4, 6, 5, 2}, "\n  Width 1 must be > Width 2", 0},
        {4, {6, 4, 2, 5}, "\n  Height 1 must be > Height 2", 2},
        {5, {10, 3, 7, 5, 2}, "\n  Width 1 must be > (Width 2 + Width 3)", 0},
        {5,
         {10, 3, 7, 0, 0},
         "\n  Height 1 must be > 0\n  Height 2 must be > 0\n  Height 1 must be > Height 2"
         "\n  Width 1 must be > (Width 2 + Width 3)",
         3},
        {6, {10, 3, 3, 8, 8, 9}, "\n  Height 1 must be > Height 3\n  Height 2 must be > Height 3", 3},
        {7, {10, 3, 3, 8, 5, 3}, "\n  Height 1 must be > (Height 2 + Height 3)", 3},
        {7, {10, 3, 3, 8, 2, 3}, "", -1},
        {8, {5, 5, 4, 6}, "\n  if Width 1 <= Width 2, then Height 1 must be > Height 2", 0},
        {8, {5, 0, 4, 0}, "", -1},
        {8, {5, -1, 4, 2}, "\n  Width 2 must be >= 0", 1},
        // Width 2 beyond Width 1 passes while Height 2 stays below Height 1.
        {8, {1, 2, 4, 1}, "", -1},
        {9, {0, 0, 0, 0, 0, 0}, "", -1},
    };
    // Violations are compared as std::string, since comparing two const char* would compare
    // addresses; the shape name is streamed so a failure says which case broke.
    for (const Case& c : cases) {
        const ShapeDimensionCheck check = CheckShapeDimensions(c.shape, c.d);
        EXPECT_EQ(std::string(check.violations), c.violations) << PolygonShapes[c.shape].name;
        EXPECT_EQ(check.offending, c.offending) << PolygonShapes[c.shape].name;
    }
}

TEST(PolygonShapeRules, ValidateShapeDimensionsReportsAndNamesTheEditToFocus)
{
    // With shape 2 selected, Width (d[0] = 0) breaks its rule while Height (d[1] = 5) passes, so
    // exactly one line of violations is expected in the box.
    const float d[6] = {0, 5, 7, 1, 1, 1};
    // ValidateShapeDimensions reads the dimensions from these settings and copies them into
    // ShapeDimensions, which the loop below checks even when validation fails.
    for (int16_t k = 0; k < 6; ++k)
        *GeometryFloatSetting(static_cast<int16_t>(FirstShapeDimensionSetting + k)) = d[k];
    PolygonShapeIndex = 2;
    harness::MessageBoxRecorder boxes;
    // A violation yields a nonzero result and one message box; passing dimensions yield 0.
    EXPECT_EQ(ValidateShapeDimensions(nullptr), 31043);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Polygon Dimension Error(s)");
    EXPECT_EQ(boxes.Shown()[0].text,
              "One or more illegal values entered:\n  Width must be > 0\nYou must either fix "
              "these errors or select the 'Custom' shape to continue.");
    // Only the icon bits are compared, so other style flags in the box type don't affect the
    // check.
    EXPECT_EQ(boxes.Shown()[0].type & MB_ICONMASK, UINT(MB_ICONSTOP));
    for (int16_t k = 0; k < 6; ++k)
        EXPECT_EQ(ShapeDimensions[k], d[k]);

    // The same settings read as a triangle still fail on Width 1, and this second failure shows
    // the second box.
    PolygonShapeIndex = 0; // Triangle 0, 5, 7: Width 1 again
    EXPECT_EQ(ValidateShapeDimensions(nullptr), 31043);
    *GeometryFloatSetting(2011) = 4;
    EXPECT_EQ(ValidateShapeDimensions(nullptr), 0);
    PolygonShapeIndex = CustomPolygonShape;
    *GeometryFloatSetting(2011) = -4;
    // The custom shape skips the rules, so -4 passes and the box count stays at two.
    EXPECT_EQ(ValidateShapeDimensions(nullptr), 0);
    EXPECT_EQ(boxes.Shown().size(), 2u);
    // PolygonShapeIndex is shared state, so it is reset for later tests.
    PolygonShapeIndex = 0;
}

// Twice the signed area (positive: counter clockwise).
double TwiceArea(const CPolyRecord& r)
{
    // Shoelace sum, with the modulo wrapping the last vertex back to the first; with no vertices
    // the loop is skipped and the result is 0. The unit square (0,0), (10,0), (10,10), (0,10) sums
    // 0 + 100 + 100 + 0 = 200, twice its area of 100.
    double sum = 0;
    for (int16_t i = 0; i < r.m_nVertexCount; ++i) {
        const PolyVertex& a = r.m_vertices[i];
        const PolyVertex& b = r.m_vertices[(i + 1) % r.m_nVertexCount];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum;
}

// Every shape with valid dimensions is a simple outline, counter clockwise
// as POLYGONs are, of the area its dimensions give.
TEST(PolygonShapeRules, EveryShapeGivesASimpleCounterClockwiseOutline)
{
    struct Case {
        int16_t shape;
        float d[6];
        int16_t count;
        double area;
    };
    // Expected areas are written as arithmetic on the dimensions; for shape 8, 10 * 8 - 4 * 5 /
    // 2.0 = 70.
    const Case cases[] = {
        {0, {10, 4, 6}, 3, 30},
        {1, {10}, 4, 100},
        {2, {10, 6}, 4, 60},
        {3, {10, 6, 2, 4}, 4, 32},
        {4, {10, 4, 8, 3}, 6, 10 * 3 + 4 * 5},
        {5, {12, 4, 3, 10, 6}, 8, 12 * 4 + 3 * 6},
        {6, {12, 3, 4, 9, 7, 2}, 8, 12 * 2 + 3 * 7 + 4 * 5},
        {7, {12, 3, 4, 9, 3, 2}, 12, 9 * 8 + 4 * 2},
        {8, {10, 6, 8, 3}, 5, 10 * 8 - 4 * 5 / 2.0},
    };
    for (const Case& c : cases) {
        float x[MaxShapeVertices];
        float y[MaxShapeVertices];
        // Outlines are only built from dimensions that pass the rules.
        ASSERT_EQ(CheckShapeDimensions(c.shape, c.d).offending, -1) << PolygonShapes[c.shape].name;
        ASSERT_EQ(ShapeVertices(c.shape, c.d, x, y), c.count) << PolygonShapes[c.shape].name;
        CPolyRecord outline;
        for (int16_t i = 0; i < c.count; ++i) {
            outline.m_vertices[i].x = x[i];
            outline.m_vertices[i].y = y[i];
        }
        outline.m_nVertexCount = c.count;
        EXPECT_EQ(x[0], 0.0f);
        EXPECT_EQ(y[0], 0.0f);
        // A positive half of TwiceArea both matches the expected area and confirms counter
        // clockwise order.
        EXPECT_DOUBLE_EQ(TwiceArea(outline) / 2, c.area) << PolygonShapes[c.shape].name;
        EXPECT_EQ(PolygonSelfIntersects(outline, -1, 0, 0, 1), 0) << PolygonShapes[c.shape].name;
    }
    float x[MaxShapeVertices];
    float y[MaxShapeVertices];
    // The custom shape produces no vertices.
    EXPECT_EQ(ShapeVertices(CustomPolygonShape, cases[0].d, x, y), 0);
}

class PolygonShapeModel : public PolygonModel {
protected:
    // Resets the shared shape index before the base teardown so a chosen shape does not carry into
    // the next test.
    void TearDown() override
    {
        PolygonShapeIndex = 0;
        PolygonModel::TearDown();
    }
};

TEST_F(PolygonShapeModel, ASquareOverSixVerticesLeavesTheLastTwoUndefined)
{
    CWinApp app{"PolygonShapes"}; // for the wait cursor
    const LONG six = Ref("POLYGON", "Six plan");
    ASSERT_GT(six, 0);
    // Makes this record active, since ApplyShapeToPolygon and SetPolygonVertex work on the active
    // POLYGON.
    SETACTIVEVYNREFERENCE(six, 0, 1);
    PolygonShapeIndex = 1;
    *GeometryFloatSetting(2011) = 10;
    ASSERT_EQ(ValidateShapeDimensions(nullptr), 0);
    // The square gives four vertices while 6 is passed, so V5 and V6 must be left without values.
    EXPECT_EQ(ApplyShapeToPolygon(6), 1);

    CPolyRecord record;
    EXPECT_EQ(LoadPolygon(record, 0, six), 1);
    ASSERT_EQ(record.m_nVertexCount, 4);
    const float square[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(record.m_vertices[i].x, square[i][0]);
        EXPECT_EQ(record.m_vertices[i].y, square[i][1]);
    }
    // Both elements (0 and 1) of each extra vertex are read back from the model.
    for (const char* vertex : {"V5", "V6"})
        for (SHORT element = 0; element < 2; ++element) {
            float value = 0;
            const SHORT status =
                VYNRETRIEVEDATA(VynCommandIndex("POLYGON"), VynKeywordIndex("POLYGON", vertex), &value, six,
                                element, -1, 0, -1, -1, -1, -1, 0, 2);
            // Undefined again, not an entered value that must be given.
            EXPECT_NE(status, 5) << vertex;
            // Either the retrieval reports nothing stored or the value read is a reserved one.
            EXPECT_TRUE(status <= 0 || ISVYNRESERVEDVALUE(value)) << vertex << " status " << status;
        }
}

TEST_F(PolygonShapeModel, SetPolygonVertexStoresIntoTheActivePolygon)
{
    const LONG island = Ref("POLYGON", "Island plan");
    SETACTIVEVYNREFERENCE(island, 0, 1);
    EXPECT_EQ(SetPolygonVertex(2, 11.5f, 8.0f), 1);
    CPolyRecord record;
    ASSERT_EQ(LoadPolygon(record, 0, island), 1);
    EXPECT_EQ(record.m_vertices[2].x, 11.5f);
    EXPECT_EQ(record.m_vertices[2].y, 8.0f);
    // Index 30 is refused with 0, unlike index 2 above.
    EXPECT_EQ(SetPolygonVertex(30, 1.0f, 1.0f), 0);
}

} // namespace

// The table drawn through the kit: its grid of columns and rows, decimals
// and grand totals, the frame of a table without data, and its titles (and
// a graph's) one under the other.
#include "drawingfixture.h"

#include "draw/tabledraw.h"
#include "draw/textitems.h"

#include <set>

using namespace graphkit::entry;

namespace {

class TableDrawing : public KitDrawing {
protected:
    static std::unique_ptr<CLumiraTable> Table() { return std::make_unique<CLumiraTable>("T", 0, 0, 1, 1); }

    // The values and totals drawn (right-aligned at the top of their cell).
    std::vector<KitCall> Cells() const
    {
        std::vector<KitCall> cells;
        for (const KitCall& call : Calls(Text))
            if (call.numbers[3] == 20)
                cells.push_back(call);
        return cells;
    }
    // How many columns and rows the cells stand in.
    std::pair<size_t, size_t> Grid() const
    {
        std::set<double> xs, ys;
        for (const KitCall& cell : Cells()) {
            xs.insert(cell.numbers[0]);
            ys.insert(cell.numbers[1]);
        }
        return {xs.size(), ys.size()};
    }
    static void SetDecimals(CLumiraTable& table, int16_t decimals)
    {
        for (SeriesSpec& spec : table.m_request.series)
            spec.decimals = decimals;
    }
};

} // namespace

TEST_F(TableDrawing, SeriesAreColumnsOrRowsWithATotalAfterTheirLastPoint)
{
    const struct {
        int16_t transpose, total;
        size_t across, down;
    } cases[] = {{0, 0, 2, 24}, {0, 1, 2, 25}, {1, 1, 25, 2}, {1, 0, 24, 2}};
    for (const auto& c : cases) {
        auto table = Table();
        Load(*table, {Ramp(24, 1, 24), Ramp(24, 30, 53)});
        table->m_transpose = c.transpose;
        table->m_showGrandTotal = c.total;
        log.clear();
        EXPECT_TRUE(table->Draw());
        EXPECT_EQ(Cells().size(), 48u + 2 * c.total);
        EXPECT_EQ(Grid(), std::make_pair(c.across, c.down)) << c.transpose << c.total;
    }
}

TEST_F(TableDrawing, GrandTotalsByKind)
{
    const struct {
        int16_t kind;
        std::vector<double> values;
        const char* total;
    } cases[] = {
        {0, {2, 4, 9}, "        15"},  {1, {2, 4, 9}, "         5"},
        {2, {3, -2, 8}, "        -2"}, {3, {3, -2, 8}, "         8"},
        {4, {-7, 3, 5}, "        -7"}, {0, {2, -99999.0, 9}, "        11"}, // a missing value joins no total
    };
    for (const auto& c : cases) {
        auto table = Table();
        Load(*table, {c.values});
        SetDecimals(*table, 0);
        table->m_showGrandTotal = 1;
        table->m_grandTotalKind = c.kind;
        log.clear();
        table->Draw();
        EXPECT_EQ(Cells().back().texts[0], c.total) << c.kind;
    }
}

TEST_F(TableDrawing, RegroupedColumnsTotalFromTheirOwnFirstValue)
{
    // Two series of three values in three columns of two: the middle column
    // holds the first series' last value and the second's first.
    auto table = Table();
    Load(*table, {{5, 6, 1}, {9, 2, 4}});
    SetDecimals(*table, 0);
    table->m_pointGroups = 3;
    table->m_showGrandTotal = 1;
    table->m_grandTotalKind = 2;
    table->Draw();
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(Grid(), std::make_pair(size_t(3), size_t(3)));
    std::vector<std::string> totals;
    for (size_t k = 6; k < 9; ++k)
        totals.push_back(cells[k].texts[0]);
    EXPECT_EQ(totals, (std::vector<std::string>{"         5", "         1", "         2"}));
}

TEST_F(TableDrawing, DecimalsComeFromTheSeriesOrTheRangeOfItsValues)
{
    const struct {
        int16_t decimals, w6;
        const char* first;
    } cases[] = {{2, 0, "      0.01"}, {-999, 1, "    0.0100"}, {-999, 0, "         0"}};
    for (const auto& c : cases) {
        auto table = Table();
        Load(*table, {{0.01, 0.02, 0.03, 0.04, 0.05}});
        table->m_request.series[0].decimals = c.decimals;
        table->m_request.series[0].w6 = c.w6;
        log.clear();
        table->Draw();
        EXPECT_EQ(Cells().at(0).texts[0], c.first) << c.decimals << " " << c.w6;
    }
}

TEST_F(TableDrawing, WithoutDataTheTitlesAndTheTwoLinesAtATenthAreDrawn)
{
    auto table = Table();
    table->m_title1.text = "No data";
    EXPECT_FALSE(table->Draw());
    EXPECT_EQ(Texts(), std::vector<std::string>{"No data"});
    const auto lines = Calls(Line);
    ASSERT_EQ(lines.size(), 2u);
    const double left = int(0.02 * W), right = int(0.98 * W), bottom = int(0.02 * H);
    const KitCall& under = lines[0];
    EXPECT_EQ(under.numbers[0], left);
    EXPECT_EQ(under.numbers[2], right);
    EXPECT_EQ(under.numbers[1], under.numbers[3]);
    EXPECT_LT(under.numbers[1], int(0.98 * H));
    EXPECT_EQ(under.numbers[4], 4); // a table line, of its width and colour
    EXPECT_EQ(under.numbers[5], 2);
    const KitCall& right10 = lines[1];
    EXPECT_EQ(right10.numbers[0], left + int(right - left) / 10);
    EXPECT_EQ(right10.numbers[3], bottom);

    log.clear();
    table->m_rightOfRowTitles.drawn = 0;
    EXPECT_FALSE(DrawTableLine(0, 0, 1, 1, table->m_rightOfRowTitles));
    table->Draw();
    EXPECT_EQ(Calls(Line).size(), 1u);
}

// A table's and a graph's two titles at their places, unless the second
// would cover the first: then it stands right under it, and a table's frame
// starts under both. Titles side by side stay where they are.
TEST_F(TableDrawing, TheSecondTitleStandsUnderTheFirstItWouldCover)
{
    struct Case {
        const char* what;
        bool graph;
        double firstX, secondX, secondY; // the first at 0.98, its default
        bool moved;
    };
    const Case cases[] = {
        {"a table's titles at their defaults", false, 0.5, 0.5, 0.96, true},
        {"a graph's titles at their defaults", true, 0.5, 0.5, 0.94, false},
        {"a table's titles on one line, side by side", false, 0.8, 0.2, 0.98, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CLumiraObject> object;
        if (c.graph)
            object = std::make_unique<CLumiraGraph>("G", 0.0, 0.0, 1.0, 1.0);
        else
            object = Table();
        object->m_title1.text = "Building";
        object->m_title1.x = c.firstX;
        object->m_title2.text = "My second title";
        object->m_title2.x = c.secondX;
        object->m_title2.y = c.secondY;
        log.clear();
        object->Draw();
        // Each title where the kit drew it, and what it covered there.
        auto drawn = [&](const TextItem& title) {
            for (const KitCall& call : Calls(Text))
                if (call.texts.at(0) == title.text.str()) {
                    TextItem at = title;
                    at.x = call.numbers[0] / W;
                    at.y = call.numbers[1] / H;
                    return GetTextItemRect(W, H, at);
                }
            ADD_FAILURE() << "not drawn: " << title.text.str();
            return KitRect{};
        };
        const KitRect first = drawn(object->m_title1), second = drawn(object->m_title2);
        EXPECT_EQ(first, GetTextItemRect(W, H, object->m_title1)) << "the first at its place";
        const bool apart =
            second.right <= first.left || first.right <= second.left || second.top <= first.bottom;
        EXPECT_TRUE(apart) << "the second covers the first";
        EXPECT_EQ(second == GetTextItemRect(W, H, object->m_title2), !c.moved);
        if (c.moved) {
            EXPECT_NEAR(second.top, first.bottom, 1) << "right under the first";
        }
        if (!c.graph) {
            const auto lines = Calls(Line);
            ASSERT_FALSE(lines.empty());
            EXPECT_LT(lines[0].numbers[1], std::min(first.bottom, second.bottom))
                << "the frame under the titles";
        }
    }
}

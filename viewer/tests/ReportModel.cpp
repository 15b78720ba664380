// The report's document model: pages from their layouts and their copies,
// the graph types with their defaults, the data request's points and
// decimals, the hourly filter's default and tables, and the packing of the
// results files before a save.
#include "lumirahost.h"

#include "files/hourlyfilter.h"
#include "report/datarequest.h"
#include "report/lumiradoc.h"
#include "report/reportpage.h"
#include "res/lumiraids.h"

#include "harness/messageboxes.h"

#include <cstring>
#include <memory>

namespace {

// Takes the first free slot and fills a zeroed entry. The path is kept whole, the file name is the
// part after the last backslash ("C:\\P\\A.LIN" gives "A.LIN", and a path with no backslash is
// used whole), and the kind is judged from the path.
ResultsFileInfo* OpenResultsFile(const char* path)
{
    // Only EXPECT, so the test goes on when every slot is taken.
    int16_t slot = FindFreeResultsSlot();
    EXPECT_GE(slot, 0);
    auto* info = new ResultsFileInfo{};
    std::strcpy(info->path, path);
    const char* name = std::strrchr(path, '\\');
    std::strcpy(info->fileName, name ? name + 1 : path);
    info->kind = ResultsKindOfPath(path);
    ResultsFiles[static_cast<size_t>(slot)] = info;
    return info;
}

// Copies the MFC array into a vector, so EXPECT_EQ can compare it with a list and print both on
// failure.
std::vector<int16_t> Shorts(const CIntArray& array)
{
    std::vector<int16_t> values;
    for (int16_t i = 0; i < array.GetSize(); ++i)
        values.push_back(array[i]);
    return values;
}

// Row `row` of the object's request names `slot`.
void Assign(CLumiraObject& object, int row, int16_t slot)
{
    object.m_request.series[row].slot = slot;
    // The count of rows in use only grows, up to row + 1. Assigning row 1 and then row 0 still
    // leaves two rows in use, and any row skipped in between keeps the slot it held.
    object.m_request.seriesRowsInUse = std::max<int16_t>(object.m_request.seriesRowsInUse, int16_t(row + 1));
}

// Starts the program, because these tests use the global results slots and the profile files.
class ReportModel : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        ASSERT_TRUE(Start());
    }
};

} // namespace

// Layout 10 makes a grid of 6 by 4 cells, each 0.16 wide and 0.24 high inside 0.02 margins (6 ×
// 0.16 = 4 × 0.24 = 0.96). Cell i lies in column i % 6 and row i / 6; cell 0 sits at y = 0.02 + 3
// × 0.24 = 0.74, the highest row.
TEST(ReportPage, LayoutsPlaceTheirCellsInTheAreaLeftByTitlesAndLegend)
{
    PageLayout layout;
    layout.layout = 10;
    // Every cell gets a graph, so the objects are named Graph1 to Graph24 in cell order.
    layout.cells.assign(24, PageLayout::Graph);
    CLumiraPage grid(layout);
    ASSERT_EQ(grid.m_objects.GetSize(), 24);
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        auto* graph = dynamic_cast<CLumiraGraph*>(grid.m_objects[i]);
        ASSERT_NE(graph, nullptr);
        EXPECT_STREQ(graph->m_strName, CString("Graph") + std::to_string(i + 1).c_str());
        EXPECT_NEAR(graph->m_width, 0.16, 1e-12);
        EXPECT_NEAR(graph->m_height, 0.24, 1e-12);
        EXPECT_NEAR(graph->m_x, 0.02 + (i % 6) * 0.16, 1e-12);
        EXPECT_NEAR(graph->m_y, 0.02 + (3 - i / 6) * 0.24, 1e-12) << "rows counted from the top";
    }
    // Without a legend, and without a duplication key given, the page shows no legend and is not
    // marked as a duplicate.
    EXPECT_EQ(grid.m_legend.visible, 0);
    EXPECT_EQ(grid.m_duplication, 0);

    struct Case {
        int16_t layout;
        std::vector<int16_t> cells;
        int16_t legend; // -1 none, else its position
        const char* title1;
        const char* title2;
        // x, y, width, height of the first object; the legend's rectangle
        double first[4];
        double legendBox[4];
        int objects;
    };
    // Traced: layout 1 with the legend at position 0 puts the legend in a strip 0.1 wide at x 0.02
    // and starts the first cell at 0.12, each of the two cells being 0.43 wide. A title takes 0.04
    // of height (0.92). Layout 2 leaves its first cell empty, so the first object is the lower
    // graph. Layout 11 makes 4 × 3 tables of 0.24 × 0.32, the first at y 0.66.
    const Case cases[] = {
        {0, {1}, -1, "", "", {0.02, 0.02, 0.96, 0.96}, {0, 0, 0, 0}, 1},
        {1, {0, 1}, 0, "T", "", {0.12, 0.02, 0.43, 0.92}, {0.02, 0.02, 0.1, 0.96}, 2},
        {2, {2, 0}, 1, "T", "U", {0.02, 0.02, 0.86, 0.44}, {0.88, 0.02, 0.1, 0.96}, 1},
        {3, {0, 0, 1}, 2, "", "", {0.02, 0.02, 0.48, 0.86}, {0.02, 0.88, 0.96, 0.1}, 3},
        {4, {0, 0, 0}, 3, "", "", {0.02, 0.55, 0.48, 0.43}, {0.02, 0.02, 0.96, 0.1}, 3},
        {11, std::vector<int16_t>(12, 1), -1, "", "", {0.02, 0.66, 0.24, 0.32}, {0, 0, 0, 0}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        PageLayout input;
        input.layout = c.layout;
        input.cells = c.cells;
        // The legend is shown only for a position of 0 or above.
        input.legendShown = c.legend >= 0;
        input.legendPosition = c.legend;
        input.title1 = c.title1;
        input.title2 = c.title2;
        // Every page built here has a key, and each one must report that it is duplicated and keep
        // 2001.
        input.duplicationKey = 2001;
        CLumiraPage page(input);
        ASSERT_EQ(page.m_objects.GetSize(), c.objects);
        const CLumiraObject* first = page.m_objects[0];
        EXPECT_NEAR(first->m_x, c.first[0], 1e-9);
        EXPECT_NEAR(first->m_y, c.first[1], 1e-9);
        EXPECT_NEAR(first->m_width, c.first[2], 1e-9);
        EXPECT_NEAR(first->m_height, c.first[3], 1e-9);
        EXPECT_EQ(page.m_legend.visible, c.legend >= 0 ? 1 : 0);
        if (c.legend >= 0) {
            EXPECT_NEAR(page.m_legend.x, c.legendBox[0], 1e-9);
            EXPECT_NEAR(page.m_legend.y, c.legendBox[1], 1e-9);
            EXPECT_NEAR(page.m_legend.width, c.legendBox[2], 1e-9);
            EXPECT_NEAR(page.m_legend.height, c.legendBox[3], 1e-9);
        }
        EXPECT_EQ(page.m_duplication, 1);
        EXPECT_EQ(page.m_duplicationKey, 2001);
        // The first title's text is kept as the page's template.
        EXPECT_STREQ(page.m_title1Template, c.title1);
    }

    PageLayout mixed;
    mixed.layout = 5;
    // Cell code 1 makes a table, 0 a graph and 2 nothing, so four cells give three objects. Tables
    // and graphs are numbered separately: Table1, Graph1, Table2.
    mixed.cells = {1, 0, 2, 1};
    mixed.title1 = "Loads";
    CLumiraPage page(mixed);
    ASSERT_EQ(page.m_objects.GetSize(), 3);
    EXPECT_STREQ(page.m_objects[0]->m_strName, "Table1");
    EXPECT_STREQ(page.m_objects[1]->m_strName, "Graph1");
    EXPECT_STREQ(page.m_objects[2]->m_strName, "Table2");
    // The first title uses Arial at size 125 with style 32; the second title is size 100.
    EXPECT_EQ(page.m_title1.font.size, 125);
    EXPECT_EQ(page.m_title1.font.style, 32);
    EXPECT_STREQ(page.m_title1.font.faceName, "Arial");
    EXPECT_EQ(page.m_title2.font.size, 100);
}

// A duplicate has new objects with the same contents and keeps the page title and key, but it does
// not keep the title template.
TEST(ReportPage, ADuplicateCopiesEveryObjectButNotTheTitleTemplates)
{
    PageLayout layout;
    layout.layout = 1;
    layout.cells = {0, 1};
    layout.title1 = "Page";
    layout.duplicationKey = 2003;
    CLumiraPage page(layout);
    auto* graph = static_cast<CLumiraGraph*>(page.m_objects[0]);
    graph->m_title1.text = "Graph title";
    graph->m_graphType = 11;
    graph->m_legend.labels = {"a", "b"};
    auto* table = static_cast<CLumiraTable*>(page.m_objects[1]);
    table->m_rowLabels.labels = {"one\rtwo"};
    table->m_title2.text = "Table title";

    // The copy is owned here and freed at the end of the test.
    std::unique_ptr<CLumiraPage> copy(page.Duplicate());
    ASSERT_EQ(copy->m_objects.GetSize(), 2);
    auto* graphCopy = dynamic_cast<CLumiraGraph*>(copy->m_objects[0]);
    auto* tableCopy = dynamic_cast<CLumiraTable*>(copy->m_objects[1]);
    ASSERT_TRUE(graphCopy && tableCopy);
    EXPECT_NE(graphCopy, graph);
    EXPECT_STREQ(graphCopy->m_title1.text, "Graph title");
    EXPECT_EQ(graphCopy->m_graphType, 11);
    EXPECT_EQ(graphCopy->m_legend, graph->m_legend);
    EXPECT_EQ(tableCopy->m_rowLabels, table->m_rowLabels);
    EXPECT_STREQ(tableCopy->m_title2.text, "Table title");
    EXPECT_STREQ(copy->m_title1.text, "Page");
    EXPECT_EQ(copy->m_duplicationKey, 2003);
    EXPECT_TRUE(copy->m_title1Template.IsEmpty());
    // Changing the original's label after the copy shows the label lists are not shared.
    graph->m_legend.labels[0] = "changed";
    EXPECT_STREQ(graphCopy->m_legend.labels[0], "a") << "deep copies";

    // CopyFrom leaves a graph's own titles.
    CLumiraGraph other;
    other.m_title1.text = "Mine";
    // Unlike the table's CopyFrom tested below, a graph's CopyFrom keeps the receiver's titles and
    // takes the rest, such as the type.
    other.CopyFrom(*graph);
    EXPECT_STREQ(other.m_title1.text, "Mine");
    EXPECT_EQ(other.m_graphType, 11);
}

// With no type set, GetGraphType chooses one from the assigned rows and the points per series. One
// series of one point gives 2, and three rows of one point give 9. Slot 0 with 8760 points gives 0
// but slot 1 gives 5, and no series gives 2. A type that has been set then wins.
TEST(ReportGraph, TheAutomaticTypeFollowsTheSeriesAndTheirPoints)
{
    struct Case {
        std::vector<int16_t> slots; // of rows 0..
        int16_t points;
        int16_t type;
    };
    const Case cases[] = {
        {{0}, 1, 2},    {{0, 0, 1}, 1, 9},   {{0, 1}, 12, 2}, {{0}, 8760, 0},
        {{1}, 8760, 5}, {{0, -1, 0}, 24, 0}, {{}, 0, 2},      {{-1, 1}, 1, 2},
    };
    for (const Case& c : cases) {
        CLumiraGraph graph;
        // Rows are assigned in order, so a -1 in the list leaves that row unassigned while the
        // rows after it count.
        for (size_t row = 0; row < c.slots.size(); ++row)
            Assign(graph, static_cast<int>(row), c.slots[row]);
        graph.m_request.pointsPerSeries = c.points;
        EXPECT_EQ(graph.GetGraphType(), c.type) << c.slots.size() << " series of " << c.points;
        graph.SetGraphType(12);
        EXPECT_EQ(graph.GetGraphType(), 12);
    }
}

TEST(ReportGraph, EachTypeBringsItsDefaults)
{
    CLumiraGraph fresh;
    // The type is -1 until it is set; the defaults that follow are those of a graph with no
    // series.
    EXPECT_EQ(fresh.m_graphType, -1);
    EXPECT_EQ(fresh.m_graphStyle, 2) << "no series: a bar chart";
    EXPECT_DOUBLE_EQ(fresh.m_barWidth, 0.2);
    EXPECT_DOUBLE_EQ(fresh.m_originX, 0.06);
    EXPECT_DOUBLE_EQ(fresh.m_originY, 0.06);
    EXPECT_DOUBLE_EQ(fresh.m_xAxis.length, 0.9);
    EXPECT_DOUBLE_EQ(fresh.m_yAxis.length, 0.84);
    EXPECT_EQ(fresh.m_yLabels.font.alignment, 260);
    EXPECT_EQ(fresh.m_y2Labels.font.alignment, 256);
    EXPECT_EQ(fresh.m_xAxis.kind, 0);
    EXPECT_EQ(fresh.m_yAxis.kind, 6);
    // Row 12 is the key row: it has its own colour 6, pattern 2 and distance 12, while row 0 has
    // no pattern.
    EXPECT_EQ(fresh.m_seriesColor[12], 6);
    EXPECT_EQ(fresh.m_seriesPattern[0], 0) << "patterns only for line graphs";
    EXPECT_EQ(fresh.m_seriesPattern[12], 2) << "the key row keeps its own";
    EXPECT_DOUBLE_EQ(fresh.m_seriesDistance[12], 12.0);
    EXPECT_DOUBLE_EQ(fresh.m_title2.y, 0.94);

    struct Case {
        int16_t type;
        int16_t style;
        double viewParam1;
        int16_t xAxisType;
        int16_t yAxisType;
    };
    // Each type's style, view parameter and axis types. NotSet means the parameter is left unset;
    // types 1 and 10 take 75, and types 3 and 14 take 25 with axis types 1 and 6.
    const Case cases[] = {
        {0, 0, NotSet, 0, 0},  {1, 0, 75, 0, 0},      {3, 2, 25, 1, 6},      {4, 8, NotSet, 0, 0},
        {5, 97, NotSet, 0, 0}, {6, 65, NotSet, 0, 0}, {7, 65, NotSet, 0, 0}, {9, 0, NotSet, 6, 6},
        {10, 0, 75, 6, 6},     {11, 1, NotSet, 0, 0}, {12, 0, NotSet, 0, 0}, {14, 0, 25, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CLumiraGraph graph;
        graph.SetGraphType(c.type);
        graph.ApplyGraphTypeDefaults(0);
        EXPECT_EQ(graph.m_graphStyle, c.style);
        EXPECT_DOUBLE_EQ(graph.m_viewParam1, c.viewParam1);
        EXPECT_EQ(graph.m_xAxis.axisType, c.xAxisType);
        EXPECT_EQ(graph.m_yAxis.axisType, c.yAxisType);
        // Only type 5 sets a pattern on series 1 and symbol 9 on series 0; only type 3 colours
        // series 0 with 1 instead of 9.
        EXPECT_EQ(graph.m_seriesPattern[1], c.type == 5 ? 1 : 0);
        EXPECT_EQ(graph.m_seriesSymbol[0], c.type == 5 ? 9 : 0);
        EXPECT_EQ(graph.m_seriesColor[0], c.type == 3 ? 1 : 9);
    }
    CLumiraGraph bar3d;
    bar3d.SetGraphType(3);
    bar3d.ApplyGraphTypeDefaults(0);
    // Type 3 shortens the x axis from 0.9 to 0.87, sets its depth to the y axis length and tilts
    // it by 37.5 and 30 degrees.
    EXPECT_DOUBLE_EQ(bar3d.m_xAxis.length, 0.87);
    EXPECT_DOUBLE_EQ(bar3d.m_xAxis.depth, bar3d.m_yAxis.length);
    EXPECT_DOUBLE_EQ(bar3d.m_xAxis.angle1, 37.5);
    EXPECT_DOUBLE_EQ(bar3d.m_xAxis.angle2, 30);

    CLumiraGraph pie;
    // The legend is given a height before the type is applied; the pie is then centred at 0.5,
    // 0.55 with radius 0.4.
    pie.m_legend.height = 0.1;
    pie.SetGraphType(9);
    pie.ApplyGraphTypeDefaults(0);
    EXPECT_DOUBLE_EQ(pie.m_originX, 0.5);
    EXPECT_DOUBLE_EQ(pie.m_originY, 0.55);
    EXPECT_DOUBLE_EQ(pie.m_radius, 0.4);

    // Hand-made axes and colours stay with their flags.
    CLumiraGraph kept;
    kept.m_xAxis.length = 0.5;
    kept.m_xAxis.divisions = 4;
    kept.m_seriesColor[0] = 15;
    kept.m_pointGroups = 6;
    kept.SetGraphType(3);
    // With both flags, the axis length, the divisions and the colour set by hand stay, and the 3-D
    // axis type is not applied. The point groups are still reset to 1.
    kept.ApplyGraphTypeDefaults(KeepAxes | KeepColors);
    EXPECT_DOUBLE_EQ(kept.m_xAxis.length, 0.5);
    EXPECT_EQ(kept.m_xAxis.divisions, 4);
    EXPECT_EQ(kept.m_xAxis.axisType, 0) << "no 3-D axis while the axes are kept";
    EXPECT_EQ(kept.m_seriesColor[0], 15);
    EXPECT_EQ(kept.m_pointGroups, 1);

    kept.m_yMax = 5;
    kept.m_y2Min = -3;
    // Both y ranges go back to NotSet, so the axes are scaled again.
    kept.ResetYRanges();
    EXPECT_EQ(kept.m_yMax, NotSet);
    EXPECT_EQ(kept.m_y2Min, NotSet);
}

TEST(ReportRecords, LegendsLabelsAndFontsKeepTheirDefaults)
{
    LegendRecord legend;
    // A count of 0 gives no labels and a hidden legend. A count of 2 shows the legend with flags 8
    // and an Arial font at size 90.
    InitLegend(legend, 5, 0, 0, 0);
    EXPECT_EQ(legend.visible, 0);
    EXPECT_TRUE(legend.labels.empty());
    InitLegend(legend, 5, 2, 0, 0);
    EXPECT_EQ(legend.visible, 1);
    EXPECT_EQ(legend.flags, 8);
    EXPECT_EQ(legend.font.size, 90);
    EXPECT_EQ(legend.font.alignment, 8);
    EXPECT_STREQ(legend.font.faceName, "Arial");
    legend.labels = {"a", "b"};
    legend.visible = 0;
    // A legend that already has labels keeps its hidden state. Its labels are resized to 3,
    // keeping "a" and "b" and adding an empty one, and a count of 1 cuts them back.
    InitLegend(legend, 2, 3, 0, 0);
    EXPECT_EQ(legend.visible, 0) << "a legend with labels keeps its visibility";
    EXPECT_EQ(legend.flags, 0);
    ASSERT_EQ(legend.labels.size(), 3u);
    EXPECT_STREQ(legend.labels[1], "b");
    EXPECT_STREQ(legend.labels[2], "");
    InitLegend(legend, 2, 1, 0, 0);
    EXPECT_EQ(legend.labels.size(), 1u);

    FontRecord font;
    font.family = 4;
    // Family 4 gives no face here, while MakeFontRecord with an empty face and these arguments
    // picks Courier New.
    SetFaceFromFamily(font);
    EXPECT_TRUE(font.faceName.IsEmpty());
    MakeFontRecord(font, "", 80, 2, 3, 16, 128, 3, 12);
    EXPECT_STREQ(font.faceName, "Courier New");
    EXPECT_EQ(ColorIndexRgb(14), RGB(255, 255, 0));

    LabelSet set;
    // A week starting at day 3 runs from Wednesday to Tuesday, taking Sunday as day 0, as the
    // filter's week start shows below.
    SetDefaultLabels(1, 3, set);
    ASSERT_EQ(set.labels.size(), 7u);
    EXPECT_STREQ(set.labels.front(), "Wednesday");
    EXPECT_STREQ(set.labels.back(), "Tuesday");
    EXPECT_EQ(set.style, 4);
    EXPECT_EQ(set.GetLabelCount(), 7);
    SetDefaultLabels(0, 0, set);
    // The hour set has 25 labels, with "N" in the middle at 12, "M" at the end and a blank at 1.
    ASSERT_EQ(set.labels.size(), 25u);
    EXPECT_STREQ(set.labels[12], "N");
    EXPECT_STREQ(set.labels[24], "M");
    EXPECT_STREQ(set.labels[15], "3");
    EXPECT_STREQ(set.labels[1], " ");
    SetDefaultLabels(5, 0, set);
    EXPECT_EQ(set.labels.size(), 13u);
    SetDefaultLabels(9, 0, set);
    EXPECT_TRUE(set.labels.empty());
    set.font.size = 140;
    set.count = 8;
    // Clears the count and the style but leaves the font set before.
    InitLabelSet(set);
    EXPECT_EQ(set.count, 0);
    EXPECT_EQ(set.style, 0);
    EXPECT_EQ(set.font.size, 140) << "the font stays";

    AxisRecord axis;
    // A default axis has no divisions.
    EXPECT_EQ(GetAxisDivisions(axis), 0);
    axis.minorTicks = 5;
    EXPECT_EQ(GetAxisMinorTicks(axis), 5);
}

TEST(ReportTable, ANewTableFiltersOneDayRangeAndCopiesWhole)
{
    CLumiraTable table("Table1", 0.1, 0.2, 0.3, 0.4);
    // A new table uses one hourly filter and sets filters 0 and 12 to end in month 0 on day 0.
    EXPECT_EQ(table.m_request.hourlyFiltersInUse, 1);
    EXPECT_EQ(table.m_request.filters[0].rangeEndMonth, 0);
    EXPECT_EQ(table.m_request.filters[12].rangeEndDay, 0);
    EXPECT_DOUBLE_EQ(table.m_title2.y, 0.96);
    EXPECT_DOUBLE_EQ(table.m_topLeftLabel.x, 0.02);
    EXPECT_EQ(table.m_topLeftLabel.font.alignment, 16);
    EXPECT_EQ(table.m_underColumnTitles, (TableLine{1, 2, 0}));
    table.m_transpose = 1;
    table.m_grandTotalKind = 4;
    table.m_title1.text = "Totals";
    table.m_columnLabels.labels = {"A", "B"};
    CLumiraTable copy;
    // Unlike the graph's CopyFrom, the table's CopyFrom also takes the name, the size and the
    // titles.
    copy.CopyFrom(table);
    EXPECT_STREQ(copy.m_strName, "Table1");
    EXPECT_DOUBLE_EQ(copy.m_height, 0.4);
    EXPECT_EQ(copy.m_transpose, 1);
    EXPECT_EQ(copy.m_grandTotalKind, 4);
    EXPECT_STREQ(copy.m_title1.text, "Totals");
    EXPECT_EQ(copy.m_columnLabels, table.m_columnLabels);
}

TEST(HourlyFilters, TheDefaultAndTheValueTables)
{
    HourlyFilter filter;
    // The default filter is a week of hourly data starting January 1 at midnight. Its range end is
    // stored from zero, so day 30 prints as the 31st.
    SetDefaultFilter(filter);
    EXPECT_EQ(filter.kind, 1);
    EXPECT_STREQ(filter.description, "Hourly data for the week of Jan. 1 (default)");
    EXPECT_STREQ(filtertext::DisplayPeriods[filter.displayPeriod], "Week");
    EXPECT_STREQ(filtertext::TimeSteps[filter.timeStep], "Hourly");
    EXPECT_EQ(filter.userDefined, 1);
    EXPECT_STREQ(filtertext::Months[filter.month], "January");
    EXPECT_STREQ(filtertext::HourRanges[filter.hour], "12AM - 1AM");
    // For each of the eight day types, the three day arrays add up to 3.
    for (int d = 0; d < 8; ++d)
        EXPECT_EQ(filter.periodFilterDays[d] + filter.descriptionDays[d] + filter.descriptionFilterDays[d],
                  3);
    EXPECT_STREQ(filtertext::StartHours[filter.rangeStartHour], "Midnight");
    EXPECT_STREQ(filtertext::Months[filter.rangeEndMonth], "December");
    EXPECT_EQ(filter.rangeEndDay + 1, 31);
    EXPECT_STREQ(filtertext::EndHours[filter.rangeEndHour], "Midnight");
    EXPECT_STREQ(filtertext::DataDescriptions[filter.dataDescription], "Single");
    EXPECT_STREQ(filtertext::DescriptionFilters[filter.descriptionFilter], "Peak");
    EXPECT_STREQ(filtertext::WeekDays[filter.weekStartDay], "Sunday");

    const struct {
        std::span<const char* const> table;
        size_t size;
        const char* last;
    } tables[] = {
        {filtertext::DisplayPeriods, 6, "Hour"},
        {filtertext::TimeSteps, 6, "Hourly"},
        {filtertext::Seasons, 4, "Fall"},
        {filtertext::HourRanges, 24, "11PM - 12AM"},
        {filtertext::PeriodFilters, 10, "Minimum Seasonal Sum"},
        {filtertext::StartHours, 24, "11 PM"},
        {filtertext::EndHours, 24, "Midnight"},
        {filtertext::DayTypes, 8, "Hol"},
        {filtertext::DataDescriptions, 21, "Seasonal Average"},
        {filtertext::DescriptionFilters, 4, "Minimum Sum"},
    };
    // Each text table must have its stated size and end with the stated text, so that an index
    // from a filter stays within range.
    for (const auto& t : tables) {
        EXPECT_EQ(t.table.size(), t.size) << t.last;
        EXPECT_STREQ(t.table.back(), t.last);
    }
    EXPECT_STREQ(filtertext::HourRanges[11], "11AM - Noon");
    EXPECT_STREQ(filtertext::HourRanges[12], "Noon - 1PM");
    EXPECT_STREQ(filtertext::StartHours[12], "Noon");
    EXPECT_STREQ(filtertext::EndHours[11], "Noon");

    HourlyFilter copy;
    // Filling the target with 0x55 first makes any field that CopyFilter misses show up in the
    // comparison.
    std::memset(&copy, 0x55, sizeof copy);
    CopyFilter(&copy, &filter);
    EXPECT_TRUE(CompareFilters(copy, filter));
    // Null on either side is passed in; the change made after these calls is what the comparison
    // then detects.
    CopyFilter(&copy, nullptr);
    CopyFilter(nullptr, &filter);
    copy.descriptionFilterDays[7] = 0;
    EXPECT_FALSE(CompareFilters(copy, filter));
    CopyFilter(&copy, &filter);
    // "hourly" against "Hourly": the comparison sees the case of the description.
    copy.description[0] = 'h';
    EXPECT_FALSE(CompareFilters(copy, filter)) << "descriptions compare with case";
}

TEST(DataRequests, DecimalPlaces)
{
    const struct {
        double a, b;
        int16_t wanted, decimals;
    } cases[] = {
        {1234.5, 10, 3, 1},   {1234.5, 1, 3, 2}, {0.05, 0.01, 3, 4}, {0, 0, 3, 0},
        {-0.05, -0.01, 3, 4}, {1e7, 5e6, 3, 0},  {5, 5, 0, 0},       {0.5, 0.5, 3, 3},
    };
    // Traced: (1234.5, 10) gives 1 place and (1234.5, 1) gives 2; (0.05, 0.01) gives 4 whatever
    // the sign; 0 and 0 give 0; wanting 0 places gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(DecimalPlaces(c.a, c.b, c.wanted), c.decimals) << c.a << ", " << c.b;
}

TEST(DataRequests, ARequestStartsEmptyWithDefaultRowsAndFilters)
{
    DataRequest request;
    // Filling with 0x7f first makes every field that InitDataRequest leaves alone show up as
    // wrong.
    std::memset(&request, 0x7f, sizeof request);
    InitDataRequest(request);
    EXPECT_EQ(request.seriesRowsInUse, 0);
    EXPECT_EQ(request.values, nullptr);
    EXPECT_EQ(request.strings[17][0], '\0');
    const SeriesSpec& row = request.series[12];
    // Row 12, the key row, gets the same defaults as the others: no slot, no filter, decimals -999
    // and factor 1.
    EXPECT_EQ(row.w0, 1);
    EXPECT_EQ(row.slot, -1);
    EXPECT_EQ(row.filterIndex, -1);
    EXPECT_EQ(row.w8, -1);
    EXPECT_EQ(row.firstNameKey, 1);
    EXPECT_EQ(row.w13, -1);
    EXPECT_EQ(row.decimals, -999);
    EXPECT_EQ(row.factor, 1.0f);
    EXPECT_STREQ(row.firstName, "");
    EXPECT_EQ(request.filters[12].rangeEndMonth, 11);
    EXPECT_EQ(CountAssignedSeries(request.series), 0);
    request.series[0].slot = 0;
    request.series[2].slot = 3;
    request.series[12].slot = 1;
    // Slots in rows 0 and 2 count, and the key row 12 does not.
    EXPECT_EQ(CountAssignedSeries(request.series), 2) << "the key series takes no room";

    // 14 is a valid graph type; 15 and -1 give null, as results type 3 does.
    EXPECT_STREQ(GraphTypeName(14), "Tape Graph");
    EXPECT_EQ(GraphTypeName(15), nullptr);
    EXPECT_EQ(GraphTypeName(-1), nullptr);
    EXPECT_STREQ(ResultsTypeName(2), "Weather");
    EXPECT_EQ(ResultsTypeName(3), nullptr);
}

TEST_F(ReportModel, GetNumberOfPointsForEveryPeriodAndStep)
{
    // A.LIN goes to slot 0 and A.LRP to slot 1. Series 0 reads slot 0 through filter 2, whose
    // period and step each case sets.
    OpenResultsFile("C:\\P\\A.LIN");
    OpenResultsFile("C:\\P\\A.LRP");
    DataRequest request;
    InitDataRequest(request);
    request.series[0].slot = 0;
    request.series[0].filterIndex = 2;
    HourlyFilter& filter = request.filters[2];
    const char* const step = "Invalid time step.";
    const struct {
        int16_t period;
        int16_t step;
        int16_t points;
        const char* message;
    } cases[] = {
        {0, 0, 1, nullptr},
        {0, 1, 0, "Invalid time step (RTS_Seasonal)."},
        {0, 2, 12, nullptr},
        {0, 3, 54, nullptr},
        {0, 4, 365, nullptr},
        {0, 5, 0, step},
        {1, 0, 0, "Invalid display period (RDP_Season)."},
        {1, 5, 0, "Invalid display period (RDP_Season)."},
        {2, 1, 0, step},
        {2, 2, 1, nullptr},
        {2, 3, 6, nullptr},
        {2, 4, 31, nullptr},
        {2, 5, 744, nullptr},
        {3, 2, 0, step},
        {3, 3, 1, nullptr},
        {3, 4, 7, nullptr},
        {3, 5, 168, nullptr},
        {4, 3, 0, step},
        {4, 4, 1, nullptr},
        {4, 5, 24, nullptr},
        {5, 4, 0, step},
        {5, 5, 1, nullptr},
        {6, 5, 0, "Invalid display period."},
        {-1, 5, 0, "Invalid display period."},
        {2, 9, 0, step},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.period << "/" << c.step);
        filter.displayPeriod = c.period;
        filter.timeStep = c.step;
        // A new recorder for each case, so Shown holds only this call's boxes.
        harness::MessageBoxRecorder boxes;
        EXPECT_EQ(GetNumberOfPoints(request), c.points);
        ASSERT_EQ(boxes.Shown().size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(boxes.Shown()[0].text, c.message);
            EXPECT_EQ(boxes.Shown()[0].caption, "EXTOBJCT - GetNumberOfPoints()");
            EXPECT_TRUE(boxes.Shown()[0].type & MB_ICONSTOP);
        }
    }

    const struct {
        int16_t slot;
        int16_t filterIndex;
        int16_t reportNumber;
        int16_t pointCount;
        int16_t points;
        const char* message;
    } rows[] = {
        {-1, 2, 0, 40, 0, "Invalid results file index."},
        {2, 2, 0, 40, 0, "No active results files loaded."},
        {0, -1, 0, 40, 0, "Invalid filter array index."},
        {1, -1, 5, 40, 40, nullptr},
        {1, -1, -1, 40, 0, "Invalid data series"},
        // A non-hourly series' count sizes the value block: never past a
        // leap year's hours.
        {1, -1, 5, 8784, 8784, nullptr},
        {1, -1, 5, 8785, 0, "Invalid data series"},
        {1, -1, 5, -1, 0, "Invalid data series"},
    };
    // A weekly period with an hourly step, which is valid for the filtered slot 0.
    filter.displayPeriod = 3;
    filter.timeStep = 5;
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.slot << " " << r.pointCount);
        request.series[0].slot = r.slot;
        request.series[0].filterIndex = r.filterIndex;
        request.series[0].reportNumber = r.reportNumber;
        request.series[0].pointCount = r.pointCount;
        harness::MessageBoxRecorder boxes;
        EXPECT_EQ(GetNumberOfPoints(request), r.points);
        ASSERT_EQ(boxes.Shown().size(), r.message ? 1u : 0u);
        if (r.message) {
            EXPECT_EQ(boxes.Shown()[0].text, r.message);
        }
    }
}

TEST_F(ReportModel, ResultsSlotsFillFromTheFrontAndCloseDownwards)
{
    // Slots fill 0 to 7 in order, and when all are taken no slot is free (-1).
    for (int i = 0; i < 8; ++i) {
        char path[32];
        std::snprintf(path, sizeof path, "C:\\P\\F%d.LIN", i);
        OpenResultsFile(path);
    }
    EXPECT_EQ(FindFreeResultsSlot(), -1);
    EXPECT_EQ(CountResultsFiles(), 8);
    // Closing slot 2 moves each later file down one place, so F3 is in slot 2 and slot 7 is left
    // empty and free.
    CloseResultsFile(2);
    EXPECT_STREQ(ResultsFiles[2]->fileName, "F3.LIN");
    EXPECT_EQ(ResultsFiles[7], nullptr);
    EXPECT_EQ(FindFreeResultsSlot(), 7);
    CloseResultsFile(7);
    CloseAllResultsFiles();
    EXPECT_EQ(CountResultsFiles(), 0);

    // The extension's letter case does not matter ("Srp"), and a dot in a folder name does not
    // count as the file's extension.
    EXPECT_EQ(ResultsKindOfPath("C:\\P\\A.Srp"), hourlux::KindNonHourly);
    EXPECT_EQ(ResultsKindOfPath("C:\\W\\X.BIN"), hourlux::KindWeather);
    EXPECT_EQ(ResultsKindOfPath("C:\\P.D\\A"), hourlux::KindOther);
    // FileExists gives 1 or 0.
    EXPECT_EQ(FileExists("C:\\VELORA\\LUMIRA.INI"), 1);
    EXPECT_EQ(FileExists("C:\\VELORA\\NONE.INI"), 0);
}

TEST_F(ReportModel, PackingKeepsEachSeriesOnItsFileAndProjectsTogether)
{
    CLumiraDoc doc;
    CLumiraDocHeader& h = doc.m_header;
    // A hourly, B hourly, A non-hourly, and a weather file no series uses.
    OpenResultsFile("C:\\P\\A\\A.LIN");
    OpenResultsFile("C:\\W\\CHICAGO.BIN");
    OpenResultsFile("C:\\P\\B\\B.LIN");
    OpenResultsFile("c:\\p\\a\\a.LRP");
    h.NumSources = 3;
    // Three sources: a run, a weather file and a second run.
    for (const char* label : {"Project / Run:", "Weather File:", "Project / Run:"})
        h.SourceLabels.Add(label);
    const struct {
        int16_t source, extension;
        const char* label;
    } files[] = {
        {1, 0, "Hourly Loads:"}, {2, 5, "Weather:"}, {3, 0, "Hourly Loads:"}, {1, 2, "Non-Hrly Loads:"}};
    for (const auto& f : files) {
        h.FileSource.Add(f.source);
        h.FileExtension.Add(f.extension);
        h.FileLabel.Add(f.label);
    }
    h.NumFiles = 4;
    auto* page = new CLumiraPage;
    doc.m_pages.Add(page);
    auto* graph = new CLumiraGraph("Graph1", 0, 0, 1, 1);
    page->m_objects.Add(graph);
    Assign(*graph, 0, 0);
    Assign(*graph, 1, 2);
    graph->m_request.hasKeySeries = 1;
    graph->m_request.series[12].slot = 3; // A's non-hourly file, by its key series only
    auto* table = new CLumiraTable("Table1", 0, 0, 1, 1);
    page->m_objects.Add(table);
    // The table uses slot 2 only; row 1 has no slot.
    Assign(*table, 0, 2);
    Assign(*table, 1, -1);
    table->m_request.series[5].slot = 1; // beyond the rows in use: not a user

    // The unused weather file is dropped, and A's two files are put together: a.LRP matches A's
    // folder despite its lower case. The slots map 0→0, 3→1, 2→2, and every series, the key series
    // included, is renumbered.
    doc.PackResultsFiles();

    ASSERT_EQ(CountResultsFiles(), 3);
    EXPECT_STREQ(ResultsFiles[0]->fileName, "A.LIN");
    EXPECT_STREQ(ResultsFiles[1]->fileName, "a.LRP");
    EXPECT_STREQ(ResultsFiles[2]->fileName, "B.LIN");
    EXPECT_EQ(graph->m_request.series[0].slot, 0);
    EXPECT_EQ(graph->m_request.series[1].slot, 2);
    EXPECT_EQ(graph->m_request.series[12].slot, 1) << "the key series keeps its file";
    EXPECT_EQ(table->m_request.series[0].slot, 2);
    EXPECT_EQ(table->m_request.series[1].slot, -1);
    // The weather source goes with its file, so B's run becomes source 2 and the files' sources
    // read 1, 1, 2.
    EXPECT_EQ(h.NumSources, 2);
    ASSERT_EQ(h.SourceLabels.GetSize(), 2);
    EXPECT_STREQ(h.SourceLabels[1], "Project / Run:");
    EXPECT_EQ(h.NumFiles, 3);
    EXPECT_EQ(Shorts(h.FileSource), (std::vector<int16_t>{1, 1, 2}));
    EXPECT_EQ(Shorts(h.FileExtension), (std::vector<int16_t>{0, 2, 0}));
    EXPECT_STREQ(h.FileLabel[1], "Non-Hrly Loads:");

    // Already packed files stay where they are, so a second pass leaves the same table.
    doc.PackResultsFiles();
    EXPECT_EQ(CountResultsFiles(), 3) << "packing twice changes nothing";
    EXPECT_EQ(Shorts(h.FileSource), (std::vector<int16_t>{1, 1, 2}));
    CloseAllResultsFiles();
}

TEST_F(ReportModel, ANewReportTakesTheDefaultPrinterInLandscape)
{
    CLumiraDoc doc;
    EXPECT_EQ(doc.m_nOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(doc.m_nPaperSize, DMPAPER_LETTER);
    // Width and height are in hundredths of an inch: letter paper is 279 whole millimetres long,
    // 279 / 25.4 = 10.98 inches, and 8.5 inches wide.
    EXPECT_EQ(doc.m_nPageWidth, 1098) << "279 whole millimetres";
    EXPECT_EQ(doc.m_nPageHeight, 850);
    EXPECT_EQ(doc.m_nPrintInBW, 1);
    EXPECT_EQ(doc.m_nDataMissing, 0);
    EXPECT_EQ(doc.m_pages.GetSize(), 0);

    doc.m_header.Name = "R";
    doc.m_pages.Add(new CLumiraPage);
    doc.m_nPrintInBW = 0;
    // Clears the name and the pages and puts printing in black and white back to 1.
    doc.DeleteContents();
    EXPECT_TRUE(doc.m_header.Name.IsEmpty());
    EXPECT_EQ(doc.m_pages.GetSize(), 0);
    EXPECT_EQ(doc.m_nPrintInBW, 1);
}

TEST_F(ReportModel, PrintInBlackAndWhiteTogglesAndMarksTheReportChanged)
{
    CLumiraDoc doc;
    // The command toggles the flag, 1 to 0 and back, and marks the document modified.
    ASSERT_TRUE(doc.OnCmdMsg(ID_FILE_PRINT_BW, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(doc.m_nPrintInBW, 0);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.OnCmdMsg(ID_FILE_PRINT_BW, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(doc.m_nPrintInBW, 1);
}

TEST_F(ReportModel, ASavedReportPutsItsProjectsAndWeatherFirstInTheSelectedLists)
{
    const char* ini = "Lumira.INI";
    ASSERT_TRUE(WritePrivateProfileString("SelectedResults", "NumEntries", "3", ini));
    ASSERT_TRUE(WritePrivateProfileString("SelectedResults", "Entry1", "C:\\P\\OLD\\OLD.VLP", ini));
    ASSERT_TRUE(WritePrivateProfileString("SelectedResults", "Entry2", "c:\\p\\a\\a.vlp", ini));
    ASSERT_TRUE(WritePrivateProfileString("SelectedResults", "Entry3", "C:\\P\\C\\C.VLP", ini));
    ASSERT_TRUE(WritePrivateProfileString("SelectedWeather", "NumEntries", "1", ini));
    ASSERT_TRUE(WritePrivateProfileString("SelectedWeather", "Entry1", "C:\\W\\OLD.BIN", ini));
    // The recent-results setting is 4, the number of entries this test expects.
    ASSERT_TRUE(WriteReviewIniInt("options", "RecentResults", 4));
    // Two results files of project A, one weather file and one of project B.
    OpenResultsFile("C:\\P\\A\\A.LIN");
    OpenResultsFile("C:\\P\\A\\A.LRP");
    OpenResultsFile("C:\\W\\CHICAGO.BIN");
    OpenResultsFile("C:\\P\\B\\B.SRP");
    CLumiraDoc doc;
    doc.SetPathName("C:\\VELORA\\REPORTS\\R.RPT", FALSE);
    // Each results file's path becomes its project file with a lower-case .vlp ending: B.SRP gives
    // B.vlp, and A.LIN and A.LRP both give A.vlp, listed once. The project files go in front of
    // the old entries, starting from the last slot, and the old entry for A is dropped despite its
    // letter case. The weather file goes in front of OLD.BIN the same way.
    CLumiraDoc::UpdateSelectedFiles(&doc);
    auto entry = [&](const char* section, const char* key) {
        // 261 characters, enough for a full Windows path and its end mark.
        char value[261] = "";
        GetPrivateProfileString(section, key, "", value, sizeof value, ini);
        return std::string(value);
    };
    EXPECT_EQ(entry("SelectedReport", "FileName"), "C:\\VELORA\\REPORTS\\R.RPT");
    EXPECT_EQ(entry("SelectedResults", "NumEntries"), "4");
    EXPECT_EQ(entry("SelectedResults", "Entry1"), "C:\\P\\B\\B.vlp") << "from the last slot back";
    EXPECT_EQ(entry("SelectedResults", "Entry2"), "C:\\P\\A\\A.vlp");
    EXPECT_EQ(entry("SelectedResults", "Entry3"), "C:\\P\\OLD\\OLD.VLP");
    EXPECT_EQ(entry("SelectedResults", "Entry4"), "C:\\P\\C\\C.VLP") << "A's older entry is not repeated";
    EXPECT_EQ(entry("SelectedWeather", "NumEntries"), "2");
    EXPECT_EQ(entry("SelectedWeather", "Entry1"), "C:\\W\\CHICAGO.bin");
    EXPECT_EQ(entry("SelectedWeather", "Entry2"), "C:\\W\\OLD.BIN");
    CloseAllResultsFiles();
}

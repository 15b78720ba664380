// The graph drawn through the kit: the value axes' automatic scaling, and
// the calls a drawing makes, read from the kit's call log.
#include "drawingfixture.h"

#include "draw/graphdraw.h"

#include <cmath>

using namespace graphkit::entry;

namespace {

// Fixture whose tests build graphs, load series, draw, and then read the kit's calls from the
// inherited log through Calls and Texts.
class GraphDrawing : public KitDrawing {
protected:
    // A graph of the given type with that type's defaults.
    static std::unique_ptr<CLumiraGraph> Graph(int16_t type)
    {
        // The graph spans 0 to 1 on both sides, so the kit positions checked below come out as
        // fractions multiplied by W and H.
        auto graph = std::make_unique<CLumiraGraph>("G", 0.0, 0.0, 1.0, 1.0);
        graph->SetGraphType(type);
        // The defaults depend on the graph type, so SetGraphType has to run first.
        graph->ApplyGraphTypeDefaults(0);
        return graph;
    }
};

// One row of the Y scale table: the input series and axis settings, then the expected maximum,
// minimum, step, division count n and minor ticks.
struct ScaleCase {
    const char* what;
    std::vector<std::vector<double>> series;
    double yMax, yMin;
    int16_t divisions;
    double maximum, minimum, step;
    int16_t n, minorTicks;
};

} // namespace

TEST_F(GraphDrawing, AutomaticScalesHoldTheDataAndZero)
{
    // Worked rows: 3 to 47 scales from 0 to 50 in steps of 10, which gives 5 divisions and takes
    // in zero. -5 to -2 gives -6 to 1 in steps of 1, which is 7 divisions. A maximum of exactly
    // 100 adds one step and reaches 110. An explicit 0 to 100 in 4 divisions gives a step of 25.
    // The -99999 value is left out, so 20 and 30 give 0 to 40.
    const ScaleCase cases[] = {
        {"3 to 47", {Ramp(10, 3, 47)}, NotSet, NotSet, -1, 50, 0, 10, 5, 4},
        {"-5 to -2", {Ramp(4, -5, -2)}, NotSet, NotSet, -1, 1, -6, 1, 7, 4},
        {"up to 25,000", {Ramp(5, 0, 25000)}, NotSet, NotSet, -1, 30000, 0, 10000, 3, 4},
        {"exactly 100", {Ramp(3, 0, 100)}, NotSet, NotSet, -1, 110, 0, 10, 11, 2},
        {"exactly -100", {Ramp(3, -100, 0)}, NotSet, NotSet, -1, 10, -110, 10, 12, 2},
        {"0.3", {Ramp(4, 0, 0.3)}, NotSet, NotSet, -1, 0.4, 0, 0.1, 4, 4},
        {"0 divisions are automatic", {Ramp(10, 3, 47)}, NotSet, NotSet, 0, 50, 0, 10, 5, 4},
        {"max not above min is automatic", {Ramp(10, 3, 47)}, 5, 10, -1, 50, 0, 10, 5, 4},
        {"explicit range and divisions", {Ramp(3, 1, 2)}, 100, 0, 4, 100, 0, 25, 4, 4},
        {"missing values left out", {{-99999.0, 20, 30}}, NotSet, NotSet, -1, 40, 0, 10, 4, 4},
    };
    // A fresh graph for each row keeps one row's settings out of the next.
    for (const ScaleCase& c : cases) {
        auto graph = Graph(5);
        Load(*graph, c.series);
        // NotSet leaves the range automatic. A maximum not above the minimum (5 over 10) also
        // falls back to automatic, as do 0 or -1 divisions.
        graph->m_yMax = c.yMax;
        graph->m_yMin = c.yMin;
        graph->m_yAxis.divisions = c.divisions;
        const AxisScales scales = ComputeAxisScales(*graph);
        // The tolerance is relative to the expected value, plus a tiny absolute part so that an
        // expected 0 still gets a nonzero tolerance.
        EXPECT_NEAR(scales.y.maximum, c.maximum, 1e-9 * std::fabs(c.maximum) + 1e-12) << c.what;
        EXPECT_NEAR(scales.y.minimum, c.minimum, 1e-9 * std::fabs(c.minimum) + 1e-12) << c.what;
        EXPECT_NEAR(scales.y.step, c.step, 1e-9 * c.step) << c.what;
        EXPECT_EQ(scales.y.divisions, c.n) << c.what;
        EXPECT_EQ(scales.y.minorTicks, c.minorTicks) << c.what;
        // None of these graphs has a second axis, so its scale stays at 0.
        EXPECT_EQ(scales.y2.maximum, 0.0) << c.what;
    }
}

TEST_F(GraphDrawing, StackedChartsScaleTheSumsAndTheSecondAxisItsOwnSeries)
{
    // Stacked bars (style bit 2): 30 + 40 at a point.
    auto bars = Graph(2);
    // 30 and 40 sit at the same point in two series. Stacked, they sum to 70, which rounds up to
    // 80.
    Load(*bars, {{30, 10}, {40, 5}});
    EXPECT_DOUBLE_EQ(ComputeAxisScales(*bars).y.maximum, 80);
    bars->m_graphStyle = 0;
    // With m_graphStyle cleared, the largest single value 40 sits exactly on a step, so one more
    // step is added and the maximum is 50.
    EXPECT_DOUBLE_EQ(ComputeAxisScales(*bars).y.maximum, 50);

    auto lines = Graph(5);
    Load(*lines, {{30, 10}, {400, 500}});
    // With w55 set on series 1 and the second axis on, 400 and 500 leave the Y scale (30 gives 40)
    // and scale Y2 instead (500 gives 600).
    lines->m_request.series[1].w55 = 1;
    lines->m_hasY2Axis = 1;
    const AxisScales scales = ComputeAxisScales(*lines);
    EXPECT_DOUBLE_EQ(scales.y.maximum, 40);
    EXPECT_DOUBLE_EQ(scales.y2.maximum, 600);
}

TEST_F(GraphDrawing, HourlyAndDailyPointsGiveTheirXDivisions)
{
    // Point counts and the X divisions they give: 168 hours give 7 divisions with 4 minor ticks,
    // 365 days give 12, 744 give 31, and 24 give 24.
    const struct {
        int points;
        double divisions, minorTicks;
    } cases[] = {{168, 7, 4}, {365, 12, 0}, {744, 31, 0}, {24, 24, 0}};
    for (const auto& c : cases) {
        auto graph = Graph(5);
        Load(*graph, {Ramp(c.points, 1, 9)});
        // Clearing the log leaves only this Draw's calls for Calls to find.
        log.clear();
        EXPECT_TRUE(graph->Draw());
        const auto axes = Calls(Axis);
        // The X axis call comes first; its numbers 4 and 5 hold the divisions and minor ticks.
        ASSERT_EQ(axes.size(), 2u) << c.points;
        EXPECT_EQ(axes[0].numbers[4], c.divisions) << c.points;
        EXPECT_EQ(axes[0].numbers[5], c.minorTicks) << c.points;
        // The point spacing is the X axis length shared out among the points.
        EXPECT_NEAR(graph->m_pointSpacing, graph->m_xAxis.length / c.points, 1e-12);
    }
}

TEST_F(GraphDrawing, ALineGraphDrawsItsPartsInOrder)
{
    auto graph = Graph(5);
    graph->m_title1.text = "Loads";
    graph->m_legend.labels = {"A", "B"};
    graph->m_legend.visible = 1;
    // The values run from -5 to -2, which scales to -6 to 1. The -99999 in series 1 is a missing
    // value, and w0 is set on series 0 only.
    Load(*graph, {{-5, -4, -3, -2}, {-2, -99999.0, -3, -4}});
    graph->m_request.series[0].w0 = 1;
    EXPECT_TRUE(graph->Draw());

    // What is drawn, without the fonts and measures it takes.
    std::vector<WORD> order;
    // Fonts and text measures are dropped so that the order shows only what is drawn.
    for (const KitCall& call : log)
        if (call.entry != Font && call.entry != FontFace && call.entry != ViewportWidth &&
            call.entry != ViewportHeight && call.entry != CharacterHeight && call.entry != TextWidth &&
            call.entry != TextHeight)
            order.push_back(call.entry);
    // For a line graph, both Axis calls come after the chart, unlike the 3-D kinds below.
    const std::vector<WORD> expected{Text,    NumbersAlongY, Legend, DataSize, Flags, ValueScale, Patterns,
                                     Colours, Symbols,       Values, Lines,    Axis,  Axis};
    EXPECT_EQ(order, expected);

    // -6 to 1: the X axis stands on the zero line, 6/7 up the Y axis.
    const double b = graph->m_originY;
    const auto axes = Calls(Axis);
    // The span -6 to 1 is 7 units, and zero is 6 of them up, so the X axis sits 6/7 of the way up
    // the Y axis.
    EXPECT_NEAR(axes[0].numbers[1], H * (b + graph->m_yAxis.length * 6 / 7), 1e-6);
    EXPECT_EQ(axes[1].numbers[4], 7);
    // Y labels from -6 in steps of 1, eight of them.
    const KitCall labels = Calls(NumbersAlongY).at(0);
    // Numbers 5, 6 and 8 hold the first label, the step and the label count: 7 divisions give 8
    // labels.
    EXPECT_EQ(labels.numbers[5], -6);
    EXPECT_EQ(labels.numbers[6], 1);
    EXPECT_EQ(labels.numbers[8], 8);
    // The data point by point, the missing value flagged; the range takes
    // in 0, so the series that takes part is not shifted.
    const KitCall values = Calls(Values).at(0);
    // 4 points and 2 series, then the values interleaved point by point: -5 and -2 form the first
    // point.
    EXPECT_EQ(values.numbers[0], 4);
    EXPECT_EQ(values.numbers[1], 2);
    const std::vector<double> block(values.numbers.begin() + 2, values.numbers.end());
    EXPECT_EQ(block, (std::vector<double>{-5, -2, -4, -99999.0, -3, -3, -2, -4}));
    const KitCall flags = Calls(Flags).at(0);
    EXPECT_EQ(flags.numbers[0], 8);
    EXPECT_EQ(flags.numbers[4], 256);
    EXPECT_EQ(flags.numbers[3], 0);
    const KitCall chart = Calls(Lines).at(0);
    // The chart starts half a point spacing in from the origin, on the zero line.
    EXPECT_NEAR(chart.numbers[0], W * (graph->m_originX + 0.5 * graph->m_pointSpacing), 1e-6);
    EXPECT_NEAR(chart.numbers[1], H * (b + graph->m_yAxis.length * 6 / 7), 1e-6);
}

TEST_F(GraphDrawing, LargeValuesAreLabelledInThousandsWithANote)
{
    auto graph = Graph(5);
    // 0 to 25,000 scales to 30,000 in steps of 10,000. The labels read 0 and 10 in thousands, four
    // of them, and the only text drawn is the note.
    Load(*graph, {Ramp(5, 0, 25000)});
    graph->Draw();
    const KitCall labels = Calls(NumbersAlongY).at(0);
    EXPECT_EQ(labels.numbers[5], 0);
    EXPECT_EQ(labels.numbers[6], 10);
    EXPECT_EQ(labels.numbers[8], 4);
    EXPECT_EQ(Texts(), std::vector<std::string>{"(x000)"});
    EXPECT_EQ(Calls(Text).at(0).numbers[3], 266);
}

TEST_F(GraphDrawing, OffsetsShiftTakingPartSeriesIntoARangeAwayFromZero)
{
    auto graph = Graph(5);
    // The range 40 to 70 leaves out zero. Series 0 (w0 set) is shifted down by the minimum, so 50
    // and 60 become 10 and 20, while series 1 keeps 55 and 58.
    Load(*graph, {{50, 60}, {55, 58}});
    graph->m_yMin = 40;
    graph->m_yMax = 70;
    graph->m_request.series[0].w0 = 1;
    graph->m_request.series[1].w0 = 0;
    graph->Draw();
    const KitCall values = Calls(Values).at(0);
    const std::vector<double> block(values.numbers.begin() + 2, values.numbers.end());
    EXPECT_EQ(block, (std::vector<double>{10, 55, 20, 58}));
    // The value scale is the Y axis height per unit over the 30-unit span.
    EXPECT_NEAR(Calls(ValueScale).at(0).numbers[0], graph->m_yAxis.length * H / 30, 1e-9);
}

TEST_F(GraphDrawing, APieTakesAbsoluteValuesSeriesBySeriesAndDrawsNoAxes)
{
    auto graph = Graph(9);
    // Three series of one point each. The -3 is passed as 3, and the pie's radius is 0.45 of the
    // smaller side.
    Load(*graph, {{-3}, {4}, {5}});
    EXPECT_TRUE(graph->Draw());
    EXPECT_TRUE(Calls(Axis).empty());
    EXPECT_TRUE(Calls(NumbersAlongY).empty());
    EXPECT_TRUE(Calls(ValueScale).empty());
    const KitCall size = Calls(DataSize).at(0);
    EXPECT_EQ(size.numbers, (std::vector<double>{3, 1}));
    const KitCall values = Calls(Values).at(0);
    EXPECT_EQ(values.numbers, (std::vector<double>{3, 1, 3, 4, 5}));
    const KitCall pie = Calls(graphkit::entry::Pie).at(0);
    EXPECT_NEAR(pie.numbers[2], 0.45 * std::min(W, H), 1e-6);
}

TEST_F(GraphDrawing, WithoutDataOnlyTitlesAndBareAxesAreDrawn)
{
    auto graph = Graph(5);
    graph->m_title1.text = "Nothing loaded";
    // Draw reports false when no data is loaded. Only the title is drawn, the axes get 10
    // divisions and no minor ticks, and no values are passed.
    EXPECT_FALSE(graph->Draw());
    EXPECT_EQ(Texts(), std::vector<std::string>{"Nothing loaded"});
    const auto axes = Calls(Axis);
    ASSERT_EQ(axes.size(), 2u);
    for (const KitCall& axis : axes) {
        EXPECT_EQ(axis.numbers[4], 10);
        EXPECT_EQ(axis.numbers[5], 0);
    }
    EXPECT_TRUE(Calls(Values).empty());
}

TEST_F(GraphDrawing, ATableTypeDrawsACrossedFrame)
{
    auto graph = Graph(13);
    Load(*graph, {{1, 2}});
    graph->Draw();
    // A frame over the whole area, then a second line from the top left corner to the bottom
    // right.
    EXPECT_EQ(Calls(graphkit::entry::Rectangle).at(0).numbers, (std::vector<double>{0, 0, W, H, 1, 0}));
    const auto lines = Calls(Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].numbers, (std::vector<double>{0, H, W, 0, 0, 0, 0}));
}

TEST_F(GraphDrawing, ThreeDBarsMarkTheColoursHandedToTheKitOnly)
{
    auto graph = Graph(3);
    Load(*graph, {{1, 2}, {3, 4}});
    // The bits set here and the 256 mark must reach the kit without being written back. Drawing
    // twice shows that the mark does not pile up in m_seriesColor or m_seriesAux.
    graph->m_seriesAux[0] = 256 | 1;
    const auto stored = graph->m_seriesColor;
    const auto aux = graph->m_seriesAux;
    graph->Draw();
    graph->Draw();
    EXPECT_EQ(graph->m_seriesColor, stored);
    EXPECT_EQ(graph->m_seriesAux, aux);
    const KitCall colours = Calls(Colours).back();
    EXPECT_EQ(colours.numbers[1], stored[0] | 256);
    EXPECT_EQ(Calls(Flags).back().numbers[1], 1);
    // Axes before the chart for the 3-D kinds.
    EXPECT_LT(std::find_if(log.begin(), log.end(), [](auto& c) { return c.entry == Axis3D; }) - log.begin(),
              std::find_if(log.begin(), log.end(), [](auto& c) { return c.entry == Bars3D; }) - log.begin());
}

TEST_F(GraphDrawing, AYearOfHourlyValuesOfTwelveSeriesRegroupsPastSixteenBits)
{
    auto graph = Graph(5);
    std::vector<std::vector<double>> series;
    for (int k = 0; k < 12; ++k)
        series.push_back(std::vector<double>(8760, k + 1));
    Load(*graph, series);
    graph->m_pointGroups = 12;
    EXPECT_TRUE(graph->Draw());
    EXPECT_EQ(Calls(DataSize).at(0).numbers, (std::vector<double>{12, 8760}));
    const KitCall values = Calls(Values).at(0);
    ASSERT_EQ(values.numbers.size(), 2u + 12 * 8760);
    // Point 1 holds the second series' year, value by value.
    EXPECT_EQ(values.numbers[2 + 8760], 2);
    EXPECT_EQ(values.numbers[2 + 12 * 8760 - 1], 12);
    // More words than 16 bits count: the kit knows missing values by value.
    EXPECT_TRUE(Calls(Flags).empty());
}

TEST_F(GraphDrawing, LabelsAndAxesGoToTheKitByStyleAndType)
{
    LabelSet set;
    set.style = 4;
    // Style 4 draws strings along X, and it fails while no labels are held.
    EXPECT_FALSE(ApplyLabelsToGraph(W, H, 0, set)); // strings wanted, none held
    set.labels = {"Jan", "Feb"};
    set.x = 0.1;
    set.y = 0.2;
    set.spacing = 0.05;
    EXPECT_TRUE(ApplyLabelsToGraph(W, H, 0, set));
    const KitCall strings = Calls(StringsAlongX).at(0);
    // Positions and spacing are fractions multiplied by W: 0.1 gives W*0.1.
    EXPECT_EQ(strings.numbers[0], W * 0.1);
    EXPECT_EQ(strings.numbers[2], W * 0.05);
    EXPECT_EQ(strings.texts, (std::vector<std::string>{"Jan", "Feb"}));
    set.style = 1;
    EXPECT_TRUE(ApplyLabelsToGraph(W, H, 2, set));
    EXPECT_EQ(Calls(NumbersAcross).size(), 1u);
    set.style = 2;
    set.count = 5; // more than the strings held: the kit gets those there are
    EXPECT_TRUE(ApplyLabelsToGraph(W, H, 0, set));
    // A count of 5 against two held strings passes 2.
    EXPECT_EQ(Calls(StringsAcross).at(0).numbers[4], 2);

    AxisRecord axis;
    axis.length = 0.5;
    axis.tick = 0.01;
    axis.flags = 1;
    axis.flags2 = 2;
    EXPECT_TRUE(ApplyAxisToGraph(W, H, 5, 2, false, axis));
    const KitCall plain = Calls(Axis).at(0);
    // The length is taken as a fraction of H and the tick as a fraction of W.
    EXPECT_EQ(plain.numbers[2], H * 0.5);
    EXPECT_EQ(plain.numbers[3], W * 0.01);
    // The two flag words are packed into one number: 1 | (2 << 16) = 131073.
    EXPECT_EQ(plain.numbers[7], double(1 | (2 << 16)));
    axis.axisType = 6;
    EXPECT_TRUE(ApplyAxisToGraph(W, H, 5, 2, false, axis));
    axis.axisType = 7;
    EXPECT_FALSE(ApplyAxisToGraph(W, H, 5, 2, false, axis));
    // Type 6 succeeds without an Axis call and type 7 fails, so the plain axis is the only Axis
    // call in the log.
    EXPECT_EQ(Calls(Axis).size(), 1u);
}

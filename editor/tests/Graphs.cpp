// The graph controls on the sample project: a construction's heat transfer
// hour by hour and a glass type's optical properties by angle, as the calls
// the controls make on the graph kit show them.
#include "apphost.h"
#include "screens/kapdlg.h"
#include "screens/kapgraph.h"
#include "screens/screenpaint.h"
#include "vynnames.h"

#include "graphkit/graphkit.h"
#include "panorix/pxcontrol.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using graphkit::entry::Values;

// The numbers of the logged calls of one entry.
std::vector<std::vector<double>> CallsOf(const std::vector<GraphKitCall>& log, WORD entry)
{
    std::vector<std::vector<double>> calls;
    for (const GraphKitCall& call : log)
        if (call.entry == entry)
            calls.push_back(call.numbers);
    return calls;
}

// The values a Values call handed over, after its two counts.
std::vector<double> DataOf(const std::vector<double>& call)
{
    return std::vector<double>(call.begin() + 2, call.end());
}

// The labels along the horizontal axis each stand under their own tick:
// the first at the axis's origin, one a division, one for every tick, the
// first naming point 0.
void ExpectEachLabelUnderItsTick(const std::vector<GraphKitCall>& log)
{
    auto axes = CallsOf(log, graphkit::entry::Axis);
    auto labels = CallsOf(log, graphkit::entry::NumbersAlongX);
    ASSERT_FALSE(axes.empty());
    ASSERT_FALSE(labels.empty());
    // x, y, length, tick, divisions; x, y, spacing, 0, 0, first, step,
    // decimals, count.
    const std::vector<double>& axis = axes.front();
    const std::vector<double>& along = labels.back();
    EXPECT_NEAR(along[0], axis[0], 1e-9) << "the first label under the first tick";
    EXPECT_NEAR(along[2], axis[2] / axis[4], 1e-9) << "a label a division";
    EXPECT_EQ(along[5], 0) << "the first label names the first point";
    EXPECT_EQ(along[8], axis[4] + 1) << "every tick its label";
}

class Graphs : public AppHost {
protected:
    void SetUp() override
    {
        AppHost::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOnSample());
        SetGraphKitCallLog(&log);
    }
    void TearDown() override
    {
        SetGraphKitCallLog(nullptr);
        if (frame && frame->GetActiveDocument())
            frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        AppHost::TearDown();
    }
    // A component made the active one of its type, as its creation makes it.
    static void MakeActive(LONG command, LONG reference)
    {
        LONG changes = 0;
        INSERTVYNTREENODE(0, command, reference, &changes);
        ASSERT_TRUE(SETACTIVEVYNREFERENCE(reference, 0, 1));
        ASSERT_EQ(GETACTIVEVYNREFERENCE(command), reference);
    }
    static void SetNumber(LONG command, const char* keyword, LONG reference, float value, SHORT element)
    {
        ASSERT_GT(VYNSETDATA(command, VynKeywordIndex("GLASS-TYPE-CODE", keyword), &value, reference, 0, 0, 0,
                             element, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1),
                  0)
            << keyword << " " << element;
    }

    std::vector<GraphKitCall> log;
};

// A GRAPH record of the kind, as the screen files give one.
CPXControl GraphRecord(int16_t id, LONG command, int16_t kind)
{
    CPXControl record;
    record.m_nType = 25;
    record.m_nID = record.m_nID2 = record.m_nID3 = id;
    record.m_nCommand = static_cast<int16_t>(command);
    record.m_nKeyword = kind;
    record.m_nX = 10;
    record.m_nY = 10;
    record.m_nHeight = 130;
    record.m_nWidth = 560;
    return record;
}

// The heat transfer and its running sum at hours 0 to 20 by hand: the
// response values as long as there are any (at most 20), then each hour the
// one before times the ratio.
std::vector<double> ExpectedHeatTransfer(const std::vector<float>& response, float ratio)
{
    std::vector<double> expected{0, 0};
    double transfer = 0, sum = 0;
    for (size_t hour = 1; hour <= 20; ++hour) {
        transfer = hour <= response.size() ? std::fabs(response[hour - 1]) : transfer * ratio;
        sum += transfer;
        expected.push_back(transfer);
        expected.push_back(sum);
    }
    return expected;
}

} // namespace

// The construction graph of the active construction, painted on a window of
// the frame for response blocks of 5, 25 and no values: the hours after the
// response continue with the common ratio, the graph shows 20 hours at most,
// and its value axis follows the last running sum. Closing the window
// closes the kit's graph.
TEST_F(Graphs, TheConstructionGraphContinuesTheResponseWithTheCommonRatio)
{
    LONG construction = VynCommandIndex("CONSTRUCTION");
    LONG wall = GETVYNFIRSTREFERENCEINDEX(construction);
    ASSERT_GT(wall, 0);
    ASSERT_NO_FATAL_FAILURE(MakeActive(construction, wall));
    auto* block = static_cast<std::byte*>(VYNGETAAPTRVIANSAVE(construction, 0, wall, 0));
    ASSERT_NE(block, nullptr);
    int32_t computed = 0;
    std::memcpy(&computed, block + 4, 4);
    ASSERT_GE(computed, 8) << "room for the values written below";

    struct Case {
        std::vector<float> response;
        float ratio;
        int16_t divisions;
        double step;
    };
    // 15 + 5 (1 - 0.5^15): rounded to 20 in steps of 10.
    const Case cases[] = {{{1, -2, 3, -4, 5}, 0.5f, 2, 10.0}};
    for (const Case& c : cases) {
        auto count = static_cast<int32_t>(c.response.size());
        std::memcpy(block + 4, &count, 4);
        std::memcpy(block + 8, &c.ratio, 4);
        std::memcpy(block + 12, c.response.data(), 4 * c.response.size());
        log.clear();
        auto* graph = new CKAPGraph;
        ASSERT_TRUE(graph->Create(frame->GetActiveView(),
                                  GraphRecord(26102, construction, ConstructionGraphKind), 1));
        EXPECT_GE(graph->m_nGraphHandle, 0);
        int16_t handle = graph->m_nGraphHandle;
        graph->Invalidate();
        graph->UpdateWindow();

        std::vector<WORD> entries;
        for (const GraphKitCall& call : log)
            entries.push_back(call.entry);
        EXPECT_EQ(entries, (std::vector<WORD>{161, 162, 160, 8,  21, 22, 47,  11,  83,  82,
                                              41,  41,  79,  80, 51, 48, 144, 141, 139, 58}));
        auto values = CallsOf(log, Values);
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(values[0][0], 21);
        EXPECT_EQ(values[0][1], 2);
        std::vector<double> expected = ExpectedHeatTransfer(c.response, c.ratio);
        std::vector<double> drawn = DataOf(values[0]);
        ASSERT_EQ(drawn.size(), expected.size());
        for (size_t k = 0; k < drawn.size(); ++k)
            EXPECT_NEAR(drawn[k], expected[k], 1e-5) << "hour " << k / 2 << (k % 2 ? " sum" : "");
        // The vertical axis and its labels: d divisions of the step, d + 1
        // labels with 2 decimals.
        auto axes = CallsOf(log, graphkit::entry::Axis);
        ASSERT_EQ(axes.size(), 2u);
        EXPECT_EQ(axes[0][4], 20) << "the hours";
        ExpectEachLabelUnderItsTick(log);
        EXPECT_EQ(axes[1][4], c.divisions);
        auto labels = CallsOf(log, graphkit::entry::NumbersAlongY);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_NEAR(labels[0][6], c.step, 1e-9);
        EXPECT_EQ(labels[0][7], 2);
        EXPECT_EQ(labels[0][8], c.divisions + 1);
        auto legend =
            std::find_if(log.begin(), log.end(), [](const GraphKitCall& call) { return call.entry == 82; });
        ASSERT_NE(legend, log.end());
        EXPECT_EQ(legend->texts,
                  (std::vector<std::string>{"Heat Transfer at Hour X", "Cumulative Heat Transfer"}));

        log.clear();
        graph->DestroyWindow();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].entry, 5);
        EXPECT_EQ(log[0].numbers, std::vector<double>{double(handle)});
    }
    std::memcpy(block + 4, &computed, 4);
}

// A construction without layers has no response: its graph opens on the
// window but draws nothing.
TEST_F(Graphs, AConstructionWithoutAResponseDrawsNothing)
{
    LONG construction = VynCommandIndex("CONSTRUCTION");
    LONG bare = VYNCREATEOBJECT(construction, 0, "Bare");
    ASSERT_GT(bare, 0);
    ASSERT_NO_FATAL_FAILURE(MakeActive(construction, bare));
    ASSERT_EQ(VYNGETAAPTRVIANSAVE(construction, 0, bare, 0), nullptr);
    auto* graph = new CKAPGraph;
    ASSERT_TRUE(
        graph->Create(frame->GetActiveView(), GraphRecord(26102, construction, ConstructionGraphKind), 1));
    graph->Invalidate();
    graph->UpdateWindow();
    std::vector<WORD> entries;
    for (const GraphKitCall& call : log)
        entries.push_back(call.entry);
    EXPECT_EQ(entries, (std::vector<WORD>{161, 162, 160}));
    graph->DestroyWindow();
}

// The heat transfer of at most 20 response values, the rest of the hours
// continuing from the last one shown.
TEST(ConstructionHeatTransfer, ShowsAtMostTwentyResponseValuesThenTheCommonRatio)
{
    struct Case {
        int32_t count;
        std::vector<float> response;
        float ratio;
    };
    const Case cases[] = {
        {25, std::vector<float>(25, -1.0f), 0.5f},
        {0, {}, 0.5f},
        {2, {4, 2}, 0.25f},
    };
    for (const Case& c : cases) {
        GraphValues data = ConstructionHeatTransfer({c.count, c.ratio, c.response});
        EXPECT_EQ(data.points, 21);
        EXPECT_EQ(data.series, 2);
        std::vector<float> shown(c.response.begin(),
                                 c.response.begin() + std::min<size_t>(c.response.size(), 20));
        std::vector<double> expected = ExpectedHeatTransfer(shown, c.ratio);
        ASSERT_EQ(data.values.size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k)
            EXPECT_NEAR(data.values[k], expected[k], 1e-9) << c.count << ": hour " << k / 2;
    }
}

// The value axis of the construction graph: rounded up, at most 5 divisions
// (halved with a doubled step), and one division however the rounding ends.
TEST(ConstructionValueAxis, RoundsTheLastSumIntoAtMostFiveDivisions)
{
    constexpr double Infinite = std::numeric_limits<double>::infinity();
    struct Case {
        double last;
        double maximum, step;
        int16_t divisions;
    };
    const Case cases[] = {
        {19.9998, 20, 10, 2},
        {73, 80, 20, 4},
        {4.2, 5, 1, 5},
        {0.37, 0.4, 0.1, 4},
        {Infinite, Infinite, Infinite, 1},
    };
    auto near = [](double a, double b) { return a == b || std::fabs(a - b) <= 1e-9 * std::fabs(b); };
    for (const Case& c : cases) {
        ValueAxis axis = ConstructionValueAxis(c.last);
        EXPECT_EQ(axis.minimum, 0) << c.last;
        EXPECT_TRUE(near(axis.maximum, c.maximum)) << c.last << ": " << axis.maximum;
        EXPECT_TRUE(near(axis.step, c.step)) << c.last << ": " << axis.step;
        EXPECT_EQ(axis.divisions, c.divisions) << c.last;
    }
}

// The glass graph of screen dialog 2510 for a glass type of 1.6 and of 1.5
// panes: the first counts two panes' absorptance, the second one; the
// reflectance is what is neither transmitted nor absorbed.
TEST_F(Graphs, TheGlassDialogDrawsTheOpticalPropertiesOfItsPanes)
{
    LONG glass = VynCommandIndex("GLASS-TYPE-CODE");
    LONG reference = VYNCREATEOBJECT(glass, 0, "Graph glass");
    ASSERT_GT(reference, 0);
    ASSERT_NO_FATAL_FAILURE(MakeActive(glass, reference));
    for (SHORT angle = 0; angle < 10; ++angle) {
        ASSERT_NO_FATAL_FAILURE(SetNumber(glass, "TSOL", reference, 0.8f - 0.05f * angle, angle));
        ASSERT_NO_FATAL_FAILURE(SetNumber(glass, "TVIS", reference, 0.9f - 0.05f * angle, angle));
        ASSERT_NO_FATAL_FAILURE(SetNumber(glass, "ABS-1", reference, 0.1f, angle));
        ASSERT_NO_FATAL_FAILURE(SetNumber(glass, "ABS-2", reference, 0.05f, angle));
    }
    struct Case {
        float panes;
        double absorbed;
    };
    for (const Case c : {Case{1.6f, 0.15}, Case{1.5f, 0.1}}) {
        ASSERT_NO_FATAL_FAILURE(SetNumber(glass, "NLAYER", reference, c.panes, 0));
        TESSARORESETMODSTRUCT();
        log.clear();
        bool isGraph = false;
        int colours = 0;
        program.WhenIdle([&] {
            auto* dialog = dynamic_cast<CKAPDlg*>(CWnd::FromHandlePermanent(GetActiveWindow()));
            ASSERT_NE(dialog, nullptr);
            CWnd* graph = dialog->GetDlgItem(26101);
            isGraph = graph && graph->IsKindOf(RUNTIME_CLASS(CKAPGraph));
            if (graph) {
                graph->UpdateWindow();
                // The series in their colours: more than black and white.
                CRect area;
                graph->GetWindowRect(&area);
                for (int y = area.top; y < area.bottom; ++y)
                    for (int x = area.left; x < area.right; ++x) {
                        COLORREF pixel = program.PixelAt(x, y);
                        colours += pixel != RGB(0, 0, 0) && pixel != RGB(255, 255, 255);
                    }
            }
            dialog->PostMessage(WM_PRESSOK);
        });
        frame->NavigateTo(2510);
        EXPECT_TRUE(isGraph) << c.panes;
        EXPECT_GT(colours, 0) << c.panes;
        auto values = CallsOf(log, Values);
        ASSERT_FALSE(values.empty()) << c.panes;
        ASSERT_EQ(values.back().size(), 2u + 40u);
        std::vector<double> drawn = DataOf(values.back());
        for (int angle = 0; angle < 10; ++angle) {
            double solar = 0.8 - 0.05 * angle;
            const double* point = &drawn[static_cast<size_t>(4 * angle)];
            EXPECT_NEAR(point[0], solar, 1e-6) << angle;
            EXPECT_NEAR(point[1], 1 - solar - c.absorbed, 1e-6) << c.panes << " at " << angle;
            EXPECT_NEAR(point[2], c.absorbed, 1e-6) << c.panes << " at " << angle;
            EXPECT_NEAR(point[3], 0.9 - 0.05 * angle, 1e-6) << angle;
        }
        // Angles 0 to 90 in 9 divisions; values 0 to 1 in 5 of 0.2.
        auto labels = CallsOf(log, graphkit::entry::NumbersAlongX);
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels.back()[6], 10);
        ExpectEachLabelUnderItsTick(log);
        auto scale = CallsOf(log, graphkit::entry::NumbersAlongY);
        ASSERT_FALSE(scale.empty());
        EXPECT_DOUBLE_EQ(scale.back()[6], 0.2);
        EXPECT_EQ(scale.back()[8], 6);
    }
}

// A value typed into the glass dialog is drawn at once: the graph is drawn
// again with the dialog's changed values, though none is bound to it.
TEST_F(Graphs, TheGlassGraphFollowsAValueTypedIntoItsDialog)
{
    LONG glass = VynCommandIndex("GLASS-TYPE-CODE");
    LONG tsol = VynKeywordIndex("GLASS-TYPE-CODE", "TSOL");
    LONG reference = VYNCREATEOBJECT(glass, 0, "Edited glass");
    ASSERT_GT(reference, 0);
    ASSERT_NO_FATAL_FAILURE(MakeActive(glass, reference));
    ASSERT_NO_FATAL_FAILURE(SetNumber(glass, "NLAYER", reference, 1, 0));
    for (SHORT angle = 0; angle < 10; ++angle) {
        ASSERT_NO_FATAL_FAILURE(SetNumber(glass, "TSOL", reference, 0.8f - 0.05f * angle, angle));
        ASSERT_NO_FATAL_FAILURE(SetNumber(glass, "TVIS", reference, 0.9f - 0.05f * angle, angle));
        ASSERT_NO_FATAL_FAILURE(SetNumber(glass, "ABS-1", reference, 0.1f, angle));
    }
    TESSARORESETMODSTRUCT();
    auto dialog = [] { return dynamic_cast<CKAPDlg*>(CWnd::FromHandlePermanent(GetActiveWindow())); };
    std::vector<double> before, after;
    auto solarAtNormal = [&](std::vector<double>& into) {
        CWnd* graph = dialog() ? dialog()->GetDlgItem(26101) : nullptr;
        ASSERT_NE(graph, nullptr);
        graph->UpdateWindow();
        auto values = CallsOf(log, Values);
        ASSERT_FALSE(values.empty());
        into = DataOf(values.back());
    };
    program.WhenIdle([&] {
        ASSERT_NO_FATAL_FAILURE(solarAtNormal(before));
        CWnd* edit = nullptr;
        for (CWnd* child = dialog()->GetWindow(GW_CHILD); child && !edit;
             child = child->GetWindow(GW_HWNDNEXT)) {
            const BindingRecord* binding = DataBinding(child);
            if (binding && binding->command == glass && binding->keyword == tsol &&
                (binding->arrayElement == 0 || binding->listElement == 0))
                edit = child;
        }
        ASSERT_NE(edit, nullptr);
        edit->SetFocus();
        edit->SendMessage(EM_SETSEL, 0, MAKELPARAM(0, -1));
        program.TypeText("0.5");
        program.Key(VK_TAB);
    });
    program.WhenIdle([&] {
        ASSERT_NO_FATAL_FAILURE(solarAtNormal(after));
        dialog()->PostMessage(WM_PRESSOK);
    });
    frame->NavigateTo(2510);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    EXPECT_NEAR(before[0], 0.8, 1e-6);
    EXPECT_NEAR(after[0], 0.5, 1e-6);
}

// A glass whose optical keywords hold fewer than 10 elements has no graph;
// a value not given yet is no point, nor are the values computed from it.
TEST_F(Graphs, AGlassGraphNeedsTenAnglesAndShowsNoPointForAMissingValue)
{
    GlassReadings readings;
    readings.elements = 10;
    readings.layers = 1;
    readings.solarTransmittance.assign(10, 0.7f);
    readings.visibleTransmittance.assign(10, 0.8f);
    readings.absorptance = {std::vector<float>(10, 0.1f)};
    readings.solarTransmittance[3] = -99999.0f;
    auto data = GlassOpticalProperties(readings);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->points, 10);
    EXPECT_EQ(data->series, 4);
    EXPECT_NEAR(data->values[1], 0.2, 1e-6);
    const double* missing = &data->values[12];
    EXPECT_EQ(missing[0], graphkit::MissingValue);
    EXPECT_EQ(missing[1], graphkit::MissingValue);
    EXPECT_NEAR(missing[2], 0.1, 1e-6) << "the absorptance is known";
    EXPECT_NEAR(missing[3], 0.8, 1e-6);

    readings.elements = 9;
    EXPECT_FALSE(GlassOpticalProperties(readings).has_value());
}

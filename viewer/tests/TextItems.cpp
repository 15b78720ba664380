// Texts, legends and label lists to the kit, and the run references in
// labels.
#include "drawingfixture.h"

#include "base/shared.h"
#include "draw/textitems.h"
#include "files/resultslists.h"
#include "hourlux/hourlux.h"
#include "projectlist.h"
#include "report/runnames.h"

#include <cstring>

using namespace graphkit::entry;

namespace {

// Fixture for drawing text through the kit. It can also fill the global ResultsFiles slots and
// ProjectList, so that run references in labels have runs to name. TearDown empties both again.
class TextItems : public KitDrawing {
protected:
    void TearDown() override
    {
        // Each slot is deleted and set to null, so the next test neither frees it twice nor reads
        // a stale run. The entries come from the new in OpenRun.
        for (ResultsFileInfo*& info : ResultsFiles) {
            delete info;
            info = nullptr;
        }
        ProjectList.RemoveAll();
        // The globals are cleared before the base fixture tears down.
        KitDrawing::TearDown();
    }
    // The results file of a project open in the slot.
    void OpenRun(int slot, const char* path, const char* projectPath, const char* title)
    {
        auto* info = new ResultsFileInfo{};
        // The path must fit the fixed info->path buffer it is copied into.
        std::strcpy(info->path, path);
        // Slots count from 0: in the run-reference test, slot 0 is the run that ##RUN1 names.
        ResultsFiles[static_cast<size_t>(slot)] = info;
        auto* project = new CProjectListElement;
        project->m_strPath = projectPath;
        project->m_strTitle = title;
        ProjectList.AddTail(project);
    }
    static TextItem Item(const char* text, double x, double y)
    {
        TextItem item(x, y);
        item.text = text;
        return item;
    }
};

} // namespace

TEST_F(TextItems, ATextItemStandsAtItsFractionOfTheBoxInItsFont)
{
    TextItem item = Item("Title", 0.5, 0.98);
    EXPECT_TRUE(DrawTextItem(W, H, item));
    EXPECT_TRUE(Calls(FontFace).empty()); // no face named: the family's
    const KitCall font = Calls(Font).at(0);
    // The size is MulDiv(100, 100, SysFontTenthsPt), that is 10000 divided by the system font's
    // tenths of a point, rounded. A system font of 100 tenths gives 100.
    EXPECT_EQ(font.numbers, (std::vector<double>{2, 0, double(MulDiv(100, 100, SysFontTenthsPt)), 0}));
    const KitCall text = Calls(Text).at(0);
    // The point is the item's fraction times the box: 0.5*W across and 0.98*H up. 274 is the
    // default alignment, centred and hanging from its point.
    EXPECT_EQ(text.numbers, (std::vector<double>{0.5 * W, 0.98 * H, 3, 274, 0}));
    EXPECT_EQ(text.texts, std::vector<std::string>{"Title"});

    log.clear();
    item.font.faceName = "Courier New";
    item.font.family = 3;
    // DrawTextItemAt takes kit coordinates and an explicit alignment (16) instead of the item's
    // fractions and alignment. A named face adds a FontFace call.
    EXPECT_TRUE(DrawTextItemAt(100, 200, 16, item));
    EXPECT_EQ(Calls(FontFace).at(0).texts, std::vector<std::string>{"Courier New"});
    EXPECT_EQ(Calls(Text).at(0).numbers, (std::vector<double>{100, 200, 3, 16, 0}));

    log.clear();
    // A negative fraction or an empty text returns false before any kit call, so not even a font
    // call reaches the log.
    EXPECT_FALSE(DrawTextItem(W, H, Item("Title", -0.1, 0.5)));
    EXPECT_FALSE(DrawTextItem(W, H, Item("", 0.5, 0.5)));
    EXPECT_TRUE(log.empty());
}

TEST_F(TextItems, TheRectangleFollowsTheAlignment)
{
    TextItem item = Item("Monthly loads", 0.5, 0.9);
    ASSERT_TRUE(ApplyFontToGraph(item.font));
    // Measured after ApplyFontToGraph has selected the item's font, with the same 3 and 274 the
    // text is drawn with, so the sizes match what GetTextItemRect uses.
    const auto w = int16_t(GraphKit::TextWidth(3, 274, "Monthly loads"));
    const auto h = int16_t(GraphKit::TextHeight(3, 274, "Monthly loads"));
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    // w/2 is integer division. For w = 81 the centred rect runs from x - 40 to x + 41, keeping its
    // width exactly w.
    const auto x = int16_t(0.5 * W), y = int16_t(0.9 * H);
    // Centred and hanging from its point (274), then left and on it (0).
    EXPECT_EQ(GetTextItemRect(W, H, item),
              (KitRect{int16_t(x - w / 2), y, int16_t(x - w / 2 + w), int16_t(y - h)}));
    item.font.alignment = 4; // right-aligned, bottom
    // Y grows upward. A hanging text has its bottom at y - h, a bottom-aligned one its top at y +
    // h, and right alignment ends the rect at x.
    EXPECT_EQ(GetTextItemRect(W, H, item), (KitRect{int16_t(x - w), int16_t(y + h), x, y}));
    EXPECT_EQ(GetTextItemSize(item), (KitSize{w, h}));
    // An off-box point gives an empty rect, and an empty text a zero size.
    EXPECT_EQ(GetTextItemRect(W, H, Item("Monthly loads", 0.5, -1)), KitRect{});
    EXPECT_EQ(GetTextItemSize(Item("", 0, 0)), KitSize{});
}

// A title placed far off the box, as a damaged report may place it, lies
// at the edge of the kit's 16-bit range rather than wrapped round to the
// other side of the page.
TEST_F(TextItems, ATitlePlacedPastTheKitsRangeStaysAtItsEdge)
{
    // Guards the divisions by W and H below.
    ASSERT_GT(W, 0);
    ASSERT_GT(H, 0);
    // (40000/W + 1)*W is past 40000 for any positive W, beyond INT16_MAX (32767). So both edges
    // are expected clamped to INT16_MAX, not cast round to negative values.
    TextItem item = Item("Monthly loads", 40000 / W + 1, 40000 / H + 1);
    item.font.alignment = 0; // left, on its point
    const KitRect rect = GetTextItemRect(W, H, item);
    EXPECT_EQ(rect.left, INT16_MAX);
    EXPECT_EQ(rect.bottom, INT16_MAX);
}

TEST_F(TextItems, ALegendHandsItsLabelsWithTheGraphsColoursAndPatterns)
{
    std::array<int16_t, 13> colours{9, 12, 10, 1, 7, 2, 13, 4, 11, 3, 14, 5, 6};
    std::array<int16_t, 13> patterns{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2};
    LegendRecord legend;
    legend.labels = {"Cooling", "Heating"};
    EXPECT_FALSE(DrawLegend(W, H, colours, patterns, legend)); // hidden
    legend.visible = 1;
    legend.x = 0.1;
    legend.y = 0.02;
    legend.width = 0.8;
    legend.height = 0.05;
    legend.rows = 1;
    EXPECT_TRUE(DrawLegend(W, H, colours, patterns, legend));
    const KitCall call = Calls(Legend).at(0);
    // After the box come the label count (2) and the rows (1), then four values this test does not
    // set. Then come one colour and one pattern per label, taken from the front of the arrays: 9,
    // 12 and 0, 1.
    EXPECT_EQ(call.numbers,
              (std::vector<double>{0.1 * W, 0.02 * H, 0.8 * W, 0.05 * H, 2, 1, 8, 3, 8, 0, 9, 12, 0, 1}));
    EXPECT_EQ(call.texts, (std::vector<std::string>{"Cooling", "Heating"}));

    // More labels than series colours: the kit gets as many as there are.
    legend.labels.resize(20, "x");
    log.clear();
    EXPECT_TRUE(DrawLegend(W, H, colours, patterns, legend));
    // numbers[4] is the label count handed to the kit.
    EXPECT_EQ(Calls(Legend).at(0).numbers[4], 13);
}

TEST_F(TextItems, LabelsStandAlongOrDownWithTheirLinesOneUnderAnother)
{
    TextLabels labels;
    labels.start = 10;
    labels.spacing = 300;
    labels.labels = {"Jan", "Feb\rPeak"};
    // Along: label n stands at x + start + n*spacing, so 1000 + 10 = 1010 and 1310. The \r splits
    // "Feb\rPeak" into two texts at the same x, so two labels make three calls.
    EXPECT_TRUE(DrawTextLabels(1000, 2000, 20, true, labels));
    auto texts = Calls(Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].numbers[0], 1010);
    EXPECT_EQ(texts[1].numbers[0], 1310);
    EXPECT_EQ(texts[1].texts[0], "Feb");
    EXPECT_EQ(texts[2].texts[0], "Peak");
    EXPECT_EQ(texts[1].numbers[1], 2000);
    // The second line is lowered by the first line's height in the labels' font.
    EXPECT_EQ(texts[2].numbers[1], 2000 - GraphKit::TextHeight(3, 274, "Feb"));
    EXPECT_EQ(texts[2].numbers[3], 20); // the caller's alignment

    log.clear();
    // Down: the offsets go down from y, to 2000 - 10 and 2000 - 310, and x stays at 1000.
    EXPECT_TRUE(DrawTextLabels(1000, 2000, 16, false, labels));
    texts = Calls(Text);
    EXPECT_EQ(texts[0].numbers[1], 2000 - 10);
    EXPECT_EQ(texts[1].numbers[1], 2000 - 310);
    EXPECT_EQ(texts[1].numbers[0], 1000);

    // With no labels nothing is drawn, and the call returns false.
    EXPECT_FALSE(DrawTextLabels(0, 0, 16, false, TextLabels{}));
}

TEST_F(TextItems, TheLabelsExtentSumsAlongAndTakesTheLargestAcross)
{
    TextLabels labels;
    labels.labels = {"Jan", "February\rPeak"};
    ASSERT_TRUE(ApplyFontToGraph(labels.font));
    const double w1 = GraphKit::TextWidth(3, 274, "Jan"), w2 = GraphKit::TextWidth(3, 274, "February\rPeak");
    const double h1 = GraphKit::TextHeight(3, 274, "Jan"),
                 h2 = GraphKit::TextHeight(3, 274, "February\rPeak");
    // Along: each width is scaled by 1.1 and the widths are summed. The height is the larger of
    // 1.1*h1 and twice 1.1*h2, the second label having one \r.
    EXPECT_EQ(GetTextLabelsExtent(true, labels),
              (KitSize{int16_t(1.1 * w1 + 1.1 * w2), int16_t(std::max(1.1 * h1, 2 * 1.1 * h2))}));
    // Down: the larger scaled width wins and the scaled heights add, with the two-line label
    // counted once.
    EXPECT_EQ(GetTextLabelsExtent(false, labels),
              (KitSize{int16_t(std::max(1.1 * w1, 1.1 * w2)), int16_t(1.1 * h1 + 1.1 * h2)}));
    EXPECT_EQ(GetTextLabelsExtent(true, TextLabels{}), KitSize{});
}

TEST_F(TextItems, EveryValidRunReferenceBecomesItsProjectsTitle)
{
    // The run file and the project path differ in case and extension, yet this project's title
    // replaces ##RUN1.
    OpenRun(0, "C:\\RUNS\\TOWER\\TOWER.LIN", "c:\\runs\\tower\\tower.prj", "Sample Office");
    const struct {
        const char* label;
        const char* replaced;
    } cases[] = {
        {"##RUN1 loads", "Sample Office loads"},
        {"##RUN1 against ##RUN1", "Sample Office against Sample Office"},
        {"##RUN2 with one file open", "##RUN2 with one file open"},
        {"##RUN9 and ##RUN1", "##RUN9 and Sample Office"},
        {"ends in ##RUN", "ends in ##RUN"},
        {"no reference", "no reference"},
    };
    // Each reference in a label is replaced, not only the first. ##RUN2 names an empty slot,
    // ##RUN9 one past the open runs, and a bare ##RUN has no digit, so all three stay as written.
    for (const auto& c : cases) {
        CString label = c.label;
        ReplaceRunNames(label);
        EXPECT_STREQ(label, c.replaced);
    }
    // A file of no listed project stays a reference.
    OpenRun(1, "C:\\RUNS\\OTHER.LIN", "c:\\runs\\elsewhere.prj", "Elsewhere");
    CString label = "##RUN2";
    ReplaceRunNames(label);
    EXPECT_STREQ(label, "##RUN2");

    // DrawTextLabels applies the same replacement before it hands the text to the kit.
    TextLabels labels;
    labels.spacing = 100;
    labels.labels = {"##RUN1"};
    log.clear();
    DrawTextLabels(0, 0, 16, true, labels);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Sample Office"});
}

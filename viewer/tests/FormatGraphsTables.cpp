// The graph pages of Format Graphs (Styles and the three Axis pages) and
// the table pages of Format Tables (Styles, Labels, Lines), driven as a
// user drives them: every change goes into the chosen object at once and
// marks the report modified; a value the graph could not draw keeps the
// sheet on its page.
#include "lumirahost.h"

#include "formatsheets.h"
#include "graphpages.h"
#include "lumiradoc.h"
#include "lumiraids.h"
#include "tablepages.h"

#include "harness/messageboxes.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class FormatGraphsTables : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        ASSERT_TRUE(Start());
        // One page: a bar chart with three series, a table of 24 points in
        // three series, a second table and a line graph.
        document = std::make_unique<CLumiraDoc>();
        auto* page = new CLumiraPage;
        auto* bars = new CLumiraGraph("Bars", 0.0, 0.5, 0.5, 0.5);
        bars->m_graphType = 2;
        bars->ApplyGraphTypeDefaults(0);
        bars->m_request.assignedSeries = 3;
        bars->m_seriesColor[0] = 0;
        page->m_objects.Add(bars);
        auto* table = new CLumiraTable("Loads", 0.5, 0.5, 0.5, 0.5);
        table->m_request.pointsPerSeries = 24;
        table->m_request.assignedSeries = 3;
        table->m_columnLabels.labels = {"A", "B", "C"};
        page->m_objects.Add(table);
        auto* other = new CLumiraTable("Totals", 0.0, 0.0, 0.5, 0.5);
        other->m_request.pointsPerSeries = 2;
        other->m_request.assignedSeries = 1;
        other->m_transpose = 1;
        other->m_showGrandTotal = 1;
        other->m_grandTotalKind = 3;
        page->m_objects.Add(other);
        document->m_pages.Add(page);
    }
    void TearDown() override
    {
        sheet.reset();
        document.reset();
        LumiraHost::TearDown();
    }

    // Format Graphs or Format Tables, modeless, on page `tab`.
    template <class Sheet> Sheet& Open(CPropertyPage& (*tab)(Sheet&))
    {
        auto made = std::make_unique<Sheet>(document.get(), int16_t(0), frame);
        Sheet& opened = *made;
        sheet = std::move(made);
        EXPECT_TRUE(sheet->Create(frame));
        program.PumpUntilIdle();
        sheet->SetActivePage(&tab(opened));
        program.PumpUntilIdle();
        return opened;
    }
    CFormatGraphsSheet& Graphs(CPropertyPage& (*tab)(CFormatGraphsSheet&))
    {
        return Open<CFormatGraphsSheet>(tab);
    }
    CFormatTablesSheet& Tables(CPropertyPage& (*tab)(CFormatTablesSheet&))
    {
        return Open<CFormatTablesSheet>(tab);
    }
    CLumiraGraph& Graph() { return *static_cast<CLumiraGraph*>(document->m_pages[0]->m_objects[0]); }
    CLumiraTable& Table(int index = 1)
    {
        return *static_cast<CLumiraTable*>(document->m_pages[0]->m_objects[index]);
    }

    std::unique_ptr<CLumiraDoc> document;
    std::unique_ptr<CFormatObjectsSheet> sheet;
};

CPropertyPage& StylesTab(CFormatGraphsSheet& s) { return s.m_stylesPage; }

} // namespace

TEST_F(FormatGraphsTables, TheSheetsShowTheirPagesInOrder)
{
    CFormatGraphsSheet& graphs = Graphs(StylesTab);
    EXPECT_EQ(graphs.GetPageCount(), 5);
    EXPECT_EQ(graphs.m_stylesPage.m_nSelected, 0);
}

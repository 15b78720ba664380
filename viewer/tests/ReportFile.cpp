// The report file: a report written in the layout of every version is read
// field by field and saved again as the current version, byte for byte as
// the reports/ files say; a full report survives write, read, write; bad
// files are refused whole and failed saves keep the old file; filter files.
#include "lumirahost.h"

#include "files/hourlyfilter.h"
#include "files/textrecordfile.h"
#include "report/datarequest.h"
#include "report/lumiradoc.h"
#include "report/reportpage.h"

#include "harness/messageboxes.h"
#include "harness/scratch.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

namespace {

// Builds the path from the source folder fixed at build time plus viewer/tests/reportfiles, so the
// reference reports are read from the source tree and not from the scratch folder.
std::string Golden(const std::string& name)
{
    return harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) + "/viewer/tests/reportfiles/" + name);
}

// Only the first occurrence is replaced, so each pattern must be unique enough in the text. If the
// pattern is missing, ASSERT_NE fails and returns from this helper alone, leaving the text
// unchanged, and the failure names the missing pattern.
void Replace(std::string& text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

class ReportFile : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        program.Drives().Map('T', scratch.Path());
        ASSERT_TRUE(Start());
    }

    // Opens the bytes as T:\IN.RPT; the message boxes shown.
    std::string Open(CLumiraDoc& doc, const std::string& bytes, BOOL expected = TRUE)
    {
        // The bytes are written to disk first, then opened, and every message box shown during the
        // open is recorded. The returned text is empty when no box appeared, which is what a clean
        // open is checked against.
        scratch.Write("IN.RPT", bytes);
        harness::MessageBoxRecorder boxes;
        EXPECT_EQ(doc.OnOpenDocument("T:\\IN.RPT"), expected) << boxes.Texts();
        return boxes.Texts();
    }
    // The message boxes are recorded only so a failed save explains itself. The file is read back
    // even after a failure, so the caller compares against whatever OUT.RPT then holds.
    std::string Save(CLumiraDoc& doc)
    {
        harness::MessageBoxRecorder boxes;
        EXPECT_TRUE(doc.OnSaveDocument("T:\\OUT.RPT")) << boxes.Texts();
        return scratch.Read("OUT.RPT");
    }

    // Created with the fixture, before SetUp runs, so its path is ready when drive T is mapped to
    // it.
    harness::TemporaryDirectory scratch;
};

// Relies on the layout of the reference reports: the first page's object 0 is the graph.
CLumiraGraph& GraphOf(CLumiraDoc& doc)
{
    return *dynamic_cast<CLumiraGraph*>(doc.m_pages[0]->m_objects[0]);
}
// Object 1 of the first page is the table in the reference reports.
CLumiraTable& TableOf(CLumiraDoc& doc)
{
    return *dynamic_cast<CLumiraTable*>(doc.m_pages[0]->m_objects[1]);
}

} // namespace

TEST_F(ReportFile, EveryVersionReadsFieldByFieldAndSavesAsTheCurrentOne)
{
    // One document serves every version: opening empties it first.
    CLumiraDoc doc;
    // Each reference OFFICE<n>.RPT is opened into the same document. The checks below that depend
    // on the version name the fields a version carries. A field missing from an older layout takes
    // the value shown for it, for example decimals -999 before version 7 and factor 1.0 before
    // version 10.
    for (int version : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
        SCOPED_TRACE(version);
        CString name;
        name.Format("OFFICE%d.RPT", version);
        // An empty result means the open showed no message box at all.
        ASSERT_EQ(Open(doc, Golden(name.str())), "");
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.m_nDataMissing, 1);

        // The envelope and the header.
        EXPECT_EQ(doc.m_nPaperSize, version >= 3 ? DMPAPER_LEGAL : DMPAPER_LETTER);
        EXPECT_EQ(doc.m_nOrientation, DMORIENT_LANDSCAPE);
        // Only the version 0 file opens with the black-and-white flag set.
        EXPECT_EQ(doc.m_nPrintInBW, version >= 1 ? 0 : 1);
        const CLumiraDocHeader& h = doc.m_header;
        EXPECT_STREQ(h.Name, "Office Loads");
        EXPECT_STREQ(h.Description[0], "Monthly cooling, 1995");
        EXPECT_STREQ(h.Description[2], "");
        EXPECT_STREQ(h.Description[3], "Fourth line");
        EXPECT_EQ(h.NumSources, 2);
        EXPECT_STREQ(h.SourceLabels[1], "Weather File:");
        EXPECT_EQ(h.NumFiles, 3);
        ASSERT_EQ(h.FileSource.GetSize(), 3);
        EXPECT_EQ(h.FileSource[1], 1);
        EXPECT_EQ(h.FileSource[2], 2);
        EXPECT_EQ(h.FileExtension[2], 5);
        EXPECT_STREQ(h.FileLabel[1], "Non-Hrly Loads:");
        EXPECT_EQ(h.WeatherYear, 1995);

        // The page.
        ASSERT_EQ(doc.m_pages.GetSize(), 1);
        const CLumiraPage& page = *doc.m_pages[0];
        EXPECT_STREQ(page.m_title1.text, "Office Loads - ##RUN1");
        EXPECT_STREQ(page.m_title1Template, "Office Loads - ##RUN1");
        EXPECT_EQ(page.m_title1.font.size, 125);
        EXPECT_STREQ(page.m_title1.font.faceName, "Arial") << "a face, or the family's before version 2";
        EXPECT_EQ(page.m_duplication, version >= 9 ? 1 : 0);
        EXPECT_EQ(page.m_duplicationKey, version >= 9 ? 2001 : 0);
        EXPECT_EQ(page.m_legend.extra, 1);
        ASSERT_EQ(page.m_objects.GetSize(), 2);

        // The graph.
        const CLumiraGraph& graph = GraphOf(doc);
        EXPECT_STREQ(graph.m_strName, "Graph1");
        // The expected height is the float 0.333333f widened to double, so the value passes
        // through single precision on the way in.
        EXPECT_DOUBLE_EQ(graph.m_height, static_cast<double>(0.333333f));
        EXPECT_STREQ(graph.m_title1.text, "Zone loads\r(design week)");
        EXPECT_STREQ(graph.m_title2.font.faceName, "Times New Roman");
        // The trailing empty label is kept as a third entry rather than dropped.
        EXPECT_EQ(graph.m_legend.labels, (StringList{"Zone 1", "Chiller A", ""}));
        EXPECT_EQ(graph.m_legend.flags, 8);
        EXPECT_EQ(graph.m_seriesAux[2], 4);
        EXPECT_EQ(graph.m_seriesSymbol[12], 11);
        EXPECT_DOUBLE_EQ(graph.m_seriesDistance[7], 7.0);
        EXPECT_EQ(graph.m_xLabels.labels, (StringList{"Sun", "Mon"}));
        EXPECT_EQ(graph.m_yLabels.count, 6);
        EXPECT_EQ(graph.m_yLabels.kitWord, 3);
        EXPECT_DOUBLE_EQ(graph.m_yLabels.offset, 0.5);
        EXPECT_EQ(graph.m_xAxis.divisions, 7);
        EXPECT_FLOAT_EQ(graph.m_yAxis.length, 0.78f);
        EXPECT_EQ(graph.m_y2Axis.axisType, 6);
        EXPECT_EQ(graph.m_graphType, 5);
        EXPECT_EQ(graph.m_hasY2Axis, 1);
        EXPECT_DOUBLE_EQ(graph.m_xMax, 250.0);
        EXPECT_FLOAT_EQ(graph.m_originY, 0.14f);
        EXPECT_EQ(graph.m_pointGroups, version >= 11 ? 3 : 1);

        // The graph's request.
        const DataRequest& request = graph.m_request;
        EXPECT_EQ(request.status, 0);
        EXPECT_EQ(request.pointsPerSeries, 168);
        EXPECT_EQ(request.seriesRowsInUse, 3);
        const SeriesSpec& zone = request.series[0];
        EXPECT_EQ(zone.variableNumber, 3);
        EXPECT_EQ(zone.w13, -1);
        EXPECT_DOUBLE_EQ(zone.scale, 1.5);
        EXPECT_STREQ(zone.secondName, version >= 6 ? "ZONE 1" : "");
        EXPECT_EQ(zone.secondNameKey, version >= 6 ? 2004 : 0);
        // -999 is the value expected when the file has no decimals field.
        EXPECT_EQ(zone.decimals, version >= 7 ? 2 : -999);
        EXPECT_EQ(zone.factor, version >= 10 ? 0.5f : 1.0f);
        EXPECT_STREQ(request.series[2].firstName, "TOTAL BUILDING");
        EXPECT_EQ(request.series[2].slot, 1);
        EXPECT_EQ(request.hasKeySeries, 1);
        EXPECT_EQ(request.series[12].reportNumber, 30);
        EXPECT_STREQ(request.series[12].firstName, "Key object");
        EXPECT_EQ(request.hourlyFiltersInUse, 2);
        EXPECT_STREQ(request.filters[0].description, "Design week");
        EXPECT_EQ(request.filters[0].month, 6);
        EXPECT_EQ(request.filters[0].periodFilterDays[5], 0);
        EXPECT_EQ(request.filters[0].descriptionStartHour, 8);
        EXPECT_EQ(request.filters[0].weekStartDay, 1);
        EXPECT_EQ(request.filters[1].timeStep, 4);
        EXPECT_EQ(request.stringsInUse, 2);
        EXPECT_STREQ(request.strings[1], "Zone 1");

        // The table.
        const CLumiraTable& table = TableOf(doc);
        EXPECT_EQ(table.m_transpose, version >= 8 ? 1 : 0);
        EXPECT_EQ(table.m_grandTotalKind, version >= 8 ? 4 : 0);
        EXPECT_EQ(table.m_pointGroups, version >= 11 ? 4 : 1);
        EXPECT_STREQ(table.m_topLeftLabel.text, "Month");
        EXPECT_EQ(table.m_rightOfRowTitles, (TableLine{1, 3, 4}));
        EXPECT_EQ(table.m_line4, (TableLine{1, 2, 15}));
        EXPECT_EQ(table.m_rowLabels.labels.size(), 12u);
        EXPECT_EQ(table.m_columnLabels.labels, (StringList{"Cooling\r(kBtu)"}));
        EXPECT_EQ(table.m_bodyFont.family, version >= 7 ? 3 : 2);
        EXPECT_EQ(table.m_request.pointsPerSeries, 12);
        EXPECT_STREQ(table.m_request.filters[0].description, "Monthly totals");

        CString expected;
        // Version 11 must save back as its own input. Every older version must match its
        // OFFICE<n>.V11 file; for example, version 4 is read from OFFICE4.RPT and its save is
        // compared byte for byte with OFFICE4.V11.
        expected.Format(version == 11 ? "OFFICE11.RPT" : "OFFICE%d.V11", version);
        EXPECT_EQ(Save(doc), Golden(expected.str())) << "saved as " << expected.str();
    }
}

namespace {

// A report with every graph type, a table of each total kind, legends,
// labels of several lines with "##RUN", page duplication, 13 filters and a
// key series.
void FillEverything(CLumiraDoc& doc)
{
    // The description holds a double quote so the write-read test can check how a quote inside a
    // quoted text is stored.
    CLumiraDocHeader& h = doc.m_header;
    h.Name = "Everything";
    h.Description[1] = "He said \"no\"";
    h.NumSources = 1;
    h.SourceLabels.Add("Project / Run:");
    h.NumFiles = 2;
    h.FileSource.Add(1);
    h.FileSource.Add(1);
    h.FileExtension.Add(1);
    h.FileExtension.Add(3);
    h.FileLabel.Add("Hourly HVAC:");
    h.FileLabel.Add("Non-Hrly HVAC:");
    doc.m_nPaperSize = 9;
    doc.m_nOrientation = DMORIENT_PORTRAIT;
    // Two pages, each built from layout 10 with 24 cells: cells 0 to 14 are graphs, 15 to 19 are
    // tables and the last four are empty. The round-trip test relies on this when it expects 20
    // objects, with graphs at 0 to 14 and a table at 19.
    for (int p = 0; p < 2; ++p) {
        PageLayout layout;
        layout.layout = 10;
        layout.cells.assign(24, PageLayout::Empty);
        for (int i = 0; i < 15; ++i)
            layout.cells[static_cast<size_t>(i)] = PageLayout::Graph;
        for (int i = 15; i < 20; ++i)
            layout.cells[static_cast<size_t>(i)] = PageLayout::Table;
        layout.legendShown = 1;
        // Page 0 gets legend position 1 and page 1 gets position 2, so a swap would show.
        layout.legendPosition = static_cast<int16_t>(p + 1);
        layout.title1 = p ? "Per chiller: ##RUN2" : "Loads";
        layout.title2 = "Second";
        // Only page 1 carries duplication key 2002, which the reload checks.
        layout.duplicationKey = static_cast<int16_t>(p ? 2002 : 0);
        auto* page = new CLumiraPage(layout);
        page->m_legend.labels = {"One\rTwo", "##RUN1"};
        doc.m_pages.Add(page);
        for (int i = 0; i < page->m_objects.GetSize(); ++i) {
            CLumiraObject* object = page->m_objects[i];
            DataRequest& r = object->m_request;
            r.seriesRowsInUse = 13;
            for (int row = 0; row < 13; ++row) {
                // row % 3 - 1 cycles -1, 0, 1, and row - 1 runs from -1 to 11. Both stay inside
                // the ranges the bad-report test shows being enforced (-1 to 7 for slots, -1 to 12
                // for filter indexes).
                r.series[row].slot = static_cast<int16_t>(row % 3 - 1);
                r.series[row].filterIndex = static_cast<int16_t>(row - 1);
                r.series[row].w10 = static_cast<int16_t>(row * 7);
                // The source string has 33 characters. The %.32s precision cuts it to 32, dropping
                // the last '!', which gives a name exactly as long as the truncation rule keeps.
                std::snprintf(r.series[row].secondName, hourlux::NameSize, "%.32s",
                              "A NAME OF THIRTY-TWO CHARACTERS!!");
                // The factors 0, 0.25, ... 3.0 are exact in binary, so the memcmp of the series
                // after reload can demand identical bytes.
                r.series[row].factor = 0.25f * row;
            }
            r.hasKeySeries = 1;
            r.series[12].slot = 1;
            // Thirteen filters and, below, 18 strings are the largest counts the reader accepts (0
            // to 13 and 0 to 18). Each filter k varies its display period (k % 6) and clears day k
            // % 8.
            r.hourlyFiltersInUse = 13;
            for (int k = 0; k < 13; ++k) {
                HourlyFilter& f = r.filters[k];
                f.displayPeriod = static_cast<int16_t>(k % 6);
                f.periodFilterDays[k % 8] = 0;
                std::snprintf(f.description, sizeof f.description, "Filter %d", k);
            }
            r.stringsInUse = 18;
            for (int s = 0; s < 18; ++s)
                std::snprintf(r.strings[s], hourlux::NameSize, "S%d", s);
            object->m_title1.text = "Title\rof two lines ##RUN3";
            if (auto* graph = dynamic_cast<CLumiraGraph*>(object)) {
                // The graph type equals the object index, 0 to 14, so every type is written once
                // per page.
                graph->SetGraphType(static_cast<int16_t>(i));
                graph->ApplyGraphTypeDefaults(0);
                graph->m_legend.labels = {"a", "b\rc"};
                graph->m_legend.visible = 1;
                SetDefaultLabels(i % 6, 2, graph->m_xLabels);
                graph->m_hasY2Axis = 1;
                graph->m_y2Max = 1e6;
                graph->m_pointGroups = 12;
            } else if (auto* table = dynamic_cast<CLumiraTable*>(object)) {
                table->m_showGrandTotal = 1;
                table->m_grandTotalKind = static_cast<int16_t>(i - 15);
                table->m_transpose = static_cast<int16_t>(i % 2);
                table->m_rowLabels.labels = {"Jan\rFirst", "##RUN1"};
                table->m_columnLabels.start = 0.125;
                table->m_line3.drawn = 0;
                table->m_pointGroups = 7;
            }
        }
    }
    // A page made by duplication is not saved.
    CLumiraPage* duplicate = doc.m_pages[1]->Duplicate();
    duplicate->m_isDuplicate = 1;
    doc.m_pages.Add(duplicate);
}

} // namespace

TEST_F(ReportFile, WriteReadWriteIsAFixedPoint)
{
    CLumiraDoc doc;
    FillEverything(doc);
    // The first save is the reference. The whole test holds only if reading it back and saving
    // again gives the same bytes.
    std::string first = Save(doc);
    ASSERT_NE(first.find("\"He said 'no'\""), std::string::npos)
        << "a double quote is written as an apostrophe";
    // The carriage return inside the title is written raw inside the quotes, not turned into a
    // line end.
    ASSERT_NE(first.find("\"Title\rof two lines ##RUN3\""), std::string::npos)
        << "a bare carriage return is data";

    CLumiraDoc loaded;
    ASSERT_EQ(Open(loaded, first), "");
    ASSERT_EQ(loaded.m_pages.GetSize(), 2) << "the duplicate is not saved";
    EXPECT_EQ(loaded.m_nPaperSize, 9);
    EXPECT_EQ(loaded.m_nOrientation, DMORIENT_PORTRAIT);
    EXPECT_STREQ(loaded.m_header.Description[1], "He said 'no'");
    const CLumiraPage& page = *loaded.m_pages[1];
    EXPECT_EQ(page.m_duplicationKey, 2002);
    EXPECT_STREQ(page.m_title1Template, "Per chiller: ##RUN2");
    EXPECT_EQ(page.m_legend.labels[0], "One\rTwo");
    ASSERT_EQ(page.m_objects.GetSize(), 20);
    for (int i = 0; i < 15; ++i) {
        const auto* graph = dynamic_cast<const CLumiraGraph*>(page.m_objects[i]);
        // The comparison is with the original page 1, not the unsaved duplicate at index 2.
        const auto* before = dynamic_cast<const CLumiraGraph*>(doc.m_pages[1]->m_objects[i]);
        ASSERT_TRUE(graph && before) << i;
        // The first save already wrote types 8 and 13 as automatic, so the second save can still
        // equal the first even though the in-memory types differ.
        EXPECT_EQ(graph->m_graphType, i == 8 || i == 13 ? -1 : i) << "types 8 and 13 are stored as automatic";
        EXPECT_EQ(graph->m_legend, before->m_legend);
        EXPECT_EQ(graph->m_xLabels, before->m_xLabels);
        EXPECT_EQ(graph->m_pointGroups, 12);
        // memcmp compares every byte of the whole series array, so each field of all 13 rows must
        // be read back exactly.
        EXPECT_EQ(
            std::memcmp(&graph->m_request.series, &before->m_request.series, sizeof before->m_request.series),
            0);
        for (int k = 0; k < 13; ++k)
            EXPECT_TRUE(CompareFilters(graph->m_request.filters[k], before->m_request.filters[k])) << k;
    }
    // The last object is the table that was given grand total kind 4 and point groups 7.
    const auto* table = dynamic_cast<const CLumiraTable*>(page.m_objects[19]);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->m_grandTotalKind, 4);
    EXPECT_EQ(table->m_pointGroups, 7);
    EXPECT_EQ(table->m_rowLabels.labels[0], "Jan\rFirst");
    EXPECT_EQ(table->m_request.series[12].slot, 1);
    EXPECT_STREQ(table->m_request.strings[17], "S17");

    // Write, read, write gives the same bytes, so the format is a fixed point.
    EXPECT_EQ(Save(loaded), first);
}

// A report written by hand, or by a viewer that let a pasted tab or control
// character into its texts: its name, a description and a page title hold
// tabs, other control characters, the end-of-text mark with the rest of the
// file after it, a carriage return that ends no line and characters above
// 127. It opens with each text whole and is saved again byte for byte.
TEST_F(ReportFile, TextsHoldingControlCharactersOpenWholeAndAreSavedAgainAsTheyWere)
{
    // Starts from the current-version reference so any difference after saving can only come from
    // the replaced texts.
    std::string written = Golden("OFFICE11.RPT");
    const std::string name = "Office\tLoads \x1A\x01 caf\xE9", description = "Monthly\x1A cooling\r 1995\x7F",
                      title = "Office\tLoads\x1A - ##RUN1";
    // Each pattern includes the closing quote and the comma. As a result, "Office Loads" matches
    // only the name field and not the page title, which begins with the same words.
    Replace(written, "\"Office Loads\" ,", "\"" + name + "\" ,");
    Replace(written, "\"Monthly cooling, 1995\" ,", "\"" + description + "\" ,");
    Replace(written, "\"Office Loads - ##RUN1\" ,", "\"" + title + "\" ,");
    CLumiraDoc loaded;
    ASSERT_EQ(Open(loaded, written), "");
    EXPECT_EQ(std::string(loaded.m_header.Name), name);
    EXPECT_EQ(std::string(loaded.m_header.Description[0]), description);
    ASSERT_EQ(loaded.m_pages.GetSize(), 1);
    EXPECT_EQ(std::string(loaded.m_pages[0]->m_title1Template), title);
    // Two objects prove the reader went on past the \x1A inside the name instead of treating it as
    // the end of the file.
    EXPECT_EQ(loaded.m_pages[0]->m_objects.GetSize(), 2) << "the rest of the file read";
    EXPECT_EQ(Save(loaded), written);
}

TEST_F(ReportFile, ABadReportIsRefusedWholeAndLeavesAnEmptyDocument)
{
    const std::string good = Golden("OFFICE11.RPT");
    struct Case {
        const char* what;
        std::string bytes;
        const char* refusal; // what is said of the field refused; none for a file that ends early
    };
    std::vector<Case> cases;
    // Four cuts of the good file: a third of it, all but its last 40 bytes, 3 bytes and nothing.
    // None names a field, so only the short failure message is expected.
    for (size_t length : {good.size() / 3, good.size() - 40, size_t{3}, size_t{0}})
        cases.push_back({"truncated", good.substr(0, length), nullptr});
    auto changed = [&](const char* what, const std::string& from, const std::string& to,
                       const char* refusal) {
        std::string text = good;
        Replace(text, from, to);
        cases.push_back({what, text, refusal});
    };
    // The first matching row count is turned into a word, so the integer parse itself is what
    // refuses the file.
    changed("a text where a number stands", "       0,       3,", "   three,       3,",
            "'three' Expecting integer.");
    changed("an unknown object type", "0.333333,       1,", "0.333333,       3,",
            "Object type '3' is out of range (1 to 2).");
    changed("more series rows than there are", "     168,       3,       3,", "     168,       3,      14,",
            "Number of series rows '14' is out of range (0 to 13).");
    // 65539 is 65536 + 3. Narrowed to 16 bits it would become a valid 3, so the check must use the
    // full value, and the message shows 65539.
    changed("a row count past 16 bits", "     168,       3,       3,", "     168,       3,   65539,",
            "Number of series rows '65539' is out of range (0 to 13).");
    // The leading newline anchors the pattern to the start of a series row, so the slot column
    // changes and no other row of numbers is touched.
    changed("a slot past the table", "\n       1,       0,       0,       1,       3,",
            "\n       1,       8,       0,       1,       3,",
            "Results file slot '8' is out of range (-1 to 7).");
    changed("a filter index past the filters", "\n       1,       0,       0,       1,       3,",
            "\n       1,       0,      13,       1,       3,",
            "Hourly filter index '13' is out of range (-1 to 12).");
    changed("more filters than there are", ";Number of Hourly Filters\r\n       2,",
            ";Number of Hourly Filters\r\n      14,",
            "Number of hourly filters '14' is out of range (0 to 13).");
    changed("more strings than there are", ";Number of Strings\r\n       2,",
            ";Number of Strings\r\n      19,", "Number of strings '19' is out of range (0 to 18).");
    changed("more results files than slots", "\"Weather File:\" ,       1,", "\"Weather File:\" ,       7,",
            "Number of results files '7' is out of range (0 to 6).");
    // Extra fields are inserted after the legend line so that a label count of -1 is read where
    // the reader expects one.
    changed("a negative label count", ";Legend\r\n       1,",
            ";Legend\r\n       1,     0.06,     0.02,       1,\r\n      -1,",
            "Number of labels '-1' is out of range (0 to 32767).");
    // The points per series and assigned series size a graph's value block.
    const std::string sizes = "       0,     168,       3,       3,";
    changed("points past a leap year's hours", sizes, "       0,    8785,       3,       3,",
            "Points per series '8785' is out of range (0 to 8784).");
    // 65704 is 65536 + 168. It would wrap to the valid 168 in 16 bits, so it too must be refused
    // at full width.
    changed("points past 16 bits", sizes, "       0,   65704,       3,       3,",
            "Points per series '65704' is out of range (0 to 8784).");
    changed("negative points", sizes, "       0,    -168,       3,       3,",
            "Points per series '-168' is out of range (0 to 8784).");
    changed("more assigned series than data rows", sizes, "       0,     168,      13,       3,",
            "Assigned series '13' is out of range (0 to 12).");
    // 32767 × 32767 values at 8 bytes each is about 8.6 GB. The points field is checked first and
    // is already out of range, so the message names the points per series.
    changed("a block of 8.6 GB", sizes, "       0,   32767,   32767,       3,",
            "Points per series '32767' is out of range (0 to 8784).");
    // One document serves every case. Before each open it gets a name and an extra page, so the
    // checks can show that a refused open empties both.
    CLumiraDoc doc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_header.Name = "Before";
        doc.m_pages.Add(new CLumiraPage);
        // A refused field is said with the report's name and the field.
        const std::string message =
            c.refusal
                ? "Failed to open document.\nT:\\IN.RPT \nInvalid Parameter: " + std::string(c.refusal) + "\n"
                : "Failed to open document.\n";
        EXPECT_EQ(Open(doc, c.bytes, FALSE), message);
        EXPECT_TRUE(doc.m_header.Name.IsEmpty());
        EXPECT_EQ(doc.m_pages.GetSize(), 0);
        // A refused open must not rewrite the file it read.
        EXPECT_EQ(scratch.Read("IN.RPT"), c.bytes) << "the file is untouched";
    }

    // A year of hours of each of the twelve data rows is the largest block.
    std::string largest = good;
    // 8784 is 366 × 24, the hours of a leap year. With 12 assigned series this is the largest
    // block accepted.
    Replace(largest, sizes, "       0,    8784,      12,       3,");
    ASSERT_EQ(Open(doc, largest), "");
    EXPECT_EQ(GraphOf(doc).m_request.pointsPerSeries, 8784);
    EXPECT_EQ(GraphOf(doc).m_request.assignedSeries, 12);

    // A table's point groups beyond its twelve columns are brought to 12.
    std::string many = good;
    // The table's point groups are set to 40, and the open brings them down to 12 rather than
    // refusing the file.
    Replace(many, "       1,       1,       4,       4,", "       1,       1,       4,      40,");
    ASSERT_EQ(Open(doc, many), "");
    EXPECT_EQ(TableOf(doc).m_pointGroups, 12);
    // A name longer than its field keeps its first 32 characters.
    std::string longName = good;
    // The kept part, "TOTAL BUILDING OF THE NORTH CAMP", is exactly 32 characters.
    Replace(longName, "\"TOTAL BUILDING\"", "\"TOTAL BUILDING OF THE NORTH CAMPUS, WING B\"");
    ASSERT_EQ(Open(doc, longName), "");
    EXPECT_STREQ(GraphOf(doc).m_request.series[2].firstName, "TOTAL BUILDING OF THE NORTH CAMP");
    // An unknown paper name is Letter.
    std::string paper = good;
    // The replacement keeps the field the same width, 12 characters, so only the paper name
    // differs.
    Replace(paper, "\"Legal\"    ,", "\"Poster\"   ,");
    ASSERT_EQ(Open(doc, paper), "");
    EXPECT_EQ(doc.m_nPaperSize, DMPAPER_LETTER);
}

TEST_F(ReportFile, AFailedSaveKeepsTheOldFileAndTheDocument)
{
    CLumiraDoc doc;
    ASSERT_EQ(Open(doc, Golden("OFFICE11.RPT")), "");
    // OUT.RPT gets known old content so the test can prove a failed save leaves it alone.
    scratch.Write("OUT.RPT", "old report");
    // PLAIN is an ordinary file, so a path that uses it as a folder cannot be created.
    scratch.Write("PLAIN", "a file, not a folder");
    doc.m_header.Name = "Changed";
    doc.SetModifiedFlag();
    {
        harness::MessageBoxRecorder boxes;
        // Both bad paths fail with the same cannot-find message. Each is prefixed with the path,
        // as the two checks below show.
        EXPECT_FALSE(doc.OnSaveDocument("T:\\PLAIN\\OUT.RPT"));
        EXPECT_FALSE(doc.OnSaveDocument("T:\\NO\\SUCH\\OUT.RPT"));
        ASSERT_EQ(boxes.Shown().size(), 2u);
        // The class library's message for the cause, naming the file.
        const std::string notFound =
            "\nCannot find this file.\nPlease verify that the correct path and file name are given.";
        EXPECT_EQ(boxes.Shown()[0].text, "T:\\PLAIN\\OUT.RPT" + notFound);
        EXPECT_EQ(boxes.Shown()[1].text, "T:\\NO\\SUCH\\OUT.RPT" + notFound);
    }
    // The modified flag and the edited name both survive the failed saves.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_STREQ(doc.m_header.Name, "Changed");
    {
        // A disk that fills while the report is written.
        harness::MessageBoxRecorder boxes;
        // Limits written files to 1000 bytes while the limit object lives, so this save runs out
        // of room partway through and shows exactly one message box.
        harness::FileSizeLimit limit(1000);
        EXPECT_FALSE(doc.OnSaveDocument("T:\\OUT.RPT"));
        ASSERT_EQ(boxes.Shown().size(), 1u);
    }
    // After the failed write, OUT.RPT still holds its old bytes and the document still has its one
    // page.
    EXPECT_EQ(scratch.Read("OUT.RPT"), "old report");
    EXPECT_EQ(doc.m_pages.GetSize(), 1);
}

TEST_F(ReportFile, FilterFilesSaveLoadAndDescribeThemselves)
{
    // Filter files are placed in the configured folder and given the configured extension; the
    // test sets both before use.
    ASSERT_TRUE(WriteReviewIniString("paths", "filterPath", "T:\\"));
    ASSERT_TRUE(WriteReviewIniString("defaultExtensions", "filterExt", ".flt"));
    HourlyFilter filter;
    SetDefaultFilter(filter);
    filter.month = 6;
    // The description is exactly 48 characters, the length the truncation check below keeps.
    std::strcpy(filter.description, "A description of forty-eight characters, exact!!");
    ASSERT_EQ(std::strlen(filter.description), 48u);
    // FALSE saves the filter as JULY.flt and TRUE, below, loads it back.
    LoadSaveFilterFile(filter, "JULY", FALSE);
    HourlyFilter loaded;
    // Zeroing first means every matching field must have come from the file.
    std::memset(&loaded, 0, sizeof loaded);
    LoadSaveFilterFile(loaded, "JULY", TRUE);
    EXPECT_TRUE(CompareFilters(loaded, filter));
    EXPECT_STREQ(ReadFilterDescription("JULY.flt"), filter.description);
    const std::string text = scratch.Read("JULY.flt");
    // The file begins with a line end, then the ";Filter Data" mark.
    EXPECT_EQ(text.substr(0, 14), "\r\n;Filter Data") << text;
    EXPECT_NE(text.back(), '\n') << "no line end after the last value";

    // An empty description: the file's name, with its extension when listed.
    std::string empty = text;
    Replace(empty, "\"A description of forty-eight characters, exact!!\"", "\"\"");
    scratch.Write("NONAME.flt", empty);
    // An empty description is replaced by the file's name: "NONAME" after loading, and
    // "NONAME.flt" when the description is read for a listing.
    LoadSaveFilterFile(loaded, "NONAME", TRUE);
    EXPECT_STREQ(loaded.description, "NONAME");
    EXPECT_STREQ(ReadFilterDescription("NONAME.flt"), "NONAME.flt");

    // A longer description keeps its first 48 characters.
    std::string longer = text;
    Replace(longer, "exact!!\"", "exact!! And more.\"");
    scratch.Write("LONG.flt", longer);
    LoadSaveFilterFile(loaded, "LONG", TRUE);
    EXPECT_STREQ(loaded.description, filter.description);

    // A first value other than 1: only the kind is read.
    std::string other = text;
    // With a first value of 2, only the kind is taken from the file. Month and description keep
    // the values SetDefaultFilter gave them.
    Replace(other, "       1,\"A", "       2,\"A");
    scratch.Write("OTHER.flt", other);
    HourlyFilter kept;
    SetDefaultFilter(kept);
    LoadSaveFilterFile(kept, "OTHER", TRUE);
    EXPECT_EQ(kept.kind, 2);
    EXPECT_EQ(kept.month, 0);
    EXPECT_STREQ(kept.description, "Hourly data for the week of Jan. 1 (default)");

    // The folder value is joined as it stands.
    ASSERT_TRUE(WriteReviewIniString("paths", "filterPath", "T:\\F"));
    // The folder "T:\F" is joined to "X" with no separator, giving T:\FX.flt, which is FX.flt in
    // the scratch folder.
    LoadSaveFilterFile(filter, "X", FALSE);
    EXPECT_NE(scratch.Read("FX.flt"), "");
    // Loading a missing file throws a CFileException pointer with the generic cause. The handler
    // deletes it and rethrows an int so EXPECT_THROW has a plain type to check.
    EXPECT_THROW(
        {
            try {
                LoadSaveFilterFile(filter, "MISSING", TRUE);
            } catch (CFileException* e) {
                EXPECT_EQ(e->m_cause, CFileException::generic);
                e->Delete();
                throw 1;
            }
        },
        int);
}
